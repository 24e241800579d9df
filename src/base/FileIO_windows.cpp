#include "base/FileIO.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cwctype>
#include <random>
#include <string>

#include "base/Errors.h"
#include "base/WindowsErrors.h"

namespace o2t {

namespace fs = std::filesystem;

int ErrnoFromWindowsError(unsigned long code)
{
    // Mapped so that the messages read as they do on the other systems.
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_PRIVILEGE_NOT_HELD:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_FILE_TOO_LARGE:
        return EFBIG;
    case ERROR_NO_UNICODE_TRANSLATION:
        return EILSEQ;
    default:
        return EIO;
    }
}

namespace {

class THandle {
  public:
    explicit THandle(HANDLE h) : h_(h) {}
    ~THandle()
    {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    HANDLE Get() const { return h_; }
    bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
    // Closes now, so that a failing close is seen.
    bool Close()
    {
        const HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return CloseHandle(h) != 0;
    }

  private:
    HANDLE h_;
};

int LastErrno()
{
    return ErrnoFromWindowsError(GetLastError());
}

// The errno value of a failed open or create of path. Windows says only
// "path not found" where a folder on the way is a file; the other systems
// say ENOTDIR then, and so do our messages.
int PathErrno(const fs::path& path)
{
    const DWORD code = GetLastError();
    if (code == ERROR_PATH_NOT_FOUND || code == ERROR_DIRECTORY) {
        for (fs::path folder = path.parent_path(); !folder.empty() && folder != folder.root_path();
             folder = folder.parent_path()) {
            const DWORD attributes = GetFileAttributesW(folder.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES) continue;
            return attributes & FILE_ATTRIBUTE_DIRECTORY ? ENOENT : ENOTDIR;
        }
    }
    return ErrnoFromWindowsError(code);
}

// CON, PRN, AUX, NUL, COM1-9 and LPT1-9 name devices in every folder, with
// any extension; a skin naming one must not read a console or a printer.
bool IsReservedDeviceName(const fs::path& path)
{
    std::wstring name = path.filename().native();
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && (name.back() == L' ' || name.back() == L':'))
        name.pop_back();
    for (wchar_t& c : name)
        c = static_cast<wchar_t>(std::towupper(c));
    if (name == L"CON" || name == L"PRN" || name == L"AUX" || name == L"NUL" || name == L"CONIN$" || name == L"CONOUT$")
        return true;
    return name.size() == 4 && (name.starts_with(L"COM") || name.starts_with(L"LPT")) && name[3] >= L'1' &&
           name[3] <= L'9';
}

} // namespace

std::vector<std::uint8_t> ReadFileBytes(const fs::path& path, std::uintmax_t maxBytes)
{
    maxBytes = std::min(maxBytes, kMaxFileBytes);
    if (IsReservedDeviceName(path)) throw EFOpenError(path, ENODEV);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) throw EFOpenError(path, PathErrno(path));
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) throw EFOpenError(path, EISDIR);
    THandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.Valid()) throw EFOpenError(path, LastErrno());
    // A pipe or a device must not hang or flood the tool.
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) throw EFOpenError(path, ENODEV);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size)) throw EFOpenError(path, LastErrno());
    if (static_cast<std::uintmax_t>(size.QuadPart) > maxBytes) throw EFOpenError(path, EFBIG);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    std::uint8_t buffer[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file.Get(), buffer, sizeof buffer, &n, nullptr)) throw EFOpenError(path, LastErrno());
        if (n == 0) break;
        if (bytes.size() + n > maxBytes) throw EFOpenError(path, EFBIG);
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

fs::path WriteTemporaryBeside(const fs::path& path, std::span<const std::uint8_t> bytes)
{
    // What the rename could not replace is refused before any file of a save
    // is replaced: a folder, and a read-only file (MoveFileExW will not
    // replace one).
    const DWORD targetAttributes = GetFileAttributesW(path.c_str());
    if (targetAttributes != INVALID_FILE_ATTRIBUTES) {
        if (targetAttributes & FILE_ATTRIBUTE_DIRECTORY) throw EFCreateError(path, EISDIR);
        if (targetAttributes & FILE_ATTRIBUTE_READONLY) throw EFCreateError(path, EACCES);
    }
    const fs::path temp = TemporaryNameFor(path);
    auto fail = [&](int e) {
        DeleteFileW(temp.c_str());
        throw EFCreateError(path, e);
    };
    THandle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) throw EFCreateError(path, PathErrno(temp));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD wrote = 0;
        if (!WriteFile(file.Get(), bytes.data() + done, chunk, &wrote, nullptr)) {
            const int e = LastErrno();
            file.Close();
            fail(e);
        }
        done += wrote;
    }
    if (!file.Close()) fail(LastErrno());
    return temp;
}

void FlushFileToDisk(const fs::path& file, const fs::path& target)
{
    THandle handle(CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.Valid() || !FlushFileBuffers(handle.Get())) throw EFCreateError(target, LastErrno());
}

namespace {

// Renames from to to (over a file there when flags say so). A virus scanner
// or an indexer often opens a file just written for a moment; such a file is
// tried again for about a second before it is reported as busy. Throws
// EFCreateError naming named.
void MoveWithRetries(const fs::path& from, const fs::path& to, DWORD flags, const fs::path& named)
{
    if (const int injected = InjectedRenameError(from, to)) throw EFCreateError(named, injected);
    constexpr int kTries = 11;
    constexpr DWORD kPauseMs = 100;
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(), flags | MOVEFILE_WRITE_THROUGH)) return;
        const DWORD code = GetLastError();
        const DWORD attributes = GetFileAttributesW(named.c_str());
        // A folder in the way is refused as "access denied"; rename says EISDIR.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            throw EFCreateError(named, EISDIR);
        const bool held = code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
                          (code == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
                           (attributes & FILE_ATTRIBUTE_READONLY) == 0);
        if (!held) throw EFCreateError(named, ErrnoFromWindowsError(code));
        if (attempt == kTries) throw EFCreateError(named, EBUSY);
        Sleep(kPauseMs);
    }
}

} // namespace

void ReplaceFileWith(const fs::path& path, const fs::path& temp)
{
    // rename() would refuse an existing target here.
    MoveWithRetries(temp, path, MOVEFILE_REPLACE_EXISTING, path);
}

void MoveFileTo(const fs::path& from, const fs::path& to)
{
    // Without MOVEFILE_REPLACE_EXISTING a file at to is never replaced.
    MoveWithRetries(from, to, 0, from);
}

void RemoveFileQuietly(const fs::path& path)
{
    DeleteFileW(path.c_str());
}

std::optional<TPathStamp> StampOfPath(const std::filesystem::path& path, int& error)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        error = ErrnoFromWindowsError(GetLastError());
        return std::nullopt;
    }
    const std::uint64_t size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    // 100 ns ticks since 1601.
    const std::uint64_t ticks =
        (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
    return TPathStamp{{size, static_cast<std::int64_t>(ticks) * 100},
                      (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0};
}

bool FileExists(const fs::path& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           !IsReservedDeviceName(path);
}

fs::path ExecutableDir()
{
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0) return fs::current_path();
        if (n < name.size()) {
            name.resize(n);
            return fs::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
}

bool IsWritableFolder(const fs::path& folder)
{
    // Access rights are lists here, so the one sure answer is to try.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const fs::path probe = folder / (L".o2t-probe" + std::to_wstring(random() % 1000000000));
    const HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

fs::path UserCacheFolder()
{
    wchar_t buffer[32768];
    const DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, static_cast<DWORD>(std::size(buffer)));
    if (n == 0 || n >= std::size(buffer)) return {};
    return fs::path(std::wstring(buffer, n));
}

} // namespace o2t
