#include "base/SessionPaths.h"

#include <system_error>

#include "base/FileIO.h"

namespace o2t {

TSessionPaths DefaultSessionPaths()
{
    const std::filesystem::path exeDir = ExecutableDir();
#ifdef __EMSCRIPTEN__
    // The web build's folder is what a web server serves: "tmp" never goes
    // there, but to the user's cache folder (in memory, for the page).
    const bool besideProgram = false;
#else
    const bool besideProgram = IsWritableFolder(exeDir);
#endif
    if (besideProgram) return {exeDir, exeDir};
    std::filesystem::path cache = UserCacheFolder();
    if (cache.empty()) return {exeDir, exeDir};
    cache /= "ombrix-to-tavrin";
    std::error_code ec;
    std::filesystem::create_directories(cache, ec);
    return {exeDir, ec ? exeDir : cache};
}

} // namespace o2t
