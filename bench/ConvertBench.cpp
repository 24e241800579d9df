// Converting the stress skin, and the floor of that work: every source image
// decoded once and every written image encoded once with libpng's defaults,
// one after the other on one thread. bench/run-all.sh sets the whole
// `o2t convert` process against the floor.

#include <benchmark/benchmark.h>

#include <chrono>
#include <set>
#include <vector>

#include "StressSkin.h"
#include "base/FileIO.h"
#include "image/GraphicUnit.h"
#include "image/PngCodec.h"
#include "session/SkinSession.h"

using namespace o2t;

namespace fs = std::filesystem;

namespace {

struct TSource {
    fs::path File;
    TDecodeAs As;
};

// The image files the conversion reads: the window and every element's.
std::vector<TSource> SourceImages(TSkinSession& session)
{
    std::set<fs::path> seen;
    std::vector<TSource> sources;
    for (int i = 0; i < session.Document.ElementCount(); ++i) {
        const TBtn& e = session.Document.Btns[i];
        if (!session.Document.SkinFileExists(e.ImagePath)) continue;
        const fs::path file = session.Document.NativePath(e.ImagePath);
        const TImageKind kind = ImageKindOf(file);
        if (kind == TImageKind::None || !seen.insert(file).second) continue;
        sources.push_back({file, kind == TImageKind::Bmp ? TDecodeAs::Bmp : TDecodeAs::Png});
    }
    return sources;
}

void Floor(benchmark::State& state)
{
    const auto skin = StressSkinFile(state);
    if (skin.empty()) return;
    TBenchFolder work;
    auto session = MakeBenchSession(work.Path());
    session->OpenSkin(skin);
    const std::vector<TSource> sources = SourceImages(*session);
    // The written images as the conversion leaves them.
    session->WriteTargetSkin(work.Path() / "Stress.ssf");
    std::vector<TBitmap> written;
    for (const fs::path& file : session->SavedFiles)
        if (ImageKindOf(file) == TImageKind::Png) written.push_back(DecodePng(ReadFileBytes(file)).Color);

    using TClock = std::chrono::steady_clock;
    double decodeSeconds = 0, encodeSeconds = 0;
    for (auto _ : state) {
        const auto start = TClock::now();
        for (const TSource& source : sources)
            benchmark::DoNotOptimize(DecodeImageFile(source.File, source.As));
        const auto decoded = TClock::now();
        for (const TBitmap& bitmap : written)
            benchmark::DoNotOptimize(EncodePng(bitmap));
        decodeSeconds += std::chrono::duration<double>(decoded - start).count();
        encodeSeconds += std::chrono::duration<double>(TClock::now() - decoded).count();
    }
    state.counters["decode_ms"] = benchmark::Counter(decodeSeconds * 1e3 / state.iterations());
    state.counters["encode_ms"] = benchmark::Counter(encodeSeconds * 1e3 / state.iterations());
    state.counters["sources"] = static_cast<double>(sources.size());
    state.counters["written"] = static_cast<double>(written.size());
    state.SetItemsProcessed(state.iterations());
}

// The save alone, in process, with the skin open and its images decoded.
void WriteTargetSkinWarm(benchmark::State& state)
{
    const auto skin = StressSkinFile(state);
    if (skin.empty()) return;
    TBenchFolder work;
    auto session = MakeBenchSession(work.Path());
    session->OpenSkin(skin);
    for (auto _ : state)
        session->WriteTargetSkin(work.Path() / "Stress.ssf");
    state.SetItemsProcessed(state.iterations());
}

[[maybe_unused]] const bool kRegistered = [] {
    benchmark::RegisterBenchmark("Convert/Floor", Floor)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("Convert/WriteTargetSkinWarm", WriteTargetSkinWarm)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return true;
}();

} // namespace
