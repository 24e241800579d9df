#pragma once
// What the BMP reader and the BMP writer share of the file format.

#include <cstddef>
#include <cstdint>

namespace o2t {

constexpr std::size_t kBmpFileHeaderSize = 14;
constexpr std::uint32_t kBmpOs2v1HeaderSize = 12;
constexpr std::uint32_t kBmpInfoHeaderSize = 40;
// The largest header we parse; the V5 header.
constexpr std::uint32_t kBmpMaxHeaderSize = 124;

// Compression codes of the Windows headers. OS/2 2.x headers share 0 to 2
// but use 3 and 4 for Huffman and RLE24, which we refuse anyway.
constexpr std::uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitFields = 3, kBiAlphaBitFields = 6;

} // namespace o2t
