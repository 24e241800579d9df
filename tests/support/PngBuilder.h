#pragma once
// PNG files for the image tests: written by hand chunk by chunk (so a test
// can make any fault), taken apart again, and the conformance suite's files.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace o2t::testsupport::png {

using Bytes = std::vector<std::uint8_t>;

// The suite's folder (its png/ and json/ below it), and a file of it whole.
std::filesystem::path SuiteDir();
Bytes ReadBytes(const std::filesystem::path& path);
// The suite's file names without ".png": the corrupt ones ("x...") or the
// others, sorted. Also called before main to list the parameterized cases,
// where a missing suite must not throw: then it is empty.
std::vector<std::string> SuiteNames(bool corrupt);

// ---- Writing PNG files by hand ----

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);
void PutU32(Bytes& out, std::uint32_t v);
std::uint32_t GetU32(const Bytes& in, std::size_t at);
// A chunk: length, type, data, CRC.
Bytes Chunk(std::string_view type, const Bytes& data);

struct THeaderFields {
    std::uint32_t Width = 2, Height = 2;
    std::uint8_t Depth = 8, ColorType = 0, Compression = 0, Filter = 0, Interlace = 0;
};
Bytes Ihdr(const THeaderFields& h);
// A zlib stream of stored blocks, so tests need no compressor.
Bytes StoredZlib(const Bytes& raw);
// Unfiltered rows: each row of sample bytes gets filter byte 0.
Bytes Idat(const std::vector<Bytes>& rows);
Bytes Iend();
// The signature and the chunks.
Bytes Png(std::initializer_list<Bytes> chunks);

// ---- Taking files apart ----

struct TChunk {
    std::string Type;
    Bytes Data;
    friend bool operator==(const TChunk&, const TChunk&) = default;
};
// The chunks as far as their lengths lead.
std::vector<TChunk> Chunks(const Bytes& png);
std::optional<Bytes> FindChunk(const std::vector<TChunk>& chunks, std::string_view type);
// Recomputes every CRC the chunk walk reaches, so damage gets past the CRC
// checks and into the header and pixel code.
void FixCrcs(Bytes& png);

} // namespace o2t::testsupport::png
