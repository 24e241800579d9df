// DecodePng over arbitrary bytes: the colour image, the has-alpha flag, the
// mask and the transparent colour. Refusing a file is fine; a decoded image
// must be consistent and must survive our own encoder and decoder.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzCheck.h"
#include "image/PngDecoder.h"
#include "base/Errors.h"

using namespace o2t;

namespace {

// Re-encoding costs a pass over every pixel and a deflate; small pictures
// find the same faults.
constexpr std::int64_t kRoundTripPixels = 1 << 16;

void CheckImage(const TPngImage& image)
{
    const TBitmap& color = image.Color;
    FUZZ_CHECK(!color.Empty());
    FUZZ_CHECK(static_cast<std::int64_t>(color.Width()) * color.Height() <= kMaxBitmapPixels);
    FUZZ_CHECK(color.Palette().size() <= 256);
    if (image.HasAlpha) {
        FUZZ_CHECK(image.AlphaMask.Width() == color.Width() && image.AlphaMask.Height() == color.Height());
        FUZZ_CHECK(image.AlphaMask.PixelFormat() == TPixelFormat::pf8bit);
        FUZZ_CHECK(image.TransparentColor == clNone);
    } else {
        FUZZ_CHECK(image.AlphaMask.Empty());
    }
    FUZZ_CHECK(image.TransparentColor == clNone || (image.TransparentColor & ~0xFFFFFF) == 0);
}

// Our encoder writes no alpha; the layout, the palette and every pixel's
// index and colour come back exactly. A palette longer than the depth can
// index is cut to that, and indexes past a short one gain black entries.
void CheckRoundTrip(const TBitmap& color)
{
    const TPngImage back = DecodePng(EncodePng(color));
    FUZZ_CHECK(back.Color.Width() == color.Width() && back.Color.Height() == color.Height());
    FUZZ_CHECK(back.Color.PixelFormat() == color.PixelFormat());
    FUZZ_CHECK(!back.HasAlpha && back.TransparentColor == clNone);
    if (IsPaletteFormat(color.PixelFormat())) {
        const auto& palette = color.Palette();
        const auto& written = back.Color.Palette();
        const std::size_t kept = std::min(palette.size(), std::size_t{1} << BitsPerPixel(color.PixelFormat()));
        FUZZ_CHECK(written.size() >= kept);
        for (std::size_t i = 0; i < written.size(); ++i)
            FUZZ_CHECK(written[i] == (i < kept ? palette[i] : clBlack));
    }
    for (int y = 0; y < color.Height(); ++y)
        for (int x = 0; x < color.Width(); ++x) {
            FUZZ_CHECK(back.Color.Pixel(x, y) == color.Pixel(x, y));
            FUZZ_CHECK(back.Color.PixelIndex(x, y) == color.PixelIndex(x, y));
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TPngImage image;
    try {
        image = DecodePng(std::span(data, size));
    } catch (const EPngError&) {
        return 0;
    } catch (const ELimitError&) {
        return 0;
    }
    CheckImage(image);
    if (static_cast<std::int64_t>(image.Color.Width()) * image.Color.Height() <= kRoundTripPixels)
        CheckRoundTrip(image.Color);
    return 0;
}
