/*
 * Draws on bitmaps in memory: filled rectangles, plain and colour-keyed copies, a one-bit mask and
 * a dotted focus frame. The two copies share Blit, which prepares the destination format, clips
 * the rectangle against both bitmaps and then picks a row routine by the two pixel formats. Except
 * for the mask, which replaces its bitmap, the drawing functions first turn a palette destination
 * into 24 bits for good. Coordinates outside a bitmap are clipped and raise no error.
 */
#include "image/BitmapOps.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/BlendKernels.h"

namespace o2t {

namespace {

// A palette destination becomes 24 bits before colours are written into it.
void MakeTrueColour(TBitmap& dest)
{
    // Palette pixels are indices, so colour bytes could not be stored in them; the device format
    // is converted too, which gives the code below a known layout.
    if (IsPaletteFormat(dest.PixelFormat()) || dest.PixelFormat() == TPixelFormat::pfDevice)
        dest.SetPixelFormat(TPixelFormat::pf24bit);
}

struct TBlit {
    int destX, destY, srcX, srcY, width, height;
};

// Clips a copy of sourceRect to (destX, destY) against both bitmaps.
bool ClipBlit(const TBitmap& dest, int destX, int destY, const TBitmap& source, TRect r, TBlit& out)
{
    long sx = r.Left, sy = r.Top, dx = destX, dy = destY, w = r.Width(), h = r.Height();
    // A source start before 0 moves the destination on by the same amount: source left -5, width
    // 20 and destination 10 become 0, 15 and 15.
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    // This must follow the source step, which may already have moved dx towards 0. What is still
    // negative is cut off and the source start moves on to match, so the remaining pixels keep
    // their places.
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    // Both starts are now 0 or more, so only the far ends are left to cut. A start beyond either
    // bitmap makes the size negative, which the next test catches.
    w = std::min({w, static_cast<long>(source.Width()) - sx, static_cast<long>(dest.Width()) - dx});
    h = std::min({h, static_cast<long>(source.Height()) - sy, static_cast<long>(dest.Height()) - dy});
    if (w <= 0 || h <= 0) return false;
    out = {static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(sx),
           static_cast<int>(sy), static_cast<int>(w),  static_cast<int>(h)};
    return true;
}

// Reads width pixels of a source row from column x as B, G, R, X bytes.
void ReadRowBgrx(const TBitmap& source, int y, int x, int width, std::uint8_t* out)
{
    const std::uint8_t* row = source.ScanLine(y);
    switch (source.PixelFormat()) {
    case TPixelFormat::pf32bit:
        // Only this layout has a fourth byte to pass on; the other branches set it to 0.
        std::memcpy(out, row + x * 4, width * 4);
        return;
    case TPixelFormat::pf24bit:
        for (int i = 0; i < width; ++i) {
            out[i * 4] = row[(x + i) * 3];
            out[i * 4 + 1] = row[(x + i) * 3 + 1];
            out[i * 4 + 2] = row[(x + i) * 3 + 2];
            out[i * 4 + 3] = 0;
        }
        return;
    default:
        // Any other format goes through Pixel, which is slower but gives a colour whatever the
        // layout.
        for (int i = 0; i < width; ++i) {
            TColor c = source.Pixel(x + i, y);
            out[i * 4] = BlueOf(c);
            out[i * 4 + 1] = GreenOf(c);
            out[i * 4 + 2] = RedOf(c);
            out[i * 4 + 3] = 0;
        }
    }
}

void Blit(TBitmap& dest, int destX, int destY, const TBitmap& source, TRect sourceRect, const TColor* key)
{
    // Comes before the layouts are compared, since it can change the destination's format, and
    // that of the source too when both are one bitmap. It also takes effect when clipping leaves
    // nothing to copy.
    MakeTrueColour(dest);
    TBlit b;
    if (!ClipBlit(dest, destX, destY, source, sourceRect, b)) return;
    const int destBpp = BitsPerPixel(dest.PixelFormat()) / 8;
    const bool sameLayout = source.PixelFormat() == dest.PixelFormat();
    // Blue is in the lowest byte, as in the pixel rows: red 1, green 2, blue 3 gives 0x010203.
    const std::uint32_t keyBgr =
        key ? (static_cast<std::uint32_t>(BlueOf(*key)) | (GreenOf(*key) << 8) | (RedOf(*key) << 16)) : 0;
    // A negative key is no plain RGB value and matches nothing, so the copy is then done as if no
    // key were given.
    const bool keyValid = key && *key >= 0;
    const bool sameBitmap = &source == &dest;
    const TPixelFormat sourceFormat = source.PixelFormat();
    // Between the 24 and 32-bit layouts rows are converted directly; a key
    // is then looked for in the converted row.
    const bool widen = sourceFormat == TPixelFormat::pf24bit && destBpp == 4;
    const bool narrow = sourceFormat == TPixelFormat::pf32bit && destBpp == 3;
    std::vector<std::uint8_t> buffer;
    // Four bytes per pixel are enough for either layout; the buffer stays empty when rows can go
    // straight to the destination.
    if (keyValid || (!sameLayout && !widen && !narrow)) buffer.resize(static_cast<std::size_t>(b.width) * 4);
    // A copy within one bitmap may overlap; read each row before writing it.
    for (int i = 0; i < b.height; ++i) {
        const int sy = b.srcY + i, dy = b.destY + i;
        std::uint8_t* out = dest.ScanLine(dy) + static_cast<std::size_t>(b.destX) * destBpp;
        if (sameLayout) {
            const std::uint8_t* in = source.ScanLine(sy) + static_cast<std::size_t>(b.srcX) * destBpp;
            const std::size_t bytes = static_cast<std::size_t>(b.width) * destBpp;
            // Without a usable key every pixel is copied.
            if (!keyValid) {
                // memmove, because within one bitmap the two stretches of a row may overlap.
                std::memmove(out, in, bytes);
                continue;
            }
            // The row kernels need source and destination apart.
            if (sameBitmap) {
                std::memcpy(buffer.data(), in, bytes);
                in = buffer.data();
            }
            if (destBpp == 4)
                KeyCopyRow32(in, out, b.width, keyBgr);
            else
                KeyCopyRow24(in, out, b.width, keyBgr);
            continue;
        }
        if (widen || narrow) {
            const std::uint8_t* in = source.ScanLine(sy) + static_cast<std::size_t>(b.srcX) * (widen ? 3 : 4);
            // With a key the converted row must go to the buffer first, since writing it straight
            // out would overwrite the destination pixels that the key leaves visible.
            std::uint8_t* converted = keyValid ? buffer.data() : out;
            if (widen)
                Widen24To32Row(in, converted, b.width);
            else
                Narrow32To24Row(in, converted, b.width);
            if (!keyValid) continue;
            if (widen)
                KeyCopyRow32(converted, out, b.width, keyBgr);
            else
                KeyCopyRow24(converted, out, b.width, keyBgr);
            continue;
        }
        // Reached by sources that need a colour lookup, such as palette bitmaps; the row is
        // unpacked to four bytes per pixel before any of it is written.
        ReadRowBgrx(source, sy, b.srcX, b.width, buffer.data());
        const std::uint8_t* in = buffer.data();
        for (int x = 0; x < b.width; ++x, in += 4, out += destBpp) {
            if (keyValid) {
                std::uint32_t bgr = in[0] | (in[1] << 8) | (in[2] << 16);
                // A pixel in the key colour leaves the destination as it is; the loop header still
                // moves both pointers on.
                if (bgr == keyBgr) continue;
            }
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            if (destBpp == 4) out[3] = in[3];
        }
    }
}

} // namespace

TRect RectOfSize(int left, int top, int width, int height)
{
    // The sum is formed in 64 bits and held to the int range, so a huge width ends at the largest
    // int instead of wrapping to a negative edge.
    auto edge = [](long long a, long long b) {
        return static_cast<int>(std::clamp<long long>(a + b, INT32_MIN, INT32_MAX));
    };
    return {left, top, edge(left, width), edge(top, height)};
}

void FillRect(TBitmap& dest, TRect rect, TColor color)
{
    MakeTrueColour(dest);
    // Right and bottom are exclusive, so a rectangle from 2 to 5 fills columns 2, 3 and 4.
    const int left = std::max(rect.Left, 0), top = std::max(rect.Top, 0);
    const int right = std::min(rect.Right, dest.Width()), bottom = std::min(rect.Bottom, dest.Height());
    if (left >= right || top >= bottom) return;
    const int bpp = BitsPerPixel(dest.PixelFormat()) / 8;
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* row = dest.ScanLine(y);
        for (int x = left; x < right; ++x) {
            row[x * bpp] = BlueOf(color);
            row[x * bpp + 1] = GreenOf(color);
            row[x * bpp + 2] = RedOf(color);
            // The fourth byte is transparency in TABitmap's pixels, where 0 is opaque, so filled
            // areas come out solid.
            if (bpp == 4) row[x * 4 + 3] = 0;
        }
    }
}

void CopyRect(TBitmap& dest, int destX, int destY, const TBitmap& source, TRect sourceRect)
{
    Blit(dest, destX, destY, source, sourceRect, nullptr);
}

void TransparentCopy(TBitmap& dest, int destX, int destY, const TBitmap& source, TRect sourceRect, TColor key)
{
    Blit(dest, destX, destY, source, sourceRect, &key);
}

void MaskByColor(TBitmap& bitmap, TColor key)
{
    // The mask is built apart because the bitmap's own pixels are still being read; it replaces
    // them only at the end. Pixels equal to the key become index 1, white, and all others index 0,
    // black.
    TBitmap mask;
    mask.SetPixelFormat(TPixelFormat::pf1bit);
    mask.SetPalette({clBlack, clWhite});
    mask.SetSize(bitmap.Width(), bitmap.Height());
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            mask.SetPixelIndex(x, y, bitmap.Pixel(x, y) == key ? 1 : 0);
    bitmap = std::move(mask);
}

// Inverts every second pixel along the edge of the rectangle. Inverting twice restores a byte, so
// drawing the same frame again removes it. For a 4 by 3 rectangle at 0, 0 the top and bottom rows
// change at x 0 and 2, and the middle row only at x 3.
void DrawFocusRect(TBitmap& bitmap, TRect r)
{
    if (r.Width() <= 0 || r.Height() <= 0) return;
    MakeTrueColour(bitmap);
    const int bpp = BitsPerPixel(bitmap.PixelFormat()) / 8;
    auto invert = [&](int x, int y) {
        // The dots follow a checkerboard, so adjoining frames line up.
        if (((x + y) & 1) != 0 || x < 0 || y < 0 || x >= bitmap.Width() || y >= bitmap.Height()) return;
        std::uint8_t* p = bitmap.ScanLine(y) + static_cast<std::size_t>(x) * bpp;
        p[0] = static_cast<std::uint8_t>(~p[0]);
        p[1] = static_cast<std::uint8_t>(~p[1]);
        p[2] = static_cast<std::uint8_t>(~p[2]);
    };
    const int left = r.Left, top = r.Top, right = r.Right - 1, bottom = r.Bottom - 1;
    // The loops are held to one pixel beyond the bitmap, so a huge rectangle costs no more than
    // the bitmap's size; invert rejects what still lies outside.
    const int x0 = std::max(left, -1), x1 = std::min(right, bitmap.Width());
    const int y0 = std::max(top, -1), y1 = std::min(bottom, bitmap.Height());
    for (int x = x0; x <= x1; ++x) {
        invert(x, top);
        // In a frame one pixel high both edges are the same row, and a second inversion would undo
        // the first. The sides below have the same test for a width of one.
        if (bottom != top) invert(x, bottom);
    }
    // The corner rows are left out because the loop above has already inverted them.
    for (int y = std::max(top + 1, y0); y <= std::min(bottom - 1, y1); ++y) {
        invert(left, y);
        if (right != left) invert(right, y);
    }
}

} // namespace o2t
