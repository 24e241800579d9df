/*
 * Checks 32-bit alpha drawing: how a draw rectangle is clipped, which bytes the blend writes, and
 * how a colour picture and a separate grey mask are joined into one picture. Expected values are
 * worked out pixel by pixel with the library's own Blend, from copies taken before the call, since
 * the functions that take picture and mask separately can convert their arguments in place. The
 * clip table feeds two tests, one on the rectangle arithmetic and one on the pixels that AlphaDraw
 * really touches.
 */
#include "image/ABitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "image/BitmapOps.h"
#include "image/BlendKernels.h"
#include "base/Errors.h"
#include "RandomImages.h"

using namespace o2t;

namespace {

using namespace testsupport::images;

constexpr const char* kScanLineMessage = "スキャンライン のインデックスが範囲を越えました";

// An 8-bit mask with a palette of 256 greys, as the PNG reader gives.
TBitmap GreyMask(int width, int height, const std::vector<std::uint8_t>& values)
{
    // The values are laid out row by row and start again when they run out, so one value fills the
    // whole mask. The list must not be empty unless the mask has no pixels, because the index is
    // taken modulo its length.
    TBitmap mask;
    mask.SetPixelFormat(TPixelFormat::pf8bit);
    // Colour g of the palette is grey g, which makes an index and its grey level the same number.
    std::vector<TColor> greys;
    for (int g = 0; g < 256; ++g)
        greys.push_back(RGBColor(g, g, g));
    mask.SetPalette(greys);
    mask.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            mask.SetPixelIndex(x, y, values[(y * width + x) % values.size()]);
    return mask;
}

// Points at the first byte of a pixel inside the bitmap's own row. The offset holds for layouts of
// whole bytes: at 24 bits pixel 5 starts at 5 * 24 / 8 = 15. At 1 or 4 bits the position within
// the byte would be lost.
const std::uint8_t* PixelAt(const TBitmap& bitmap, int x, int y)
{
    return bitmap.ScanLine(y) + static_cast<std::size_t>(x) * BitsPerPixel(bitmap.PixelFormat()) / 8;
}

// ---------------------------------------------------------------------------
// TABitmap

TEST(ABitmap, IsThirtyTwoBitsWhateverItIsMadeFrom)
{
    EXPECT_EQ(TABitmap().PixelFormat(), TPixelFormat::pf32bit);
    EXPECT_FALSE(TABitmap().HasImage());
    for (TPixelFormat format : {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pf8bit, TPixelFormat::pf24bit,
                                TPixelFormat::pf32bit}) {
        SCOPED_TRACE(BitsPerPixel(format));
        const TBitmap picture = RandomBitmap(format, 9, 5, 21);
        const TABitmap constructed(picture);
        TABitmap assigned;
        assigned = picture;
        for (const TABitmap* a : {&constructed, static_cast<const TABitmap*>(&assigned)}) {
            ASSERT_EQ(a->PixelFormat(), TPixelFormat::pf32bit);
            ASSERT_EQ(a->Width(), 9);
            ASSERT_EQ(a->Height(), 5);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 9; ++x)
                    EXPECT_EQ(a->Pixel(x, y), picture.Pixel(x, y)) << x << "," << y;
        }
    }
}

TEST(ABitmap, HasImageLooksAtTheWidthOnly)
{
    struct TCase {
        int Width, Height;
        bool Expected;
    };
    // The third case tells width from area: 3 by 0 has no pixels and still counts as an image. A
    // source of that kind makes AlphaDraw throw, as a later test expects, while one without width
    // draws nothing.
    for (const TCase c : {TCase{0, 0, false}, TCase{0, 7, false}, TCase{3, 0, true}, TCase{3, 7, true}}) {
        TABitmap bitmap;
        bitmap.SetSize(c.Width, c.Height);
        EXPECT_EQ(bitmap.HasImage(), c.Expected) << c.Width << "x" << c.Height;
    }
}

// ---------------------------------------------------------------------------
// Clipping and drawing

struct TClipCase {
    const char* Name;
    TDrawArea In;
    bool Draws;
    // Looked at only when Draws is true; the refused cases leave it empty.
    TDrawArea Out;
};

// Destination 100 by 80; the source is large enough for every case.
const TClipCase kClipCases[] = {
    {"inside", {10, 5, 30, 20, 3, 4}, true, {10, 5, 30, 20, 3, 4}},
    {"over the left edge", {-5, 5, 20, 10, 3, 4}, true, {0, 5, 15, 10, 8, 4}},
    {"over the right edge", {90, 5, 20, 10, 3, 4}, true, {90, 5, 10, 10, 3, 4}},
    {"over both side edges", {-30, 5, 200, 10, 3, 4}, true, {0, 5, 100, 10, 33, 4}},
    {"right of the destination", {100, 5, 20, 10, 3, 4}, false, {}},
    {"left of the destination", {-20, 5, 20, 10, 3, 4}, false, {}},
    {"one column in from the left", {-5, 5, 6, 10, 3, 4}, true, {0, 5, 1, 10, 8, 4}},
    {"over the top edge", {10, -5, 20, 20, 3, 4}, true, {10, 0, 20, 15, 3, 9}},
    {"over the bottom edge", {10, 70, 20, 20, 3, 4}, true, {10, 70, 20, 10, 3, 4}},
    {"over top and bottom", {10, -30, 20, 200, 3, 4}, true, {10, 0, 20, 80, 3, 34}},
    {"below the destination", {10, 80, 20, 20, 3, 4}, false, {}},
    {"above the destination", {10, -20, 20, 20, 3, 4}, false, {}},
    {"over the top-left corner", {-5, -6, 20, 20, 3, 4}, true, {0, 0, 15, 14, 8, 10}},
    {"the last pixel", {99, 79, 5, 5, 3, 4}, true, {99, 79, 1, 1, 3, 4}},
    {"zero width", {10, 5, 0, 10, 3, 4}, false, {}},
    {"negative width", {10, 5, -4, 10, 3, 4}, false, {}},
    {"zero height", {10, 5, 10, 0, 3, 4}, false, {}},
    {"huge size", {-5, -5, 2147483647, 2147483647, 3, 4}, true, {0, 0, 100, 80, 8, 9}},
};

// GoogleTest finds this overload by the type of its argument, so it must stay in the namespace of
// TClipCase. Failures then show the case's name in place of its raw bytes.
void PrintTo(const TClipCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ABitmapClip : public ::testing::TestWithParam<TClipCase> {};

TEST_P(ABitmapClip, ClipsAsTheRulesSay)
{
    const TClipCase& c = GetParam();
    // ClipDrawArea changes the area in place, so it gets a copy. A cut on the left or top moves
    // the source by the same amount: DestX -5, width 20, SrcX 3 become 0, 15 and 8. A cut on the
    // right or bottom shortens the size alone: DestX 90 with width 20 keeps 10 columns of a
    // destination 100 wide.
    TDrawArea area = c.In;
    ASSERT_EQ(ClipDrawArea(area, 100, 80), c.Draws);
    if (!c.Draws) return;
    EXPECT_EQ(area.DestX, c.Out.DestX);
    EXPECT_EQ(area.DestY, c.Out.DestY);
    EXPECT_EQ(area.Width, c.Out.Width);
    EXPECT_EQ(area.Height, c.Out.Height);
    EXPECT_EQ(area.SrcX, c.Out.SrcX);
    EXPECT_EQ(area.SrcY, c.Out.SrcY);
}

// The blend reaches exactly the clipped rectangle, from the right source
// pixels, and nothing else changes.
TEST_P(ABitmapClip, DrawsTheClippedRectangleOnly)
{
    const TClipCase& c = GetParam();
    // Large enough for the ordinary rectangles even before clipping, 3 + 200 columns and 4 + 200
    // rows at most. The huge size fits only because it is clipped first.
    const TABitmap source(RandomBitmap(TPixelFormat::pf32bit, 240, 220, 31));
    const TBitmap before = RandomBitmap(TPixelFormat::pf32bit, 100, 80, 32);
    TBitmap dest = before;
    source.AlphaDraw(c.In.DestX, c.In.DestY, c.In.Width, c.In.Height, c.In.SrcX, c.In.SrcY, dest);
    if (!c.Draws) {
        EXPECT_TRUE(dest == before);
        return;
    }
    const TDrawArea& o = c.Out;
    int wrong = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) {
            const bool inside = x >= o.DestX && x < o.DestX + o.Width && y >= o.DestY && y < o.DestY + o.Height;
            const std::uint8_t* d0 = PixelAt(before, x, y);
            const std::uint8_t* d = PixelAt(dest, x, y);
            for (int k = 0; k < 4; ++k) {
                std::uint8_t want = d0[k];
                if (inside) {
                    // Goes back from the destination to the source through the clipped offsets:
                    // for the case over the left edge, column 0 reads source column 8 and column
                    // 14 reads column 22.
                    const std::uint8_t* s = PixelAt(source, o.SrcX + x - o.DestX, o.SrcY + y - o.DestY);
                    // The source's fourth byte weighs all four channels, the fourth byte of the
                    // destination included, and the old value comes from the copy taken before the
                    // draw.
                    want = Blend(s[k], d0[k], s[3]);
                }
                if (d[k] != want && ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " byte " << k << ": " << int(d[k]) << " not "
                                  << int(want);
            }
        }
}

INSTANTIATE_TEST_SUITE_P(ABitmapClipCases, ABitmapClip, ::testing::ValuesIn(kClipCases), [](const auto& p) {
    // GoogleTest takes letters, digits and underscores in a test name, so "over the top-left
    // corner" becomes over_the_top_left_corner. Two case names must not become equal this way. The
    // cast keeps isalnum away from negative values, for which it is undefined.
    std::string name = p.param.Name;
    std::replace_if(
        name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
    return name;
});

TEST(ABitmap, EmptySourceOrDestinationDrawsNothingWithoutError)
{
    const TABitmap source(RandomBitmap(TPixelFormat::pf32bit, 8, 8, 41));
    struct TCase {
        const char* Name;
        int Width, Height;
    };
    for (const TCase c : {TCase{"no width", 0, 40}, TCase{"no height", 10, 0}, TCase{"nothing", 0, 0}}) {
        SCOPED_TRACE(c.Name);
        TBitmap dest;
        dest.SetPixelFormat(TPixelFormat::pf32bit);
        dest.SetSize(c.Width, c.Height);
        const TBitmap before = dest;
        EXPECT_NO_THROW(source.AlphaDraw(0, 0, 8, 8, 0, 0, dest));
        EXPECT_TRUE(dest == before);
    }
    // A source without width draws nothing, even from rows it does not have.
    TBitmap dest = RandomBitmap(TPixelFormat::pf32bit, 10, 10, 42);
    const TBitmap before = dest;
    // An empty source has no row 100, so this passes only if the missing width is noticed before
    // the rows are looked up.
    EXPECT_NO_THROW(TABitmap().AlphaDraw(0, 0, 5, 5, 0, 100, dest));
    EXPECT_TRUE(dest == before);
}

TEST(ABitmap, RowsBelowTheSourceFailAfterTheRowsAboveAreBlended)
{
    const TABitmap source(RandomBitmap(TPixelFormat::pf32bit, 6, 10, 51));
    const TBitmap before = RandomBitmap(TPixelFormat::pf32bit, 20, 20, 52);
    TBitmap dest = before;
    try {
        // Destination rows 3 to 17 all exist, so clipping takes nothing away and the source alone
        // runs out: it has 10 rows where 15 are asked for.
        source.AlphaDraw(2, 3, 6, 15, 0, 0, dest);
        FAIL() << "no error";
    } catch (const EScanLineError& e) {
        EXPECT_STREQ(e.what(), kScanLineMessage);
    }
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // The ten rows drawn before the error stay drawn, destination rows 3 to 12 and columns
            // 2 to 7. Nothing is rolled back, so a caller that catches the error holds a
            // half-drawn picture.
            const bool blended = x >= 2 && x < 8 && y >= 3 && y < 13;
            for (int k = 0; k < 4; ++k) {
                const std::uint8_t d0 = PixelAt(before, x, y)[k];
                const std::uint8_t want =
                    blended ? Blend(PixelAt(source, x - 2, y - 3)[k], d0, PixelAt(source, x - 2, y - 3)[3]) : d0;
                ASSERT_EQ(PixelAt(dest, x, y)[k], want) << x << "," << y << " byte " << k;
            }
        }
}

TEST(ABitmap, SourceRectangleOutsideTheSourceFailsBeforeDrawing)
{
    TABitmap noRows;
    noRows.SetSize(6, 0);
    struct TCase {
        const char* Name;
        const TABitmap* Source;
        int SrcX, SrcY;
    };
    const TABitmap source(RandomBitmap(TPixelFormat::pf32bit, 6, 10, 61));
    for (const TCase c : {TCase{"above the first row", &source, 0, -2}, TCase{"past the last column", &source, 2, 0},
                          TCase{"left of the first column", &source, -1, 0}, TCase{"no rows at all", &noRows, 0, 0}}) {
        SCOPED_TRACE(c.Name);
        const TBitmap before = RandomBitmap(TPixelFormat::pf32bit, 20, 20, 62);
        TBitmap dest = before;
        // Drawing at 0, 0 keeps clipping from shifting the source position. These errors show at
        // the first row, 2 + 6 columns against a width of 6 for instance, so nothing has been
        // written yet.
        EXPECT_THROW(c.Source->AlphaDraw(0, 0, 6, 5, c.SrcX, c.SrcY, dest), EScanLineError);
        EXPECT_TRUE(dest == before);
    }
}

TEST(ABitmap, RefusesADestinationThatIsNotThirtyTwoBits)
{
    const TABitmap source(RandomBitmap(TPixelFormat::pf32bit, 4, 4, 71));
    // AlphaDraw does not convert its destination; DrawAlphaImage, tested below, turns each of the
    // five layouts into 32 bits.
    TBitmap dest = RandomBitmap(TPixelFormat::pf24bit, 8, 8, 72);
    EXPECT_THROW(source.AlphaDraw(0, 0, 4, 4, 0, 0, dest), std::invalid_argument);
}

// ---------------------------------------------------------------------------
// CombineAlpha, DrawAlphaImage and CopyAlphaImage

TEST(ABitmap, CombineAlphaTakesColourAndTheGreyOfAnEightBitMask)
{
    TBitmap color = RandomBitmap(TPixelFormat::pf24bit, 5, 3, 81);
    // CombineAlpha converts color in place, so the original bytes are kept for the comparison.
    const TBitmap colorBefore = color;
    const Bytes greys = RandomBytes(7 * 4, 82);
    TBitmap alpha = GreyMask(7, 4, greys); // larger than the colour image
    TABitmap result(RandomBitmap(TPixelFormat::pf24bit, 2, 9, 83));
    CombineAlpha(color, alpha, result);

    EXPECT_EQ(result.PixelFormat(), TPixelFormat::pf32bit);
    // Both inputs come back converted, so code that goes on using them must not expect their old
    // layouts.
    EXPECT_EQ(color.PixelFormat(), TPixelFormat::pf32bit);
    EXPECT_EQ(alpha.PixelFormat(), TPixelFormat::pf24bit);
    ASSERT_EQ(result.Width(), 5);
    ASSERT_EQ(result.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            // The mask is 7 wide and the picture 5, so the grey is found with the mask's own row
            // length: pixel 1,2 takes value 2 * 7 + 1 = 15. It arrives unchanged in the fourth
            // byte of the result.
            const std::uint8_t g = greys[y * 7 + x];
            const std::uint8_t* a = PixelAt(alpha, x, y);
            EXPECT_TRUE(a[0] == g && a[1] == g && a[2] == g) << "mask " << x << "," << y;
            const std::uint8_t* c = PixelAt(colorBefore, x, y);
            const std::uint8_t* r = PixelAt(result, x, y);
            EXPECT_TRUE(r[0] == c[0] && r[1] == c[1] && r[2] == c[2] && r[3] == g) << x << "," << y;
        }
}

// Left as they are, pictures of any layout combine as they do once converted.
TEST(ABitmap, CombiningPicturesLeftAsTheyAreGivesWhatConvertingThemGives)
{
    const TPixelFormat formats[] = {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pf8bit,
                                    TPixelFormat::pf24bit, TPixelFormat::pf32bit};
    for (const TPixelFormat colorFormat : formats)
        for (const TPixelFormat maskFormat : formats) {
            SCOPED_TRACE(testing::Message() << BitsPerPixel(colorFormat) << " and " << BitsPerPixel(maskFormat));
            const TBitmap color = RandomBitmap(colorFormat, 7, 5, 111);
            TBitmap mask = RandomBitmap(maskFormat, 9, 5, 112);
            if (maskFormat == TPixelFormat::pf8bit) mask.SetPalette({clWhite, RGBColor(1, 2, 3)}); // indexes beyond it
            TBitmap colorCopy = color, maskCopy = mask;
            TABitmap converted, left;
            CombineAlpha(colorCopy, maskCopy, converted);
            CombineAlpha(color, std::as_const(mask), left);
            EXPECT_TRUE(left == converted);
        }
}

TEST(ABitmap, CombineAlphaFailsOnAMaskSmallerThanTheColourImage)
{
    // One column short, one row short, and nothing at all. A mask larger than the picture is
    // accepted, as the 7 by 4 mask above shows.
    for (const auto& [w, h] : {std::pair{4, 3}, std::pair{5, 2}, std::pair{0, 0}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        TBitmap color = RandomBitmap(TPixelFormat::pf24bit, 5, 3, 91);
        TBitmap alpha = GreyMask(w, h, {0});
        TABitmap result;
        EXPECT_THROW(CombineAlpha(color, alpha, result), EScanLineError);
    }
}

TEST(ABitmap, DrawAlphaImageLeavesAThirtyTwoBitDestinationWithThePictureAndTheBlend)
{
    for (TPixelFormat format : {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pf8bit, TPixelFormat::pf24bit,
                                TPixelFormat::pf32bit}) {
        SCOPED_TRACE(BitsPerPixel(format));
        const TBitmap before = RandomBitmap(format, 30, 20, 101);
        TBitmap dest = before;
        TBitmap color = RandomBitmap(TPixelFormat::pf24bit, 12, 9, 102);
        const TBitmap colorBefore = color;
        Bytes greys = RandomBytes(12 * 9, 103);
        greys[0] = 0, greys[1] = 255; // opaque and fully transparent among them
        TBitmap alpha = GreyMask(12, 9, greys);
        // Columns 25 to 36 are asked for on a destination 30 wide, so five columns of the picture
        // arrive and clipping at the right edge is covered as well.
        DrawAlphaImage(color, alpha, 25, 4, 12, 9, 0, 0, dest);

        ASSERT_EQ(dest.PixelFormat(), TPixelFormat::pf32bit);
        EXPECT_EQ(color.PixelFormat(), TPixelFormat::pf32bit);
        EXPECT_EQ(alpha.PixelFormat(), TPixelFormat::pf24bit);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) {
                const TColor was = before.Pixel(x, y);
                const bool inside = x >= 25 && y >= 4 && y < 13;
                if (!inside) {
                    ASSERT_EQ(dest.Pixel(x, y), was) << x << "," << y;
                    continue;
                }
                // A mask value weighs the destination: 255 leaves it as it was, so the greys count
                // transparency, not opacity. Bytes 0, 1 and 2 of a pixel are blue, green and red;
                // the fourth is left out of the comparison.
                const std::uint8_t m = greys[(y - 4) * 12 + (x - 25)];
                const std::uint8_t* c = PixelAt(colorBefore, x - 25, y - 4);
                const std::uint8_t* d = PixelAt(dest, x, y);
                ASSERT_EQ(d[0], Blend(c[0], BlueOf(was), m)) << x << "," << y;
                ASSERT_EQ(d[1], Blend(c[1], GreenOf(was), m)) << x << "," << y;
                ASSERT_EQ(d[2], Blend(c[2], RedOf(was), m)) << x << "," << y;
            }
    }
}

TEST(ABitmap, FullyTransparentImageLeavesTheDestinationPicture)
{
    for (TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        SCOPED_TRACE(BitsPerPixel(format));
        const TBitmap before = RandomBitmap(format, 16, 16, 111);
        TBitmap dest = before;
        TBitmap color = RandomBitmap(TPixelFormat::pf24bit, 16, 16, 112);
        TBitmap alpha = GreyMask(16, 16, {255});
        DrawAlphaImage(color, alpha, 0, 0, 16, 16, 0, 0, dest);
        TBitmap expected = before;
        expected.SetPixelFormat(TPixelFormat::pf32bit);
        EXPECT_TRUE(dest == expected);
    }
}

// A push button's image holds the normal frame above the pressed one; the
// source row StateHeight starts the pressed frame. Both argument orders.
TEST(ABitmap, PressedFrameComesFromTheLowerHalf)
{
    constexpr int kStateHeight = 10;
    TBitmap color;
    color.SetPixelFormat(TPixelFormat::pf24bit);
    color.SetSize(4, 2 * kStateHeight);
    FillRect(color, {0, 0, 4, kStateHeight}, RGBColor(10, 20, 30));
    FillRect(color, {0, kStateHeight, 4, 2 * kStateHeight}, RGBColor(200, 150, 100));
    const TBitmap colorStart = color;
    const TBitmap maskStart = GreyMask(4, 2 * kStateHeight, {0});

    struct TCase {
        const char* Name;
        bool UseCopyAlphaImage;
        int SrcY;
        TColor Frame;
    };
    for (const TCase c : {TCase{"normal, DrawAlphaImage", false, 0, RGBColor(10, 20, 30)},
                          TCase{"pressed, DrawAlphaImage", false, kStateHeight, RGBColor(200, 150, 100)},
                          TCase{"pressed, CopyAlphaImage", true, kStateHeight, RGBColor(200, 150, 100)}}) {
        SCOPED_TRACE(c.Name);
        TBitmap image = colorStart, mask = maskStart;
        TBitmap dest;
        dest.SetPixelFormat(TPixelFormat::pf24bit);
        dest.SetSize(10, kStateHeight);
        FillRect(dest, {0, 0, 10, kStateHeight}, clBlack);
        // CopyAlphaImage takes the source position first and the destination position after the
        // size; DrawAlphaImage has them the other way round. All are plain ints, so a mix-up
        // compiles: here 0, 10 is the source and 3, 0 the destination.
        if (c.UseCopyAlphaImage)
            CopyAlphaImage(image, mask, 0, c.SrcY, 4, kStateHeight, 3, 0, dest);
        else
            DrawAlphaImage(image, mask, 3, 0, 4, kStateHeight, 0, c.SrcY, dest);
        // Mask 0 over black, worked out through Blend so that its rounding need not be known here.
        const TColor want =
            RGBColor(Blend(RedOf(c.Frame), 0, 0), Blend(GreenOf(c.Frame), 0, 0), Blend(BlueOf(c.Frame), 0, 0));
        for (int y = 0; y < kStateHeight; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(dest.Pixel(x, y), x >= 3 && x < 7 ? want : clBlack) << x << "," << y;
    }
}

} // namespace
