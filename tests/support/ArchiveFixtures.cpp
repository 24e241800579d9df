/*
 * Builds ZIP and LHA archives in memory as strings of bytes, with multi-byte header fields written
 * low byte first. MakeZip writes each local header and its data to one string while it gathers the
 * central directory in another, which it appends with the end record after the last entry. MakeLzh
 * builds each header apart, because the header's length and checksum go in front of it. Compressed
 * ZIP data comes from zlib, compressed LHA data from a hand-made Huffman block.
 */
#include "support/ArchiveFixtures.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>

namespace o2t::testsupport {

namespace {

void Le16(std::string& out, unsigned value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Le32(std::string& out, std::uint32_t value)
{
    Le16(out, value & 0xFFFF);
    Le16(out, value >> 16);
}

std::uint32_t Crc32(const std::string& data)
{
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

std::string RawDeflate(const std::string& data)
{
    z_stream z{};
    // Negative window bits make zlib leave out its own header and trailer, since a ZIP entry holds
    // the bare deflate stream.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH has room to
    // complete.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    // The stream is freed before the status is looked at, so the throw below does not leak it.
    deflateEnd(&z);
    if (status != Z_STREAM_END) throw std::runtime_error("deflate");
    return out;
}

// The Unix mode bits of an entry's type, for the external attributes.
std::uint32_t UnixMode(TEntryType type)
{
    // The last three octal digits are the permissions and those before them the type: 0120777 is a
    // symlink with 0777.
    switch (type) {
    case TEntryType::Symlink:
        return 0120777;
    case TEntryType::CharDevice:
        return 0020644;
    case TEntryType::BlockDevice:
        return 0060644;
    case TEntryType::Fifo:
        return 0010644;
    case TEntryType::Folder:
        return 0040755;
    case TEntryType::File:
        return 0100644;
    }
    return 0100644;
}

// CRC-16 as LHA computes it (polynomial 0x8005, reflected).
unsigned Crc16(const std::string& data)
{
    // Starts at zero and is not inverted at the end. 0xA001 is 0x8005 with its bits reversed,
    // which suits shifting right. The single byte 0x01 gives 0xC0C1.
    unsigned crc = 0;
    for (unsigned char c : data) {
        crc ^= c;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc & 0xFFFF;
}

// Packs codes into bytes from the highest bit down, across byte borders. Put(5, 3) and then Finish
// give the bits 10100000, one byte 0xA0.
class TBitWriter {
  public:
    void Put(unsigned value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            current_ = static_cast<unsigned char>((current_ << 1) | ((value >> i) & 1));
            if (++filled_ == 8) Flush();
        }
    }
    std::string Finish()
    {
        // The bits of an unfinished byte sit at its low end, so they are moved up and zeros fill
        // the rest. When the last byte is already full, nothing is added.
        if (filled_ > 0) {
            current_ = static_cast<unsigned char>(current_ << (8 - filled_));
            Flush();
        }
        return out_;
    }

  private:
    void Flush()
    {
        out_ += static_cast<char>(current_);
        current_ = 0;
        filled_ = 0;
    }
    std::string out_;
    unsigned char current_ = 0;
    int filled_ = 0;
};

// One static-Huffman block of literals only. The table that codes the
// literal lengths has a single symbol (10, which means length 8), so every
// one of the 256 literals gets an 8-bit code equal to its byte; the position
// table has a single symbol too.
std::string LhaLiterals(const std::string& data, int positionTableBits)
{
    if (data.size() > 0xFFFF) throw std::runtime_error("one block holds at most 65535 codes");
    TBitWriter bits;
    bits.Put(static_cast<unsigned>(data.size()), 16);
    bits.Put(0, 5);   // no lengths for the length-coding table...
    bits.Put(10, 5);  // ...it always gives symbol 10: a literal length of 8
    bits.Put(256, 9); // 256 literal lengths, each coded in zero bits
    // A count of zero, then the one symbol, 0. Both fields are 4 bits wide for "-lh5-" and 5 for
    // "-lh6-"; a wrong width would shift all the codes after them. No match is written, so the
    // position table is never used.
    bits.Put(0, positionTableBits);
    bits.Put(0, positionTableBits);
    // Codes of equal length are handed out in symbol order, so the byte 0x41 is written as the
    // eight bits of 0x41.
    for (unsigned char c : data)
        bits.Put(c, 8);
    return bits.Finish();
}

} // namespace

std::string MakeZip(const std::vector<TZipEntry>& entries)
{
    std::string out, directory;
    for (const TZipEntry& e : entries) {
        const bool unix = e.Type != TEntryType::File && e.Type != TEntryType::Folder;
        const std::string stored = e.Deflate ? RawDeflate(e.Data) : e.Data;
        const unsigned flags = e.Utf8Flag ? 0x800 : 0;
        const unsigned method = e.Deflate ? 8 : 0;
        // Taken before the local header is appended, because the directory entry must point at
        // that header's first byte.
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        // The run of fields that the local and the central header share, in the same order. The
        // CRC and the second size describe the plain data, the first size the bytes as stored.
        auto common = [&](std::string& to) {
            Le16(to, flags);
            Le16(to, method);
            Le16(to, 0);    // time
            Le16(to, 0x21); // 1980-01-01
            Le32(to, Crc32(e.Data));
            Le32(to, static_cast<std::uint32_t>(stored.size()));
            Le32(to, static_cast<std::uint32_t>(e.Data.size()));
            Le16(to, static_cast<unsigned>(e.Name.size()));
            Le16(to, 0); // extra field
        };
        Le32(out, 0x04034b50);
        Le16(out, 20);
        common(out);
        out += e.Name + stored;

        Le32(directory, 0x02014b50);
        // The high byte names the system the entry comes from. With 3, for Unix, a reader knows to
        // look for a mode in the external attributes; 0 is MS-DOS. The low byte, 20, means version
        // 2.0.
        Le16(directory, unix ? (3 << 8) | 20 : 20);
        Le16(directory, 20);
        common(directory);
        Le16(directory, 0); // comment
        Le16(directory, 0); // disk
        Le16(directory, 0); // internal attributes
        // A Unix mode goes in the upper half: 0120777 is 0xA1FF, so a symlink gets 0xA1FF0000.
        // MS-DOS attributes use the low byte, 0x10 for a folder and 0x20 for a file.
        Le32(directory, unix ? UnixMode(e.Type) << 16 : e.Type == TEntryType::Folder ? 0x10 : 0x20);
        Le32(directory, offset);
        directory += e.Name;
    }
    // Taken before the directory is appended, as the end record must say where it begins.
    const std::uint32_t directoryOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    Le32(out, 0x06054b50);
    Le16(out, 0);
    Le16(out, 0);
    // The count goes in twice, for this disk and for the whole archive, which are the same here.
    Le16(out, static_cast<unsigned>(entries.size()));
    Le16(out, static_cast<unsigned>(entries.size()));
    Le32(out, static_cast<std::uint32_t>(directory.size()));
    Le32(out, directoryOffset);
    Le16(out, 0);
    return out;
}

std::string MakeLzh(const std::vector<TLhaEntry>& entries)
{
    std::string out;
    for (const TLhaEntry& e : entries) {
        const char* method = e.Method == TLhaMethod::Lh0 ? "-lh0-" : e.Method == TLhaMethod::Lh5 ? "-lh5-" : "-lh6-";
        const std::string packed = e.Method == TLhaMethod::Lh0   ? e.Data
                                   : e.Method == TLhaMethod::Lh5 ? LhaLiterals(e.Data, 4)
                                                                 : LhaLiterals(e.Data, 5);
        // The header's length has to fit in one byte: 22 bytes of fixed fields and a name of 221
        // make 243.
        if (e.Name.size() > 221) throw std::runtime_error("a level 0 name holds at most 221 bytes");
        std::string header; // from the method on, the part the checksum covers
        header += method;
        Le32(header, static_cast<std::uint32_t>(packed.size()));
        Le32(header, static_cast<std::uint32_t>(e.Data.size()));
        Le32(header, 0x00210000); // 1980-01-01 00:00
        header += '\x20';         // archive attribute
        header += '\0';           // level 0
        header += static_cast<char>(e.Name.size());
        header += e.Name;
        // Computed over the plain data, so it does not depend on the method.
        Le16(header, Crc16(e.Data));
        unsigned sum = 0;
        for (unsigned char c : header)
            sum += c;
        // The length runs from the method through the CRC and leaves out itself and the checksum:
        // a 5-byte name gives 27.
        out += static_cast<char>(header.size());
        out += static_cast<char>(sum & 0xFF);
        out += header + packed;
    }
    // A header length of zero ends the archive; with no entries this is its only byte.
    out += '\0';
    return out;
}

} // namespace o2t::testsupport
