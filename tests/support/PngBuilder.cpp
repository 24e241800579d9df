/*
 * Makes PNG files as byte vectors, takes them apart and lists the conformance suite. Ihdr, Idat
 * and Iend pass their data to Chunk, which adds length and CRC, and Png joins the chunks behind
 * the signature. Header values and chunk order are not checked, so a test can get them wrong on
 * purpose. Chunks and FixCrcs walk a file by its length fields and stop at the first that does not
 * fit.
 */
#include "support/PngBuilder.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "support/TestSupport.h"

namespace o2t::testsupport::png {

namespace fs = std::filesystem;

fs::path SuiteDir()
{
    return testsupport::ConformanceSuite("pngsuite");
}

Bytes ReadBytes(const fs::path& path)
{
    const std::string text = testsupport::ReadText(path);
    return Bytes(text.begin(), text.end());
}

std::vector<std::string> SuiteNames(bool corrupt)
{
    std::vector<std::string> names;
    std::error_code ec;
    fs::path png;
    try {
        png = SuiteDir() / "png";
    } catch (const std::runtime_error&) {
        return names;
    }
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(png, ec)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".png" && (stem[0] == 'x') == corrupt) names.push_back(stem);
    }
    // A directory is listed in no fixed order, so sorting keeps the cases in the same order
    // everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The mask 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void PutU32(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Reads high byte first. The caller must see to it that at + 3 lies inside the vector; both chunk
// walks check for 12 bytes beforehand.
std::uint32_t GetU32(const Bytes& in, std::size_t at)
{
    return std::uint32_t{in[at]} << 24 | std::uint32_t{in[at + 1]} << 16 | std::uint32_t{in[at + 2]} << 8 | in[at + 3];
}

Bytes Chunk(std::string_view type, const Bytes& data)
{
    Bytes out;
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the type and the data but not the length, hence the four bytes skipped.
    PutU32(out, Crc32(out.data() + 4, out.size() - 4));
    return out;
}

Bytes Ihdr(const THeaderFields& h)
{
    Bytes data;
    PutU32(data, h.Width);
    PutU32(data, h.Height);
    for (std::uint8_t b : {h.Depth, h.ColorType, h.Compression, h.Filter, h.Interlace})
        data.push_back(b);
    return Chunk("IHDR", data);
}

Bytes StoredZlib(const Bytes& raw)
{
    Bytes out = {0x78, 0x01};
    std::size_t pos = 0;
    // Runs at least once, so empty input still gets its final block. 70000 bytes become blocks of
    // 65535 and 4465.
    do {
        const std::size_t n = std::min<std::size_t>(raw.size() - pos, 65535);
        out.push_back(pos + n == raw.size() ? 1 : 0);
        // The length and then its complement, low byte first: n = 3 gives 03 00 FC FF.
        out.push_back(static_cast<std::uint8_t>(n));
        out.push_back(static_cast<std::uint8_t>(n >> 8));
        out.push_back(static_cast<std::uint8_t>(~n));
        out.push_back(static_cast<std::uint8_t>(~n >> 8));
        out.insert(out.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the raw bytes, which ends the zlib stream high byte first, unlike the block
    // lengths.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutU32(out, b << 16 | a);
    return out;
}

Bytes Idat(const std::vector<Bytes>& rows)
{
    Bytes raw;
    for (const Bytes& row : rows) {
        raw.push_back(0);
        raw.insert(raw.end(), row.begin(), row.end());
    }
    return Chunk("IDAT", StoredZlib(raw));
}

Bytes Iend()
{
    return Chunk("IEND", {});
}

Bytes Png(std::initializer_list<Bytes> chunks)
{
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Bytes& c : chunks)
        out.insert(out.end(), c.begin(), c.end());
    return out;
}

std::vector<TChunk> Chunks(const Bytes& png)
{
    std::vector<TChunk> chunks;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = GetU32(png, at);
        // The loop condition keeps this subtraction from going below zero. Adding length to at
        // instead could wrap around where size_t has 32 bits.
        if (length > png.size() - at - 12) break;
        chunks.push_back({std::string(png.begin() + at + 4, png.begin() + at + 8),
                          Bytes(png.begin() + at + 8, png.begin() + at + 8 + length)});
        at += 12 + length;
    }
    return chunks;
}

std::optional<Bytes> FindChunk(const std::vector<TChunk>& chunks, std::string_view type)
{
    for (const TChunk& c : chunks)
        if (c.Type == type) return c.Data;
    return std::nullopt;
}

void FixCrcs(Bytes& png)
{
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = GetU32(png, at);
        if (length > png.size() - at - 12) return;
        // Type and data together are length + 4 bytes; the CRC belongs right behind them, at at +
        // 8 + length.
        const std::uint32_t crc = Crc32(png.data() + at + 4, length + 4);
        for (int k = 0; k < 4; ++k)
            png[at + 8 + length + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
        at += 12 + length;
    }
}

} // namespace o2t::testsupport::png
