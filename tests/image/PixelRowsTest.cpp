// Conversions between the 24 and 32-bit layouts: the row kernels, widening a
// bitmap in place, and copies across the two layouts, each against a model
// written pixel by pixel.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "image/BitmapOps.h"
#include "image/BlendKernels.h"

using namespace o2t;

namespace {

using Bytes = std::vector<std::uint8_t>;
using TRowFn = void (*)(const std::uint8_t*, std::uint8_t*, int);

// Asks the library which kernel it picked, so the AVX2 cases run exactly when the library itself
// reports that kernel.
bool HasAvx2()
{
    return std::string_view(BlendKernelName()) == "avx2";
}

// Keeps the low byte of each draw. The same seed gives the same bytes on every run, so a failing
// width or offset can be repeated.
Bytes RandomBytes(std::size_t count, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes bytes(count);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(rng());
    return bytes;
}

// Fills only the width * bpp bytes that hold pixels, not the padding at the end of a row. In a
// 32-bit bitmap the fourth byte of each pixel is random too. A width or height of 0 writes
// nothing.
TBitmap RandomBitmap(TPixelFormat format, int width, int height, std::uint32_t seed)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(format);
    bitmap.SetSize(width, height);
    std::mt19937 rng(seed);
    const int bpp = BitsPerPixel(format) / 8;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * bpp; ++x)
            bitmap.ScanLine(y)[x] = static_cast<std::uint8_t>(rng());
    return bitmap;
}

// One row kernel under test. SrcBpp and DstBpp count bytes, not bits, and set the strides of the
// model the kernel is compared with.
struct TRowForm {
    const char* Name;
    TRowFn Row;
    int SrcBpp, DstBpp;
    bool NeedsAvx2;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const TRowForm& form, std::ostream* os)
{
    *os << form.Name;
}

const TRowForm kRowForms[] = {
    {"WidenScalar", Widen24To32RowScalar, 3, 4, false},
    {"WidenAvx2", Widen24To32RowAvx2, 3, 4, true},
    {"Widen", Widen24To32Row, 3, 4, false},
    {"NarrowScalar", Narrow32To24RowScalar, 4, 3, false},
    {"NarrowAvx2", Narrow32To24RowAvx2, 4, 3, true},
    {"Narrow", Narrow32To24Row, 4, 3, false},
};

class RowConversions : public ::testing::TestWithParam<TRowForm> {
  protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running; an AVX2 kernel would stop the whole
        // test program with an illegal instruction on a processor without it.
        if (GetParam().NeedsAvx2 && !HasAvx2()) GTEST_SKIP() << "this processor has no AVX2";
    }
};

// Every width up to a few vectors and a long row, at every alignment, with
// guard bytes around the row that must stay as they are.
TEST_P(RowConversions, CopyBlueGreenRedAndTouchNothingBeyondTheRow)
{
    const TRowForm& form = GetParam();
    std::vector<int> widths;
    for (int w = 0; w <= 40; ++w)
        widths.push_back(w);
    // Odd and large: in steps of 8 pixels it leaves a tail of 7.
    widths.push_back(1023);
    for (int width : widths) {
        for (int offset = 0; offset < 4; ++offset) {
            SCOPED_TRACE("width " + std::to_string(width) + ", offset " + std::to_string(offset));
            const Bytes src = RandomBytes(static_cast<std::size_t>(width) * form.SrcBpp + offset + 16, width + 1);
            // With width 5, offset 2 and 4 bytes a pixel this is 38 bytes: the row takes 2 to 21,
            // and 0 to 1 and 22 to 37 are guards. The seed differs from the source's, so a byte
            // the kernel failed to write shows up.
            const Bytes start = RandomBytes(static_cast<std::size_t>(width) * form.DstBpp + offset + 16, width + 2);
            // Both begin as the same random bytes, so comparing the whole buffers checks the
            // guards along with the row.
            Bytes expected = start, actual = start;
            const std::uint8_t* s = src.data() + offset;
            for (int x = 0; x < width; ++x) {
                std::uint8_t* e = expected.data() + offset + x * form.DstBpp;
                for (int k = 0; k < 3; ++k)
                    e[k] = s[x * form.SrcBpp + k];
                // Widening must write this byte, since the buffer holds a random one there. When
                // narrowing, the source stride steps over the fourth byte.
                if (form.DstBpp == 4) e[3] = 0;
            }
            form.Row(s, actual.data() + offset, width);
            EXPECT_EQ(actual, expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RowForms, RowConversions, ::testing::ValuesIn(kRowForms),
                         [](const auto& p) { return std::string(p.param.Name); });

// The picture a 24-bit bitmap shows, as 32-bit rows with the fourth byte 0.
TBitmap WidenedModel(const TBitmap& picture)
{
    TBitmap model;
    model.SetPixelFormat(TPixelFormat::pf32bit);
    model.SetSize(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            model.SetPixel(x, y, picture.Pixel(x, y));
    return model;
}

// Odd widths give 24-bit rows with padding; a bitmap that held 32 bits
// before has the memory to widen in place, a new one has not.
TEST(WidenBitmap, GivesThePictureInThirtyTwoBitsWithOrWithoutRoomInPlace)
{
    for (auto [width, height] : {std::pair{47, 33}, {1, 1}, {2, 5}, {3, 4}, {64, 2}, {0, 3}, {5, 0}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const TBitmap picture = RandomBitmap(TPixelFormat::pf24bit, width, height, width * 7 + height);
        const TBitmap model = WidenedModel(picture);

        TBitmap fresh = picture;
        fresh.SetPixelFormat(TPixelFormat::pf32bit);
        EXPECT_TRUE(fresh == model);

        // Larger than the picture on both sides: for 47x33 it holds 50 * 35 * 4 = 7000 bytes, and
        // the widened picture needs 6204. In place the layouts overlap: pixel 1 widens into bytes
        // 4 to 7, while pixel 2 is still to be read from 6 to 8.
        TBitmap reused = RandomBitmap(TPixelFormat::pf32bit, width + 3, height + 2, 99);
        reused = picture;
        reused.SetPixelFormat(TPixelFormat::pf32bit);
        EXPECT_TRUE(reused == model);
        EXPECT_TRUE(reused.Palette().empty());
    }
}

TEST(WidenBitmap, DropsAPaletteGivenToTheTwentyFourBitBitmap)
{
    TBitmap picture = RandomBitmap(TPixelFormat::pf24bit, 5, 3, 4);
    picture.SetPalette({clWhite, clBlack});
    picture.SetPixelFormat(TPixelFormat::pf32bit);
    EXPECT_TRUE(picture.Palette().empty());
}

// A copy across the layouts keeps blue, green and red; a 32-bit destination
// gets 0 as the fourth byte of every pixel copied from 24 bits.
void ModelCopy(TBitmap& dest, int destX, int destY, const TBitmap& source, TRect r, std::optional<TColor> key)
{
    for (int sy = r.Top; sy < r.Bottom; ++sy)
        for (int sx = r.Left; sx < r.Right; ++sx) {
            // For the rectangle {-4, -2, 60, 50} copied to (-3, 7), source pixel (0, 0) lands on
            // (-3 + 4, 7 + 2) = (1, 9).
            const int dx = destX + sx - r.Left, dy = destY + sy - r.Top;
            // Clips against both bitmaps pixel by pixel; the part of the rectangle outside either
            // is dropped without moving the rest.
            if (sx < 0 || sy < 0 || sx >= source.Width() || sy >= source.Height() || dx < 0 || dy < 0 ||
                dx >= dest.Width() || dy >= dest.Height())
                continue;
            const TColor c = source.Pixel(sx, sy);
            // A negative key turns keying off, as no key does. Otherwise only the low 24 bits
            // count, so a key with 0x01000000 added still matches.
            if (key && *key >= 0 && c == (*key & 0xFFFFFF)) continue;
            dest.SetPixel(dx, dy, c);
        }
}

TEST(CopyAcrossLayouts, MatchesThePixelModel)
{
    const TColor key = clFuchsia;
    struct TCase {
        const char* Name;
        TPixelFormat From, To;
        TRect Rect;
        int DestX, DestY;
        std::optional<TColor> Key; // none: CopyRect
    };
    // The destination is 41x29 and the source 47x33, so each case runs past the right edge, even
    // those not named clipped.
    const TCase cases[] = {
        {"24 to 32", TPixelFormat::pf24bit, TPixelFormat::pf32bit, {3, 2, 40, 30}, 5, 4, std::nullopt},
        {"32 to 24", TPixelFormat::pf32bit, TPixelFormat::pf24bit, {3, 2, 40, 30}, 5, 4, std::nullopt},
        {"24 to 32 keyed", TPixelFormat::pf24bit, TPixelFormat::pf32bit, {0, 0, 47, 33}, 2, 1, key},
        {"32 to 24 keyed", TPixelFormat::pf32bit, TPixelFormat::pf24bit, {0, 0, 47, 33}, 2, 1, key},
        {"24 to 32 clipped", TPixelFormat::pf24bit, TPixelFormat::pf32bit, {-4, -2, 60, 50}, -3, 7, key},
        {"32 to 24 clipped", TPixelFormat::pf32bit, TPixelFormat::pf24bit, {1, 1, 47, 33}, 30, -5, std::nullopt},
        {"24 to 32 no key", TPixelFormat::pf24bit, TPixelFormat::pf32bit, {0, 0, 47, 33}, 0, 0, clNone},
        {"key with a high byte", TPixelFormat::pf24bit, TPixelFormat::pf32bit, {0, 0, 47, 33}, 0, 0, key | 0x01000000},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap source = RandomBitmap(c.From, 47, 33, 5);
        // Key-coloured pixels and pixels one bit away from the key.
        std::mt19937 rng(6);
        for (int y = 0; y < source.Height(); ++y)
            for (int x = 0; x < source.Width(); ++x) {
                // Of six picks, two give the key, one gives its neighbour and three leave the
                // random pixel.
                const unsigned pick = rng() % 6;
                if (pick < 2) source.SetPixel(x, y, key);
                // Flips one bit of the second byte; such a pixel must still be copied, which a
                // loose comparison with the key would miss.
                if (pick == 2) source.SetPixel(x, y, key ^ 0x100);
            }
        TBitmap dest = RandomBitmap(c.To, 41, 29, 7);
        // Starts from the same random pixels, so those skipped by key or clipping must keep their
        // old value in both.
        TBitmap expected = dest;
        ModelCopy(expected, c.DestX, c.DestY, source, c.Rect, c.Key);
        if (c.Key)
            TransparentCopy(dest, c.DestX, c.DestY, source, c.Rect, *c.Key);
        else
            CopyRect(dest, c.DestX, c.DestY, source, c.Rect);
        EXPECT_TRUE(dest == expected);
    }
}

// A reshaped bitmap has the layout and size asked for and 0 past each row's
// last pixel, also in memory that held a picture before; a palette layout
// keeps its palette, indexes of fewer than 8 bits start at 0.
TEST(ReshapeBitmap, GivesTheLayoutAndSizeWithRowPaddingOfZero)
{
    for (const TPixelFormat format : {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pf8bit,
                                      TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        SCOPED_TRACE(BitsPerPixel(format));
        TBitmap bitmap = RandomBitmap(TPixelFormat::pf32bit, 40, 30, 121); // memory full of bytes
        const std::vector<TColor> palette = {clBlack, clWhite, clFuchsia};
        bitmap.SetPalette(palette);
        bitmap.Reshape(format, 13, 11);
        ASSERT_EQ(bitmap.PixelFormat(), format);
        ASSERT_EQ(bitmap.Width(), 13);
        ASSERT_EQ(bitmap.Height(), 11);
        ASSERT_EQ(bitmap.Stride(), StrideFor(format, 13));
        EXPECT_EQ(bitmap.Palette(), IsPaletteFormat(format) ? palette : std::vector<TColor>{});
        const std::size_t used = BitsPerPixel(format) < 8 ? 0 : 13 * BitsPerPixel(format) / 8;
        for (int y = 0; y < 11; ++y)
            for (std::size_t i = used; i < bitmap.Stride(); ++i)
                ASSERT_EQ(bitmap.ScanLine(y)[i], 0) << "row " << y << ", byte " << i;
    }
}

} // namespace
