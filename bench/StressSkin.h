#pragma once
// The generated stress skin (bench/make-stress-skin.py) as the preview and
// conversion benchmarks find it: O2T_STRESS_SKIN names its skin file, else
// it is looked for where bench/run-all.sh writes it.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "session/SkinSession.h"

using namespace o2t;

// The stress skin's file; empty (and the benchmark skipped with a hint)
// when it has not been generated.
std::filesystem::path StressSkinFile(benchmark::State& state);

// A folder of its own below the system's temporary folder, removed with it.
class TBenchFolder {
  public:
    TBenchFolder();
    ~TBenchFolder();
    TBenchFolder(const TBenchFolder&) = delete;
    TBenchFolder& operator=(const TBenchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A session over the project's side files with its "tmp" in workDir.
std::unique_ptr<TSkinSession> MakeBenchSession(const std::filesystem::path& workDir);
