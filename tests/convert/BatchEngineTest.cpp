// Converting many skins: every skin is told as it starts and ends, a
// failure stops only its own skin, and a cancel stops after the skin under
// way.

#include <gtest/gtest.h>

#include "base/Errors.h"

#include <atomic>

#include "base/Encoding.h"
#include "base/LineFile.h"
#include "base/NativeText.h"
#include "convert/BatchEngine.h"
#include "support/ArchiveFixtures.h"
#include "support/ImageFixtures.h"
#include "support/SkinFixture.h"
#include "support/TestSupport.h"

using namespace o2t;

namespace {

namespace fs = std::filesystem;
using testsupport::TSkinFixture;

// Runs batches over copies of a sample skin folder in a scratch tree and checks the callbacks, the
// result and the files on disk against each other. SetUp fills the input folder and the options; a
// test then turns folders into jobs with FindBatchJobs, may narrow them with ListBatchSkins and
// ChosenBatchJobs, and hands them to RunBatch. Callbacks, cancel flag and picture cache go in
// through the shared options before the run. The callbacks capture the test's locals by reference,
// so those locals have to live until RunBatch returns.
class BatchEngine : public testing::Test {
  protected:
    // The sample folder holds two skins, Aozora.ini and Yuuyake.ini, so three copies and
    // Broken.ini make the seven jobs the tests count on. Another skin added here changes those
    // counts.
    void SetUp() override
    {
        fs::create_directories(fx.Root() / "in");
        for (const char* name : {"a", "b", "c"})
            fs::copy(testsupport::SourceDir() / "examples" / "skins" / "Aozora", fx.Root() / "in" / name,
                     fs::copy_options::recursive);
        // Converting this skin ends on an empty text that is not an integer. Tests look for that
        // very message, so a field added here can change what they see.
        testsupport::WriteBytes(fx.Root() / "in" / "b" / "Broken.ini",
                                "[Window]\r\nImage=\r\n[X]\r\nOption=CAPTION\r\n");
        options.Paths = fx.Paths();
        options.NotShowCaptions = ReadNotShowCaptions(fx.Paths());
    }

    // SetUp does not create this folder, so a test can tell from a path absent below it that the
    // batch wrote nothing there.
    fs::path Out() const { return fx.Root() / "out"; }

    // The files the page's images show, their URLs decoded.
    std::vector<fs::path> PageImages() const
    {
        const std::string page = testsupport::ReadText(Out() / "index.html");
        std::vector<fs::path> files;
        // Each search goes on from the start of the last URL, and the assignment inside the
        // condition ends the loop when find gives npos.
        for (std::size_t at = 0; (at = page.find("<img src=\"", at)) != std::string::npos;) {
            // The marker searched for is ten characters long, its opening quote included, so this
            // lands on the URL's first character.
            at += 10;
            const std::string url = page.substr(at, page.find('"', at) - at);
            std::string bytes;
            for (std::size_t k = 0; k < url.size(); ++k) {
                if (url[k] != '%') {
                    bytes += url[k];
                    continue;
                }
                // Two hex digits make one byte: "%41" gives 0x41, the letter A. A character of
                // several bytes is put together from several such escapes.
                bytes += static_cast<char>(std::stoi(url.substr(k + 1, 2), nullptr, 16));
                // Skips the two digits; the loop's own step then passes the percent sign.
                k += 2;
            }
            // The page's URLs are relative to the folder the page lies in, which is the output
            // folder.
            files.push_back(Out() / bytes);
        }
        return files;
    }

    TSkinFixture fx;
    // Kept between two runs of one test: what the first run had set still holds for the second
    // unless it is set again.
    TBatchOptions options;
};

TEST_F(BatchEngine, TellsEverySkinAndGoesOnPastAFailure)
{
    const std::vector<TBatchJob> jobs = FindBatchJobs({fx.Root() / "in"}, Out());
    // Three folders of two skins each, and b/Broken.ini: 3 * 2 + 1.
    ASSERT_EQ(jobs.size(), 7u);
    std::vector<std::string> events;
    options.Workers = 2;
    // The list is filled without a lock although two workers run, so the test counts on the engine
    // not making two of these calls at once.
    options.OnSkin = [&](const TBatchSkinDone& skin, bool finished) {
        const std::string name = skin.Skin.lexically_relative(fx.Root() / "in").generic_string();
        events.push_back((finished ? (skin.Converted ? "done " : "failed ") : "start ") + name);
        // The report is asked for only at the end of a skin that converted; a start or a failure
        // promises none here.
        if (finished && skin.Converted) {
            EXPECT_NE(skin.Report, nullptr);
        }
    };
    std::vector<std::size_t> progress;
    // The total is the number of jobs, known from the first call on.
    options.OnProgress = [&](std::size_t done, std::size_t all) {
        EXPECT_EQ(all, jobs.size());
        progress.push_back(done);
    };
    const TBatchResult result = RunBatch(jobs, Out(), options);

    EXPECT_EQ(result.Converted.size(), 6u);
    ASSERT_EQ(result.Failures.size(), 1u);
    EXPECT_EQ(result.Failures[0].Skin, fx.Root() / "in" / "b" / "Broken.ini");
    EXPECT_EQ(result.Failures[0].Message, "'' は整数ではありません.");
    EXPECT_FALSE(result.Cancelled);
    // Seven skins with a start and an end each; the failed skin has both as well.
    EXPECT_EQ(events.size(), 14u);
    // Counted rather than looked up at an index, since with two workers the order of the events is
    // not fixed.
    EXPECT_EQ(std::count(events.begin(), events.end(), "failed b/Broken.ini"), 1);
    // The count rises by one for each skin ended, the failed one included, and does not begin with
    // a call for zero.
    EXPECT_EQ(progress, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7}));
    // Next faces point at the files the batch writes.
    TStringList lines;
    LoadLines(Out() / "c" / "Aozora.ssf", lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "SetTargetSSF Yuuyake.ssf"), lines.end());
}

// A skin with nothing in it converts, but is told apart from those that
// converted well; a broken image's failure says which file in its detail.
TEST_F(BatchEngine, TellsSkinsWithNothingInThemAndTheFileABrokenImageIs)
{
    fs::create_directories(fx.Root() / "few");
    testsupport::WriteBytes(fx.Root() / "few" / "Empty.ini", "");
    fs::copy(fx.Root() / "in" / "a", fx.Root() / "few" / "a", fs::copy_options::recursive);
    const fs::path image = fx.Root() / "few" / "a" / "images" / "pause.png";
    const std::string png = testsupport::ReadText(image);
    // Half the file still has the PNG signature at its front, so the picture is taken for a PNG
    // and fails only while it is read.
    testsupport::WriteBytes(image, png.substr(0, png.size() / 2));
    std::vector<bool> emptyTold;
    options.OnSkin = [&](const TBatchSkinDone& skin, bool finished) {
        // The outcome is looked at in the end call alone.
        if (!finished) return;
        if (skin.Converted) {
            emptyTold.push_back(skin.Empty);
        } else {
            // The detail names the picture that could not be read, not the skin that uses it.
            EXPECT_EQ(skin.Detail, FileDetail(image));
        }
    };
    const TBatchResult result = RunBatch(FindBatchJobs({fx.Root() / "few"}, Out()), Out(), options);

    // The list holds the skin's source path. The same skin is also counted in Converted, so the
    // two lists overlap.
    EXPECT_EQ(result.Empty, std::vector<fs::path>{fx.Root() / "few" / "Empty.ini"});
    EXPECT_EQ(result.Converted.size(), 2u); // Empty.ini and a/Yuuyake.ini
    // Of the two skins that converted, exactly one was told as empty, in step with the result's
    // own list.
    EXPECT_EQ(std::count(emptyTold.begin(), emptyTold.end(), true), 1);
    ASSERT_EQ(result.Failures.size(), 1u);
    EXPECT_EQ(result.Failures[0].Message, "Read Image (PNG): Read Error.");
    EXPECT_EQ(result.Failures[0].Detail, FileDetail(image));
}

// The order of the jobs matters: both skins of a come before those of c, so a stop after the
// second leaves c untouched.
TEST_F(BatchEngine, ACancelStopsAfterTheSkinUnderWay)
{
    const std::vector<TBatchJob> jobs = FindBatchJobs({fx.Root() / "in" / "a", fx.Root() / "in" / "c"}, Out());
    ASSERT_EQ(jobs.size(), 4u);
    std::atomic<bool> cancel{false};
    // The options hold only the flag's address, so the flag is polled live and a callback can
    // raise it in the middle of the run.
    options.Cancel = &cancel;
    int started = 0;
    options.OnSkin = [&](const TBatchSkinDone&, bool finished) {
        // The first operand shields the counter, so end calls do not raise it. At the second start
        // the flag goes up, and that skin is still carried through.
        if (!finished && ++started == 2) cancel = true; // while the second skin is under way
    };
    const TBatchResult result = RunBatch(jobs, Out(), options);
    EXPECT_TRUE(result.Cancelled);
    // A third start would show that the flag was looked at too late.
    EXPECT_EQ(started, 2);
    EXPECT_EQ(result.Converted.size(), 2u);
    EXPECT_TRUE(result.Failures.empty());
    // Not even the folder for a skin that was not begun may be there.
    EXPECT_FALSE(fs::exists(Out() / "c"));
}

TEST_F(BatchEngine, WritesAPageOfPicturesOfTheSkinsDone)
{
    const std::vector<TBatchJob> jobs = FindBatchJobs({fx.Root() / "in"}, Out());
    options.Workers = 2;
    options.Gallery = true;
    const TBatchResult result = RunBatch(jobs, Out(), options);
    ASSERT_EQ(result.Failures.size(), 1u);

    const std::string page = testsupport::ReadText(Out() / "index.html");
    EXPECT_NE(page.find("converted: 6, failed: 1"), std::string::npos);
    // The message is escaped for the page: its two apostrophes come out as character references,
    // while the Japanese text stays as it is.
    EXPECT_NE(page.find("<p class=\"error\">&#39;&#39; は整数ではありません.</p>"), std::string::npos);
    const std::vector<fs::path> images = PageImages();
    // Six converted skins with three pictures each, 6 * 3; the failed skin adds none.
    ASSERT_EQ(images.size(), 18u);
    for (const fs::path& image : images)
        EXPECT_TRUE(fs::is_regular_file(image)) << image;
    // The page follows the order of the jobs, whichever of the two workers ends first.
    EXPECT_EQ(images.front(), Out() / "a" / "Aozora-img" / "main.png");

    // A cancelled batch's page shows the skins done, and says so.
    std::atomic<bool> cancel{false};
    options.Cancel = &cancel;
    options.OnSkin = [&](const TBatchSkinDone&, bool finished) {
        if (finished) cancel = true;
    };
    // With a single worker no other skin is under way when the first one ends, so exactly one skin
    // is done and the page has its three pictures.
    options.Workers = 1;
    // Takes the first run's page away, so what is read below can only come from the cancelled run.
    fs::remove_all(Out());
    EXPECT_TRUE(RunBatch(jobs, Out(), options).Cancelled);
    EXPECT_EQ(PageImages().size(), 3u);
    EXPECT_NE(testsupport::ReadText(Out() / "index.html").find("class=\"cancelled\""), std::string::npos);
}

TEST_F(BatchEngine, APageThatCannotBeWrittenIsTheLastFailure)
{
    const std::vector<TBatchJob> jobs = FindBatchJobs({fx.Root() / "in" / "a"}, Out());
    // A folder that already has the page's name keeps the file from being created, while the
    // skins' own files are not hindered.
    fs::create_directories(Out() / "index.html");
    options.Gallery = true;
    const TBatchResult result = RunBatch(jobs, Out(), options);
    EXPECT_EQ(result.Converted.size(), 2u);
    ASSERT_EQ(result.Failures.size(), 1u);
    // For this failure the field holds the page's path instead of a skin's.
    EXPECT_EQ(result.Failures[0].Skin, Out() / "index.html");
    EXPECT_NE(result.Failures[0].Message.find("を作成できません"), std::string::npos) << result.Failures[0].Message;
}

TEST_F(BatchEngine, ListsTheSkinsOfArchivesAndConvertsOnlyThoseChosen)
{
    const fs::path packs = fx.Root() / "packs";
    const fs::path example = testsupport::SourceDir() / "examples" / "skins" / "Aozora";
    fs::create_directories(packs / "solo");
    fs::copy(example, packs / "solo", fs::copy_options::recursive);
    std::vector<testsupport::TZipEntry> entries;
    // The entry names go in as code page bytes, not UTF-8, so the listing below also shows that
    // they are turned back into UTF-8. The star needs a name that the code page can hold.
    for (const auto& entry : fs::recursive_directory_iterator(example))
        if (entry.is_regular_file())
            entries.push_back({*Utf8ToAnsi("青空/" + GenericPathToUtf8(entry.path().lexically_relative(example))),
                               testsupport::ReadText(entry.path())});
    const std::string zip = testsupport::MakeZip(entries);
    testsupport::WriteBytes(packs / "pack.zip", zip);
    // A zip keeps its directory at the end, so the front half alone cannot be listed.
    testsupport::WriteBytes(packs / "cut.zip", zip.substr(0, zip.size() / 2));

    // Listed before the output folder is known.
    std::vector<TBatchJob> jobs = FindBatchJobs({packs}, {});
    // An archive is one job but may give several skins. One that cannot be read still gives a
    // single entry, so that its failure can be told in the run.
    const std::vector<TBatchSkin> skins = ListBatchSkins(jobs);
    std::vector<std::string> listed;
    for (const TBatchSkin& skin : skins)
        listed.push_back(GenericPathToUtf8(skin.Skin.lexically_relative(packs)) + " [" + skin.Name + "] job " +
                         std::to_string(skin.Job));
    // Four jobs give five entries. A skin in an archive has the archive in its path as if it were
    // a folder, and its entry name beside it; a loose skin's name is empty.
    EXPECT_EQ(listed, (std::vector<std::string>{"cut.zip [] job 0", "pack.zip/青空/Aozora.ini [青空/Aozora.ini] job 1",
                                                "pack.zip/青空/Yuuyake.ini [青空/Yuuyake.ini] job 1",
                                                "solo/Aozora.ini [] job 2", "solo/Yuuyake.ini [] job 3"}));
    // Stops here if the list is short, as skins[0] to skins[3] are used below.
    ASSERT_EQ(listed.size(), 5u);
    // The batch converts from the extraction the list made.
    fs::remove(packs / "pack.zip");

    // The chosen skins come from jobs 0, 1 and 2; job 3 has none chosen and drops out.
    const std::vector<TBatchJob> chosen = ChosenBatchJobs(jobs, {skins[0], skins[2], skins[3]});
    ASSERT_EQ(chosen.size(), 3u);
    // The archive's job stays one job and is narrowed to the chosen entry name.
    EXPECT_EQ(chosen[1].Only, std::vector<std::string>{"青空/Yuuyake.ini"});
    std::vector<std::string> done;
    options.OnSkin = [&](const TBatchSkinDone& skin, bool finished) {
        if (finished)
            done.push_back((skin.Converted ? "done " : "failed ") +
                           GenericPathToUtf8(skin.Skin.lexically_relative(packs)));
    };
    const TBatchResult result = RunBatch(chosen, Out(), options);
    EXPECT_EQ(done,
              (std::vector<std::string>{"failed cut.zip", "done pack.zip/青空/Yuuyake.ini", "done solo/Aozora.ini"}));
    // The archive's skin goes straight into the output folder, without its inner folder, while the
    // loose one keeps solo. The jobs were found with no output folder, so this place comes from
    // the run.
    EXPECT_EQ(result.Converted, (std::vector<fs::path>{Out() / "Yuuyake.ssf", Out() / "solo" / "Aozora.ssf"}));
    EXPECT_FALSE(fs::exists(Out() / "Aozora.ssf"));
    EXPECT_FALSE(fs::exists(Out() / "solo" / "Yuuyake.ssf"));
}

// A next face the batch converts is referred to where the batch writes it;
// any other where it lies, its own save's name beside it.
TEST_F(BatchEngine, NextFacesPointWhereTheirTargetFilesAre)
{
    const fs::path in = fx.Root() / "faces";
    for (const char* folder : {"one", "two"})
        testsupport::WriteBmp(in / folder / "w.bmp", testsupport::MakeBitmap(8, 8, [](int, int) { return clBlack; }));
    // The first face lies beside the skin, the second in a neighbouring folder, so one skin covers
    // both kinds of reference.
    testsupport::WriteBytes(in / "one" / "First.ini", "[Window]\r\nImage=w.bmp\r\n[Preference]\r\n"
                                                      "NextFace=Beside.ini\r\nNextFace2=..\\two\\Second.ini\r\n");
    const std::string face = "[Window]\r\nImage=w.bmp\r\n";
    for (const char* name : {"one/Beside.ini", "two/Second.ini"})
        testsupport::WriteBytes(in / name, face);
    // Everything lies at the archive's root, and the next face is another entry of the same
    // archive.
    testsupport::WriteBytes(in / "pack.zip",
                            testsupport::MakeZip({{"First.ini", face + "[Preference]\r\nNextFace=Beside.ini\r\n"},
                                                  {"Beside.ini", face},
                                                  {"w.bmp", testsupport::ReadText(in / "one" / "w.bmp")}}));
    // The references are expected in the order of the NextFace keys. From out, a face in faces/two
    // that the batch does not convert is one folder up and down again: ..\faces\two\Second.ssf.
    struct TCase {
        const char* Label;
        std::vector<fs::path> Roots;
        bool FirstOnly; // the first skin chosen alone
        TStringList References;
    } const cases[] = {
        {"a face outside the folder given",
         {in / "one"},
         false,
         {"SetTargetSSF Beside.ssf", "SetTargetSSF ..\\faces\\two\\Second.ssf"}},
        {"a face in another folder given",
         {in / "one", in / "two"},
         false,
         {"SetTargetSSF Beside.ssf", "SetTargetSSF Second.ssf"}},
        {"a face left out of the skins chosen",
         {in / "one"},
         true,
         {"SetTargetSSF ..\\faces\\one\\Beside.ssf", "SetTargetSSF ..\\faces\\two\\Second.ssf"}},
        {"an archive's face converted with it", {in / "pack.zip"}, false, {"SetTargetSSF Beside.ssf"}},
        {"an archive's face left out of the skins chosen",
         {in / "pack.zip"},
         true,
         {"SetTargetSSF ..\\faces\\Beside.ssf"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        // Without this, a First.ssf left by the case before could be read as this one's.
        fs::remove_all(Out());
        std::vector<TBatchJob> jobs = FindBatchJobs(c.Roots, Out());
        if (c.FirstOnly) {
            std::vector<TBatchSkin> first;
            for (const TBatchSkin& skin : ListBatchSkins(jobs))
                if (skin.Skin.filename() == "First.ini") first.push_back(skin);
            ASSERT_EQ(first.size(), 1u);
            // With First.ini alone chosen, Beside.ini is no longer converted and its reference has
            // to leave the output folder. For the archive it points beside the archive itself.
            jobs = ChosenBatchJobs(jobs, first);
        }
        const TBatchResult result = RunBatch(jobs, Out(), options);
        // The streamed message is evaluated only when the check fails, so Failures[0] is not
        // touched while the list is empty.
        ASSERT_TRUE(result.Failures.empty()) << result.Failures[0].Message;
        TStringList lines, references;
        LoadLines(Out() / "First.ssf", lines);
        for (const AnsiString& line : lines)
            if (line.starts_with("SetTargetSSF ")) references.push_back(line);
        EXPECT_EQ(references, c.References);
    }
}

// Skins of one folder or archive share their decoded pictures; a folder's
// pictures go once its last skin has ended, as no later skin can use them.
TEST_F(BatchEngine, KeepsAPictureOnlyWhileASkinOfItsFolderIsToCome)
{
    const fs::path in = fx.Root() / "shared";
    const TBitmap window = testsupport::MakeBitmap(32, 16, [](int x, int) { return RGBColor(x * 8, 0, 255); });
    // The same picture under two paths: the cache is asked by path, so equal contents do not hide
    // which folder is held.
    for (const char* folder : {"one", "two"})
        testsupport::WriteBmp(in / folder / "window.bmp", window);
    const std::string first = "[Window]\r\nImage=window.bmp\r\n[Preference]\r\nNextFace=Second.ini\r\n";
    const std::string second = "[Window]\r\nImage=window.bmp\r\n";
    for (const auto& [ini, text] :
         {std::pair{"one/First.ini", first}, {"one/Second.ini", second}, {"two/Only.ini", second}})
        testsupport::WriteBytes(in / ini, text);
    testsupport::WriteBytes(in / "pack.zip",
                            testsupport::MakeZip({{"First.ini", first},
                                                  {"Second.ini", second},
                                                  {"window.bmp", testsupport::ReadText(in / "two" / "window.bmp")}}));

    const std::vector<TBatchJob> jobs = FindBatchJobs({in / "one", in / "pack.zip", in / "two"}, Out());
    // Two loose skins in one, the archive as a single job, and one skin in two: four jobs for five
    // skins.
    ASSERT_EQ(jobs.size(), 4u);
    // Shared with the options, so that the test can question the cache during the run and after
    // it.
    const auto images = std::make_shared<TImageCache>();
    options.Images = images;
    std::vector<std::string> held; // at each skin's start, which folders' pictures the cache holds
    options.OnSkin = [&](const TBatchSkinDone& skin, bool finished) {
        if (finished) {
            EXPECT_TRUE(skin.Converted) << skin.Message;
            return;
        }
        std::string folders = GenericPathToUtf8(skin.Skin.lexically_relative(in)) + ":";
        for (const char* folder : {"one", "two"})
            if (images->Holds(in / folder / "window.bmp", TDecodeAs::Bmp)) folders += std::string(" ") + folder;
        held.push_back(folders);
    };
    const TBatchResult result = RunBatch(jobs, Out(), options);

    EXPECT_EQ(result.Converted.size(), 5u);
    // Only one/Second.ini starts with a picture in hand, decoded for First.ini. By the archive's
    // first skin that picture is gone, and two/Only.ini starts before its own is decoded.
    EXPECT_EQ(held, (std::vector<std::string>{"one/First.ini:", "one/Second.ini: one",
                                              "pack.zip/First.ini:", "pack.zip/Second.ini:", "two/Only.ini:"}));
    // Each folder's and the archive's picture decoded once.
    EXPECT_EQ(images->Misses(), 3u);
    // No later start would show whether the last folder's picture went, so it is asked for here.
    EXPECT_FALSE(images->Holds(in / "two" / "window.bmp", TDecodeAs::Bmp));
}

} // namespace
