// The window's model over the core: what the pictures show after an open, a
// failed open and a save, and opening what a path holds.

#include <gtest/gtest.h>

#include <tuple>

#include "base/Errors.h"
#include "session/SkinSession.h"
#include "skin/SkinSource.h"
#include "support/ImageFixtures.h"
#include "support/SkinFixture.h"
#include "base/Version.h"

using namespace o2t;

namespace {

namespace fs = std::filesystem;
using testsupport::MakeBitmap;
using testsupport::TSkinFixture;

constexpr TColor kSky = RGBColor(40, 120, 200);
constexpr TColor kGreen = RGBColor(0, 255, 0);

class SkinSession : public testing::Test {
  protected:
    void SetUp() override
    {
        fx.SetCommandMap("1,w,window\n");
        fx.SetConvertTable("seek,SeekField\n");
        testsupport::WriteBmp(fx.SkinDir() / "win.bmp", MakeBitmap(60, 40, [](int, int) { return kSky; }));
        testsupport::WriteBmp(fx.SkinDir() / "seek.bmp", MakeBitmap(20, 8, [](int, int) { return kGreen; }));
    }

    fs::path WriteSkin(const std::string& name, const std::string& sections)
    {
        return fx.WriteSkin(name,
                            "[Window]\nCommandID=1\nImage=win.bmp\nOption=COLORKEY\nColorkey=0x00FF00FF\n" + sections);
    }

    TSkinFixture fx;
};

TEST_F(SkinSession, AnOpenSizesThePicturesAndShowsTheComposedStates)
{
    TSkinSession& s = fx.Session();
    s.OpenSkin(WriteSkin("a.ini", "[Seek]\nImage=seek.bmp\nPosX=10\nPosY=10\n"));
    EXPECT_EQ(s.Title, std::string(kProgramTitle) + " [a.ini]");
    EXPECT_EQ(s.SaveFileName, fx.SkinDir() / "a");
    EXPECT_EQ(s.ItemIndex, 0);
    for (const TPreviewImage* image : {&s.Image1, &s.Image2, &s.Image3}) {
        EXPECT_EQ(image->Width, 60);
        EXPECT_EQ(image->Height, 40);
        EXPECT_EQ(image->Picture.Pixel(30, 30), kSky);
    }
    // Bars hidden until the box says otherwise.
    EXPECT_EQ(s.Image1.Picture.Pixel(12, 12), kSky);
    s.CheckBox3Click(true);
    EXPECT_EQ(s.Image1.Picture.Pixel(12, 12), kGreen);
}

// A skin that reads but cannot be composed fails its open: the skin before
// stays, title and pictures too.
TEST_F(SkinSession, AFailedCompositionLeavesTheSkinBefore)
{
    TSkinSession& s = fx.Session();
    s.OpenSkin(WriteSkin("a.ini", ""));
    const TBitmap picture = s.Image1.Picture;
    const auto path = WriteSkin("bad.ini", "[Label]\nOption=CAPTION\n");
    try {
        s.OpenSkin(path);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'' は整数ではありません");
    }
    EXPECT_EQ(s.Title, std::string(kProgramTitle) + " [a.ini]");
    EXPECT_EQ(s.Document.ElementCount(), 1);
    EXPECT_EQ(s.Image1.Picture, picture);
}

// A save composes bitmaps of its own: neither a save nor a failed one changes
// what the window shows, focus rectangle and shown bars included.
TEST_F(SkinSession, ASaveLeavesThePreviewAsItWas)
{
    TSkinSession& s = fx.Session();
    s.OpenSkin(WriteSkin("a.ini", "[Seek]\nImage=seek.bmp\nPosX=10\nPosY=10\n"));
    s.CheckBox3Click(true);
    s.ListBox1Click(1);
    const TBitmap pictures[] = {s.Image1.Picture, s.Image2.Picture, s.Image3.Picture};
    const TStateBitmaps states = s.States;

    s.WriteTargetSkin(fx.SkinDir() / "a.ssf");
    ASSERT_FALSE(s.SavedFiles.empty());
    EXPECT_EQ(s.Image1.Picture, pictures[0]);

    // A save that fails after its main images were made: none is put in place.
    fs::create_directories(fx.SkinDir() / "b-img" / "seek.png");
    EXPECT_THROW(s.WriteTargetSkin(fx.SkinDir() / "b.ssf"), EFCreateError);
    EXPECT_FALSE(fs::exists(fx.SkinDir() / "b-img" / "main.png"));
    EXPECT_EQ(s.Image1.Picture, pictures[0]);
    EXPECT_EQ(s.Image2.Picture, pictures[1]);
    EXPECT_EQ(s.Image3.Picture, pictures[2]);
    EXPECT_EQ(s.States.Normal, states.Normal);
    EXPECT_EQ(s.States.Inactive, states.Inactive);
}

// A folder is searched like an unpacked archive; the window and the command
// line open its skins through the same source.
TEST_F(SkinSession, OpensTheSkinsOfAFolder)
{
    WriteSkin("deep/b/Two.ini", "");
    testsupport::WriteBmp(fx.SkinDir() / "deep" / "b" / "win.bmp", MakeBitmap(8, 8, [](int, int) { return kSky; }));
    WriteSkin("One.ini", "");
    const TSkinSource source(fx.SkinDir());
    ASSERT_EQ(source.Names(), (std::vector<std::string>{"One.ini", "deep/b/Two.ini"}));
    EXPECT_EQ(source.Find("two"), 1u);
    EXPECT_THROW(source.Find("three"), EArchiveError);

    TSkinSession& s = fx.Session();
    s.OpenSkin(source, 1);
    EXPECT_EQ(s.Title, std::string(kProgramTitle) + " [Two.ini]");
    EXPECT_EQ(s.Image1.Width, 8);
    EXPECT_EQ(source.RecentPath(1), fx.SkinDir() / "deep" / "b" / "Two.ini");
}

// Callers that speak in options set the boxes they stand for, and get them
// back as the same options; the analyzer's flag stays as it is (only its
// box's click shows or hides it).
TEST_F(SkinSession, OptionsSetTheBoxesTheyStandFor)
{
    fx.SetCommandMap("1,w,window\n203,a,analyzer\n");
    WriteSkin("a.ini", "[Spectrum]\nCommandID=203\nImage=seek.bmp\nWidth=20\nHeight=8\n");
    TSkinSession& s = fx.Session();
    s.OpenSkin(fx.SkinDir() / "a.ini");
    const TBtn* analyzer = nullptr;
    for (int i = 0; i < s.Document.ElementCount(); ++i)
        if (s.Document.Btns[i].Name == kAnalyzerElement) analyzer = &s.Document.Btns[i];
    ASSERT_NE(analyzer, nullptr);
    const bool analyzerShown = analyzer->ShowImage;
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        TConvertOptions options;
        options.Display.ShowBars = on;
        options.Display.ShowAnalyzer = on;
        options.Display.AllCaptions = on;
        options.Display.AlphaFirst = !on;
        options.SaveAsPng = !on;
        s.SetConvertOptions(options);
        EXPECT_EQ(std::tie(s.CheckBox3, s.CheckBox4, s.CheckBox10, s.CheckBox7, s.CheckBox6),
                  std::make_tuple(on, on, on, !on, !on));
        const TConvertOptions back = s.ConvertOptions();
        EXPECT_EQ(std::tie(back.Display.ShowBars, back.Display.ShowAnalyzer, back.Display.AllCaptions,
                           back.Display.AlphaFirst, back.SaveAsPng),
                  std::make_tuple(on, on, on, !on, !on));
        s.CheckBox6 = on;
        s.SetDisplayOptions(options.Display);
        EXPECT_EQ(s.CheckBox6, on); // not a display option
    }
    EXPECT_EQ(analyzer->ShowImage, analyzerShown);
}

} // namespace
