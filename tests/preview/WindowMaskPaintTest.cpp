// The window mask as the composer paints it again and again: whatever the
// mask holds at a composition decides, also when it changed since the last.

#include <gtest/gtest.h>

#include "support/ImageFixtures.h"
#include "support/SkinFixture.h"

using namespace o2t;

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
        fx.Open(fx.WriteSkin("skin.ini", "[Window]\nCommandID=1\nImage=win.bmp\nOption=COLORKEY\n"));
    }

    void ExpectEveryState(int x, int y, TColor colour)
    {
        for (const TBitmap* picture : fx.States().All())
            EXPECT_EQ(picture->Pixel(x, y), colour);
    }

    TSkinFixture fx;
};

TEST_F(WindowMaskPaint, FollowsAMaskChangedBetweenCompositions)
{
    ExpectEveryState(3, 3, clFuchsia);
    ExpectEveryState(20, 3, kSky);

    // One pixel of the same mask turned grey, one turned black.
    TBitmap mask = fx.Composer().WindowMask();
    mask.SetPixelFormat(TPixelFormat::pf24bit);
    mask.SetPixel(20, 3, kGrey);
    mask.SetPixel(3, 3, clBlack);
    fx.Composer().SetWindowMask(mask);
    fx.Compose();
    ExpectEveryState(20, 3, kGrey);
    ExpectEveryState(3, 3, clFuchsia); // the window's own key colour, now unmasked
    ExpectEveryState(4, 3, clFuchsia);
    ExpectEveryState(21, 3, kSky);

    // A smaller mask: beyond it the window is transparent.
    TBitmap small = mask;
    small.SetSize(25, 20);
    fx.Composer().SetWindowMask(small);
    fx.Compose();
    ExpectEveryState(26, 5, clFuchsia);
    ExpectEveryState(20, 3, kGrey);
    ExpectEveryState(21, 5, kSky);
}

// Long runs of one colour next to soft edges whose colour changes every pixel
// or two, painted alike over 24-bit states and over 32-bit ones (an alpha
// image widens them; it lies where the mask is white).
TEST_F(WindowMaskPaint, PaintsLongRunsAndSoftEdgesExactlyInBothLayouts)
{
    const auto maskAt = [](int x, int y) -> TColor {
        if (x >= 26 && y >= 16) return clWhite;
        if (y == 19) return clBlack;
        if (y % 2 == 0) return x < 18 ? clWhite : x < 24 ? RGBColor(x * 10, x * 10, x * 10) : clBlack;
        return x < 4 ? RGBColor(50, 50, 50) : x < 6 ? RGBColor(60, 60, 60) : x < 26 ? RGBColor(1, 2, 3) : clWhite;
    };
    testsupport::WriteRgbaPng(fx.SkinDir() / "glass.png", 4, 4, [](int, int) {
        return testsupport::TRgba{9, 9, 9, 128};
    });
    struct TCase {
        const char* Elements;
        TPixelFormat Layout;
    };
    const TCase cases[] = {{"", TPixelFormat::pf24bit},
                           {"[Glass]\nImage=glass.png\nPosX=26\nPosY=16\n", TPixelFormat::pf32bit}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Elements);
        fx.Open(fx.WriteSkin("skin.ini",
                             std::string("[Window]\nCommandID=1\nImage=win.bmp\nOption=COLORKEY\n") + c.Elements));
        fx.Composer().SetWindowMask(MakeBitmap(30, 20, maskAt));
        for (int round = 0; round < 2; ++round) {
            fx.Compose();
            ASSERT_EQ(fx.States().Normal.PixelFormat(), c.Layout);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 30; ++x) {
                    const TColor m = maskAt(x, y);
                    const TColor expected = m == clBlack ? (x < 10 ? clFuchsia : kSky) : m == clWhite ? clFuchsia : m;
                    ExpectEveryState(x, y, expected);
                    if (c.Layout == TPixelFormat::pf32bit) {
                        EXPECT_EQ(fx.States().Normal.ScanLine(y)[x * 4 + 3], 0);
                    }
                }
        }
    }
}

TEST_F(WindowMaskPaint, AnEmptyMaskMakesTheWholeWindowTransparent)
{
    fx.Composer().SetWindowMask(TBitmap());
    fx.Compose();
    ExpectEveryState(0, 0, clFuchsia);
    ExpectEveryState(29, 19, clFuchsia);
}

} // namespace
