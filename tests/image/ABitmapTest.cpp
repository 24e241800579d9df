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

using namespace o2t;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr const char* kScanLineMessage = "スキャンライン のインデックスが範囲を越えました";

// The blend written out once more, byte by byte, as the tests' own yardstick.
std::uint8_t Blend(std::uint8_t s, std::uint8_t d, std::uint8_t m)
{
    const int t = (m >> 1) + 1;
    return static_cast<std::uint8_t>((s * (128 - t) + d * t) >> 7);
}

bool HasAvx2() { return std::string_view(BlendKernelName()) == "avx2"; }

Bytes RandomBytes(std::size_t count, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes bytes(count);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    return bytes;
}

// A bitmap of the given layout filled with random bytes (random indexes into
// a random palette for the palette layouts).
TBitmap RandomBitmap(TPixelFormat format, int width, int height, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    TBitmap bitmap;
    bitmap.SetPixelFormat(format);
    if (IsPaletteFormat(format)) {
        std::vector<TColor> palette(std::size_t{1} << BitsPerPixel(format));
        for (auto& c : palette) c = static_cast<TColor>(rng() & 0xFFFFFF);
        bitmap.SetPalette(palette);
    }
    bitmap.SetSize(width, height);
    for (int y = 0; y < height; ++y) {
        if (IsPaletteFormat(format)) {
            const int count = 1 << BitsPerPixel(format);
            for (int x = 0; x < width; ++x) bitmap.SetPixelIndex(x, y, static_cast<int>(rng() % count));
        } else {
            std::uint8_t* row = bitmap.ScanLine(y);
            for (int x = 0; x < width * BitsPerPixel(format) / 8; ++x) row[x] = static_cast<std::uint8_t>(rng());
        }
    }
    return bitmap;
}

// An 8-bit mask with a palette of 256 greys, as the PNG reader gives.
TBitmap GreyMask(int width, int height, const std::vector<std::uint8_t>& values)
{
    TBitmap mask;
    mask.SetPixelFormat(TPixelFormat::pf8bit);
    std::vector<TColor> greys;
    for (int g = 0; g < 256; ++g) greys.push_back(RGBColor(g, g, g));
    mask.SetPalette(greys);
    mask.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) mask.SetPixelIndex(x, y, values[(y * width + x) % values.size()]);
    return mask;
}

const std::uint8_t* PixelAt(const TBitmap& bitmap, int x, int y)
{
    return bitmap.ScanLine(y) + static_cast<std::size_t>(x) * BitsPerPixel(bitmap.PixelFormat()) / 8;
}

// ---------------------------------------------------------------------------
// The blend kernels

using TBlendFn = void (*)(const std::uint8_t*, std::uint8_t*, int);

struct TBlendForm {
    const char* Name;
    TBlendFn Row;
    bool NeedsAvx2;
};

void PrintTo(const TBlendForm& form, std::ostream* os) { *os << form.Name; }

const TBlendForm kBlendForms[] = {
    {"Sse2", BlendRowSse2, false},
    {"Avx2", BlendRowAvx2, true},
    {"Dispatched", BlendRow, false},
};

class BlendKernels : public ::testing::TestWithParam<TBlendForm> {
protected:
    void SetUp() override
    {
        if (GetParam().NeedsAvx2 && !HasAvx2()) GTEST_SKIP() << "this processor has no AVX2";
    }
};

// Every (source byte, destination byte, transparency) triple: for each
// transparency one row of 65536 pixels whose first byte pairs every source
// byte with every destination byte; the other bytes carry the pairs mixed
// differently, and the fourth byte blends the transparency itself.
TEST_P(BlendKernels, GivesThePortableBytesForEveryTriple)
{
    constexpr int kPixels = 65536;
    Bytes src(kPixels * 4), dstStart(kPixels * 4);
    for (int p = 0; p < kPixels; ++p) {
        const std::uint8_t hi = static_cast<std::uint8_t>(p >> 8), lo = static_cast<std::uint8_t>(p);
        src[p * 4] = hi;
        dstStart[p * 4] = lo;
        src[p * 4 + 1] = lo;
        dstStart[p * 4 + 1] = hi;
        src[p * 4 + 2] = static_cast<std::uint8_t>(hi ^ 0x5A);
        dstStart[p * 4 + 2] = static_cast<std::uint8_t>(~lo);
        dstStart[p * 4 + 3] = lo;
    }
    Bytes expected(kPixels * 4), actual(kPixels * 4);
    int failures = 0;
    for (int m = 0; m < 256 && failures < 5; ++m) {
        for (int p = 0; p < kPixels; ++p) src[p * 4 + 3] = static_cast<std::uint8_t>(m);
        expected = dstStart;
        actual = dstStart;
        BlendRowScalar(src.data(), expected.data(), kPixels);
        GetParam().Row(src.data(), actual.data(), kPixels);
        if (actual == expected) continue;
        const auto diff = std::mismatch(actual.begin(), actual.end(), expected.begin());
        const std::size_t at = static_cast<std::size_t>(diff.first - actual.begin());
        ADD_FAILURE() << "transparency " << m << ", source " << int(src[at]) << " over " << int(dstStart[at])
                      << ": " << int(*diff.first) << " instead of " << int(*diff.second);
        ++failures;
    }
}

// Rows of awkward lengths at every start within a 32-byte block, so that
// the head, the vector body and the tail all run; bytes around the row stay.
TEST_P(BlendKernels, HandlesOddWidthsAtEveryAlignment)
{
    constexpr int kGuard = 16;
    for (int width : {1, 3, 7, 8, 9, 15, 16, 17, 33, 100}) {
        for (int offset = 0; offset < 8; ++offset) {
            SCOPED_TRACE("width " + std::to_string(width) + ", offset " + std::to_string(offset));
            const std::size_t total = static_cast<std::size_t>(width + offset + kGuard) * 4;
            // Over-allocate so the start can sit at every offset of a block.
            const Bytes src = RandomBytes(total + 32, 1000 + width * 8 + offset);
            const Bytes dstStart = RandomBytes(total + 32, 2000 + width * 8 + offset);
            Bytes expected = dstStart, actual = dstStart;
            const std::size_t base = (32 - reinterpret_cast<std::uintptr_t>(actual.data()) % 32) % 32 + offset * 4;
            BlendRowScalar(src.data() + base, expected.data() + base, width);
            GetParam().Row(src.data() + base, actual.data() + base, width);
            EXPECT_EQ(actual, expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BlendForms, BlendKernels, ::testing::ValuesIn(kBlendForms),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST(BlendValues, MatchThePinnedResults)
{
    struct TCase {
        std::uint8_t S, D, M, Expected;
    };
    const TCase cases[] = {
        {255, 0, 0, 253},   // opaque: the source is approached, not reached
        {0, 255, 0, 1},     //
        {77, 77, 0, 77},    // equal bytes stay
        {200, 200, 131, 200},
        {255, 0, 1, 253},   // m = 1 weighs as m = 0
        {255, 0, 2, 251},   // t = 2
        {255, 0, 128, 125}, // t = 65
        {255, 0, 254, 0},   // t = 128: the destination stays
        {17, 230, 255, 230},
    };
    std::vector<TBlendFn> forms = {BlendRowScalar, BlendRowSse2, BlendRow};
    if (HasAvx2()) forms.push_back(BlendRowAvx2);
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.S) + " over " + std::to_string(c.D) + " at " + std::to_string(c.M));
        EXPECT_EQ(Blend(c.S, c.D, c.M), c.Expected);
        // 37 pixels: vector body and tail alike.
        Bytes src, dstStart;
        for (int i = 0; i < 37; ++i) {
            src.insert(src.end(), {c.S, c.S, c.S, c.M});
            dstStart.insert(dstStart.end(), {c.D, c.D, c.D, static_cast<std::uint8_t>(i)});
        }
        for (TBlendFn form : forms) {
            Bytes dst = dstStart;
            form(src.data(), dst.data(), 37);
            for (int i = 0; i < 37; ++i) {
                for (int k = 0; k < 3; ++k) ASSERT_EQ(dst[i * 4 + k], c.Expected) << "pixel " << i;
                ASSERT_EQ(dst[i * 4 + 3], Blend(c.M, static_cast<std::uint8_t>(i), c.M)) << "pixel " << i;
            }
        }
    }
}

TEST(BlendValues, FullTransparencyLeavesTheDestinationBitForBit)
{
    Bytes src = RandomBytes(61 * 4, 7);
    for (int i = 0; i < 61; ++i) src[i * 4 + 3] = 255;
    const Bytes dstStart = RandomBytes(61 * 4, 8);
    Bytes dst = dstStart;
    BlendRow(src.data(), dst.data(), 61);
    EXPECT_EQ(dst, dstStart);
}

// ---------------------------------------------------------------------------
// The key-colour copy kernels

using TKeyCopyFn = void (*)(const std::uint8_t*, std::uint8_t*, int, std::uint32_t);

struct TKeyCopyForm {
    const char* Name;
    TKeyCopyFn Row;
    int Bpp;
    bool NeedsAvx2;
};

void PrintTo(const TKeyCopyForm& form, std::ostream* os) { *os << form.Name; }

const TKeyCopyForm kKeyCopyForms[] = {
    {"Scalar32", KeyCopyRow32Scalar, 4, false}, {"Sse2_32", KeyCopyRow32Sse2, 4, false},
    {"Avx2_32", KeyCopyRow32Avx2, 4, true},     {"Dispatched32", KeyCopyRow32, 4, false},
    {"Scalar24", KeyCopyRow24Scalar, 3, false}, {"Avx2_24", KeyCopyRow24Avx2, 3, true},
    {"Dispatched24", KeyCopyRow24, 3, false},
};

class KeyCopyKernels : public ::testing::TestWithParam<TKeyCopyForm> {
protected:
    void SetUp() override
    {
        if (GetParam().NeedsAvx2 && !HasAvx2()) GTEST_SKIP() << "this processor has no AVX2";
    }
};

// A source row with the key in runs and single pixels, with any fourth byte,
// next to colours one bit away from it, checked against a per-pixel model.
TEST_P(KeyCopyKernels, CopiesExactlyThePixelsThatAreNotTheKey)
{
    const int bpp = GetParam().Bpp;
    const std::uint32_t key = 0x00FF00FF;
    struct TKeyCase {
        const char* Name;
        std::uint32_t KeyArgument;
        int KeyPercent;
    };
    const TKeyCase keyCases[] = {
        {"key absent", key, 0},
        {"key in a third", key, 33},
        {"key almost everywhere", key, 90},
        {"key with a high byte", key | 0xAB000000u, 33},
    };
    for (const TKeyCase& kc : keyCases) {
        for (int width : {1, 3, 7, 8, 9, 10, 11, 12, 16, 17, 33, 100, 1000}) {
            for (int offset = 0; offset < 4; ++offset) {
                SCOPED_TRACE(std::string(kc.Name) + ", width " + std::to_string(width) + ", offset " +
                             std::to_string(offset));
                std::mt19937 rng(width * 31 + offset);
                const std::size_t rowBytes = static_cast<std::size_t>(width) * bpp;
                Bytes src = RandomBytes(rowBytes + offset * bpp, rng());
                Bytes dstStart = RandomBytes(src.size() + 8, rng());
                std::uint8_t* s = src.data() + offset * bpp;
                for (int x = 0; x < width;) {
                    const int run = 1 + static_cast<int>(rng() % 12);
                    const bool isKey = static_cast<int>(rng() % 100) < kc.KeyPercent;
                    const bool nearMiss = !isKey && rng() % 4 == 0;
                    for (int r = 0; r < run && x < width; ++r, ++x) {
                        if (!isKey && !nearMiss) continue;
                        std::uint32_t c = key;
                        if (nearMiss) c ^= 1u << (rng() % 24);
                        s[x * bpp] = static_cast<std::uint8_t>(c);
                        s[x * bpp + 1] = static_cast<std::uint8_t>(c >> 8);
                        s[x * bpp + 2] = static_cast<std::uint8_t>(c >> 16);
                    }
                }
                Bytes expected = dstStart, actual = dstStart;
                std::uint8_t* e = expected.data() + offset * bpp;
                for (int x = 0; x < width; ++x) {
                    const std::uint8_t* p = s + x * bpp;
                    const bool isKey = p[0] == 0xFF && p[1] == 0x00 && p[2] == 0xFF;
                    if (!isKey) std::memcpy(e + x * bpp, p, bpp);
                }
                GetParam().Row(s, actual.data() + offset * bpp, width, kc.KeyArgument);
                EXPECT_EQ(actual, expected);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(KeyCopyForms, KeyCopyKernels, ::testing::ValuesIn(kKeyCopyForms),
                         [](const auto& p) { return std::string(p.param.Name); });

// TransparentCopy and CopyRect between bitmaps of one layout run the row
// kernels; a per-pixel model of the copy checks them, clipping included.
void ModelCopy(TBitmap& dest, int destX, int destY, const TBitmap& source, TRect r, std::optional<TColor> key)
{
    const int bpp = BitsPerPixel(dest.PixelFormat()) / 8;
    for (int sy = r.Top; sy < r.Bottom; ++sy) {
        const int dy = destY + sy - r.Top;
        if (sy < 0 || sy >= source.Height() || dy < 0 || dy >= dest.Height()) continue;
        // The whole source row first: a copy within one bitmap may overlap.
        const Bytes row(source.ScanLine(sy), source.ScanLine(sy) + source.Stride());
        for (int sx = r.Left; sx < r.Right; ++sx) {
            const int dx = destX + sx - r.Left;
            if (sx < 0 || sx >= source.Width() || dx < 0 || dx >= dest.Width()) continue;
            const std::uint8_t* p = row.data() + sx * bpp;
            if (key && *key >= 0 && RGBColor(p[2], p[1], p[0]) == (*key & 0xFFFFFF)) continue;
            std::memcpy(dest.ScanLine(dy) + dx * bpp, p, bpp);
        }
    }
}

TEST(KeyCopyBitmaps, TransparentCopyAndCopyRectMatchThePixelModel)
{
    const TColor key = clFuchsia;
    struct TCase {
        const char* Name;
        TPixelFormat Format;
        TRect Rect;
        int DestX, DestY;
        std::optional<TColor> Key; // none: CopyRect
        bool WithinOneBitmap;
    };
    const TCase cases[] = {
        {"32 inside", TPixelFormat::pf32bit, {3, 2, 40, 30}, 5, 4, key, false},
        {"24 inside", TPixelFormat::pf24bit, {3, 2, 40, 30}, 5, 4, key, false},
        {"32 clipped left and top", TPixelFormat::pf32bit, {0, 0, 50, 40}, -7, -3, key, false},
        {"24 clipped right and bottom", TPixelFormat::pf24bit, {1, 1, 50, 40}, 30, 20, key, false},
        {"32 source rectangle off the source", TPixelFormat::pf32bit, {-4, -2, 70, 60}, 0, 0, key, false},
        {"24 key with a high byte", TPixelFormat::pf24bit, {0, 0, 50, 40}, 2, 2, key | 0x02000000, false},
        {"32 no key", TPixelFormat::pf32bit, {0, 0, 50, 40}, 2, 2, clNone, false},
        {"24 plain copy", TPixelFormat::pf24bit, {5, 5, 45, 35}, 1, 3, std::nullopt, false},
        {"32 within one bitmap, right and down", TPixelFormat::pf32bit, {0, 0, 40, 30}, 3, 2, key, true},
        {"24 within one bitmap, left and up", TPixelFormat::pf24bit, {5, 4, 50, 40}, 0, 0, key, true},
        {"32 within one bitmap, same row", TPixelFormat::pf32bit, {0, 0, 40, 30}, 9, 0, key, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap source = RandomBitmap(c.Format, 50, 40, 11);
        // Key-coloured runs and pixels one bit away from the key.
        std::mt19937 rng(12);
        const int bpp = BitsPerPixel(c.Format) / 8;
        for (int y = 0; y < source.Height(); ++y)
            for (int x = 0; x < source.Width(); ++x) {
                const unsigned pick = rng() % 8;
                std::uint8_t* p = source.ScanLine(y) + x * bpp;
                if (pick < 3 || (x / 8 + y) % 3 == 0) {
                    p[0] = 0xFF, p[1] = 0x00, p[2] = 0xFF;
                } else if (pick == 3) {
                    p[0] = 0xFF, p[1] = 0x01, p[2] = 0xFF;
                }
            }
        TBitmap dest = RandomBitmap(c.Format, 45, 35, 13);
        TBitmap expected;
        if (c.WithinOneBitmap) {
            expected = source;
            ModelCopy(expected, c.DestX, c.DestY, expected, c.Rect, c.Key);
            if (c.Key)
                TransparentCopy(source, c.DestX, c.DestY, source, c.Rect, *c.Key);
            else
                CopyRect(source, c.DestX, c.DestY, source, c.Rect);
            EXPECT_TRUE(source == expected);
            continue;
        }
        expected = dest;
        ModelCopy(expected, c.DestX, c.DestY, source, c.Rect, c.Key);
        if (c.Key)
            TransparentCopy(dest, c.DestX, c.DestY, source, c.Rect, *c.Key);
        else
            CopyRect(dest, c.DestX, c.DestY, source, c.Rect);
        EXPECT_TRUE(dest == expected);
    }
}

// ---------------------------------------------------------------------------
// TABitmap

TEST(ABitmap, IsThirtyTwoBitsWhateverItIsMadeFrom)
{
    EXPECT_EQ(TABitmap().PixelFormat(), TPixelFormat::pf32bit);
    EXPECT_FALSE(TABitmap().HasImage());
    for (TPixelFormat format : {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pf8bit,
                                TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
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
                for (int x = 0; x < 9; ++x) EXPECT_EQ(a->Pixel(x, y), picture.Pixel(x, y)) << x << "," << y;
        }
    }
}

TEST(ABitmap, HasImageLooksAtTheWidthOnly)
{
    struct TCase {
        int Width, Height;
        bool Expected;
    };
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

void PrintTo(const TClipCase& c, std::ostream* os) { *os << c.Name; }

class ABitmapClip : public ::testing::TestWithParam<TClipCase> {};

TEST_P(ABitmapClip, ClipsAsTheRulesSay)
{
    const TClipCase& c = GetParam();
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
                    const std::uint8_t* s = PixelAt(source, o.SrcX + x - o.DestX, o.SrcY + y - o.DestY);
                    want = Blend(s[k], d0[k], s[3]);
                }
                if (d[k] != want && ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " byte " << k << ": " << int(d[k]) << " not "
                                  << int(want);
            }
        }
}

INSTANTIATE_TEST_SUITE_P(ABitmapClipCases, ABitmapClip, ::testing::ValuesIn(kClipCases), [](const auto& p) {
    std::string name = p.param.Name;
    std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); },
                    '_');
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
    EXPECT_NO_THROW(TABitmap().AlphaDraw(0, 0, 5, 5, 0, 100, dest));
    EXPECT_TRUE(dest == before);
}

TEST(ABitmap, RowsBelowTheSourceFailAfterTheRowsAboveAreBlended)
{
    const TABitmap source(RandomBitmap(TPixelFormat::pf32bit, 6, 10, 51));
    const TBitmap before = RandomBitmap(TPixelFormat::pf32bit, 20, 20, 52);
    TBitmap dest = before;
    try {
        source.AlphaDraw(2, 3, 6, 15, 0, 0, dest);
        FAIL() << "no error";
    } catch (const EScanLineError& e) {
        EXPECT_STREQ(e.what(), kScanLineMessage);
    }
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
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
        EXPECT_THROW(c.Source->AlphaDraw(0, 0, 6, 5, c.SrcX, c.SrcY, dest), EScanLineError);
        EXPECT_TRUE(dest == before);
    }
}

TEST(ABitmap, RefusesADestinationThatIsNotThirtyTwoBits)
{
    const TABitmap source(RandomBitmap(TPixelFormat::pf32bit, 4, 4, 71));
    TBitmap dest = RandomBitmap(TPixelFormat::pf24bit, 8, 8, 72);
    EXPECT_THROW(source.AlphaDraw(0, 0, 4, 4, 0, 0, dest), std::invalid_argument);
}

// ---------------------------------------------------------------------------
// CombineAlpha, DrawAlphaImage and CopyAlphaImage

TEST(ABitmap, CombineAlphaTakesColourAndTheGreyOfAnEightBitMask)
{
    TBitmap color = RandomBitmap(TPixelFormat::pf24bit, 5, 3, 81);
    const TBitmap colorBefore = color;
    const Bytes greys = RandomBytes(7 * 4, 82);
    TBitmap alpha = GreyMask(7, 4, greys); // larger than the colour image
    TABitmap result(RandomBitmap(TPixelFormat::pf24bit, 2, 9, 83));
    CombineAlpha(color, alpha, result);

    EXPECT_EQ(result.PixelFormat(), TPixelFormat::pf32bit);
    EXPECT_EQ(color.PixelFormat(), TPixelFormat::pf32bit);
    EXPECT_EQ(alpha.PixelFormat(), TPixelFormat::pf24bit);
    ASSERT_EQ(result.Width(), 5);
    ASSERT_EQ(result.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const std::uint8_t g = greys[y * 7 + x];
            const std::uint8_t* a = PixelAt(alpha, x, y);
            EXPECT_TRUE(a[0] == g && a[1] == g && a[2] == g) << "mask " << x << "," << y;
            const std::uint8_t* c = PixelAt(colorBefore, x, y);
            const std::uint8_t* r = PixelAt(result, x, y);
            EXPECT_TRUE(r[0] == c[0] && r[1] == c[1] && r[2] == c[2] && r[3] == g) << x << "," << y;
        }
}

TEST(ABitmap, CombineAlphaFailsOnAMaskSmallerThanTheColourImage)
{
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
    for (TPixelFormat format : {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pf8bit,
                                TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        SCOPED_TRACE(BitsPerPixel(format));
        const TBitmap before = RandomBitmap(format, 30, 20, 101);
        TBitmap dest = before;
        TBitmap color = RandomBitmap(TPixelFormat::pf24bit, 12, 9, 102);
        const TBitmap colorBefore = color;
        Bytes greys = RandomBytes(12 * 9, 103);
        greys[0] = 0, greys[1] = 255; // opaque and fully transparent among them
        TBitmap alpha = GreyMask(12, 9, greys);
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
        if (c.UseCopyAlphaImage)
            CopyAlphaImage(image, mask, 0, c.SrcY, 4, kStateHeight, 3, 0, dest);
        else
            DrawAlphaImage(image, mask, 3, 0, 4, kStateHeight, 0, c.SrcY, dest);
        const TColor want = RGBColor(Blend(RedOf(c.Frame), 0, 0), Blend(GreenOf(c.Frame), 0, 0),
                                     Blend(BlueOf(c.Frame), 0, 0));
        for (int y = 0; y < kStateHeight; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(dest.Pixel(x, y), x >= 3 && x < 7 ? want : clBlack) << x << "," << y;
    }
}

} // namespace
