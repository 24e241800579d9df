// The report a skin's open, check and save build: one note per thing the
// user can repair, taken where the reader, the resolver, the caption drawing
// and the converter already look.

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "convert/UnmappedElements.h"
#include "preview/CaptionFonts.h"
#include "base/Encoding.h"
#include "base/Errors.h"
#include "skin/SkinDocument.h"
#include "support/ImageFixtures.h"
#include "support/SkinFixture.h"

using namespace o2t;

namespace {

namespace fs = std::filesystem;
using testsupport::MakeBitmap;
using testsupport::TSkinFixture;

// OpenBrokenSkin gives this face to Title and Artist. The tests need a machine without it, since
// the note they expect is about a face drawn with another family.
constexpr const char* kMissingFace = "No Such Face O2T";

using TNote = std::tuple<TReportKind, std::string, std::string>; // kind, section, subject

// Keeps the report's order, so comparing the result checks the order of the notes as well as their
// presence. Stage and Detail are dropped; tests that care about them look at the items themselves.
std::vector<TNote> Notes(const TConversionReport& report)
{
    std::vector<TNote> notes;
    for (const TReportItem& item : report.Items())
        notes.emplace_back(item.Kind, item.Section, item.Subject);
    return notes;
}

// Returns the first item of that kind and subject, whatever its section. The reference points into
// the report itself, so use it before the next open, save or table pass changes the items. A
// missing note throws, which fails the test with the subject in the message.
const TReportItem& Find(const TConversionReport& report, TReportKind kind, const std::string& subject)
{
    const auto& items = report.Items();
    auto it = std::find_if(items.begin(), items.end(),
                           [&](const TReportItem& i) { return i.Kind == kind && i.Subject == subject; });
    if (it == items.end()) throw std::runtime_error("no note on " + subject);
    return *it;
}

// Names only, not contents: it shows files added or removed, not files rewritten. Sorted because a
// directory iterator promises no order, and two listings are compared whole.
std::vector<fs::path> Listing(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Holds the pictures, the faulty skin and the notes it must give. The pictures' sizes, the ini
// text and the two note lists depend on each other, so change them together.
class ConversionReport : public testing::Test {
  protected:
    void SetUp() override
    {
        auto solid = [](TColor c) { return [c](int, int) { return c; }; };
        testsupport::WriteBmp(fx.SkinDir() / "win.bmp", MakeBitmap(100, 60, solid(clWhite)));
        testsupport::WriteBmp(fx.SkinDir() / "logo.bmp", MakeBitmap(10, 10, solid(RGBColor(255, 0, 0))));
        // 40 high is two states of Play's Height 20, so this picture earns no size note. The ini
        // asks for Images\PLAY.bmp, which differs from the path here in case alone.
        testsupport::WriteBmp(fx.SkinDir() / "images" / "play.bmp", MakeBitmap(24, 40, solid(RGBColor(0, 0, 255))));
        // Wrong in width only: 30 against Pause's Width 24, while 20 is exactly one state high.
        testsupport::WriteBmp(fx.SkinDir() / "pause.bmp", MakeBitmap(30, 20, solid(RGBColor(0, 255, 0))));
        // Wrong in height only: 24 wide as Next says, but 60 is neither one state of 20 nor two.
        testsupport::WriteBmp(fx.SkinDir() / "next.bmp", MakeBitmap(24, 60, solid(clBlack)));
    }

    // A skin with one of every note the open takes, and three elements that
    // no row of the project's conversion table names.
    void OpenBrokenSkin()
    {
        // The order of sections matters: counting Window as 0, Play is 3, Prev 7 and Title 8, and
        // the tests index Btns by these numbers. A section put in between shifts them, and shifts
        // the expected notes with them.
        fx.Open(fx.WriteSkin("Broken.ini", "[Window]\nCommandID=1\nImage=win.bmp\n"
                                           "[Preference]\nCommandID=2\nNextFace=Other.ini\n"
                                           "[Logo]\nImage=logo.bmp\nPosX=5\nPosY=5\n"
                                           "[Play]\nCommandID=100\nImage=Images\\PLAY.bmp\nWidth=24\nHeight=20\n"
                                           "[Stop]\nCommandID=101\nImage=stop.bmp\n"
                                           "[Pause]\nCommandID=102\nImage=pause.bmp\nWidth=24\nHeight=20\n"
                                           "[Next]\nCommandID=104\nImage=next.bmp\nWidth=24\nHeight=20\n"
                                           "[Prev]\nCommandID=103\nPosX=12px\nFontSize=\n"
                                           "[Title]\nCommandID=300\nCaption=Hello\nFontFace=No Such Face O2T\n"
                                           "FontColor=0\nOption=CAPTION\n"
                                           "[Artist]\nCaption=Someone\nFontFace=No Such Face O2T\nFontColor=0\n"
                                           "Option=CAPTION\n"
                                           "[Label]\nCaption=x\nFontFace=IPAGothic\nFontColor=0\nOption=CAPTION\n"));
    }

    // In the order of the sections, and within Prev in the order PosX, FontSize. Label has no
    // entry here, so its IPAGothic must be a face the drawing can find.
    const std::vector<TNote> kOpenNotes = {
        {TReportKind::MissingFile, "Preference", "Other.ini"},
        {TReportKind::NameCase, "Play", "Images\\PLAY.bmp"},
        {TReportKind::MissingFile, "Stop", "stop.bmp"},
        {TReportKind::ImageSize, "Pause", "pause.bmp"},
        {TReportKind::ImageSize, "Next", "next.bmp"},
        {TReportKind::NotANumber, "Prev", "PosX"},
        {TReportKind::NotANumber, "Prev", "FontSize"},
        {TReportKind::FontSubstituted, "Title", kMissingFace}, // once, though Artist uses it too
    };
    // The subject is the section's name in lower case, as the first column of a table row has it:
    // the row "logo,LogoButton" removes the first of these notes.
    const std::vector<TNote> kTableNotes = {
        {TReportKind::UnmappedElement, "Logo", "logo"},
        {TReportKind::UnmappedElement, "Artist", "artist"},
        {TReportKind::UnmappedElement, "Label", "label"},
    };
    // The open's notes come first because the table is looked at later, and the comparison is by
    // order.
    std::vector<TNote> OpenAndTableNotes() const
    {
        std::vector<TNote> all = kOpenNotes;
        all.insert(all.end(), kTableNotes.begin(), kTableNotes.end());
        return all;
    }

    TSkinFixture fx;
};

TEST_F(ConversionReport, AnOpenNotesWhatItHadToGuessOrLeaveOut)
{
    OpenBrokenSkin();
    EXPECT_EQ(Notes(fx.Doc().Report), kOpenNotes);
    // The notes change nothing of what was read.
    EXPECT_EQ(fx.Doc().Btns[7].PosX, 0);
    // Play was found in spite of its spelling: the picture is 24 wide, and its 40 rows make two
    // states of 20, hence a push button.
    EXPECT_EQ(fx.Doc().Btns[3].ImageWidth, 24);
    EXPECT_TRUE(fx.Doc().Btns[3].PushButton);

    const auto has = [](const TReportItem& item, const std::string& text) {
        return item.Detail.find(text) != std::string::npos;
    };
    // The subject keeps the path as the ini writes it; the detail gives the one found on disk, in
    // its real case and with a forward slash.
    EXPECT_TRUE(has(Find(fx.Doc().Report, TReportKind::NameCase, "Images\\PLAY.bmp"), "\"images/play.bmp\""));
    EXPECT_TRUE(has(Find(fx.Doc().Report, TReportKind::NotANumber, "PosX"), "\"12px\""));
    // 既定値 is the default value: the note tells the user what was used in place of "12px", the same
    // 0 checked in PosX above.
    EXPECT_TRUE(has(Find(fx.Doc().Report, TReportKind::NotANumber, "PosX"), "既定値 0"));
    // 値が空 means the value is empty. "FontSize=" has no text to quote, so it gets its own wording,
    // though the kind is the same as for "12px".
    EXPECT_TRUE(has(Find(fx.Doc().Report, TReportKind::NotANumber, "FontSize"), "値が空"));
    EXPECT_TRUE(has(Find(fx.Doc().Report, TReportKind::MissingFile, "Other.ini"), "SetTargetSSF"));
    const TReportItem& width = Find(fx.Doc().Report, TReportKind::ImageSize, "pause.bmp");
    // 幅 is width, and below 高さ is height. Each detail must give both the picture's measure and the
    // section's, here 30 against 24 and then 60 against 20.
    EXPECT_TRUE(has(width, "幅 30") && has(width, "Width 24")) << width.Detail;
    const TReportItem& height = Find(fx.Doc().Report, TReportKind::ImageSize, "next.bmp");
    EXPECT_TRUE(has(height, "高さ 60") && has(height, "Height 20")) << height.Detail;

    // What was drawn instead is the family the caption drawing used.
    const std::string drawn = fx.Composer().Fonts().DrawnFamily(kMissingFace, 1);
    // An empty name would pass the next check, so the test stops here first.
    ASSERT_FALSE(drawn.empty());
    EXPECT_NE(drawn, kMissingFace);
    EXPECT_TRUE(has(Find(fx.Doc().Report, TReportKind::FontSubstituted, kMissingFace), "\"" + drawn + "\""));
}

TEST_F(ConversionReport, APathIsShownPartByPartInTheEncodingEachWasFoundIn)
{
    // A folder named in UTF-8 holding a file named in code page 932, as an
    // archive unpacked by one tool into a folder made by another leaves it.
    if (!testsupport::kNamesAreBytes) GTEST_SKIP() << "names are not bytes here";
    const std::string file = Utf8ToAnsi("停止.bmp").value();
    fs::create_directories(fx.SkinDir() / fs::path(std::string("画像")));
    testsupport::WriteBmp(fx.SkinDir() / fs::path(std::string("画像")) / fs::path(file),
                          MakeBitmap(10, 10, [](int, int) { return clBlack; }));
    // The whole ini is in code page 932, so the bytes of Image match the file's name as they
    // stand, while the folder's name matches only once converted to UTF-8.
    fx.Open(fx.WriteSkin("Mixed.ini", Utf8ToAnsi("[Window]\nImage=win.bmp\n[Stop]\nImage=画像\\停止.bmp\n").value()));
    const TReportItem& note = Find(fx.Doc().Report, TReportKind::NameEncoding, "画像\\停止.bmp");
    EXPECT_NE(note.Detail.find("\"画像/停止.bmp\""), std::string::npos) << note.Detail;
}

TEST_F(ConversionReport, RecomposingNotesAFaceNoMoreThanOnce)
{
    OpenBrokenSkin();
    // On, off and on again, so that the last pass draws all captions anew after one without the
    // switch.
    for (bool every : {true, false, true}) {
        fx.Display.AllCaptions = every;
        fx.Compose();
    }
    // Title now asks for its caption by itself, a second way to the same missing face.
    fx.Doc().Btns[8].ShowCaption = true;
    fx.Compose();
    EXPECT_EQ(Notes(fx.Doc().Report), kOpenNotes);
}

TEST_F(ConversionReport, TheTableNotesComeWithoutWritingAnything)
{
    OpenBrokenSkin();
    // Taken over the whole root and not just the skin folder, so a file left anywhere in the
    // fixture would show.
    const std::vector<fs::path> before = Listing(fx.Root());
    NoteConversionTable(fx.Doc(), fx.Paths());
    EXPECT_EQ(Notes(fx.Doc().Report), OpenAndTableNotes());
    EXPECT_EQ(Listing(fx.Root()), before);
    // 背景 is the background: an element without a row is drawn into the main images, and the note
    // has to say so.
    EXPECT_NE(Find(fx.Doc().Report, TReportKind::UnmappedElement, "logo").Detail.find("背景"), std::string::npos);
    // A caption alone is drawn into the main images too.
    EXPECT_NE(Find(fx.Doc().Report, TReportKind::UnmappedElement, "artist").Detail.find("背景"), std::string::npos);

    // Elements the converter writes without a row, and the off half of a
    // switch, are never unmapped.
    fx.Open(fx.WriteSkin("Own.ini", "[Window]\nCommandID=1\nImage=win.bmp\n[Preference]\nCommandID=2\n"
                                    "[NextFace]\nCommandID=500\n[Face3]\nCommandID=502\n"
                                    "[TopmostOff]\nCommandID=401\n[Analyzer]\nCommandID=203\n"));
    NoteConversionTable(fx.Doc(), fx.Paths());
    EXPECT_TRUE(fx.Doc().Report.Empty()) << ReportText(fx.Doc().Report);
}

TEST_F(ConversionReport, AfterAnOpenATableThatCannotBeReadIsLeftToTheSave)
{
    OpenBrokenSkin();
    // With a readable table this gives the same notes as NoteConversionTable.
    EXPECT_TRUE(NoteConversionTableIfReadable(fx.Doc(), fx.Paths()));
    EXPECT_EQ(Notes(fx.Doc().Report), OpenAndTableNotes());

    OpenBrokenSkin(); // a new open starts a new report
    fs::remove(fx.DataDir() / "Convert.dat");
    // False is the only sign of the failure: nothing is thrown, and the open's notes stay as they
    // were. The strict call below throws for the same missing table.
    EXPECT_FALSE(NoteConversionTableIfReadable(fx.Doc(), fx.Paths()));
    EXPECT_EQ(Notes(fx.Doc().Report), kOpenNotes);
    EXPECT_THROW(NoteConversionTable(fx.Doc(), fx.Paths()), EFOpenError);
}

TEST_F(ConversionReport, EachNoteLeadsToTheRowOfItsSection)
{
    OpenBrokenSkin();
    NoteConversionTable(fx.Doc(), fx.Paths());
    // Over an empty report the loop below would check nothing and still pass.
    ASSERT_FALSE(fx.Doc().Report.Empty());
    for (const TReportItem& item : fx.Doc().Report.Items()) {
        const int row = ReportItemRow(fx.Doc(), item);
        // Must stop the test on -1, because the row is used as an index next.
        ASSERT_GE(row, 0) << item.Section;
        EXPECT_EQ(fx.Doc().Rows[row], item.Section);
    }
    // No row for a note without a section, nor for a section the skin does not have.
    EXPECT_EQ(ReportItemRow(fx.Doc(), {TReportKind::MissingFile, TReportStage::Open, "", "x", ""}), -1);
    EXPECT_EQ(ReportItemRow(fx.Doc(), {TReportKind::MissingFile, TReportStage::Open, "Gone", "x", ""}), -1);

    // Sections are written in code page 932; the notes hold them as UTF-8.
    fx.Open(fx.WriteSkin("Kana.ini", Utf8ToAnsi("[Window]\nImage=win.bmp\n[再生]\nImage=なし.bmp\n").value()));
    ASSERT_EQ(fx.Doc().Report.Items().size(), 1u) << ReportText(fx.Doc().Report);
    // 再生 is the second section, so row 1. Comparing the note's UTF-8 with the section's bytes
    // unconverted would not find it.
    EXPECT_EQ(ReportItemRow(fx.Doc(), fx.Doc().Report.Items().front()), 1);
}

TEST_F(ConversionReport, ASaveReplacesItsOwnNotesAndAnOpenClearsAll)
{
    OpenBrokenSkin();
    fx.Save(fx.SkinDir() / "Broken.ssf");
    EXPECT_EQ(Notes(fx.Doc().Report), OpenAndTableNotes());
    // The second save must replace the first one's notes; adding to them would list Logo, Artist
    // and Label twice.
    fx.Save(fx.SkinDir() / "Broken.ssf");
    EXPECT_EQ(Notes(fx.Doc().Report), OpenAndTableNotes());
    for (const TReportItem& item : fx.Doc().Report.Items())
        EXPECT_EQ(item.Stage, item.Kind == TReportKind::UnmappedElement ? TReportStage::Save : TReportStage::Open);

    // A row for the logo takes its note away at the next save.
    fx.SetConvertTable(testsupport::ReadText(testsupport::DataDir() / "Convert.dat") + "logo,LogoButton\n");
    fx.Save(fx.SkinDir() / "Broken.ssf");
    std::vector<TNote> expected = OpenAndTableNotes();
    expected.erase(std::find(expected.begin(), expected.end(), TNote{TReportKind::UnmappedElement, "Logo", "logo"}));
    EXPECT_EQ(Notes(fx.Doc().Report), expected);

    fx.Open(fx.WriteSkin("Fine.ini", "[Window]\nCommandID=1\nImage=win.bmp\n"));
    EXPECT_TRUE(fx.Doc().Report.Empty()) << ReportText(fx.Doc().Report);
}

TEST_F(ConversionReport, SectionsBeyondTheTableAreNotedOnce)
{
    // The text has 105 sections: Window, E1 to E103 and Empty. Window and E1 to E100 fill the 101
    // places, which leaves E101, E102 and E103. The note names the first of them and counts 3;
    // Empty, having no keys, is not counted.
    std::string text;
    // The first element is the window, so that only the overflow is noted.
    for (int i = 0; i < 104; ++i)
        text +=
            (i == 0 ? std::string("[Window]") : "[E" + std::to_string(i) + "]") + "\nPosX=" + std::to_string(i) + "\n";
    text += "[Empty]\n";
    fx.Open(fx.WriteSkin("big.ini", text));
    EXPECT_EQ(Notes(fx.Doc().Report), (std::vector<TNote>{{TReportKind::SectionsNotRead, "E101", "3 セクション"}}));
}

} // namespace
