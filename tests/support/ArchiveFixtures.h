#pragma once
// Archives made byte by byte for tests: ZIP (stored or deflated, names as
// raw bytes with or without the UTF-8 flag, Unix entry types) and LHA
// (level 0 headers, "-lh0-" stored, "-lh5-" and "-lh6-" compressed).

#include <string>
#include <vector>

namespace o2t::testsupport {

enum class TEntryType { File, Folder, Symlink, CharDevice, BlockDevice, Fifo };

struct TZipEntry {
    std::string Name; // stored as these bytes
    std::string Data; // the link target for a symlink
    TEntryType Type = TEntryType::File;
    bool Utf8Flag = false; // general purpose bit 11: the name is UTF-8
    bool Deflate = false;  // method 8 instead of stored
};

// Local headers with their data, the central directory and its end record.
// Folders and files come from MS-DOS; other types from Unix, by their mode.
std::string MakeZip(const std::vector<TZipEntry>& entries);

enum class TLhaMethod { Lh0, Lh5, Lh6 };

struct TLhaEntry {
    std::string Name; // stored as these bytes, "\" between folders as MS-DOS writes it
    std::string Data;
    TLhaMethod Method = TLhaMethod::Lh0;
};

// Level 0 headers, each followed by its data, and the end mark. The
// compressed methods hold one block whose literal codes are all 8 bits long,
// so any bytes can be written without a real encoder.
std::string MakeLzh(const std::vector<TLhaEntry>& entries);

} // namespace o2t::testsupport
