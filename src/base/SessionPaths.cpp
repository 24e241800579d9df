/*
 * Chooses the folders for reading side files and writing "tmp": the data folder is the
 * executable's in each case, and the work folder moves to the user's cache only if that one is not
 * writable.
 */
#include "base/SessionPaths.h"

#include <system_error>

#include "base/FileIO.h"

namespace o2t {

TSessionPaths DefaultSessionPaths()
{
    const std::filesystem::path exeDir = ExecutableDir();
    if (IsWritableFolder(exeDir)) return {exeDir, exeDir};
    std::filesystem::path cache = UserCacheFolder();
    if (cache.empty()) return {exeDir, exeDir};
    cache /= "ombrix-to-tavrin";
    std::error_code ec;
    std::filesystem::create_directories(cache, ec);
    // ec is tested because create_directories also returns false for a folder that already exists.
    return {exeDir, ec ? exeDir : cache};
}

} // namespace o2t
