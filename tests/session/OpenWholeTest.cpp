// Opens one after another, as a user makes them: an open either replaces the
// whole skin or, failing, leaves the session as it was; nothing of one skin
// reaches the next; and a save after any of them writes what `o2t convert`
// writes for the skin that is open.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>

#include "base/Version.h"
#include "cli/Commands.h"
#include "image/PngDecoder.h"
#include "session/SkinSession.h"
#include "skin/SkinSource.h"
#include "support/ImageFixtures.h"
#include "support/SkinFixture.h"

using namespace o2t;

namespace {

namespace fs = std::filesystem;
using testsupport::TSkinFixture;

// Every file below a folder by its path relative to it, with its bytes.
std::map<fs::path, std::string> Tree(const fs::path& folder)
{
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder)] = testsupport::ReadText(entry.path());
    return files;
}

// The two example faces, and beside them the same skin without its
// [Preference] section and one whose window image is cut short.
class OpenWhole : public testing::Test {
  protected:
    void SetUp() override
    {
        fs::copy(testsupport::SourceDir() / "examples" / "skins" / "Aozora", Faces(), fs::copy_options::recursive);
        std::string text = testsupport::ReadText(Faces() / "Aozora.ini");
        const std::size_t preference = text.find("[Preference]");
        const std::size_t next = text.find("\r\n\r\n", preference);
        ASSERT_TRUE(preference != std::string::npos && next != std::string::npos);
        testsupport::WriteBytes(Faces() / "Plain.ini", text.substr(0, preference) + text.substr(next + 4));
        // The broken image is named after the elements that read well.
        const std::string png = testsupport::ReadText(Faces() / "images" / "play.png");
        testsupport::WriteBytes(Faces() / "images" / "broken.png", png.substr(0, png.size() / 2));
        std::string broken = text;
        const std::string play = "Image=images\\pause.png";
        broken.replace(broken.find(play), play.size(), "Image=images\\broken.png");
        testsupport::WriteBytes(Faces() / "Broken.ini", broken);
    }

    fs::path Faces() const { return fx.SkinDir() / "faces"; }

    // What `o2t convert SKIN -o OUT/T.ssf` writes, with the fixture's side files.
    std::map<fs::path, std::string> Converted(const fs::path& skin, const std::string& out)
    {
        const fs::path folder = fx.Root() / out;
        std::vector<std::string> args{"o2t",         "--data-dir", fx.DataDir().string(),      "convert",
                                      skin.string(), "-o",         (folder / "T.ssf").string()};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        std::ostringstream stdOut, stdErr;
        EXPECT_EQ(RunO2t(static_cast<int>(argv.size()), argv.data(), stdOut, stdErr), 0) << stdErr.str();
        return Tree(folder);
    }

    std::map<fs::path, std::string> Saved(const std::string& out)
    {
        const fs::path folder = fx.Root() / out;
        fs::create_directories(folder);
        fx.Session().WriteTargetSkin(folder / "T.ssf");
        return Tree(folder);
    }

    TSkinFixture fx;
};

int RowOf(const TSkinSession& s, const char* section)
{
    for (int row = 0; row < s.Document.ElementCount(); ++row)
        if (s.Document.Rows[static_cast<std::size_t>(row)] == section) return row;
    return -1;
}

TEST_F(OpenWhole, ASecondOpenKeepsNothingOfTheFirst)
{
    TSkinSession& s = fx.Session();
    s.OpenSkin(Faces() / "Aozora.ini");
    ASSERT_EQ(s.Document.FaceName, "Aozora");
    s.ListBox1Click(RowOf(s, "Close"));
    s.CheckBox1Click(false);
    ASSERT_TRUE(s.RowChosen());

    s.OpenSkin(Faces() / "Plain.ini");
    EXPECT_EQ(s.Title, std::string(kProgramTitle) + " [Plain.ini]");
    EXPECT_EQ(s.Document.FaceName, "");
    EXPECT_EQ(s.Document.NextFaces, (std::array<AnsiString, 5>{}));
    // The first row is selected and shown; the element boxes say its flags.
    EXPECT_FALSE(s.RowChosen());
    EXPECT_EQ(s.ItemIndex, 0);
    EXPECT_EQ(s.Panel.Row, 0);
    EXPECT_EQ(s.Panel.XLabel, "X=0");
    EXPECT_EQ(s.CheckBox1, s.Document.Btns[0].ShowImage);
    EXPECT_TRUE(s.Document.Btns[static_cast<std::size_t>(RowOf(s, "Close"))].ShowImage);
    EXPECT_EQ(Saved("window"), Converted(Faces() / "Plain.ini", "cli"));
}

TEST_F(OpenWhole, AFailedOpenLeavesTheSkinBeforeWholeForTheNextSave)
{
    TSkinSession& s = fx.Session();
    s.OpenSkin(Faces() / "Aozora.ini");
    s.ListBox1Click(RowOf(s, "Seek"));
    const std::string title = s.Title;
    const TStringList rows = s.Document.Rows;
    const std::vector<TReportItem> notes = s.Document.Report.Items();
    const TBitmap picture = s.Image1.Picture;
    const TFieldPanel panel = s.Panel;
    try {
        s.OpenSkin(Faces() / "Broken.ini");
        FAIL() << "no error";
    } catch (const EPngError& e) {
        EXPECT_STREQ(e.what(), "Read Image (PNG): Read Error");
    }
    EXPECT_EQ(s.Title, title);
    EXPECT_EQ(s.SaveFileName, Faces() / "Aozora");
    EXPECT_EQ(s.Document.Rows, rows);
    EXPECT_EQ(s.Document.Report.Items(), notes);
    EXPECT_EQ(s.Image1.Picture, picture);
    EXPECT_EQ(s.ItemIndex, RowOf(s, "Seek"));
    EXPECT_EQ(s.Panel.XLabel, panel.XLabel);
    EXPECT_TRUE(s.RowChosen());
    // What it had read is there to watch, the broken image among it.
    ASSERT_TRUE(s.FailedOpenSources());
    const std::vector<fs::path> read = s.FailedOpenSources()();
    EXPECT_NE(std::find(read.begin(), read.end(), Faces() / "images" / "broken.png"), read.end());
    EXPECT_EQ(Saved("window"), Converted(Faces() / "Aozora.ini", "cli"));
    s.OpenSkin(Faces() / "Yuuyake.ini");
    EXPECT_FALSE(s.FailedOpenSources());
}

// The first skin of a session, too: a failed open leaves the start state.
TEST_F(OpenWhole, AFailedFirstOpenLeavesTheStartState)
{
    TSkinSession& s = fx.Session();
    EXPECT_THROW(s.OpenSkin(Faces() / "Broken.ini"), EPngError);
    EXPECT_EQ(s.Title, kProgramTitle);
    EXPECT_TRUE(s.Document.File.empty());
    EXPECT_TRUE(s.Document.Rows.empty());
    EXPECT_EQ(s.ItemIndex, -1);
    EXPECT_TRUE(s.Image1.Picture.Empty());
    EXPECT_FALSE(s.OpenSkinIsEmpty());
}

// A ticked display box acts on every skin opened, not on the first only.
TEST_F(OpenWhole, TheAnalyzerBoxShowsTheAnalyzerOfEverySkinOpened)
{
    TSkinSession& s = fx.Session();
    s.OpenSkin(Faces() / "Yuuyake.ini");
    s.CheckBox4Click(true);
    s.OpenSkin(Faces() / "Aozora.ini");
    const int analyzer = RowOf(s, "Analyzer");
    ASSERT_GE(analyzer, 0);
    EXPECT_TRUE(s.Document.Btns[static_cast<std::size_t>(analyzer)].ShowImage);
    TSkinSession fresh(fx.Paths());
    fresh.LoadNotShowCaptions();
    fresh.CheckBox4Click(true);
    fresh.OpenSkin(Faces() / "Aozora.ini");
    EXPECT_EQ(s.States.Normal, fresh.States.Normal);
    EXPECT_EQ(s.Image1.Picture, fresh.Image1.Picture);
}

// What holds no skin opens, as any file does, and says it has nothing in
// it; nothing of the skin before stays on the pictures.
TEST_F(OpenWhole, AFileWithNothingInItSaysSo)
{
    const struct {
        const char* Name;
        std::string Bytes;
    } cases[] = {{"empty", ""}, {"random bytes", std::string("\x89\x12\xfe\x00\x07zq\r\n\xff", 10)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSkinSession& s = fx.Session();
        s.OpenSkin(Faces() / "Aozora.ini");
        ASSERT_FALSE(s.OpenSkinIsEmpty());
        const fs::path path = fx.WriteSkinFile("nothing.ini", c.Bytes);
        s.OpenSkin(path);
        EXPECT_TRUE(s.OpenSkinIsEmpty());
        EXPECT_EQ(s.Title, std::string(kProgramTitle) + " [nothing.ini]");
        EXPECT_EQ(s.ItemIndex, -1);
        EXPECT_EQ(s.Panel.Row, -1);
        EXPECT_EQ(s.Image1.Width, StartPicture(0).Width);
        EXPECT_TRUE(s.Image1.Picture.Empty());
    }
}

// A reload keeps what the user set on the skin: the element boxes set by
// hand (on sections that still name the same image) and the row chosen.
TEST_F(OpenWhole, AReopenKeepsTheBoxesSetAndTheRowChosen)
{
    TSkinSession& s = fx.Session();
    s.OpenSkin(Faces() / "Aozora.ini");
    const int close = RowOf(s, "Close"), seek = RowOf(s, "Seek"), minimize = RowOf(s, "Minimize");
    s.ListBox1Click(seek);
    s.CheckBox1Click(false);
    s.ListBox1Click(minimize);
    s.CheckBox8Click(false);
    s.ListBox1Click(close);
    s.CheckBox1Click(false);
    // The seek bar's section now names another image.
    std::string text = testsupport::ReadText(Faces() / "Aozora.ini");
    const std::string seekImage = "Image=images\\seek.png";
    text.replace(text.find(seekImage), seekImage.size(), "Image=images\\volume.png");
    testsupport::WriteBytes(Faces() / "Aozora.ini", text);

    s.Reopen(TSkinSource(Faces() / "Aozora.ini"), 0);
    const auto& btns = s.Document.Btns;
    EXPECT_TRUE(btns[static_cast<std::size_t>(seek)].ShowImage);
    EXPECT_FALSE(btns[static_cast<std::size_t>(close)].ShowImage);
    EXPECT_FALSE(btns[static_cast<std::size_t>(minimize)].PushButton);
    EXPECT_EQ(s.ItemIndex, close);
    EXPECT_EQ(s.Panel.Row, close);
    EXPECT_FALSE(s.CheckBox1);
    EXPECT_TRUE(s.RowChosen());

    // A reload that fails changes nothing; a fresh open forgets the boxes.
    testsupport::WriteBytes(Faces() / "images" / "window.png", "broken");
    const TBitmap picture = s.Image1.Picture;
    EXPECT_THROW(s.Reopen(TSkinSource(Faces() / "Aozora.ini"), 0), EO2TError);
    EXPECT_EQ(s.Image1.Picture, picture);
    EXPECT_EQ(s.ItemIndex, close);
    fs::copy_file(testsupport::SourceDir() / "examples" / "skins" / "Aozora" / "images" / "window.png",
                  Faces() / "images" / "window.png", fs::copy_options::overwrite_existing);
    s.OpenSkin(Faces() / "Aozora.ini");
    EXPECT_TRUE(s.Document.Btns[static_cast<std::size_t>(close)].ShowImage);
    EXPECT_EQ(s.ItemIndex, 0);
}

} // namespace
