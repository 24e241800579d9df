#pragma once
// Our raster layer: a bitmap with a width, a height, a pixel layout and, for
// layouts of 8 bits or fewer, a palette. Rows are addressed from the top.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/LargeBlocks.h"

namespace o2t {

// A colour is 0x00BBGGRR: red in the low byte. -1 means no colour.
using TColor = std::int32_t;
constexpr TColor clNone = -1;
constexpr TColor clBlack = 0x00000000;
constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clFuchsia = 0x00FF00FF;

constexpr TColor RGBColor(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return r | (g << 8) | (b << 16);
}
constexpr std::uint8_t RedOf(TColor c)
{
    return static_cast<std::uint8_t>(c);
}
constexpr std::uint8_t GreenOf(TColor c)
{
    return static_cast<std::uint8_t>(c >> 8);
}
constexpr std::uint8_t BlueOf(TColor c)
{
    return static_cast<std::uint8_t>(c >> 16);
}

// pfDevice is the state of a new bitmap that has no layout of its own yet.
enum class TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf24bit, pf32bit };

int BitsPerPixel(TPixelFormat format);
constexpr bool IsPaletteFormat(TPixelFormat f)
{
    return f == TPixelFormat::pf1bit || f == TPixelFormat::pf4bit || f == TPixelFormat::pf8bit;
}

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

// The largest picture the tool accepts, in pixels, and the largest side.
constexpr std::int64_t kMaxBitmapPixels = 64LL * 1024 * 1024;
constexpr int kMaxBitmapSide = 65535;

// Throws ELimitError when a picture of this size is beyond the limits.
void CheckBitmapSize(std::int64_t width, std::int64_t height);

class TBitmap {
  public:
    // The layout a bitmap without one takes when it is given a size.
    static constexpr TPixelFormat DisplayFormat = TPixelFormat::pf24bit;

    TBitmap() = default;

    int Width() const { return width_; }
    int Height() const { return height_; }
    TPixelFormat PixelFormat() const { return format_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    // Resizing keeps the picture in the top-left corner and paints the new
    // area white. Negative sizes count as 0. A bitmap without a layout takes
    // the display layout.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetSize(int width, int height);

    // Converts in place; the picture stays the same where the new layout can
    // hold it (black and white always stay exact).
    void SetPixelFormat(TPixelFormat format);

    // For a writer of every pixel (a decoder, a copy of a whole picture):
    // the layout and size, with the pixels not set; the bytes past a row's
    // last pixel are 0, as are all of them for indexes of fewer than 8 bits.
    // A palette layout keeps the palette, a true colour one has none.
    void Reshape(TPixelFormat format, int width, int height);
    // Room for a picture of that layout and size, so that taking it on later
    // (a copy, a widening to 32 bits) needs no new memory.
    void ReserveFor(TPixelFormat format, int width, int height);

    // Palette entries as colours; at most 2, 16 or 256 for 1, 4, 8 bits.
    const std::vector<TColor>& Palette() const { return palette_; }
    void SetPalette(std::vector<TColor> palette);

    // The bytes of row y in the layout's order (blue, green, red, fourth byte
    // for 24 and 32 bits; packed indexes, high bits first, for palettes).
    // A row outside the bitmap throws EScanLineError.
    std::uint8_t* ScanLine(int y);
    const std::uint8_t* ScanLine(int y) const;
    std::size_t Stride() const { return stride_; }

    // The colour a pixel shows (palette colour for palette layouts, black for
    // an index beyond the palette); clNone outside the bitmap.
    TColor Pixel(int x, int y) const;
    // Palette index of a pixel of a palette layout.
    int PixelIndex(int x, int y) const;
    // Sets a pixel of a 24 or 32 bit bitmap (the fourth byte becomes 0), or
    // the index of a palette bitmap.
    void SetPixel(int x, int y, TColor color);
    void SetPixelIndex(int x, int y, int index);

    // Back to a new, empty bitmap without a layout.
    void Clear();
    // The same, handing over the pixels' memory (rows of Stride() bytes,
    // and what room there was beyond them).
    TByteBlock ReleaseBits();

    friend bool operator==(const TBitmap&, const TBitmap&) = default;

  private:
    // Whether the new bytes are set to 0 or left for the caller to write.
    enum class TNewBytes { Unset, Zero };
    void Allocate(int width, int height, TNewBytes bytes);
    void WidenTo32Bits();

    int width_ = 0;
    int height_ = 0;
    TPixelFormat format_ = TPixelFormat::pfDevice;
    std::size_t stride_ = 0;
    std::vector<TColor> palette_;
    TByteBlock bits_;
};

// Row stride in bytes of a layout: whole 32-bit words, as in BMP files.
std::size_t StrideFor(TPixelFormat format, int width);

} // namespace o2t
