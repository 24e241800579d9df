/*
 * Chooses the folders of a session: side files from the executable's folder, "tmp" there too or in
 * a cache folder when that one is not writable.
 */
#include "skin/SessionPaths.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "skin/NativePath.h"

TSessionPaths DefaultSessionPaths()
{
    const std::filesystem::path exeDir = ExecutableDir();
    if (::access(exeDir.c_str(), W_OK) == 0) return {exeDir, exeDir};
    std::filesystem::path cache;
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) cache = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) cache = std::filesystem::path(home) / ".cache";
    else return {exeDir, exeDir};
    cache /= "ombrix-to-tavrin";
    std::error_code ec;
    std::filesystem::create_directories(cache, ec);
    // If the cache folder cannot be created, "tmp" stays with the executable.
    return {exeDir, ec ? exeDir : cache};
}
