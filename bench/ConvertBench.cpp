// Converting the stress skin, the floor of that work, and the PNG encoder
// alone. The floor is every source image decoded once and every written
// image encoded once, one after the other on one thread; bench/run-all.sh
// sets the whole `o2t convert` process against it. Floor and encoder are
// measured with the tool's encoder (libdeflate) and, as the reference it
// replaced, with libpng over zlib at zlib's default level.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "StressSkin.h"
#include "base/FileIO.h"
#include "image/GraphicUnit.h"
#include "image/PngDecoder.h"
#include "session/SkinSession.h"
#include "support/LibpngWriter.h"

using namespace o2t;

namespace fs = std::filesystem;

namespace {

using TEncoder = std::vector<std::uint8_t> (*)(const TBitmap&);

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

// The stress skin open in a session of its own, with a folder to save into.
struct TOpenSkin {
    TBenchFolder Work;
    std::unique_ptr<TSkinSession> Session;
};

// None when the skin has not been generated (the benchmark is skipped).
std::unique_ptr<TOpenSkin> OpenStressSkin(benchmark::State& state)
{
    const auto skin = StressSkinFile(state);
    if (skin.empty()) return nullptr;
    auto open = std::make_unique<TOpenSkin>();
    open->Session = MakeBenchSession(open->Work.Path());
    open->Session->OpenSkin(skin);
    return open;
}

// The written images as the conversion leaves them.
std::vector<TBitmap> WrittenImages(TOpenSkin& open)
{
    open.Session->WriteTargetSkin(open.Work.Path() / "Stress.ssf");
    std::vector<TBitmap> written;
    for (const fs::path& file : open.Session->SavedFiles)
        if (ImageKindOf(file) == TImageKind::Png) written.push_back(DecodePng(ReadFileBytes(file)).Color);
    return written;
}

void Floor(benchmark::State& state, TEncoder encode)
{
    const auto open = OpenStressSkin(state);
    if (!open) return;
    const std::vector<TSource> sources = SourceImages(*open->Session);
    const std::vector<TBitmap> written = WrittenImages(*open);

    using TClock = std::chrono::steady_clock;
    double decodeSeconds = 0, encodeSeconds = 0;
    for (auto _ : state) {
        const auto start = TClock::now();
        for (const TSource& source : sources)
            benchmark::DoNotOptimize(DecodeImageFile(source.File, source.As));
        const auto decoded = TClock::now();
        for (const TBitmap& bitmap : written)
            benchmark::DoNotOptimize(encode(bitmap));
        decodeSeconds += std::chrono::duration<double>(decoded - start).count();
        encodeSeconds += std::chrono::duration<double>(TClock::now() - decoded).count();
    }
    state.counters["decode_ms"] = benchmark::Counter(decodeSeconds * 1e3 / state.iterations());
    state.counters["encode_ms"] = benchmark::Counter(encodeSeconds * 1e3 / state.iterations());
    state.counters["sources"] = static_cast<double>(sources.size());
    state.counters["written"] = static_cast<double>(written.size());
    state.SetItemsProcessed(state.iterations());
}

// Every written image encoded once: the three main images (1024x768) and
// the element images the conversion writes.
void EncodeWritten(benchmark::State& state, TEncoder encode)
{
    const auto open = OpenStressSkin(state);
    if (!open) return;
    const std::vector<TBitmap> written = WrittenImages(*open);
    std::size_t fileBytes = 0;
    for (auto _ : state) {
        fileBytes = 0;
        for (const TBitmap& bitmap : written)
            fileBytes += encode(bitmap).size();
    }
    state.counters["file_bytes"] = static_cast<double>(fileBytes);
    state.counters["written"] = static_cast<double>(written.size());
    state.SetItemsProcessed(state.iterations());
}

// The save alone, in process, with the skin open and its images decoded.
void WriteTargetSkinWarm(benchmark::State& state)
{
    const auto open = OpenStressSkin(state);
    if (!open) return;
    for (auto _ : state)
        open->Session->WriteTargetSkin(open->Work.Path() / "Stress.ssf");
    state.SetItemsProcessed(state.iterations());
}

void Register(const std::string& name, auto&& fn, auto&&... args)
{
    benchmark::RegisterBenchmark(name.c_str(), fn, args...)->Unit(benchmark::kMillisecond)->UseRealTime();
}

[[maybe_unused]] const bool kRegistered = [] {
    Register("Convert/Floor", Floor, &EncodePng);
    Register("Convert/FloorLibpng", Floor, &testsupport::EncodePngWithLibpng);
    Register("Encode/WrittenImages/Libdeflate", EncodeWritten, &EncodePng);
    Register("Encode/WrittenImages/Libpng", EncodeWritten, &testsupport::EncodePngWithLibpng);
    Register("Convert/WriteTargetSkinWarm", WriteTargetSkinWarm);
    return true;
}();

} // namespace
