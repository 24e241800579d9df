/*
 * Checks the row kernels that blend and copy pixels, and the bitmap copies TransparentCopy and
 * CopyRect, against slower references. Blending is held against BlendRowScalar, whose scale a
 * separate test pins with fixed results; the key-colour copies are held against per-pixel models
 * written here. Two tables list the kernel variants, and each parameterized test runs once per
 * entry, skipping those that need AVX2 when the dispatcher did not choose it. The random-row tests
 * compare whole buffers, so a byte written outside the row counts as an error too.
 */
#include "image/BlendKernels.h"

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
#include "base/Errors.h"
#include "RandomImages.h"

using namespace o2t;

namespace {

using namespace testsupport::images;

bool HasAvx2()
{
    // Asks which kernel the dispatcher chose rather than querying the processor. The string_view
    // makes == compare characters; two plain char pointers would be compared by address.
    return std::string_view(BlendKernelName()) == "avx2";
}

// ---------------------------------------------------------------------------
// The blend kernels

using TBlendFn = void (*)(const std::uint8_t*, std::uint8_t*, int);

struct TBlendForm {
    const char* Name;
    // Source row, destination row, number of pixels. The destination is both an input and the
    // output, so a caller has to refill it before each run.
    TBlendFn Row;
    // Calling an AVX2 kernel on a processor without AVX2 ends in an illegal instruction, so such a
    // form must be marked here.
    bool NeedsAvx2;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would show the
// struct as raw bytes.
void PrintTo(const TBlendForm& form, std::ostream* os)
{
    *os << form.Name;
}

// BlendRowScalar is not listed because it is the reference the parameterized tests compare these
// forms with.
const TBlendForm kBlendForms[] = {
    {"Sse2", BlendRowSse2, false},
    {"Avx2", BlendRowAvx2, true},
    {"Dispatched", BlendRow, false},
};

class BlendKernels : public ::testing::TestWithParam<TBlendForm> {
  protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running.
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
    // The pixel number holds the pair: p = 0x1234 gives source 0x12 over 0x34 in byte 0, 0x34 over
    // 0x12 in byte 1 and 0x48 over 0xCB in byte 2. Xor and complement are one-to-one, so byte 2
    // still meets all 65536 pairs.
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
    // Stops after five bad transparencies, so that a broken kernel does not report up to 256
    // failures.
    for (int m = 0; m < 256 && failures < 5; ++m) {
        for (int p = 0; p < kPixels; ++p)
            src[p * 4 + 3] = static_cast<std::uint8_t>(m);
        // Both rows start again from the same bytes, because the kernels blend in place and the
        // previous transparency has changed them.
        expected = dstStart;
        actual = dstStart;
        BlendRowScalar(src.data(), expected.data(), kPixels);
        GetParam().Row(src.data(), actual.data(), kPixels);
        if (actual == expected) continue;
        const auto diff = std::mismatch(actual.begin(), actual.end(), expected.begin());
        // A byte index, not a pixel index; source and starting row are read at the same index to
        // name the pair that failed.
        const std::size_t at = static_cast<std::size_t>(diff.first - actual.begin());
        ADD_FAILURE() << "transparency " << m << ", source " << int(src[at]) << " over " << int(dstStart[at]) << ": "
                      << int(*diff.first) << " instead of " << int(*diff.second);
        ++failures;
    }
}

// Rows of awkward lengths at every start within a 32-byte block, so that
// the head, the vector body and the tail all run; bytes around the row stay.
TEST_P(BlendKernels, HandlesOddWidthsAtEveryAlignment)
{
    // In pixels: at least 64 bytes remain behind the row, where an overrun shows up in the
    // comparison.
    constexpr int kGuard = 16;
    for (int width : {1, 3, 7, 8, 9, 15, 16, 17, 33, 100}) {
        for (int offset = 0; offset < 8; ++offset) {
            SCOPED_TRACE("width " + std::to_string(width) + ", offset " + std::to_string(offset));
            const std::size_t total = static_cast<std::size_t>(width + offset + kGuard) * 4;
            // Over-allocate so the start can sit at every offset of a block.
            const Bytes src = RandomBytes(total + 32, 1000 + width * 8 + offset);
            // With offset below 8, width * 8 + offset differs for each combination, and the two
            // bases keep source and destination seeds apart.
            const Bytes dstStart = RandomBytes(total + 32, 2000 + width * 8 + offset);
            Bytes expected = dstStart, actual = dstStart;
            // Steps from the buffer's address to the next 32-byte boundary, then on by whole
            // pixels. An address 16 past a boundary with offset 3 gives 16 + 12 = 28. The outer %
            // 32 turns a step of 32 into 0 when the buffer is aligned already. Only the
            // destination's alignment is controlled; the source merely uses the same index.
            const std::size_t base = (32 - reinterpret_cast<std::uintptr_t>(actual.data()) % 32) % 32 + offset * 4;
            BlendRowScalar(src.data() + base, expected.data() + base, width);
            GetParam().Row(src.data() + base, actual.data() + base, width);
            EXPECT_EQ(actual, expected);
        }
    }
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(BlendForms, BlendKernels, ::testing::ValuesIn(kBlendForms),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST(BlendValues, MatchThePinnedResults)
{
    struct TCase {
        std::uint8_t S, D, M, Expected;
    };
    // The rows fit t = M / 2 + 1 in whole numbers and (S * (128 - t) + D * t) / 128 rounded down.
    // For M = 128, t is 65 and 255 * 63 / 128 = 125.5 gives 125; for M = 0, t is 1 and 255 * 127 /
    // 128 gives 253.
    const TCase cases[] = {
        {255, 0, 0, 253},                       // opaque: the source is approached, not reached
        {0, 255, 0, 1},                         //
        {77, 77, 0, 77},                        // equal bytes stay
        {200, 200, 131, 200}, {255, 0, 1, 253}, // m = 1 weighs as m = 0
        {255, 0, 2, 251},                       // t = 2
        {255, 0, 128, 125},                     // t = 65
        {255, 0, 254, 0},                       // t = 128: the destination stays
        {17, 230, 255, 230},
    };
    // The scalar form is included here, since the other tests trust it as their reference.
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
                // ASSERT leaves the whole test at the first wrong byte, so later cases and forms
                // are not tried after it.
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(dst[i * 4 + k], c.Expected) << "pixel " << i;
                // The fourth byte is blended like a colour: the source's transparency goes over
                // the destination's fourth byte, weighted by itself.
                ASSERT_EQ(dst[i * 4 + 3], Blend(c.M, static_cast<std::uint8_t>(i), c.M)) << "pixel " << i;
            }
        }
    }
}

TEST(BlendValues, FullTransparencyLeavesTheDestinationBitForBit)
{
    // 61 is odd, so a kernel that takes several pixels at a time also has to handle a remainder.
    Bytes src = RandomBytes(61 * 4, 7);
    for (int i = 0; i < 61; ++i)
        src[i * 4 + 3] = 255;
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
    // Bytes per pixel, used for every offset into the rows.
    int Bpp;
    bool NeedsAvx2;
};

void PrintTo(const TKeyCopyForm& form, std::ostream* os)
{
    *os << form.Name;
}

// The scalar forms are tested as well, because the expected row comes from the model inside the
// test and not from a kernel.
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
    // Written low byte first, the key is FF 00 FF in memory, which is what the model looks for.
    const std::uint32_t key = 0x00FF00FF;
    struct TKeyCase {
        const char* Name;
        std::uint32_t KeyArgument;
        // Share of runs, not of pixels, that get the key.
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
                // The source ends with the row's last byte, while the destination has 8 bytes
                // more, so a store running past the row by up to 8 bytes is noticed.
                Bytes src = RandomBytes(rowBytes + offset * bpp, rng());
                Bytes dstStart = RandomBytes(src.size() + 8, rng());
                std::uint8_t* s = src.data() + offset * bpp;
                for (int x = 0; x < width;) {
                    const int run = 1 + static_cast<int>(rng() % 12);
                    const bool isKey = static_cast<int>(rng() % 100) < kc.KeyPercent;
                    // A quarter of the runs without the key become near misses; the others keep
                    // their random bytes.
                    const bool nearMiss = !isKey && rng() % 4 == 0;
                    for (int r = 0; r < run && x < width; ++r, ++x) {
                        if (!isKey && !nearMiss) continue;
                        std::uint32_t c = key;
                        // Flips one of the 24 colour bits, so the result is never the key. A
                        // kernel that compares too few bits would drop this pixel.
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
                    // Judged by the bytes present, so a random pixel that happens to equal the key
                    // is expected to be skipped too. The fourth byte plays no part in the match
                    // but is copied with its pixel.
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
    // Rows go from top to bottom and only one is held at a time. When a bitmap is copied onto
    // itself two rows down, row 2 is read after row 0 was written over it, and the tested copy has
    // to give the same result.
    for (int sy = r.Top; sy < r.Bottom; ++sy) {
        const int dy = destY + sy - r.Top;
        if (sy < 0 || sy >= source.Height() || dy < 0 || dy >= dest.Height()) continue;
        // The whole source row first: a copy within one bitmap may overlap.
        const Bytes row(source.ScanLine(sy), source.ScanLine(sy) + source.Stride());
        for (int sx = r.Left; sx < r.Right; ++sx) {
            const int dx = destX + sx - r.Left;
            if (sx < 0 || sx >= source.Width() || dx < 0 || dx >= dest.Width()) continue;
            const std::uint8_t* p = row.data() + sx * bpp;
            // A missing or negative key matches nothing. Otherwise the low 24 bits count, compared
            // with a pixel stored as blue, green, red.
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
    // Clipping must move both sides together: with the rectangle starting at -4 and the
    // destination at 0, source column 0 lands in destination column 4.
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
                // Besides the scattered key pixels, one in three blocks of eight columns is all
                // key, shifted by one block from row to row, which gives runs for the kernels to
                // skip.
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
            // Source and destination are the same object in the model as in the call below, so
            // both meet the same overlap.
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

} // namespace
