#pragma once
// The PNG codec: decodes into the colour image, the has-alpha flag, the
// inverted alpha mask and the transparent colour (through libpng, in
// PngCodec.cpp); encodes without alpha (over libdeflate, in PngEncoder.cpp).

#include <cstdint>
#include <span>
#include <vector>

#include "image/TBitmap.h"

namespace o2t {

struct TPngImage {
    TBitmap Color;         // layout by colour type and depth
    bool HasAlpha = false; // per-pixel transparency
    TBitmap AlphaMask;     // 8-bit grey, 255 minus alpha; only with HasAlpha
    TColor TransparentColor = clNone;
};

// Throws EPngError with the codec's texts, ELimitError beyond the limits.
TPngImage DecodePng(std::span<const std::uint8_t> bytes);

// A palette bitmap becomes a palette PNG of its depth with its palette,
// anything deeper an 8-bit truecolour PNG (the fourth byte dropped). No
// alpha, no tRNS, no other chunk, not interlaced; rows filtered as libpng
// filters them (palette rows not at all), one IDAT. Throws EPngError for an
// empty bitmap.
std::vector<std::uint8_t> EncodePng(const TBitmap& bitmap);
// The same bytes in a block of their size, from a picture no longer needed:
// its rows are filtered in its own memory, and it is left empty.
TByteBlock EncodePngInPlace(TBitmap&& bitmap);

} // namespace o2t
