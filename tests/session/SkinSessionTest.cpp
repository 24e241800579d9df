// The window's model over the core: what the pictures show after an open, a
// failed open and a save, and opening what a path holds.

#include <gtest/gtest.h>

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

TEST_F(SkinSession, AFailedCompositionKeepsThePicturesItDidNotReach)
{
    TSkinSession& s = fx.Session();
    s.OpenSkin(WriteSkin("a.ini", ""));
    const TBitmap before = s.Image1.Picture;
    const auto path = WriteSkin("bad.ini", "[Label]\nOption=CAPTION\n");
    try {
        s.OpenSkin(path);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'' は整数ではありません");
    }
    EXPECT_EQ(s.Image1.Picture, before);
    EXPECT_EQ(s.Title, std::string(kProgramTitle) + " [bad.ini]");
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

    // A save that fails after its main images were written.
    fs::create_directories(fx.SkinDir() / "b-img" / "seek.png");
    EXPECT_THROW(s.WriteTargetSkin(fx.SkinDir() / "b.ssf"), EFCreateError);
    EXPECT_TRUE(fs::is_regular_file(fx.SkinDir() / "b-img" / "main.png"));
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

} // namespace
