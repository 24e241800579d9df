#pragma once
// What the PNG reader and the PNG writer share of the file format.

#include <array>
#include <cstdint>

namespace o2t {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The longest chunk the format allows.
constexpr std::uint32_t kMaxPngChunkLength = 0x7FFFFFFF;

enum TPngColorType : std::uint8_t { ctGrey = 0, ctRgb = 2, ctPalette = 3, ctGreyAlpha = 4, ctRgba = 6 };

} // namespace o2t
