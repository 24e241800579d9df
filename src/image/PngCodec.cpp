#include "image/PngCodec.h"

#include "skin/Errors.h"

TPngImage DecodePng(std::span<const std::uint8_t>) { throw EPngError("PNG LoadStream: Not PNG Format"); }

std::vector<std::uint8_t> EncodePng(const TBitmap&) { return {}; }
