// Recomposing: a composition after others gives what the first composition
// of a fresh open gives, whatever the states held before, also in their
// layout and in the fourth byte of 32-bit states, and also when it fails.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fstream>

#include "base/Errors.h"
#include "support/ImageFixtures.h"
#include "session/SkinSession.h"
#include "support/SkinFixture.h"

using namespace o2t;

namespace {

using testsupport::MakeBitmap;
using testsupport::TRgba;
using testsupport::TSkinFixture;

constexpr TColor kSky = RGBColor(40, 120, 200);
constexpr TColor kRed = RGBColor(255, 0, 0);

// A 40x20 24-bit window, key-coloured in its left 4 columns; "quad.bmp" a
// 32-bit picture whose fourth bytes are 0x7F; "glass.png" white with alpha.
class Recompose : public testing::Test {
  protected:
    void SetUp() override
    {
        fx.SetCommandMap("1,w,window\n");
        fx.SetNotShowCaptions("remark\n");
        testsupport::WriteBmp(fx.SkinDir() / "win.bmp",
                              MakeBitmap(40, 20, [](int x, int) { return x < 4 ? clFuchsia : kSky; }));
        TBitmap quad = MakeBitmap(6, 6, [](int, int) { return kRed; });
        quad.SetPixelFormat(TPixelFormat::pf32bit);
        for (int y = 0; y < quad.Height(); ++y)
            for (int x = 0; x < quad.Width(); ++x)
                quad.ScanLine(y)[x * 4 + 3] = 0x7F;
        testsupport::WriteBmp(fx.SkinDir() / "quad.bmp", quad);
        testsupport::WriteRgbaPng(fx.SkinDir() / "glass.png", 6, 6, [](int, int) { return TRgba{255, 255, 255, 200}; });
    }

    TSkinSession& Open(const std::string& elements)
    {
        const auto path =
            fx.WriteSkin("skin.ini", "[Window]\nCommandID=1\nImage=win.bmp\nOption=COLORKEY\n" + elements);
        fx.Session().OpenSkin(path);
        return fx.Session();
    }

    // The state bitmaps and pictures of a fresh session opening the same skin.
    void ExpectAsAFreshOpen(const TSkinSession& s)
    {
        TSkinSession fresh(s.Paths());
        fresh.LoadNotShowCaptions();
        fresh.OpenSkin(fx.SkinDir() / "skin.ini");
        EXPECT_TRUE(s.States.Normal == fresh.States.Normal);
        EXPECT_TRUE(s.States.Pressed == fresh.States.Pressed);
        EXPECT_TRUE(s.States.Inactive == fresh.States.Inactive);
        EXPECT_TRUE(s.Image1.Picture == fresh.Image1.Picture);
    }

    TSkinFixture fx;
};

std::uint8_t FourthByte(const TBitmap& b, int x, int y)
{
    return b.ScanLine(y)[x * 4 + 3];
}

TEST_F(Recompose, AThirtyTwoBitPictureBeforeTheFirstAlphaImageLosesItsFourthBytes)
{
    TSkinSession& s = Open("[Quad]\nImage=quad.bmp\nPosX=5\nPosY=2\n[Glass]\nImage=glass.png\nPosX=20\nPosY=2\n");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(s.States.Normal.PixelFormat(), TPixelFormat::pf32bit);
        EXPECT_EQ(s.States.Normal.Pixel(6, 3), kRed);
        EXPECT_EQ(FourthByte(s.States.Normal, 6, 3), 0);
        ExpectAsAFreshOpen(s);
        s.Recompose();
    }
}

TEST_F(Recompose, AThirtyTwoBitPictureAfterTheFirstAlphaImageKeepsItsFourthBytes)
{
    TSkinSession& s = Open("[Glass]\nImage=glass.png\nPosX=20\nPosY=2\n[Quad]\nImage=quad.bmp\nPosX=5\nPosY=2\n");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(s.States.Normal.PixelFormat(), TPixelFormat::pf32bit);
        EXPECT_EQ(FourthByte(s.States.Normal, 6, 3), 0x7F);
        ExpectAsAFreshOpen(s);
        s.Recompose();
    }
}

TEST_F(Recompose, StatesStayTwentyFourBitsOnceNoAlphaImageIsShown)
{
    TSkinSession& s = Open("[Glass]\nImage=glass.png\nPosX=20\nPosY=2\n");
    ASSERT_EQ(s.States.Normal.PixelFormat(), TPixelFormat::pf32bit);
    s.ListBox1Click(1);
    s.CheckBox1Click(false); // hides the glass
    for (const TBitmap* state : {&s.States.Normal, &s.States.Pressed, &s.States.Inactive}) {
        EXPECT_EQ(state->PixelFormat(), TPixelFormat::pf24bit);
        EXPECT_EQ(state->Pixel(22, 4), kSky);
        EXPECT_EQ(state->Pixel(1, 1), clFuchsia);
    }
    s.CheckBox1Click(true);
    EXPECT_EQ(s.States.Normal.PixelFormat(), TPixelFormat::pf32bit);
    ExpectAsAFreshOpen(s);
}

TEST_F(Recompose, AFailureLeavesTheStatesAsDrawnUpToIt)
{
    TSkinSession& s = Open("[Quad]\nImage=quad.bmp\nPosX=5\nPosY=2\n[Glass]\nImage=glass.png\nPosX=20\nPosY=2\n");
    ASSERT_EQ(s.States.Normal.PixelFormat(), TPixelFormat::pf32bit);
    // The glass is damaged on disk: the composition fails at it, after the
    // window, its mask and the quad are drawn, before anything is widened.
    std::ofstream(fx.SkinDir() / "glass.png", std::ios::binary | std::ios::trunc) << "not a picture at all";
    EXPECT_ANY_THROW(s.Recompose());
    for (const TBitmap* state : {&s.States.Normal, &s.States.Pressed, &s.States.Inactive}) {
        EXPECT_EQ(state->PixelFormat(), TPixelFormat::pf24bit);
        EXPECT_EQ(state->Pixel(6, 3), kRed);
        EXPECT_EQ(state->Pixel(22, 4), kSky);
        EXPECT_EQ(state->Pixel(1, 1), clFuchsia);
        EXPECT_EQ(state->Stride(), StrideFor(TPixelFormat::pf24bit, 40));
    }
}

// A file that cannot even be looked at (its relative name needs the current
// folder, which is gone) fails the composition where its element stands: the
// elements before it are drawn, those after it are not.
TEST_F(Recompose, ALookThatFailsFailsTheCompositionWhereItsElementStands)
{
    TSkinSession& s = Open("[Quad]\nImage=quad.bmp\nPosX=5\nPosY=2\n[Glass]\nImage=glass.png\nPosX=20\nPosY=2\n"
                           "[Late]\nImage=quad.bmp\nPosX=30\nPosY=2\n");
    ASSERT_EQ(s.States.Normal.Pixel(31, 3), kRed);
    s.Document.Btns[2].ImagePath = "glass.png";
    const auto folder = std::filesystem::current_path();
    struct TBack {
        std::filesystem::path Folder;
        ~TBack() { std::filesystem::current_path(Folder); }
    } back{folder};
    const auto gone = fx.Root() / "gone";
    std::filesystem::create_directory(gone);
    std::filesystem::current_path(gone);
    std::error_code ec;
    // Windows keeps a process's current folder from being removed.
    if (!std::filesystem::remove(gone, ec)) GTEST_SKIP() << "this system keeps the current folder: " << ec.message();
    EXPECT_THROW(s.Recompose(), std::filesystem::filesystem_error);
    for (const TBitmap* state : {&s.States.Normal, &s.States.Pressed, &s.States.Inactive}) {
        EXPECT_EQ(state->PixelFormat(), TPixelFormat::pf24bit);
        EXPECT_EQ(state->Pixel(6, 3), kRed);
        EXPECT_EQ(state->Pixel(22, 4), kSky);
        EXPECT_EQ(state->Pixel(31, 3), kSky);
        EXPECT_EQ(state->Pixel(1, 1), clFuchsia);
    }
}

// The window is looked at again at every composition: a new version is
// drawn, and a window gone fails as reading it does, the states untouched.
TEST_F(Recompose, TheWindowIsReadAgainWhenItChangesAndFailsWhenGone)
{
    constexpr TColor kGreen = RGBColor(0, 255, 0);
    TSkinSession& s = Open("");
    ASSERT_EQ(s.States.Normal.Pixel(20, 10), kSky);
    s.Recompose();
    const auto window = fx.SkinDir() / "win.bmp";
    const auto stamp = std::filesystem::last_write_time(window);
    testsupport::WriteBmp(window, MakeBitmap(40, 20, [](int x, int) { return x < 4 ? clFuchsia : kGreen; }));
    // Same size: only the time tells the versions apart.
    std::filesystem::last_write_time(window, stamp + std::chrono::seconds(2));
    s.Recompose();
    for (const TBitmap* state : {&s.States.Normal, &s.States.Pressed, &s.States.Inactive, &s.Image1.Picture}) {
        EXPECT_EQ(state->Pixel(20, 10), kGreen);
        EXPECT_EQ(state->Pixel(1, 1), clFuchsia);
    }

    std::filesystem::remove(window);
    const TBitmap before = s.States.Normal;
    try {
        s.Recompose();
        FAIL() << "a composition without its window file succeeded";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()), EFOpenError(window, ENOENT).what());
    }
    EXPECT_TRUE(s.States.Normal == before);
    EXPECT_EQ(s.Image1.Picture.Pixel(20, 10), kGreen);
}

// Names resolve as at a fresh open, also after files came or went.
TEST_F(Recompose, FindsTheFileANameStandsForAsTheFilesChange)
{
    const auto write = [&](const char* name, TColor colour) {
        testsupport::WriteBmp(fx.SkinDir() / name, MakeBitmap(4, 4, [=](int, int) { return colour; }));
    };
    constexpr TColor kGreen = RGBColor(0, 255, 0), kBlue = RGBColor(0, 0, 255);
    write("exact.bmp", kRed);
    write("other.bmp", kRed);
    TSkinSession& s = Open("[Exact]\nImage=exact.bmp\nPosX=5\nPosY=2\n[Other]\nImage=OTHER.bmp\nPosX=12\nPosY=2\n");
    EXPECT_EQ(s.States.Normal.Pixel(6, 3), kRed);
    EXPECT_EQ(s.States.Normal.Pixel(13, 3), kRed);
    s.Recompose();

    // The exact file goes and one of another letter case comes; the name
    // found by its letter case only gets an exact match.
    std::filesystem::remove(fx.SkinDir() / "exact.bmp");
    write("EXACT.BMP", kGreen);
    write("OTHER.bmp", kBlue);
    s.Recompose();
    EXPECT_EQ(s.States.Normal.Pixel(6, 3), kGreen);
    EXPECT_EQ(s.States.Normal.Pixel(13, 3), kBlue);
    ExpectAsAFreshOpen(s);

    // Gone altogether: not drawn.
    std::filesystem::remove(fx.SkinDir() / "EXACT.BMP");
    s.Recompose();
    EXPECT_EQ(s.States.Normal.Pixel(6, 3), kSky);
    ExpectAsAFreshOpen(s);
}

} // namespace
