#include "image/BmpCodec.h"

#include "skin/Errors.h"

TBitmap DecodeBmp(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty()) return TBitmap();
    throw EInvalidGraphic();
}

std::vector<std::uint8_t> EncodeBmp(const TBitmap&) { return {}; }
