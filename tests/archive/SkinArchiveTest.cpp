/*
 * Builds small skins in memory, packs them as ZIP or LZH and opens them from the test's own
 * folder, to check what is found, extracted, reported and refused. The same list of files goes
 * through the helpers that make names and containers, so one skin can be tried in several archive
 * forms. Tests either construct the archive directly with a known extraction folder or go through
 * the functions that open a skin. An extraction lives as long as the last owner of its archive
 * object, so many checks depend on when that object is let go.
 */
#include <gtest/gtest.h>

#include <functional>

#include "image/BmpDecoder.h"
#include "base/Encoding.h"
#include "base/LineFile.h"
#include "skin/SkinArchive.h"
#include "support/ArchiveFixtures.h"
#include "support/ImageFixtures.h"
#include "support/SkinFixture.h"
#include "base/Version.h"

using namespace o2t;

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

constexpr TColor kSky = RGBColor(40, 120, 200);
constexpr TColor kRed = RGBColor(255, 0, 0);

// Text with no code page 932 form makes value() throw, so a mistyped fixture fails at once and not
// as a puzzling archive error.
std::string Sjis(std::string_view utf8)
{
    return Utf8ToAnsi(utf8).value();
}

// Returned as a string because archive entries carry their data that way; zero bytes are kept,
// since the length comes from the iterators.
std::string Bmp(int width, int height, TColor colour)
{
    const std::vector<std::uint8_t> bytes = EncodeBmp(MakeBitmap(width, height, [=](int, int) { return colour; }));
    return std::string(bytes.begin(), bytes.end());
}

// Names as a user on Japanese Windows would write them: "表" and "能" end in
// the byte 0x5C, which is "\" in ASCII.
const std::string kSkinName = "表示/能.ini";
// The command numbers are those that SetUp() maps. The button covers pixels 2 to 5 both ways, and
// its image name ends in ".BMP" while the packed file ends in ".bmp", which is what the name case
// report is expected for.
const std::string kSkinText = "[Window]\r\nCommandID=1\r\nImage=画像\\表.bmp\r\n"
                              "[Play]\r\nCommandID=100\r\nImage=画像\\ボタン.BMP\r\nPosX=2\r\nPosY=2\r\n"
                              "Width=4\r\nHeight=4\r\n";

struct TFile {
    // A name that ends in "/" stands for a folder entry and has no data.
    std::string Utf8Name; // "/" between folders
    std::string Data;
};

std::vector<TFile> SkinInSubFolder()
{
    return {{"表示/", ""},
            {kSkinName, Sjis(kSkinText)},
            {"表示/画像/表.bmp", Bmp(16, 12, kSky)},
            {"表示/画像/ボタン.bmp", Bmp(4, 8, kRed)}};
}

// The names as Windows tools store them: code page 932 with "\".
std::string DosName(const std::string& utf8)
{
    std::string name = Sjis(utf8);
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The bounds check keeps a lead byte at the very end from being taken for a pair.
        const bool lead = IsLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < name.size();
        if (lead) {
            // Both bytes are copied together, and i moves past the second. In "表示/能" the bytes
            // 0x5C inside the two characters stay as they are, and just the "/" between the
            // folders turns into a backslash.
            out += name.substr(i++, 2);
            continue;
        }
        out += name[i] == '/' ? '\\' : name[i];
    }
    return out;
}

struct TArchiveForm {
    const char* Label;
    const char* Extension;
    // Turns the list of files into the bytes of a finished archive.
    std::function<std::string(const std::vector<TFile>&)> Make;
};

// The utf8 switch chooses the name's bytes and the entry's flag together, so the two cannot
// disagree. Folders have nothing to compress and are stored even when deflate is asked for.
std::string ZipOf(const std::vector<TFile>& files, bool utf8, bool deflate)
{
    std::vector<TZipEntry> entries;
    for (const TFile& f : files) {
        const bool folder = f.Utf8Name.ends_with('/');
        entries.push_back({utf8 ? f.Utf8Name : DosName(f.Utf8Name), f.Data,
                           folder ? TEntryType::Folder : TEntryType::File, utf8, deflate && !folder});
    }
    return MakeZip(entries);
}

std::string LzhOf(const std::vector<TFile>& files, TLhaMethod method)
{
    std::vector<TLhaEntry> entries;
    // Folder entries are left out, so the reader has to create the folders from the paths of the
    // files.
    for (const TFile& f : files)
        if (!f.Utf8Name.ends_with('/')) entries.push_back({DosName(f.Utf8Name), f.Data, method});
    return MakeLzh(entries);
}

// EveryCutOfAnArchiveFailsCleanlyOrOpens picks entries 1 and 4 by position, so a new form belongs
// at the end. The upper-case extensions check that the format is recognised whatever the letter
// case.
const TArchiveForm kForms[] = {
    {"zip, stored, code page 932 names", ".zip", [](const auto& f) { return ZipOf(f, false, false); }},
    {"zip, deflated, code page 932 names", ".ZIP", [](const auto& f) { return ZipOf(f, false, true); }},
    {"zip, UTF-8 flagged names", ".zip", [](const auto& f) { return ZipOf(f, true, true); }},
    {"lzh, -lh0-", ".lzh", [](const auto& f) { return LzhOf(f, TLhaMethod::Lh0); }},
    {"lzh, -lh5-", ".lzh", [](const auto& f) { return LzhOf(f, TLhaMethod::Lh5); }},
    {"lzh, -lh6-", ".LZH", [](const auto& f) { return LzhOf(f, TLhaMethod::Lh6); }},
};

class SkinArchive : public testing::Test {
  protected:
    // Runs before each test on a fresh fixture; the tests whose skins use other commands set a map
    // of their own before opening.
    void SetUp() override { fx.SetCommandMap("1,Window,window\n100,Play,play\n"); }

    fs::path Write(const std::string& name, const std::string& bytes)
    {
        const fs::path path = fx.Root() / name;
        WriteBytes(path, bytes);
        return path;
    }

    // The folder extractions go to; empty again once an archive object is gone.
    fs::path TempParent()
    {
        fs::create_directories(fx.Root() / "extract");
        return fx.Root() / "extract";
    }
    // is_empty throws when the folder does not exist, so TempParent() must have been called first.
    bool NothingLeft() { return fs::is_empty(fx.Root() / "extract"); }

    TSkinFixture fx;
};

TEST_F(SkinArchive, OpensASkinInASubFolderFromEveryForm)
{
    for (const TArchiveForm& form : kForms) {
        SCOPED_TRACE(form.Label);
        const fs::path path = Write(std::string("skin") + form.Extension, form.Make(SkinInSubFolder()));
        // Shared, because the document keeps the archive too; the last check of the loop compares
        // the two pointers.
        auto archive = std::make_shared<const TSkinArchive>(path, TArchiveLimits{}, TempParent());
        ASSERT_EQ(archive->Skins().size(), 1u);
        EXPECT_EQ(archive->Skins()[0].Name, kSkinName);
        EXPECT_TRUE(fs::is_regular_file(archive->Folder() / u8"表示" / u8"画像" / u8"表.bmp"));
        EXPECT_TRUE(archive->Notes().empty());

        fx.OpenArchive(archive, 0);
        ASSERT_EQ(fx.Doc().Rows, (TStringList{"Window", "Play"}));
        EXPECT_EQ(fx.States().Normal.Width(), 16);
        EXPECT_EQ(fx.States().Normal.Height(), 12);
        // "ボタン.BMP" differs from the file's ".bmp": found, and noted.
        EXPECT_EQ(fx.Doc().Btns[1].ImageWidth, 4);
        EXPECT_TRUE(fx.Doc().Btns[1].PushButton);
        // (3, 3) lies inside the button and (10, 10) outside it, so the pair shows that both
        // images were loaded and that the button was drawn at its place.
        EXPECT_EQ(fx.States().Normal.Pixel(3, 3), kRed);
        EXPECT_EQ(fx.States().Normal.Pixel(10, 10), kSky);
        ASSERT_EQ(fx.Doc().Report.Items().size(), 1u);
        EXPECT_EQ(fx.Doc().Report.Items()[0].Kind, TReportKind::NameCase);
        EXPECT_EQ(fx.Doc().Report.Items()[0].Section, "Play");
        EXPECT_EQ(fx.Doc().Report.Items()[0].Subject, "画像\\ボタン.BMP");
        EXPECT_EQ(fx.Doc().Title(), std::string(kProgramTitle) + " [skin" + form.Extension + "]");
        // The proposed name is the archive's own path without the extension, beside the archive
        // and not in the extraction folder.
        EXPECT_EQ(fx.Doc().ProposedSaveName(), fx.Root() / "skin");
        EXPECT_EQ(fx.Doc().Archive, archive);
    }
}

TEST_F(SkinArchive, OpenSkinTakesAnArchiveInPlaceOfASkinFile)
{
    const fs::path path = Write("skin.lzh", LzhOf(SkinInSubFolder(), TLhaMethod::Lh5));
    fx.Open(path);
    ASSERT_NE(fx.Doc().Archive, nullptr);
    EXPECT_EQ(fx.Doc().Rows.size(), 2u);
    // The path is copied and no share of the archive is taken, so that the document is its last
    // owner and the extraction can go when the next skin is opened.
    const fs::path folder = fx.Doc().Archive->Folder();
    EXPECT_TRUE(fs::exists(folder));

    // A skin from a folder lets the archive go, and its extraction with it.
    fx.Open(fx.WriteSkin("plain.ini", "[Window]\nImage=none.txt\n"));
    EXPECT_EQ(fx.Doc().Archive, nullptr);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(fx.Doc().Title(), std::string(kProgramTitle) + " [plain.ini]");
}

TEST_F(SkinArchive, OffersEverySkinShallowestFirstAndNamesThemByTheArchive)
{
    const std::string window = "[Window]\r\nCommandID=1\r\nImage=w.bmp\r\n";
    const std::string w = Bmp(8, 8, kSky);
    // The entries are packed deepest first to show that the order offered comes from sorting and
    // not from the archive. The last three are files that must not be offered as skins.
    const fs::path path = Write("pack.zip", MakeZip({
                                                {"c/Aozora.ini", window},
                                                {"c/w.bmp", w},
                                                {"b/Yuuyake.ini", window},
                                                {"b/w.bmp", w},
                                                {"Aozora.ini", window + "[Preference]\r\nCommandID=2\r\n"
                                                                        "NextFace=b\\Yuuyake.ini\r\n"},
                                                {"w.bmp", w},
                                                {"__MACOSX/._Aozora.ini", "resource fork"},
                                                {".hidden.ini", window},
                                                {"b/desktop.ini", "[.ShellClassInfo]\r\n"},
                                            }));
    fx.SetCommandMap("1,Window,window\n2,Preference,preference\n");
    auto archive = std::make_shared<const TSkinArchive>(path, TArchiveLimits{}, TempParent());
    std::vector<std::string> names;
    for (const TFoundSkin& skin : archive->Skins())
        names.push_back(skin.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Aozora.ini", "b/Yuuyake.ini", "c/Aozora.ini"}));
    EXPECT_FALSE(fs::exists(archive->Folder() / "__MACOSX"));

    EXPECT_EQ(archive->Title(1), "pack.zip: b/Yuuyake.ini");
    EXPECT_EQ(archive->SaveName(0), fx.Root() / "Aozora");
    EXPECT_EQ(archive->SaveName(1), fx.Root() / "Yuuyake");
    // The skin at the top has no folder to add and keeps the bare name; the one in "c" gets its
    // folder in front, so the two saves do not overwrite one another.
    EXPECT_EQ(archive->SaveName(2), fx.Root() / "c-Aozora"); // two skins share the name "Aozora"

    struct TLookup {
        const char* Name;
        int Index; // -1: refused
    } const lookups[] = {
        {"b/Yuuyake.ini", 1}, {"B\\YUUYAKE.INI", 1}, {"yuuyake.ini", 1}, {"Yuuyake", 1},
        {"aozora.ini", 0},    {"c/aozora.ini", 2},   {"Aozora", -1},     {"Nothing", -1},
    };
    for (const TLookup& l : lookups) {
        SCOPED_TRACE(l.Name);
        if (l.Index >= 0) {
            EXPECT_EQ(archive->FindSkin(l.Name), static_cast<std::size_t>(l.Index));
            continue;
        }
        // Caught by hand and not with EXPECT_THROW, because the message has to be read as well.
        try {
            archive->FindSkin(l.Name);
            ADD_FAILURE() << "no error";
        } catch (const EArchiveError& e) {
            // The message lists what there is to choose from.
            EXPECT_NE(std::string(e.what()).find("b/Yuuyake.ini"), std::string::npos) << e.what();
        }
    }

    // The next face inside the archive is referred to where its own save puts it.
    fx.OpenArchive(archive, 0);
    EXPECT_EQ(fx.Doc().Title(), std::string(kProgramTitle) + " [pack.zip: Aozora.ini]");
    fs::path output = fx.Doc().ProposedSaveName();
    // Appends to the file name itself; the / operator would make ".ssf" a file in a folder.
    output += ".ssf";
    fx.Save(output);
    TStringList lines;
    LoadLines(output, lines);
    // NextFace names "b\Yuuyake.ini", whose own save name is "Yuuyake", so the link carries no
    // folder.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "SetTargetSSF Yuuyake.ssf"), lines.end());

    fx.OpenArchive(archive, 1);
    EXPECT_EQ(fx.Doc().Title(), std::string(kProgramTitle) + " [pack.zip: b/Yuuyake.ini]");
    // There are three skins, so 3 is the first index past the end.
    EXPECT_THROW(fx.OpenArchive(archive, 3), EListError);
}

TEST_F(SkinArchive, RefusesEntriesThatWouldLandOutsideItsFolder)
{
    const std::string skin = "[Window]\r\nImage=w.bmp\r\n";
    // A good skin comes first in each archive, so the refusal is due to the second entry, and what
    // was extracted before it has to be removed again.
    struct TCase {
        const char* Label;
        std::string Archive;
        const char* Extension;
    } const cases[] = {
        {"a parent step", MakeZip({{"skin.ini", skin}, {"../x.ini", skin}}), ".zip"},
        {"a parent step after a folder", MakeZip({{"skin.ini", skin}, {"a/../../x.ini", skin}}), ".zip"},
        {"a backslash parent step", MakeZip({{"skin.ini", skin}, {"a\\..\\..\\x.ini", skin}}), ".zip"},
        {"an absolute name", MakeZip({{"skin.ini", skin}, {"/tmp/x.ini", skin}}), ".zip"},
        {"a drive", MakeZip({{"skin.ini", skin}, {"C:\\x.ini", skin}}), ".zip"},
        {"a network name", MakeZip({{"skin.ini", skin}, {"\\\\server\\x.ini", skin}}), ".zip"},
        {"a symlink", MakeZip({{"skin.ini", skin}, {"w.bmp", "/etc/passwd", TEntryType::Symlink}}), ".zip"},
        {"a device", MakeZip({{"skin.ini", skin}, {"dev", "", TEntryType::CharDevice}}), ".zip"},
        {"a block device", MakeZip({{"skin.ini", skin}, {"dev", "", TEntryType::BlockDevice}}), ".zip"},
        {"an LHA parent step", MakeLzh({{"skin.ini", skin}, {"..\\x.ini", skin}}), ".lzh"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        const fs::path path = Write(std::string("bad") + c.Extension, c.Archive);
        EXPECT_THROW(TSkinArchive(path, TArchiveLimits{}, TempParent()), EArchiveError);
        EXPECT_TRUE(NothingLeft());
        EXPECT_FALSE(fs::exists(fx.Root() / "x.ini"));
        EXPECT_FALSE(fs::exists("/tmp/x.ini"));
    }

    // The ZIP reader hands a fifo over as a plain file; it lands as one.
    const fs::path fifo = Write("fifo.zip", MakeZip({{"skin.ini", skin}, {"fifo", "", TEntryType::Fifo}}));
    // Kept in a variable because the extracted file is looked at while the archive still exists.
    const TSkinArchive archive(fifo, TArchiveLimits{}, TempParent());
    // symlink_status does not follow links, so a link to a plain file would fail here.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(archive.Folder() / "fifo")));
}

TEST_F(SkinArchive, StopsAtItsLimits)
{
    // Three entries of 60 bytes make 180 in total. Both limits are inclusive: 180 bytes and 3
    // entries fit, while one less of either is refused.
    const fs::path path = Write("big.zip", MakeZip({{"skin.ini", std::string(60, ';')},
                                                    {"a.bmp", std::string(60, 'a')},
                                                    {"b.bmp", std::string(60, 'b')}}));
    struct TCase {
        TArchiveLimits Limits;
        bool Fits;
    } const cases[] = {
        {{180, 3}, true},
        {{179, 3}, false},
        {{180, 2}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Limits.MaxTotalBytes) + " bytes, " + std::to_string(c.Limits.MaxEntries));
        // The temporary archive ends with the statement, so the folder must be empty afterwards
        // even when the archive fits.
        if (c.Fits)
            EXPECT_NO_THROW(TSkinArchive(path, c.Limits, TempParent()));
        else
            EXPECT_THROW(TSkinArchive(path, c.Limits, TempParent()), ELimitError);
        EXPECT_TRUE(NothingLeft());
    }
}

TEST_F(SkinArchive, ReportsDamagedAndUnusableArchivesClearly)
{
    const std::string zip = ZipOf(SkinInSubFolder(), false, true);
    std::string badCrc = ZipOf(SkinInSubFolder(), false, false);
    // The archive is stored and not deflated, so the image's bytes can be found in it as they are.
    // Flipping bits in one byte leaves the sizes right and makes the checksum wrong.
    badCrc[badCrc.find(Bmp(16, 12, kSky)) + 60] ^= 0x55; // a pixel of the window image
    struct TCase {
        const char* Label;
        std::string Bytes;
    } const cases[] = {
        {"cut in the middle", zip.substr(0, zip.size() / 2)},
        {"a wrong checksum", badCrc},
        {"no archive at all", "[Window]\r\nImage=w.bmp\r\n"},
        {"no skin in it", MakeZip({{"readme.txt", "hello"}})},
        {"empty", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        const fs::path path = Write("damaged.zip", c.Bytes);
        try {
            TSkinArchive archive(path, TArchiveLimits{}, TempParent());
            ADD_FAILURE() << "no error";
        } catch (const EArchiveError& e) {
            // The message has to name the archive, so that a user who opens several knows which
            // one failed.
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
        EXPECT_TRUE(NothingLeft());
    }
    // A file that does not exist is an open error, distinct from an archive that cannot be read.
    EXPECT_THROW(TSkinArchive(fx.Root() / "missing.zip", TArchiveLimits{}, TempParent()), EFOpenError);
    EXPECT_TRUE(NothingLeft());
}

TEST_F(SkinArchive, EveryCutOfAnArchiveFailsCleanlyOrOpens)
{
    // Kept very small because the archive is written and opened once for every possible length.
    const std::vector<TFile> small = {{"表示/能.ini", Sjis("[Window]\r\nImage=表.bmp\r\n")},
                                      {"表示/表.bmp", Bmp(2, 2, kSky)}};
    for (const TArchiveForm& form : {kForms[1], kForms[4]}) {
        SCOPED_TRACE(form.Label);
        const std::string bytes = form.Make(small);
        // The upper bound is included, so the last round opens the whole archive.
        for (std::size_t size = 0; size <= bytes.size(); ++size) {
            const fs::path path = Write(std::string("cut") + form.Extension, bytes.substr(0, size));
            // The archive object lives inside the try block and is gone before the folder is
            // checked. Another kind of exception is not caught and fails the test; a cut that does
            // open must still give its one skin.
            try {
                TSkinArchive archive(path, TArchiveLimits{}, TempParent());
                EXPECT_EQ(archive.Skins().size(), 1u) << size;
            } catch (const EO2TError&) {
            }
            ASSERT_TRUE(NothingLeft()) << size;
        }
    }
}

TEST_F(SkinArchive, SkipsAndNotesEntriesWhoseNamesCannotBeDecoded)
{
    // On Windows libarchive decodes names with the system's code page
    // functions, which (under wine at least) give the broken pair below a
    // character instead of failing: the entry is then extracted under it.
    if (!testsupport::kNamesAreBytes) GTEST_SKIP() << "this system's code page 932 decoder does not refuse the name";
    // 0x81 0x20 is a lead byte followed by no trail byte of code page 932.
    const fs::path path = Write(
        "odd.zip",
        MakeZip({{"skin.ini", "[Window]\r\nImage=w.bmp\r\n"}, {"w.bmp", Bmp(4, 4, kSky)}, {"\x81\x20.bmp", "x"}}));
    auto archive = std::make_shared<const TSkinArchive>(path, TArchiveLimits{}, TempParent());
    // The undecodable name costs that entry alone: the archive opens, the skin can be used, and
    // the note passes into the document's report.
    ASSERT_EQ(archive->Notes().size(), 1u);
    EXPECT_EQ(archive->Notes()[0].Kind, TReportKind::ArchiveEntrySkipped);
    fx.OpenArchive(archive, 0);
    ASSERT_FALSE(fx.Doc().Report.Empty());
    EXPECT_EQ(fx.Doc().Report.Items()[0].Kind, TReportKind::ArchiveEntrySkipped);
}

// A process that runs command after command (the web page's worker) keeps
// an archive's extraction while the file stays as it is, and only then.
TEST_F(SkinArchive, KeepsAnExtractionOnlyWhileAskedAndWhileTheFileIsUnchanged)
{
    const fs::path path = Write("kept.zip", ZipOf(SkinInSubFolder(), true, true));
    // Both results live until the comparison ends, so the second cannot reuse the first one's
    // address.
    EXPECT_NE(OpenSkinArchive(path), OpenSkinArchive(path)) << "nothing kept unless asked";

    // This switch outlives the test's objects, so it is turned off again below before other tests
    // run.
    KeepExtractedArchives(true);
    const auto first = OpenSkinArchive(path);
    EXPECT_EQ(OpenSkinArchive(path), first);
    EXPECT_EQ(OpenSkinArchive(fx.Root() / "." / "kept.zip"), first) << "the same file by another spelling";

    // Another archive written under the same name is extracted anew.
    std::vector<TFile> more = SkinInSubFolder();
    // The extra entry makes the file longer, so the change does not rest on the time stamp alone.
    more.push_back({"表示/画像/追加.bmp", Bmp(2, 2, kRed)});
    Write("kept.zip", ZipOf(more, true, true));
    auto second = OpenSkinArchive(path);
    EXPECT_NE(second, first);
    EXPECT_TRUE(fs::is_regular_file(second->Folder() / u8"表示" / u8"画像" / u8"追加.bmp"));

    // Turning the switch off also drops what was kept. The test still holds the second archive, so
    // its folder stays until the reset below.
    KeepExtractedArchives(false);
    EXPECT_NE(OpenSkinArchive(path), second);
    // Copied first, since the pointer is empty after the reset.
    const fs::path folder = second->Folder();
    second.reset();
    EXPECT_FALSE(fs::exists(folder)) << "let go of, the extraction goes with its last user";
}

// A suite name of its own, because GoogleTest does not allow TEST and TEST_F in one suite. Only
// the last extension counts, so "b.zip.ini" is no archive, and a bare "zip" has none.
TEST(SkinArchiveNames, AreRecognisedByExtensionInAnyCase)
{
    for (const char* name : {"a.zip", "b.ZIP", "c.lzh", "d.LzH", "e.lha"})
        EXPECT_TRUE(IsSkinArchive(name)) << name;
    for (const char* name : {"a.ini", "zip", "b.zip.ini", "c.7z", "d.tar"})
        EXPECT_FALSE(IsSkinArchive(name)) << name;
}

} // namespace
