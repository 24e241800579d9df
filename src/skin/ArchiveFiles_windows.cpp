#include "skin/ArchiveFiles.h"

#include <archive.h>
#include <archive_entry.h>
#include <windows.h>

#include <algorithm>

#include "base/Errors.h"
#include "base/WideText.h"
#include "base/WindowsErrors.h"

namespace o2t {

// libarchive converts names through the code page functions here, whatever
// the C locale says: nothing to set.
TUtf8EntryNames::TUtf8EntryNames(const std::filesystem::path&) {}
const bool kReaderConvertsEntryNames = true;
TUtf8EntryNames::~TUtf8EntryNames() {}

// libarchive keeps the decoded name in UTF-16; its UTF-8 form would go
// through the system's code page.
bool EntryNameUtf8(archive_entry* entry, std::string& storage)
{
    const wchar_t* wide = archive_entry_pathname_w(entry);
    if (wide == nullptr) return false;
    storage = WideToUtf8(wide);
    return true;
}

TArchiveInput::~TArchiveInput() {}

bool TArchiveInput::Open(archive* reader, const std::filesystem::path& path, std::size_t blockBytes)
{
    if (archive_read_open_filename_w(reader, path.c_str(), blockBytes) == ARCHIVE_OK) return true;
    // Tell a missing or locked file from a damaged one.
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        throw EFOpenError(path, ErrnoFromWindowsError(GetLastError()));
    return false;
}

namespace {

HANDLE HandleOf(std::intptr_t handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

// FILE_FLAG_OPEN_REPARSE_POINT: a link standing there is replaced, never
// followed.
TNewFile::TNewFile(const std::filesystem::path& target)
    : target_(target), handle_(reinterpret_cast<std::intptr_t>(
                           CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr)))
{
    if (HandleOf(handle_) == INVALID_HANDLE_VALUE) throw EFCreateError(target_, ErrnoFromWindowsError(GetLastError()));
}

TNewFile::~TNewFile()
{
    if (HandleOf(handle_) != INVALID_HANDLE_VALUE) CloseHandle(HandleOf(handle_));
}

void TNewFile::Write(const char* data, std::size_t size)
{
    while (size > 0) {
        DWORD wrote = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        if (!::WriteFile(HandleOf(handle_), data, chunk, &wrote, nullptr))
            throw EFCreateError(target_, ErrnoFromWindowsError(GetLastError()));
        data += wrote;
        size -= wrote;
    }
}

void TNewFile::Close()
{
    const HANDLE handle = HandleOf(handle_);
    handle_ = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
    if (!CloseHandle(handle)) throw EFCreateError(target_, ErrnoFromWindowsError(GetLastError()));
}

} // namespace o2t
