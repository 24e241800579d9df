#pragma once
// Small image files for tests: solid and patterned bitmaps written as BMP or
// PNG, and RGBA PNGs (which the tool itself never writes).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "image/TBitmap.h"

namespace o2t::testsupport {

using namespace o2t;

// A 24-bit bitmap whose pixel (x, y) is colourAt(x, y).
TBitmap MakeBitmap(int width, int height, const std::function<TColor(int, int)>& colourAt);

void WriteBmp(const std::filesystem::path& path, const TBitmap& bitmap);
void WritePng(const std::filesystem::path& path, const TBitmap& bitmap);

struct TRgba {
    std::uint8_t R, G, B, A;
};
// A PNG of colour type 6 (truecolour with alpha).
void WriteRgbaPng(const std::filesystem::path& path, int width, int height,
                  const std::function<TRgba(int, int)>& pixelAt);

} // namespace o2t::testsupport
