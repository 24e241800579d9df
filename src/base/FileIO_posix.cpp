/*
 * Reads, writes, renames and inspects files through POSIX calls, turning a failed call into an
 * EFOpenError or EFCreateError that carries an errno value. A safe save runs in steps:
 * WriteTemporaryBeside puts the bytes in a new file, FlushFileToDisk waits for them to reach the
 * disk, and ReplaceFileWith renames that file over the target. Errors in these steps name the
 * target, not the temporary file. The queries at the end report failure through their results
 * instead.
 */
#include "base/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "base/Errors.h"

namespace o2t {

namespace {

// Owns one descriptor and closes it on every way out, exceptions included; a negative value means
// there is none. Copying is deleted because two owners would close the same number twice.
class TFd {
  public:
    explicit TFd(int fd) : fd_(fd) {}
    ~TFd()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return fd_; }
    int Release()
    {
        int fd = fd_;
        // The destructor must find nothing left to close: the number may by then belong to another
        // open file.
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

} // namespace

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path, std::uintmax_t maxBytes)
{
    maxBytes = std::min(maxBytes, kMaxFileBytes);
    // Non-blocking open and a regular-file test: a skin may name a FIFO or a
    // device, which must not hang or flood the tool.
    TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) throw EFOpenError(path, errno);
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) throw EFOpenError(path, errno);
    if (S_ISDIR(st.st_mode)) throw EFOpenError(path, EISDIR);
    if (!S_ISREG(st.st_mode)) throw EFOpenError(path, ENODEV);
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) throw EFOpenError(path, EFBIG);
    std::vector<std::uint8_t> bytes;
    // The size is only a hint for the reservation. The loop reads to the real end, so a file that
    // grows meanwhile is checked against maxBytes again before each append.
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EFOpenError(path, errno);
        }
        if (n == 0) break;
        if (bytes.size() + n > maxBytes) throw EFOpenError(path, EFBIG);
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

std::filesystem::path WriteTemporaryBeside(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    // A folder in the way would only be found by the rename, after the other
    // files of a save had been replaced.
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) throw EFCreateError(path, EISDIR);
    const std::filesystem::path temp = TemporaryNameFor(path);
    // O_EXCL refuses a name already taken, so no existing file is overwritten. A failure here
    // throws directly, as there is nothing of ours to unlink yet.
    TFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.Get() < 0) throw EFCreateError(path, errno);
    auto fail = [&](int e) {
        ::unlink(temp.c_str());
        throw EFCreateError(path, e);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        // One write may take fewer bytes than offered: after 4096 of 10000, the next call starts
        // at offset 4096 with 5904 left.
        ssize_t n = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
#ifdef __linux__
    // Starts the write to the disk now, so that FlushFileToDisk finds little
    // left to wait for (a Linux call: the WebAssembly build has no disk).
    ::sync_file_range(fd.Get(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    // Some file systems report a failed write only on close, so its result counts. Release comes
    // first, which keeps the destructor from closing again when fail throws.
    if (::close(fd.Release()) != 0) fail(errno);
    return temp;
}

void FlushFileToDisk(const std::filesystem::path& file, const std::filesystem::path& target)
{
    // Syncing works on the file's data, whichever descriptor wrote it, so a fresh read-only one
    // will do.
    TFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0 || ::fdatasync(fd.Get()) != 0) throw EFCreateError(target, errno);
}

void ReplaceFileWith(const std::filesystem::path& path, const std::filesystem::path& temp)
{
    if (const int injected = InjectedRenameError(temp, path)) throw EFCreateError(path, injected);
    if (::rename(temp.c_str(), path.c_str()) != 0) throw EFCreateError(path, errno);
}

void MoveFileTo(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (const int injected = InjectedRenameError(from, to)) throw EFCreateError(from, injected);
    // rename would replace a file there: the caller's file would be lost.
    struct stat st {};
    // lstat does not follow links, so even a dangling link at the destination counts as taken.
    if (::lstat(to.c_str(), &st) == 0) throw EFCreateError(from, EEXIST);
    if (::rename(from.c_str(), to.c_str()) != 0) throw EFCreateError(from, errno);
}

void RemoveFileQuietly(const std::filesystem::path& path)
{
    ::unlink(path.c_str());
}

std::optional<TPathStamp> StampOfPath(const std::filesystem::path& path, int& error)
{
    struct stat st {};
    // error is set only on failure; on success it keeps its old value.
    if (::stat(path.c_str(), &st) != 0) {
        error = errno;
        return std::nullopt;
    }
    // The time is in nanoseconds since 1970: 2 s and 5 ns give 2000000005.
    return TPathStamp{{static_cast<std::uintmax_t>(st.st_size),
                       static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec},
                      S_ISREG(st.st_mode)};
}

bool FileExists(const std::filesystem::path& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::filesystem::path ExecutableDir()
{
#ifdef __EMSCRIPTEN__
    // WebAssembly has no executable file: the glue names the program's folder.
    if (const char* dir = std::getenv("O2T_PROGRAM_DIR"); dir && *dir) return dir;
#endif
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path();
    return exe.parent_path();
}

bool IsWritableFolder(const std::filesystem::path& folder)
{
    return ::access(folder.c_str(), W_OK) == 0;
}

std::filesystem::path UserCacheFolder()
{
    // An empty variable counts as unset. With HOME=/home/u alone the answer is /home/u/.cache;
    // with neither, an empty path.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".cache";
    return {};
}

} // namespace o2t
