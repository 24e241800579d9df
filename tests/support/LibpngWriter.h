#pragma once
// The PNG writer the tool used before its own: libpng over zlib at zlib's
// default level, kept as the reference the encoder's files are held against
// (the same header, palette and filtered rows) and measured against.

#include <cstdint>
#include <vector>

#include "image/TBitmap.h"

namespace o2t::testsupport {

// What EncodePng writes, the same pixels in the same colour type, depth and
// palette; throws EPngError for an empty bitmap.
std::vector<std::uint8_t> EncodePngWithLibpng(const o2t::TBitmap& bitmap);

} // namespace o2t::testsupport
