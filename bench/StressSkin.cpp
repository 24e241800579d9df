/*
 * Finds the skin the benchmarks open, and gives them a temporary folder and a session working in
 * it. Callers stop on an empty path, as the state is then already marked as skipped. They create
 * the folder before the session, so that it is removed after the session is gone.
 */
#include "StressSkin.h"

#include <stdlib.h>

#include <string>

using namespace o2t;

namespace fs = std::filesystem;

fs::path StressSkinFile(benchmark::State& state)
{
    const char* given = std::getenv("O2T_STRESS_SKIN");
    // A variable set to nothing counts as not set.
    const fs::path skin = given && *given ? fs::path(given) : fs::path(O2T_STRESS_SKIN_DEFAULT);
    if (!fs::is_regular_file(skin)) {
        state.SkipWithError(("no stress skin at " + skin.string() +
                             ": run bench/run-all.sh, or bench/make-stress-skin.py and set O2T_STRESS_SKIN")
                                .c_str());
        return {};
    }
    return skin;
}

TBenchFolder::TBenchFolder()
{
    std::string pattern = (fs::temp_directory_path() / "o2t-bench-XXXXXX").string();
    // Replaces the X's in place, so pattern then holds the real name.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw fs::filesystem_error("mkdtemp", pattern, std::error_code(errno, std::generic_category()));
    path_ = pattern;
}

TBenchFolder::~TBenchFolder()
{
    // Takes the error instead of an exception, which must not leave a destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::unique_ptr<TSkinSession> MakeBenchSession(const fs::path& workDir)
{
    auto session = std::make_unique<TSkinSession>(TSessionPaths{fs::path(O2T_SOURCE_DIR) / "data", workDir});
    session->LoadNotShowCaptions();
    return session;
}
