/*
 * Keeps a picture as one block of rows and converts it between palette indexes of 1, 4 or 8 bits
 * and truecolour of 24 or 32 bits. Every row address is the start of the block plus stride times
 * y, so format, width, height, stride and block must change together; Allocate derives the stride
 * from the format, which therefore has to be set first. Resizing and most format changes move the
 * old picture aside, allocate anew and copy or map its pixels across, while 24 to 32 bits can
 * widen in place. Row access throws outside the picture, whereas the pixel accessors ignore the
 * call or answer a marker value.
 */
#include "image/TBitmap.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "image/BlendKernels.h"
#include "base/Errors.h"

namespace o2t {

// The device format answers 0, which would give rows of no bytes; Reshape, ReserveFor and SetSize
// put DisplayFormat in its place before they compute a stride.
int BitsPerPixel(TPixelFormat format)
{
    switch (format) {
    case TPixelFormat::pf1bit:
        return 1;
    case TPixelFormat::pf4bit:
        return 4;
    case TPixelFormat::pf8bit:
        return 8;
    case TPixelFormat::pf24bit:
        return 24;
    case TPixelFormat::pf32bit:
        return 32;
    case TPixelFormat::pfDevice:
        break;
    }
    return 0;
}

std::size_t StrideFor(TPixelFormat format, int width)
{
    // Rounds the row's bits up to whole 32-bit words. A 24-bit row of 5 pixels has 120 bits: (120
    // + 31) / 32 is 4 words, so 16 bytes, one of them padding. Widening to size_t first keeps the
    // product out of int.
    return ((static_cast<std::size_t>(width) * BitsPerPixel(format) + 31) / 32) * 4;
}

void CheckBitmapSize(std::int64_t width, std::int64_t height)
{
    // The sides are tested before the product, which is taken in 64 bits. Negative sides are not
    // rejected here, so callers raise them to 0 first.
    if (width > kMaxBitmapSide || height > kMaxBitmapSide || width * height > kMaxBitmapPixels)
        throw ELimitError("画像が大きすぎます (" + std::to_string(width) + " x " + std::to_string(height) +
                          " ピクセル、上限は " + std::to_string(kMaxBitmapPixels) + " ピクセル)");
}

namespace {

std::size_t PaletteCapacity(TPixelFormat format)
{
    return IsPaletteFormat(format) ? std::size_t{1} << BitsPerPixel(format) : 0;
}

int ReadIndex(const std::uint8_t* row, int x, int bits)
{
    switch (bits) {
    case 1:
        // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 shifted right by 5.
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        // Two pixels share a byte, the even x in the high half.
        return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    default:
        return row[x];
    }
}

// Below 8 bits this reads the byte, changes one pixel's bits and writes it back, so neighbouring
// pixels survive but the byte must already hold something defined. Index bits beyond the depth are
// dropped: 17 written at 4 bits becomes 1.
void WriteIndex(std::uint8_t* row, int x, int bits, int index)
{
    switch (bits) {
    case 1: {
        std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = static_cast<std::uint8_t>(index & 1 ? row[x >> 3] | bit : row[x >> 3] & ~bit);
        break;
    }
    case 4:
        if (x & 1)
            row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & 0xF0) | (index & 0x0F));
        else
            row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & 0x0F) | ((index & 0x0F) << 4));
        break;
    default:
        row[x] = static_cast<std::uint8_t>(index);
        break;
    }
}

// The palette a truecolour picture is reduced to: black and white for 1 bit,
// the 16 classic colours for 4 bits, a 6x6x6 cube plus greys for 8 bits.
std::vector<TColor> ReductionPalette(TPixelFormat format)
{
    if (format == TPixelFormat::pf1bit) return {clBlack, clWhite};
    if (format == TPixelFormat::pf4bit)
        return {RGBColor(0, 0, 0),       RGBColor(128, 0, 0),   RGBColor(0, 128, 0),   RGBColor(128, 128, 0),
                RGBColor(0, 0, 128),     RGBColor(128, 0, 128), RGBColor(0, 128, 128), RGBColor(192, 192, 192),
                RGBColor(128, 128, 128), RGBColor(255, 0, 0),   RGBColor(0, 255, 0),   RGBColor(255, 255, 0),
                RGBColor(0, 0, 255),     RGBColor(255, 0, 255), RGBColor(0, 255, 255), RGBColor(255, 255, 255)};
    // The cube gives 216 entries with blue running fastest, so levels r, g, b sit at index 36r +
    // 6g + b.
    std::vector<TColor> palette;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette.push_back(RGBColor(r * 51, g * 51, b * 51));
    // 40 greys fill the palette up to 256. They run from 6 (255 / 41) to 248 (10200 / 41), since
    // the cube already holds black and white.
    for (int i = 1; i <= 40; ++i) {
        int v = i * 255 / 41;
        palette.push_back(RGBColor(v, v, v));
    }
    return palette;
}

// Compares squared distances in red, green and blue. The first of equally near entries wins, an
// exact match ends the search, and an empty palette answers 0. The starting distance of -1 means
// that nothing has been compared yet.
int NearestIndex(const std::vector<TColor>& palette, TColor c)
{
    int best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        long dr = RedOf(palette[i]) - RedOf(c), dg = GreenOf(palette[i]) - GreenOf(c),
             db = BlueOf(palette[i]) - BlueOf(c);
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
            if (d == 0) break;
        }
    }
    return best;
}

// Paints count pixels of a 24 or 32-bit row white, the fourth bytes 0.
void PaintWhite(std::uint8_t* row, int count, TPixelFormat format)
{
    if (format == TPixelFormat::pf24bit) {
        std::memset(row, 0xFF, static_cast<std::size_t>(count) * 3);
        return;
    }
    constexpr std::uint32_t white = 0x00FFFFFF;
    for (int x = 0; x < count; ++x)
        std::memcpy(row + static_cast<std::size_t>(x) * 4, &white, 4);
}

} // namespace

// Sets the size and storage for the current format_ and leaves the palette alone. With Unset only
// the row padding is defined afterwards, so the caller must write every pixel.
void TBitmap::Allocate(int width, int height, TNewBytes bytes)
{
    width_ = width;
    height_ = height;
    stride_ = StrideFor(format_, width);
    const std::size_t size = stride_ * static_cast<std::size_t>(height);
    if (bytes == TNewBytes::Zero) {
        bits_.AssignZeros(size);
        return;
    }
    bits_.resize(size);
    // Past the last pixel's byte a row is 0, so that written files and
    // comparisons do not depend on it.
    const std::size_t used = (static_cast<std::size_t>(width) * BitsPerPixel(format_) + 7) / 8;
    // At 1 bit and a width of 10, 2 of the 4 row bytes count as used and the other 2 are cleared.
    // The six spare bits inside the second byte are not touched here.
    if (used < stride_)
        for (int y = 0; y < height; ++y)
            std::memset(bits_.data() + stride_ * y + used, 0, stride_ - used);
}

void TBitmap::Reshape(TPixelFormat format, int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Checked before any member changes, so a picture refused for its size leaves the bitmap as it
    // was.
    CheckBitmapSize(width, height);
    format_ = format == TPixelFormat::pfDevice ? DisplayFormat : format;
    // A palette format keeps the palette already set, whatever its length.
    if (!IsPaletteFormat(format_)) palette_.clear();
    // Indexes of fewer than 8 bits are written a pixel at a time into bytes
    // that must start at 0.
    Allocate(width, height, BitsPerPixel(format_) < 8 ? TNewBytes::Zero : TNewBytes::Unset);
}

// Grows only the capacity; size, format and pixels stay as they are. WidenTo32Bits looks at this
// capacity to decide whether it can work in place.
void TBitmap::ReserveFor(TPixelFormat format, int width, int height)
{
    CheckBitmapSize(std::max(width, 0), std::max(height, 0));
    if (format == TPixelFormat::pfDevice) format = DisplayFormat;
    bits_.reserve(StrideFor(format, std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)));
}

void TBitmap::SetWidth(int width)
{
    SetSize(width, height_);
}
void TBitmap::SetHeight(int height)
{
    SetSize(width_, height);
}

void TBitmap::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    CheckBitmapSize(width, height);
    if (format_ == TPixelFormat::pfDevice) format_ = DisplayFormat;
    if (width == width_ && height == height_ && bits_.size() == stride_ * static_cast<std::size_t>(height)) return;

    // The old rows must outlive the new allocation to be copied from. The move takes the format
    // and palette along, so both are put back before Allocate reads the format.
    TBitmap old = std::move(*this);
    format_ = old.format_;
    palette_ = old.palette_;
    // Every pixel is painted or kept below, and the padding is set.
    Allocate(width, height, TNewBytes::Unset);

    // The new area is white, as a freshly painted canvas would be; a palette
    // without white takes its nearest entry, and the palette stays as it is.
    const int bits = BitsPerPixel(format_);
    const int keepW = std::min(width, old.width_), keepH = std::min(height, old.height_);
    if (stride_ == 0) return; // rows of no bytes: nothing to paint, and no storage
    if (IsPaletteFormat(format_)) {
        const int white = NearestIndex(palette_, clWhite);
        // One byte of white pixels: at 4 bits, index 7 becomes 0x77; at 1 bit, all eight bits take
        // the index's lowest bit.
        const std::uint8_t fill = bits == 8   ? static_cast<std::uint8_t>(white)
                                  : bits == 4 ? static_cast<std::uint8_t>((white & 15) * 0x11)
                                              : static_cast<std::uint8_t>(white & 1 ? 0xFF : 0);
        // Whole bytes of pixels by memset, the last few by index into bytes
        // of 0; the row padding stays 0 so written files do not depend on it.
        const int perByte = 8 / bits, wholeBytes = width / perByte;
        // At 1 bit and a width of 10, one whole byte is filled, the rest of the row is zeroed, and
        // pixels 8 and 9 are written singly.
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = bits_.data() + stride_ * y;
            std::memset(row, fill, wholeBytes);
            std::memset(row + wholeBytes, 0, stride_ - wholeBytes);
            for (int x = wholeBytes * perByte; x < width; ++x)
                WriteIndex(row, x, bits, white);
        }
        // The kept area is laid over the white. Below 8 bits it goes pixel by pixel, because the
        // last kept pixel may share its byte with new white ones.
        for (int y = 0; y < keepH; ++y) {
            std::uint8_t* row = bits_.data() + stride_ * y;
            if (bits == 8)
                std::memcpy(row, old.ScanLine(y), keepW);
            else
                for (int x = 0; x < keepW; ++x)
                    WriteIndex(row, x, bits, ReadIndex(old.ScanLine(y), x, bits));
        }
        return;
    }
    const std::size_t bpp = bits / 8;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bits_.data() + stride_ * y;
        // Rows below the old picture keep nothing. This also keeps the old ScanLine from being
        // asked for a row it would throw on.
        const int kept = y < keepH ? keepW : 0;
        if (kept > 0) std::memcpy(row, old.ScanLine(y), kept * bpp);
        PaintWhite(row + kept * bpp, width - kept, format_);
    }
}

void TBitmap::SetPalette(std::vector<TColor> palette)
{
    // Limited to 256 entries, not to the capacity of the current format. Pixels keep their
    // indexes, so their colours change with the palette.
    if (palette.size() > 256) palette.resize(256);
    palette_ = std::move(palette);
}

std::uint8_t* TBitmap::ScanLine(int y)
{
    // The pointer leads into the bitmap's own block, so it must not be used after a call that
    // replaces the block, such as SetSize or SetPixelFormat.
    if (y < 0 || y >= height_) throw EScanLineError();
    return bits_.data() + stride_ * y;
}

const std::uint8_t* TBitmap::ScanLine(int y) const
{
    if (y < 0 || y >= height_) throw EScanLineError();
    return bits_.data() + stride_ * y;
}

int TBitmap::PixelIndex(int x, int y) const
{
    // -1 stands for both a point outside and a truecolour picture; it is below every real index.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !IsPaletteFormat(format_)) return -1;
    return ReadIndex(&bits_[stride_ * y], x, BitsPerPixel(format_));
}

TColor TBitmap::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return clNone;
    const std::uint8_t* row = &bits_[stride_ * y];
    switch (format_) {
    case TPixelFormat::pf24bit:
        // Pixels are stored blue first, so red is read from the third byte.
        return RGBColor(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
    case TPixelFormat::pf32bit:
        return RGBColor(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
    case TPixelFormat::pfDevice:
        return clNone;
    default: {
        int index = ReadIndex(row, x, BitsPerPixel(format_));
        // An index past the end of the palette shows black instead of reading beyond it.
        return index < static_cast<int>(palette_.size()) ? palette_[index] : clBlack;
    }
    }
}

void TBitmap::SetPixel(int x, int y, TColor color)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* row = &bits_[stride_ * y];
    if (format_ == TPixelFormat::pf24bit || format_ == TPixelFormat::pf32bit) {
        const int bpp = BitsPerPixel(format_) / 8;
        row[x * bpp] = BlueOf(color);
        row[x * bpp + 1] = GreenOf(color);
        row[x * bpp + 2] = RedOf(color);
        if (bpp == 4) row[x * 4 + 3] = 0;
    } else if (IsPaletteFormat(format_)) {
        // The colour is stored as its nearest palette entry, so Pixel may answer a different one;
        // the palette is never extended.
        WriteIndex(row, x, BitsPerPixel(format_), NearestIndex(palette_, color));
    }
}

void TBitmap::SetPixelIndex(int x, int y, int index)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !IsPaletteFormat(format_)) return;
    // The index is not compared with the palette's length, only cut to the depth by WriteIndex.
    WriteIndex(&bits_[stride_ * y], x, BitsPerPixel(format_), index);
}

void TBitmap::Clear()
{
    *this = TBitmap();
}

TByteBlock TBitmap::ReleaseBits()
{
    // The block is taken out before Clear resets the sizes. A caller that still needs the stride
    // or shape has to read them beforehand, as EncodePngInPlace does.
    TByteBlock bits = std::move(bits_);
    Clear();
    return bits;
}

void TBitmap::WidenTo32Bits()
{
    const std::size_t oldStride = stride_;
    const std::size_t stride = StrideFor(TPixelFormat::pf32bit, width_);
    const std::size_t size = stride * static_cast<std::size_t>(height_);
    if (size == 0) {
        bits_.clear();
    } else if (bits_.capacity() < size) {
        // Without enough room a second block is filled, and the members change only afterwards, so
        // a failed allocation leaves the picture intact.
        TByteBlock wider(size);
        for (int y = 0; y < height_; ++y)
            Widen24To32Row(bits_.data() + oldStride * y, wider.data() + stride * y, width_);
        bits_.swap(wider);
    } else {
        // In place, from the last row up: a row's new place begins at or
        // after its old one, so it covers no row above it; the rows below
        // are done, and its own old bytes go through a copy first.
        std::vector<std::uint8_t> row(oldStride);
        bits_.resize(size);
        // With 5 pixels a row grows from 16 to 20 bytes: row 2 moves to bytes 40 to 59, clear of
        // rows 0 and 1, which still lie in bytes 0 to 31. Going down from the top would overwrite
        // rows not yet read.
        for (int y = height_ - 1; y >= 0; --y) {
            std::memcpy(row.data(), bits_.data() + oldStride * y, oldStride);
            Widen24To32Row(row.data(), bits_.data() + stride * y, width_);
        }
    }
    format_ = TPixelFormat::pf32bit;
    stride_ = stride;
    palette_.clear();
}

void TBitmap::SetPixelFormat(TPixelFormat format)
{
    if (format == format_) return;
    // The device format is no layout to convert to, so asking for it changes nothing.
    if (format == TPixelFormat::pfDevice) return;
    // The preview widens its state bitmaps at every composition; in place,
    // their memory is used again.
    if (format_ == TPixelFormat::pf24bit && format == TPixelFormat::pf32bit) {
        WidenTo32Bits();
        return;
    }
    TBitmap old = std::move(*this);
    format_ = format;
    palette_.clear();
    // 24-bit rows are written whole below; indexes are written a pixel at a
    // time, and 32-bit pixels from a palette without their fourth byte, into
    // bytes of 0.
    Allocate(old.width_, old.height_, format_ == TPixelFormat::pf24bit ? TNewBytes::Unset : TNewBytes::Zero);
    // A device picture has no stored pixels to convert; the zeroed block stays, with a palette if
    // the new format needs one.
    if (old.format_ == TPixelFormat::pfDevice) {
        if (IsPaletteFormat(format_)) palette_ = ReductionPalette(format_);
        return;
    }

    const int bits = BitsPerPixel(format_);
    if (!IsPaletteFormat(format_)) {
        const int bpp = bits / 8;
        for (int y = 0; y < height_; ++y) {
            std::uint8_t* row = bits_.data() + stride_ * y;
            if (old.format_ == TPixelFormat::pf32bit && format_ == TPixelFormat::pf24bit) {
                Narrow32To24Row(old.ScanLine(y), row, width_);
            } else if (!IsPaletteFormat(old.format_)) {
                const int oldBpp = BitsPerPixel(old.format_) / 8;
                const std::uint8_t* src = old.ScanLine(y);
                for (int x = 0; x < width_; ++x) {
                    row[x * bpp] = src[x * oldBpp];
                    row[x * bpp + 1] = src[x * oldBpp + 1];
                    row[x * bpp + 2] = src[x * oldBpp + 2];
                }
            } else {
                for (int x = 0; x < width_; ++x) {
                    // Pixel looks the index up in the old palette, which was moved along with the
                    // old picture.
                    TColor c = old.Pixel(x, y);
                    row[x * bpp] = BlueOf(c);
                    row[x * bpp + 1] = GreenOf(c);
                    row[x * bpp + 2] = RedOf(c);
                }
            }
        }
        return;
    }

    // To a palette layout: indexes are kept when the old palette fits,
    // otherwise colours are mapped to the nearest entry of a fixed palette.
    bool keepIndexes = IsPaletteFormat(old.format_);
    // Going from 8 to 4 bits, a single pixel of index 16 or more gives up the indexes for the
    // whole picture. The outer loop tests the flag too, as the break leaves only the inner one.
    if (keepIndexes) {
        const int capacity = static_cast<int>(PaletteCapacity(format_));
        for (int y = 0; y < height_ && keepIndexes; ++y)
            for (int x = 0; x < width_; ++x)
                if (old.PixelIndex(x, y) >= capacity) {
                    keepIndexes = false;
                    break;
                }
    }
    if (keepIndexes) {
        palette_ = old.palette_;
        // Entries cut off here are used by no pixel, as the scan above has shown.
        if (palette_.size() > PaletteCapacity(format_)) palette_.resize(PaletteCapacity(format_));
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                WriteIndex(&bits_[stride_ * y], x, bits, old.PixelIndex(x, y));
        return;
    }
    // Each pixel is matched on its own, without dithering. At 8 bits a grey of 100 is 12 away from
    // the cube's 102 but only 3 from the ramp's 99, so it becomes index 231.
    palette_ = ReductionPalette(format_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            WriteIndex(&bits_[stride_ * y], x, bits, NearestIndex(palette_, old.Pixel(x, y)));
}

} // namespace o2t
