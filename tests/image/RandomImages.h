#pragma once
// Test data the bitmap and the kernel tests share: random bytes and bitmaps,
// and the blend written out once more, byte by byte, as the tests' own
// yardstick.

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "image/BitmapOps.h"
#include "image/TBitmap.h"

namespace o2t::testsupport::images {

using namespace o2t;

using Bytes = std::vector<std::uint8_t>;

inline std::uint8_t Blend(std::uint8_t s, std::uint8_t d, std::uint8_t m)
{
    const int t = (m >> 1) + 1;
    return static_cast<std::uint8_t>((s * (128 - t) + d * t) >> 7);
}

inline Bytes RandomBytes(std::size_t count, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes bytes(count);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(rng());
    return bytes;
}

// A bitmap of the given layout filled with random bytes (random indexes into
// a random palette for the palette layouts).
inline TBitmap RandomBitmap(TPixelFormat format, int width, int height, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    TBitmap bitmap;
    bitmap.SetPixelFormat(format);
    if (IsPaletteFormat(format)) {
        std::vector<TColor> palette(std::size_t{1} << BitsPerPixel(format));
        for (auto& c : palette)
            c = static_cast<TColor>(rng() & 0xFFFFFF);
        bitmap.SetPalette(palette);
    }
    bitmap.SetSize(width, height);
    for (int y = 0; y < height; ++y) {
        if (IsPaletteFormat(format)) {
            const int count = 1 << BitsPerPixel(format);
            for (int x = 0; x < width; ++x)
                bitmap.SetPixelIndex(x, y, static_cast<int>(rng() % count));
        } else {
            std::uint8_t* row = bitmap.ScanLine(y);
            for (int x = 0; x < width * BitsPerPixel(format) / 8; ++x)
                row[x] = static_cast<std::uint8_t>(rng());
        }
    }
    return bitmap;
}

} // namespace o2t::testsupport::images
