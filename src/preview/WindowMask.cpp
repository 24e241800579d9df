/*
 * Turns the window's mask into a list of painted spans and lays them over the state bitmaps.
 * Update makes a new mask and raises the version; Paint scans the mask into spans and keeps the
 * result for that version and size; Apply reads only the paint handed to it, so one result serves
 * all three states. Update must therefore come before Paint, and Paint before Apply. Black mask
 * pixels produce no span, which leaves the state beneath them as it was.
 */
#include "preview/WindowMask.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "image/BitmapOps.h"
#include "image/GraphicUnit.h"

namespace o2t {

// The reference is to the kept paint, whose contents the next call for another size or mask
// replaces. paintVersion_ starts empty, so the first call has to work it out.
const TWindowMask::TPaint& TWindowMask::Paint(int width, int height)
{
    if (width == paintWidth_ && height == paintHeight_ && paintVersion_ == version_) return paint_;
    // Per pixel this is what filling a scratch bitmap with fuchsia, copying
    // the mask onto it without its white pixels, and copying the scratch onto
    // each state without its black pixels gives: fuchsia where the mask is
    // white, the state unchanged where it is black, the mask's grey elsewhere;
    // where the mask does not reach, the scratch's fuchsia.
    TPaint paint;
    const TBitmap& mask = Bitmap();
    const int maskW = mask.Width(), maskH = mask.Height();
    const bool palette = IsPaletteFormat(mask.PixelFormat());
    const bool bytes = mask.PixelFormat() == TPixelFormat::pf8bit;
    std::array<TColor, 256> paletteColour{};
    if (palette)
        for (int i = 0; i < 256; ++i)
            paletteColour[i] = i < static_cast<int>(mask.Palette().size()) ? mask.Palette()[i] : clBlack;
    // Runs this long are painted in their colour; shorter ones join the
    // ready pixels of the span they adjoin.
    constexpr int kOneColourRun = 16;
    auto addRun = [&](int y, int x0, int x1, TColor colour) {
        if (x1 - x0 >= kOneColourRun) {
            paint.Spans.push_back({y, x0, x1, -1, colour});
            return;
        }
        // Adjoining short runs grow one span: runs 3 to 5 and 5 to 9 become X0 3, X1 9 with six
        // ready pixels in a row. Pixels counts pixels, not bytes, so one index serves both Bgr and
        // Bgrx, which must grow together.
        TSpan* last = paint.Spans.empty() ? nullptr : &paint.Spans.back();
        if (last && last->Pixels >= 0 && last->Y == y && last->X1 == x0)
            last->X1 = x1;
        else
            paint.Spans.push_back({y, x0, x1, static_cast<std::int32_t>(paint.Bgrx.size() / 4), colour});
        for (int x = x0; x < x1; ++x) {
            paint.Bgr.insert(paint.Bgr.end(), {BlueOf(colour), GreenOf(colour), RedOf(colour)});
            paint.Bgrx.insert(paint.Bgrx.end(), {BlueOf(colour), GreenOf(colour), RedOf(colour), 0});
        }
    };
    // A colour beyond 24 bits stands for the pixels left unchanged.
    constexpr std::int64_t kUnchanged = -2;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = bytes && y < maskH ? mask.ScanLine(y) : nullptr;
        std::int64_t runColour = kUnchanged;
        int runStart = 0;
        // One step past the row, where c stays unchanged, closes a run that reaches the edge: in a
        // row 4 wide painted from 1 in one colour, the call at x = 4 is addRun(y, 1, 4).
        for (int x = 0; x <= width; ++x) {
            std::int64_t c = kUnchanged;
            if (x < width) {
                const TColor m = x >= maskW || y >= maskH ? clWhite
                                 : row                    ? paletteColour[row[x]]
                                 : palette                ? paletteColour[mask.PixelIndex(x, y) & 255]
                                                          : mask.Pixel(x, y);
                if (m != clBlack) c = m == clWhite ? clFuchsia : m;
            }
            if (c == runColour) continue;
            if (runColour != kUnchanged) addRun(y, runStart, x, static_cast<TColor>(runColour));
            runColour = c;
            runStart = x;
        }
    }
    paint_ = std::move(paint);
    paintVersion_ = version_;
    paintWidth_ = width;
    paintHeight_ = height;
    return paint_;
}

void TWindowMask::Update(TSource source, const std::shared_ptr<const TDecodedImage>& image)
{
    if (source_ == source) return;
    if (source.AlphaFirst && ImageKindOf(source.File) == TImageKind::Png && image && image->HasAlpha) {
        alphaOf_ = image;
        mask_ = TBitmap();
    } else {
        // A PNG without alpha comes this way too. Eight bits let Paint read whole rows through
        // ScanLine, and alphaOf_ has to be dropped because Bitmap prefers it to mask_.
        TBitmap mask = image ? image->Color : TBitmap();
        MaskByColor(mask, source.Key);
        mask.SetPixelFormat(TPixelFormat::pf8bit);
        mask_ = std::move(mask);
        alphaOf_.reset();
    }
    source_ = std::move(source);
    ++version_;
}

void TWindowMask::Apply(TStateBitmaps& states, const TPaint& paint, int width, int height)
{
    for (TBitmap* state : states.All())
        Apply(*state, paint, width, height);
}

void TWindowMask::Apply(TBitmap& state, const TPaint& paint, int width, int height)
{
    if (IsPaletteFormat(state.PixelFormat()) || state.PixelFormat() == TPixelFormat::pfDevice)
        state.SetPixelFormat(TPixelFormat::pf24bit);
    const int bpp = BitsPerPixel(state.PixelFormat()) / 8;
    const std::uint8_t* ready = bpp == 4 ? paint.Bgrx.data() : paint.Bgr.data();
    const int rows = std::min(height, state.Height()), cols = std::min(width, state.Width());
    int y = -1;
    std::uint8_t* row = nullptr;
    for (const TSpan& span : paint.Spans) {
        // Spans come in row order, so nothing after this one can fit.
        if (span.Y >= rows) break;
        // Ready pixels start at X0, so cutting the right end is enough: a span from 10 to 40 on 32
        // columns copies 22 pixels.
        const int end = std::min(span.X1, cols);
        if (span.X0 >= end) continue;
        // y starts at -1, so the first painted span fetches its row.
        if (span.Y != y) row = state.ScanLine(y = span.Y);
        std::uint8_t* p = row + static_cast<std::size_t>(span.X0) * bpp;
        if (span.Pixels >= 0) {
            std::memcpy(p, ready + static_cast<std::size_t>(span.Pixels) * bpp,
                        static_cast<std::size_t>(end - span.X0) * bpp);
            continue;
        }
        const std::uint8_t b = BlueOf(span.Colour), g = GreenOf(span.Colour), r = RedOf(span.Colour);
        if (bpp == 4) {
            // Whole pixels at a time, the fourth byte 0.
            const std::uint32_t pixel = b | (g << 8) | (r << 16);
            for (int x = span.X0; x < end; ++x, p += 4)
                std::memcpy(p, &pixel, 4);
            continue;
        }
        for (int x = span.X0; x < end; ++x, p += 3) {
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    }
}

} // namespace o2t
