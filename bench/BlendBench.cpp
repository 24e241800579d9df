// The pixel kernels on a full-HD picture, next to memcpy of the same bytes.
// Names carry the pixel size ("/32bit", "/24bit"); bench/run.sh compares each
// rate with the memcpy of that size. Rates are pixels per second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "image/ABitmap.h"
#include "image/BitmapOps.h"
#include "image/BlendKernels.h"

using namespace o2t;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// Widened before the multiplication, so the item totals computed from it are 64-bit: 1920 * 1080 =
// 2073600 pixels an iteration.
constexpr std::int64_t kPixels = static_cast<std::int64_t>(kWidth) * kHeight;
constexpr TColor kKey = clFuchsia;

using TBlendFn = void (*)(const std::uint8_t*, std::uint8_t*, int);
using TKeyCopyFn = void (*)(const std::uint8_t*, std::uint8_t*, int, std::uint32_t);

// The fixed seed makes a picture the same in every run. Sources and targets use different seeds,
// so a target does not start out equal to its source.
TBitmap RandomPicture(TPixelFormat format, std::uint32_t seed)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(format);
    bitmap.SetSize(kWidth, kHeight);
    std::mt19937 rng(seed);
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        // Runs to the stride, not to the last pixel, so any padding is filled too. In 32-bit
        // pictures the fourth byte of each pixel is random as well, which gives the blends mixed
        // alpha values.
        for (std::size_t i = 0; i < bitmap.Stride(); ++i)
            row[i] = static_cast<std::uint8_t>(rng());
    }
    return bitmap;
}

// Like a sheet of button images: a disc in every 96-pixel cell on a key
// colour ground, so about 45% of the pixels are the key, in runs whose
// edges fall anywhere within a vector.
TBitmap KeyedPicture(TPixelFormat format)
{
    TBitmap bitmap = RandomPicture(format, 3);
    const int bpp = BitsPerPixel(format) / 8;
    for (int y = 0; y < kHeight; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            // Offsets from the cell's centre, -48 to 47. On the middle row (dy = 0) x = 8 gives dx
            // = -40 and 1600 <= 1600, so the pixel keeps its noise; x = 7 gives 1681 and becomes
            // the key.
            const int dx = x % 96 - 48, dy = y % 96 - 48;
            if (dx * dx + dy * dy <= 40 * 40) continue;
            // Only the three colour bytes are set. With 4 bytes a pixel the fourth stays random,
            // so key pixels agree in colour but not as whole 32-bit words.
            row[x * bpp] = BlueOf(kKey);
            row[x * bpp + 1] = GreenOf(kKey);
            row[x * bpp + 2] = RedOf(kKey);
        }
    }
    return bitmap;
}

// The key packed in the byte order KeyedPicture writes: blue in the low byte, then green, then
// red, with the top byte zero. The row kernels take this form, while TransparentCopy takes the
// TColor itself.
std::uint32_t KeyBgr()
{
    return BlueOf(kKey) | (GreenOf(kKey) << 8) | (RedOf(kKey) << 16);
}

void Memcpy(benchmark::State& state, TPixelFormat format)
{
    const TBitmap src = RandomPicture(format, 1);
    TBitmap dst = RandomPicture(format, 2);
    // Counts whole rows with any padding. The single copy from ScanLine(0) relies on the rows
    // lying one after the other in ascending memory.
    const std::size_t bytes = src.Stride() * kHeight;
    for (auto _ : state) {
        std::memcpy(dst.ScanLine(0), src.ScanLine(0), bytes);
        // Makes the compiler assume the target is read, so the writes cannot be dropped as unused.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

// Times one kernel, called row by row through a pointer. The target is not refilled between
// iterations, as that would be timed too; from the second iteration on, the blend works on its own
// earlier result.
void BlendRows(benchmark::State& state, TBlendFn blend)
{
    const TBitmap src = RandomPicture(TPixelFormat::pf32bit, 1);
    TBitmap dst = RandomPicture(TPixelFormat::pf32bit, 2);
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y)
            blend(src.ScanLine(y), dst.ScanLine(y), kWidth);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}

// The whole drawing routine: clipping and row access around the kernel.
void AlphaDraw(benchmark::State& state)
{
    // Built ahead of the loop, so making the TABitmap is not part of the rate.
    const TABitmap src(RandomPicture(TPixelFormat::pf32bit, 1));
    TBitmap dst = RandomPicture(TPixelFormat::pf32bit, 2);
    for (auto _ : state) {
        src.AlphaDraw(0, 0, kWidth, kHeight, 0, 0, dst);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}

void KeyCopyRows(benchmark::State& state, TPixelFormat format, TKeyCopyFn copy)
{
    const TBitmap src = KeyedPicture(format);
    TBitmap dst = RandomPicture(format, 2);
    const std::uint32_t key = KeyBgr();
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y)
            copy(src.ScanLine(y), dst.ScanLine(y), kWidth, key);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}

// The same pictures as KeyCopyRows, but drawn by one call for the whole rectangle, so the two
// rates differ by what surrounds the row kernel.
void TransparentCopyWhole(benchmark::State& state, TPixelFormat format)
{
    const TBitmap src = KeyedPicture(format);
    TBitmap dst = RandomPicture(format, 2);
    for (auto _ : state) {
        TransparentCopy(dst, 0, 0, src, {0, 0, kWidth, kHeight}, kKey);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}

// The library keeps copies of fn and args and calls fn(state, args...) later, so arguments need
// not outlive this call.
void Register(const std::string& name, auto&& fn, auto&&... args)
{
    benchmark::RegisterBenchmark(name.c_str(), fn, args...)->Unit(benchmark::kMicrosecond);
}

// Nothing reads the value: its initialiser registers the cases during static initialisation.
[[maybe_unused]] const bool kRegistered = [] {
    // The AVX2 kernels are called directly, past the dispatcher, and would stop the program on a
    // processor without those instructions. They are registered only when the dispatcher itself
    // reports "avx2".
    const bool avx2 = std::string_view(BlendKernelName()) == "avx2";
    const std::string dispatched = std::string("Dispatched_") + BlendKernelName();
    constexpr auto k32 = TPixelFormat::pf32bit;
    constexpr auto k24 = TPixelFormat::pf24bit;

    Register("Memcpy/32bit", Memcpy, k32);
    Register("Memcpy/24bit", Memcpy, k24);

    Register("Blend/32bit/Scalar", BlendRows, BlendRowScalar);
    Register("Blend/32bit/Sse2", BlendRows, BlendRowSse2);
    if (avx2) Register("Blend/32bit/Avx2", BlendRows, BlendRowAvx2);
    Register("Blend/32bit/" + dispatched, BlendRows, BlendRow);
    Register("AlphaDraw/32bit", AlphaDraw);

    Register("KeyCopy/32bit/Scalar", KeyCopyRows, k32, KeyCopyRow32Scalar);
    Register("KeyCopy/32bit/Sse2", KeyCopyRows, k32, KeyCopyRow32Sse2);
    if (avx2) Register("KeyCopy/32bit/Avx2", KeyCopyRows, k32, KeyCopyRow32Avx2);
    Register("KeyCopy/32bit/" + dispatched, KeyCopyRows, k32, KeyCopyRow32);
    Register("TransparentCopy/32bit", TransparentCopyWhole, k32);

    Register("KeyCopy/24bit/Scalar", KeyCopyRows, k24, KeyCopyRow24Scalar);
    if (avx2) Register("KeyCopy/24bit/Avx2", KeyCopyRows, k24, KeyCopyRow24Avx2);
    Register("KeyCopy/24bit/" + dispatched, KeyCopyRows, k24, KeyCopyRow24);
    Register("TransparentCopy/24bit", TransparentCopyWhole, k24);
    return true;
}();

} // namespace
