/*
 * Checks ExportElementImage by its output: a test writes a small picture into a temporary folder,
 * describes it with a TBtn, exports it and reads the result back. The output path is given without
 * an extension, and the format adds .png or .bmp. The tests cover which state is cut out of a
 * picture, and what becomes of a key colour, an alpha channel and pixels that are fuchsia already.
 */
#include <gtest/gtest.h>

#include "convert/ElementExport.h"
#include "base/FileIO.h"
#include "image/GraphicUnit.h"
#include "image/PngDecoder.h"
#include "support/ImageFixtures.h"
#include "support/TestSupport.h"

using namespace o2t;

namespace {

using testsupport::MakeBitmap;
using testsupport::TRgba;
using testsupport::TTempDir;

constexpr TColor kGreen = RGBColor(0, 255, 0);
constexpr TColor kBlue = RGBColor(0, 0, 255);

// stateHeight is the height of one state, not of the picture: 20 for a push button 40 high. Tests
// with a key colour set it themselves.
TBtn Element(int width, int stateHeight, bool pushButton)
{
    TBtn e;
    e.ImageWidth = width;
    e.StateHeight = stateHeight;
    e.PushButton = pushButton;
    return e;
}

TBitmap Load(const std::filesystem::path& file)
{
    TBitmap bitmap;
    LoadImageFile(file, bitmap);
    return bitmap;
}

TEST(ElementExport, CutsTheRequestedStateOfAPushButton)
{
    TTempDir dir;
    // Rows 0 to 19 are state 0 and rows 20 to 39 state 1, so the colour of any exported pixel
    // tells which state was cut.
    testsupport::WriteBmp(dir / "seek.bmp", MakeBitmap(100, 40, [](int, int y) { return y < 20 ? kGreen : kBlue; }));
    const TBtn e = Element(100, 20, true);
    ExportElementImage(dir / "normal", dir / "seek.bmp", e, 0, TImageFormat::Png);
    ExportElementImage(dir / "pressed", dir / "seek.bmp", e, 1, TImageFormat::Png);
    ExportElementImage(dir / "plain", dir / "seek.bmp", Element(100, 20, false), 1, TImageFormat::Png);
    const TBitmap normal = Load(dir / "normal.png"), pressed = Load(dir / "pressed.png");
    EXPECT_EQ(normal.Width(), 100);
    EXPECT_EQ(normal.Height(), 20);
    EXPECT_EQ(normal.Pixel(99, 19), kGreen);
    EXPECT_EQ(pressed.Pixel(0, 0), kBlue);
    EXPECT_EQ(Load(dir / "plain.png").Pixel(50, 10), kGreen); // state 1 without push button: the top
}

TEST(ElementExport, TransparencyBecomesFuchsia)
{
    TTempDir dir;
    // Key colour: pure green pixels become fuchsia, a near green stays.
    testsupport::WriteBmp(dir / "k.bmp",
                          MakeBitmap(2, 1, [](int x, int) { return x == 0 ? kGreen : RGBColor(1, 255, 0); }));
    TBtn keyed = Element(2, 1, false);
    keyed.UseColorKey = true;
    keyed.ColorKey = kGreen;
    ExportElementImage(dir / "keyed", dir / "k.bmp", keyed, 0, TImageFormat::Bmp);
    const TBitmap k = Load(dir / "keyed.bmp");
    EXPECT_EQ(k.Pixel(0, 0), clFuchsia);
    EXPECT_EQ(k.Pixel(1, 0), RGBColor(1, 255, 0));

    // Alpha: fully transparent pixels stay exactly fuchsia, even with a key.
    testsupport::WriteRgbaPng(dir / "a.png", 2, 1, [](int x, int) {
        return x == 0 ? TRgba{0, 0, 0, 0} : TRgba{0, 255, 0, 255};
    });
    TBtn alpha = Element(2, 1, false);
    alpha.UseColorKey = true;
    alpha.ColorKey = kGreen;
    ExportElementImage(dir / "alpha", dir / "a.png", alpha, 0, TImageFormat::Png);
    // Decoded directly because Load returns only the bitmap, and HasAlpha belongs to the decoder's
    // result.
    const TPngImage written = DecodePng(ReadFileBytes(dir / "alpha.png"));
    EXPECT_FALSE(written.HasAlpha);
    EXPECT_EQ(written.Color.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(written.Color.Pixel(0, 0), clFuchsia);
    // This pixel has the key colour and still does not turn fuchsia: with an alpha channel the key
    // is not applied. Blending moves green from 255 to 253.
    EXPECT_EQ(written.Color.Pixel(1, 0), RGBColor(1, 253, 1)); // opaque: within two steps

    // As BMP the alpha-drawn image keeps its 32 bits.
    ExportElementImage(dir / "alpha", dir / "a.png", alpha, 0, TImageFormat::Bmp);
    // Same base name as before, but the format's ending keeps the two files apart.
    EXPECT_EQ(Load(dir / "alpha.bmp").PixelFormat(), TPixelFormat::pf32bit);
}

TEST(ElementExport, PlainCopyKeepsFuchsiaInTheImage)
{
    TTempDir dir;
    testsupport::WritePng(dir / "p.png", MakeBitmap(2, 1, [](int x, int) { return x == 0 ? clFuchsia : kBlue; }));
    // With neither key nor alpha, the picture's own fuchsia passes through unchanged.
    ExportElementImage(dir / "out", dir / "p.png", Element(2, 1, false), 0, TImageFormat::Png);
    const TBitmap out = Load(dir / "out.png");
    EXPECT_EQ(out.Pixel(0, 0), clFuchsia);
    EXPECT_EQ(out.Pixel(1, 0), kBlue);
}

} // namespace
