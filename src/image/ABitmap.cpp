#include "image/ABitmap.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "image/BlendKernels.h"
#include "base/Errors.h"

namespace o2t {

namespace {

// Clipping sums are formed in 64 bits; a result beyond int lies outside any
// bitmap, and saturating keeps it there.
int Saturate(std::int64_t v)
{
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// One axis of the clip: a start before 0 cuts the size and moves the source
// on; an end beyond the limit cuts the size.
void ClipAxis(int& dest, int& size, int& src, int limit)
{
    std::int64_t d = dest, s = size, from = src;
    if (d < 0) {
        s += d;
        from -= d;
        d = 0;
    }
    if (d + s > limit) s = limit - d;
    dest = Saturate(d);
    size = Saturate(s);
    src = Saturate(from);
}

} // namespace

TABitmap::TABitmap()
{
    Keep32Bit();
}

TABitmap::TABitmap(const TBitmap& picture) : TBitmap(picture)
{
    Keep32Bit();
}

TABitmap& TABitmap::operator=(const TBitmap& picture)
{
    TBitmap::operator=(picture);
    Keep32Bit();
    return *this;
}

void TABitmap::Keep32Bit()
{
    SetPixelFormat(TPixelFormat::pf32bit);
}

bool ClipDrawArea(TDrawArea& Area, int DestWidth, int DestHeight)
{
    // All four tests come before anything changes.
    const std::int64_t right = static_cast<std::int64_t>(Area.DestX) + Area.Width;
    const std::int64_t bottom = static_cast<std::int64_t>(Area.DestY) + Area.Height;
    if ((Area.DestX < 0 && right <= 0) || (Area.DestY < 0 && bottom <= 0) || Area.DestX >= DestWidth ||
        Area.DestY >= DestHeight)
        return false;
    ClipAxis(Area.DestX, Area.Width, Area.SrcX, DestWidth);
    ClipAxis(Area.DestY, Area.Height, Area.SrcY, DestHeight);
    return Area.Width > 0 && Area.Height > 0;
}

void TABitmap::AlphaDraw(int DestX, int DestY, int Width, int Height, int SrcX, int SrcY, TBitmap& Dest) const
{
    if (this->Width() == 0 || Dest.Width() == 0) return;
    if (Dest.PixelFormat() != TPixelFormat::pf32bit)
        throw std::invalid_argument("AlphaDraw needs a destination of 32 bits per pixel");
    TDrawArea area{DestX, DestY, Width, Height, SrcX, SrcY};
    if (!ClipDrawArea(area, Dest.Width(), Dest.Height())) return;
    // Rows are checked by the row access as they come, so the rows above a
    // missing one are drawn first. Columns have no such check of their own:
    // reading beyond a row would read another row or beyond the picture.
    if (area.SrcX < 0 || static_cast<std::int64_t>(area.SrcX) + area.Width > this->Width()) throw EScanLineError();
    for (int i = 0; i < area.Height; ++i) {
        const std::uint8_t* src = ScanLine(area.SrcY + i) + static_cast<std::size_t>(area.SrcX) * 4;
        std::uint8_t* dst = Dest.ScanLine(area.DestY + i) + static_cast<std::size_t>(area.DestX) * 4;
        BlendRow(src, dst, area.Width);
    }
}

namespace {

// The first byte each pixel of an alpha mask has once the mask is in 24 bits
// (the blue of a palette colour), for one row.
void MaskRowBytes(const TBitmap& mask, int y, int width, const std::array<std::uint8_t, 256>& blues, std::uint8_t* out)
{
    const std::uint8_t* row = mask.ScanLine(y);
    switch (mask.PixelFormat()) {
    case TPixelFormat::pf8bit:
        for (int x = 0; x < width; ++x)
            out[x] = blues[row[x]];
        return;
    case TPixelFormat::pf24bit:
    case TPixelFormat::pf32bit: {
        const int bytes = BitsPerPixel(mask.PixelFormat()) / 8;
        for (int x = 0; x < width; ++x)
            out[x] = row[x * bytes];
        return;
    }
    default:
        for (int x = 0; x < width; ++x)
            out[x] = BlueOf(mask.Pixel(x, y));
    }
}

} // namespace

void CombineAlpha(const TBitmap& color, const TBitmap& alpha, TABitmap& Result)
{
    const int width = color.Width(), height = color.Height();
    // A mask lower than the picture fails in the row access at its first
    // missing row; one narrower would be read past its rows, so it fails the
    // same way before any row is read.
    if (height > 0 && alpha.Width() < width) throw EScanLineError();
    Result.Reshape(TPixelFormat::pf32bit, width, height);
    std::array<std::uint8_t, 256> blues{};
    for (std::size_t i = 0; i < alpha.Palette().size() && i < blues.size(); ++i)
        blues[i] = BlueOf(alpha.Palette()[i]);
    std::vector<std::uint8_t> maskRow(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        MaskRowBytes(alpha, y, width, blues, maskRow.data());
        std::uint8_t* out = Result.ScanLine(y);
        const std::uint8_t* in = color.ScanLine(y);
        if (color.PixelFormat() == TPixelFormat::pf24bit) {
            Widen24To32Row(in, out, width);
        } else if (color.PixelFormat() == TPixelFormat::pf32bit) {
            std::memcpy(out, in, static_cast<std::size_t>(width) * 4);
        } else {
            for (int x = 0; x < width; ++x) {
                const TColor c = color.Pixel(x, y);
                out[x * 4] = BlueOf(c);
                out[x * 4 + 1] = GreenOf(c);
                out[x * 4 + 2] = RedOf(c);
            }
        }
        for (int x = 0; x < width; ++x)
            out[x * 4 + 3] = maskRow[x];
    }
}

void CombineAlpha(TBitmap& ColorBitmap, TBitmap& AlphaBitmap, TABitmap& Result)
{
    ColorBitmap.SetPixelFormat(TPixelFormat::pf32bit);
    AlphaBitmap.SetPixelFormat(TPixelFormat::pf24bit);
    CombineAlpha(std::as_const(ColorBitmap), std::as_const(AlphaBitmap), Result);
}

void DrawAlphaImage(TBitmap& ColorBitmap, TBitmap& AlphaBitmap, int DestX, int DestY, int Width, int Height, int SrcX,
                    int SrcY, TBitmap& Dest)
{
    TABitmap image;
    AlphaBitmap.SetPixelFormat(TPixelFormat::pf24bit);
    Dest.SetPixelFormat(TPixelFormat::pf32bit);
    CombineAlpha(ColorBitmap, AlphaBitmap, image);
    image.AlphaDraw(DestX, DestY, Width, Height, SrcX, SrcY, Dest);
}

void CopyAlphaImage(TBitmap& ColorBitmap, TBitmap& AlphaBitmap, int SrcX, int SrcY, int Width, int Height, int DestX,
                    int DestY, TBitmap& Dest)
{
    DrawAlphaImage(ColorBitmap, AlphaBitmap, DestX, DestY, Width, Height, SrcX, SrcY, Dest);
}

} // namespace o2t
