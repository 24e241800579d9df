#pragma once
// Whole-file reading and writing with the tool's error messages, and the few
// other questions about files and folders that each system answers its own
// way (one source file per system; FileIO.cpp holds what every system
// shares).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace o2t {

// Largest file the tool reads whole.
constexpr std::uintmax_t kMaxFileBytes = 512ull * 1024 * 1024;

// Throws EFOpenError when the file cannot be opened or read, or is larger
// than maxBytes (at most kMaxFileBytes).
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path, std::uintmax_t maxBytes = kMaxFileBytes);

// Writes a temporary file beside the target and renames it over the target,
// so that the target is either the old file or the complete new one.
// Throws EFCreateError.
void WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Creates the folder and those above it that are missing; an existing
// folder is left as it is. Throws EFCreateError naming the folder.
void CreateFolders(const std::filesystem::path& folder);

// What tells one version of a file from another.
struct TFileStamp {
    std::uintmax_t Size = 0;
    std::int64_t MTimeNs = 0; // only needs to change with the file
};

// The stamp of whatever the path names (a folder has one too), and whether
// that is a regular file. None, with error set to the errno value of why,
// when nothing can be found there.
struct TPathStamp {
    TFileStamp Stamp;
    bool Regular = false;
};
std::optional<TPathStamp> StampOfPath(const std::filesystem::path& path, int& error);

// True when the path names a file (a folder does not count).
bool FileExists(const std::filesystem::path& path);

// The folder the running executable lies in.
std::filesystem::path ExecutableDir();

// True when files can be created in the folder.
bool IsWritableFolder(const std::filesystem::path& folder);

// The user's folder for caches ("~/.cache"); empty when there is none.
std::filesystem::path UserCacheFolder();

} // namespace o2t
