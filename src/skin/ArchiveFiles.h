#pragma once
// What reading an archive asks of the system: entry names in UTF-8, the
// archive opened by its path, and a new file of our own for each entry.
// Each system has its own source file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

struct archive;
struct archive_entry;

namespace o2t {

// While it lives, libarchive hands this thread entry names in UTF-8 (or,
// where it converts no names, as EntryNameUtf8 reads them) for the archive
// at this path.
class TUtf8EntryNames {
  public:
    explicit TUtf8EntryNames(const std::filesystem::path& archive);
    ~TUtf8EntryNames();
    TUtf8EntryNames(const TUtf8EntryNames&) = delete;
    TUtf8EntryNames& operator=(const TUtf8EntryNames&) = delete;

  private:
    void* utf8_ = nullptr;
    void* previous_ = nullptr;
};

// True when the reader converts names from code page 932 itself (its
// hdrcharset option, through iconv); otherwise it hands out their bytes and
// EntryNameUtf8 converts them.
extern const bool kReaderConvertsEntryNames;

// The entry's name in UTF-8, kept in storage; false when it cannot be decoded.
bool EntryNameUtf8(archive_entry* entry, std::string& storage);

// The archive file a reader reads, open for as long as this lives: declare
// it before the reader.
class TArchiveInput {
  public:
    TArchiveInput() = default;
    ~TArchiveInput();
    TArchiveInput(const TArchiveInput&) = delete;
    TArchiveInput& operator=(const TArchiveInput&) = delete;

    // Throws EFOpenError when the file cannot be opened; false when the
    // reader refuses what it starts with.
    bool Open(archive* reader, const std::filesystem::path& path, std::size_t blockBytes);

  private:
    std::intptr_t handle_ = -1;
};

// The file of one extracted entry, in a folder the extraction made; an
// entry met twice is written again. Every failure throws EFCreateError
// naming the file.
class TNewFile {
  public:
    // Never follows a link standing there.
    explicit TNewFile(const std::filesystem::path& target);
    ~TNewFile();
    TNewFile(const TNewFile&) = delete;
    TNewFile& operator=(const TNewFile&) = delete;

    void Write(const char* data, std::size_t size);
    // Closes now, so that a failing close is seen.
    void Close();

  private:
    std::filesystem::path target_;
    std::intptr_t handle_ = -1;
};

} // namespace o2t
