// The window mask as the composer paints it again and again: whatever the
// mask holds at a composition decides, also when it changed since the last.

#include <gtest/gtest.h>

#include "support/ImageFixtures.h"
#include "support/SkinFixture.h"

namespace {

using testsupport::MakeBitmap;
using testsupport::TSkinFixture;

constexpr TColor kSky = RGBColor(40, 120, 200);
constexpr TColor kGrey = RGBColor(90, 90, 90);

class WindowMaskPaint : public testing::Test {
  protected:
    void SetUp() override
    {
        fx.SetCommandMap("1,w,window\n");
        fx.SetNotShowCaptions("remark\n");
        // Key-coloured in its left 10 columns.
        testsupport::WriteBmp(fx.SkinDir() / "win.bmp",
                              MakeBitmap(30, 20, [](int x, int) { return x < 10 ? clFuchsia : kSky; }));
        fx.Session().OpenSkin(fx.WriteSkin("skin.ini", "[Window]\nCommandID=1\nImage=win.bmp\nOption=COLORKEY\n"));
    }

    void ExpectEveryState(int x, int y, TColor colour)
    {
        const TSkinSession& s = fx.Session();
        for (const TBitmap* picture : {&s.NormalBitmap, &s.PressedBitmap, &s.InactiveBitmap, &s.Image1.Picture,
                                       &s.Image2.Picture, &s.Image3.Picture})
            EXPECT_EQ(picture->Pixel(x, y), colour);
    }

    TSkinFixture fx;
};

TEST_F(WindowMaskPaint, FollowsAMaskChangedBetweenCompositions)
{
    TSkinSession& s = fx.Session();
    ExpectEveryState(3, 3, clFuchsia);
    ExpectEveryState(20, 3, kSky);

    // One pixel of the same mask turned grey, one turned black.
    TBitmap mask = s.WindowMask;
    mask.SetPixelFormat(TPixelFormat::pf24bit);
    mask.SetPixel(20, 3, kGrey);
    mask.SetPixel(3, 3, clBlack);
    s.WindowMask = mask;
    s.Recompose();
    ExpectEveryState(20, 3, kGrey);
    ExpectEveryState(3, 3, clFuchsia); // the window's own key colour, now unmasked
    ExpectEveryState(4, 3, clFuchsia);
    ExpectEveryState(21, 3, kSky);

    // A smaller mask: beyond it the window is transparent.
    TBitmap small = mask;
    small.SetSize(25, 20);
    s.WindowMask = small;
    s.Recompose();
    ExpectEveryState(26, 5, clFuchsia);
    ExpectEveryState(20, 3, kGrey);
    ExpectEveryState(21, 5, kSky);
}

TEST_F(WindowMaskPaint, AnEmptyMaskMakesTheWholeWindowTransparent)
{
    TSkinSession& s = fx.Session();
    s.WindowMask = TBitmap();
    s.Recompose();
    ExpectEveryState(0, 0, clFuchsia);
    ExpectEveryState(29, 19, clFuchsia);
}

} // namespace
