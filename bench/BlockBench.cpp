// The first touch of a large block of a window's size (1024x768 in 32 bits),
// in small pages, in huge pages, and kept from the block before: what
// choosing the pages costs and what keeping blocks saves. Each round maps
// the block anew (the kept blocks given back first) but for the last.

#include <benchmark/benchmark.h>

#include <cstddef>

#include "base/LargeBlocks.h"

using namespace o2t;

namespace {

constexpr std::size_t kWindowBytes = std::size_t{1024} * 768 * 4;

void FirstTouch(benchmark::State& state, TFirstTouch touch, bool kept)
{
    ReleaseKeptBlocks();
    for (auto _ : state) {
        if (!kept) ReleaseKeptBlocks();
        TByteBlock block(kWindowBytes, touch);
        for (std::size_t i = 0; i < kWindowBytes; i += 4096)
            block[i] = 1;
        benchmark::DoNotOptimize(block.data());
    }
    ReleaseKeptBlocks();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kWindowBytes));
}

[[maybe_unused]] const bool kRegistered = [] {
    // A block of which only a part is written first stays in small pages.
    benchmark::RegisterBenchmark("LargeBlock/FirstTouch/SmallPages", FirstTouch, TFirstTouch::Part, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("LargeBlock/FirstTouch/HugePages", FirstTouch, TFirstTouch::Whole, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("LargeBlock/FirstTouch/Kept", FirstTouch, TFirstTouch::Whole, true)
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
