/*
 * Makes a folder under a random name and removes it with its contents in the destructor. The
 * constructor draws names until CreateDirectoryW accepts one; that call both tests and takes the
 * name, so no separate check for existence is needed.
 */
#include "base/PrivateFolder.h"

#include <windows.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

#include "base/Errors.h"
#include "base/WindowsErrors.h"

namespace o2t {

namespace fs = std::filesystem;

namespace {

fs::path SystemTempFolder()
{
    wchar_t buffer[MAX_PATH + 2];
    const DWORD n = GetTempPathW(static_cast<DWORD>(std::size(buffer)), buffer);
    // GetTempPathW returns 0 on failure and the size it needs when the buffer is too small, so n
    // is a length only below the buffer's size.
    if (n == 0 || n >= std::size(buffer))
        throw EFCreateError(fs::path(L"%TEMP%"), ErrnoFromWindowsError(GetLastError()));
    return fs::path(std::wstring(buffer, n));
}

} // namespace

TPrivateFolder::TPrivateFolder(const char* prefix, const fs::path& parent)
{
    const fs::path base = parent.empty() ? SystemTempFolder() : parent;
    // The user's temporary folder is private by its access list already; the
    // random name keeps others from guessing or taking ours first.
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    // The bounds are inclusive and sizeof counts the closing NUL: 62 letters and digits give 63 -
    // 2 = 61, the last valid index.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i)
            name += kLetters[pick(device)];
        const fs::path folder = base / name;
        if (CreateDirectoryW(folder.c_str(), nullptr)) {
            path_ = folder;
            return;
        }
        const DWORD error = GetLastError();
        // Only a name already taken is worth another draw; another error, such as a missing
        // parent, would come back each time.
        if (error != ERROR_ALREADY_EXISTS) throw EFCreateError(folder, ErrnoFromWindowsError(error));
    }
    throw EFCreateError(base, EEXIST);
}

TPrivateFolder::~TPrivateFolder()
{
    // With an error_code, a file still in use leaves remains behind instead of throwing from the
    // destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

} // namespace o2t
