#include "skin/ArchiveFiles.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>

#include "base/Encoding.h"
#include "base/Errors.h"
#include "skin/SkinArchive.h"

namespace o2t {

// libarchive converts entry names into the thread's locale; in the "C"
// locale no Japanese name survives. The thread gets its own locale back
// afterwards.
#ifndef __EMSCRIPTEN__
TUtf8EntryNames::TUtf8EntryNames(const std::filesystem::path&)
{
    locale_t utf8{};
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
        if ((utf8 = ::newlocale(LC_CTYPE_MASK, name, locale_t{})) != locale_t{}) break;
    if (utf8 == locale_t{}) throw EArchiveError("UTF-8 のロケールがないため、書庫のファイル名を読めません");
    utf8_ = utf8;
    previous_ = ::uselocale(utf8);
}
#else
namespace {

// An LHA archive: a level 0 to 2 header's method ("-lh5-") at byte 2.
bool LooksLikeLha(const std::filesystem::path& archive)
{
    char head[7] = {};
    if (FILE* f = std::fopen(archive.c_str(), "rb")) {
        const std::size_t got = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
        return got == sizeof head && head[2] == '-' && head[3] == 'l' && head[6] == '-';
    }
    return false;
}

} // namespace

// Without iconv, the zip reader hands out the bytes of a name, checked as
// UTF-8 where the archive flags it so, which takes a UTF-8 locale. The LHA
// reader passes every name through wide characters, which code page 932
// bytes survive only in the C locale, where each byte is a character of
// its own: LHA archives get that one.
TUtf8EntryNames::TUtf8EntryNames(const std::filesystem::path& archive)
{
    const char* name = LooksLikeLha(archive) ? "C" : "C.UTF-8";
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, name, locale_t{});
    if (locale == locale_t{}) throw EArchiveError("UTF-8 のロケールがないため、書庫のファイル名を読めません");
    utf8_ = locale;
    previous_ = ::uselocale(locale);
}
#endif

TUtf8EntryNames::~TUtf8EntryNames()
{
    ::uselocale(static_cast<locale_t>(previous_));
    ::freelocale(static_cast<locale_t>(utf8_));
}

#ifndef __EMSCRIPTEN__
const bool kReaderConvertsEntryNames = true;

bool EntryNameUtf8(archive_entry* entry, std::string& storage)
{
    const char* name = archive_entry_pathname_utf8(entry);
    if (name == nullptr) return false;
    storage = name;
    return true;
}
#else
// The WebAssembly build's libarchive has no iconv: it hands out the bytes
// of a name as the archive holds them, in UTF-8 when the archive says so
// and as they stand otherwise, without telling which. Valid UTF-8 is taken
// as UTF-8 (code page 932 text seldom is), the rest as code page 932.
const bool kReaderConvertsEntryNames = false;

bool EntryNameUtf8(archive_entry* entry, std::string& storage)
{
    const char* name = archive_entry_pathname(entry);
    if (name == nullptr) return false;
    if (IsValidUtf8(name)) {
        storage = name;
        return true;
    }
    // The LHA reader turns every "\\" of a level 0 header into "/", second
    // bytes of double-byte characters included ("表" is 0x95 0x5C). No
    // character of code page 932 ends in "/", so after a lead byte it was
    // such a second byte.
    std::string bytes = name;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            if (bytes[i + 1] == '/') bytes[i + 1] = '\\';
            ++i;
        }
    }
    std::optional<std::string> decoded = TryAnsiToUtf8(bytes);
    if (!decoded) return false;
    storage = std::move(*decoded);
    return true;
}
#endif

TArchiveInput::~TArchiveInput()
{
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool TArchiveInput::Open(archive* reader, const std::filesystem::path& path, std::size_t blockBytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw EFOpenError(path, errno);
    handle_ = fd;
    return archive_read_open_fd(reader, fd, blockBytes) == ARCHIVE_OK;
}

// Every folder on the way is one the extraction made, so there is no link
// to follow; O_NOFOLLOW keeps it that way for the file itself.
TNewFile::TNewFile(const std::filesystem::path& target)
    : target_(target), handle_(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600))
{
    if (handle_ < 0) throw EFCreateError(target_, errno);
}

TNewFile::~TNewFile()
{
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

void TNewFile::Write(const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t wrote = ::write(static_cast<int>(handle_), data, size);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) throw EFCreateError(target_, errno);
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
}

void TNewFile::Close()
{
    const int fd = static_cast<int>(handle_);
    handle_ = -1;
    if (::close(fd) != 0) throw EFCreateError(target_, errno);
}

} // namespace o2t
