#pragma once
// Whole-file reading and writing with the tool's error messages, and the few
// other questions about files and folders that each system answers its own
// way (one source file per system; FileIO.cpp holds what every system
// shares).

#include <cstdint>
#include <filesystem>
#include <functional>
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

// The two halves of WriteFileAtomic, for saves that replace several files
// together (base/StagedFiles.h).
//
// Writes the bytes to a new temporary file beside path (named by
// TemporaryNameFor) and returns its path. The system may still hold the
// bytes in memory: FlushFileToDisk puts them on the disk. A path that names
// a folder, or on Windows a read-only file, is refused here already, since
// the rename could not replace it. Nothing is left behind on failure.
// Throws EFCreateError naming path.
std::filesystem::path WriteTemporaryBeside(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Waits until the file's bytes are on the disk. Throws EFCreateError naming
// target, the file the temporary stands for.
void FlushFileToDisk(const std::filesystem::path& file, const std::filesystem::path& target);

// Renames temp over path, replacing a file there. On Windows, a target that
// another program holds open for a moment (a virus scanner, an indexer) is
// tried again for about a second, then reported as busy (EBUSY). temp is
// left where it is on failure. Throws EFCreateError naming path.
void ReplaceFileWith(const std::filesystem::path& path, const std::filesystem::path& temp);

// Renames the file from to the new name to, which must not exist (a file
// moved aside). On Windows a file another program holds is tried again as
// ReplaceFileWith does. Throws EFCreateError naming from.
void MoveFileTo(const std::filesystem::path& from, const std::filesystem::path& to);

// Where tests make a rename fail: while a TRenameFaults lives on a thread,
// every rename ReplaceFileWith and MoveFileTo make there first asks it, and
// fails with the errno value it gives (0 lets the rename go on).
class TRenameFaults {
  public:
    using TFault = std::function<int(const std::filesystem::path& from, const std::filesystem::path& to)>;
    explicit TRenameFaults(TFault fault);
    ~TRenameFaults();
    TRenameFaults(const TRenameFaults&) = delete;
    TRenameFaults& operator=(const TRenameFaults&) = delete;

  private:
    friend int InjectedRenameError(const std::filesystem::path& from, const std::filesystem::path& to);
    TFault fault_;
    TRenameFaults* outer_; // the one this one stands in for, back when it ends
};
// The error a rename is to fail with; 0 when none is set.
int InjectedRenameError(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes a file if it can; a failure is not reported.
void RemoveFileQuietly(const std::filesystem::path& path);

// A new name for a temporary file beside path: its file name, ".o2t-",
// twelve hex digits and ".tmp", a shape no user names a file with.
std::filesystem::path TemporaryNameFor(const std::filesystem::path& path);

// Which file a temporary of this tool's stands for: the file name without
// its temporary ending, or empty when the name is no such temporary. With
// Legacy, the ending of earlier versions (".tmp" and up to nine digits) counts
// too; it is only safe to trust for a name the caller is about to write.
enum class TTemporaryNames { Current, WithLegacy };
std::filesystem::path TemporaryTargetOf(const std::filesystem::path& fileName,
                                        TTemporaryNames names = TTemporaryNames::Current);

// Creates the folder and those above it that are missing; an existing
// folder is left as it is. Throws EFolderCreateError naming the folder.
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
