#pragma once
// Our BMP reader and writer.

#include <cstdint>
#include <span>
#include <vector>

#include "image/TBitmap.h"

namespace o2t {

// Decodes the bytes of a BMP file into a bitmap in the file's own layout:
// 1, 4 and 8 bits keep their palette (2 bits widen to 4), 24 and plain 32
// bits stay; 16-bit and bit-field files become 24 bits with every channel
// widened by bit replication. RLE files decode to their palette layout.
// No bytes at all give an empty bitmap; anything that is not a bitmap
// throws EInvalidGraphic, sizes beyond the limits ELimitError.
TBitmap DecodeBmp(std::span<const std::uint8_t> bytes);

// Encodes a bitmap as a BMP file in its current layout, palette included
// (bottom-up rows, BITMAPINFOHEADER, no compression).
std::vector<std::uint8_t> EncodeBmp(const TBitmap& bitmap);
// The same bytes in a block of their size.
TByteBlock EncodeBmpBlock(const TBitmap& bitmap);

} // namespace o2t
