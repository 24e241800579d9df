// DecodeBmp over arbitrary bytes. Refusing a file is fine; anything else
// must give a bitmap within the limits that writes and reads back the same.

#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzCheck.h"
#include "image/BmpDecoder.h"
#include "base/Errors.h"

using namespace o2t;

namespace {

// Round trips cost a pass over every pixel; huge pictures from tiny RLE
// files would make the fuzzer crawl without finding more.
constexpr std::int64_t kRoundTripPixels = 1 << 16;

void CheckRoundTrip(const TBitmap& bitmap)
{
    const TBitmap back = DecodeBmp(EncodeBmp(bitmap));
    FUZZ_CHECK(back.Width() == bitmap.Width() && back.Height() == bitmap.Height());
    // No bytes give a bitmap without a layout, which is written in the display's.
    const TPixelFormat written =
        bitmap.PixelFormat() == TPixelFormat::pfDevice ? TBitmap::DisplayFormat : bitmap.PixelFormat();
    FUZZ_CHECK(back.PixelFormat() == written);
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            FUZZ_CHECK(back.Pixel(x, y) == bitmap.Pixel(x, y));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TBitmap bitmap;
    try {
        bitmap = DecodeBmp(std::span(data, size));
    } catch (const EInvalidGraphic&) {
        return 0;
    } catch (const ELimitError&) {
        return 0;
    }
    const std::int64_t pixels = static_cast<std::int64_t>(bitmap.Width()) * bitmap.Height();
    FUZZ_CHECK(bitmap.Width() >= 0 && bitmap.Height() >= 0 && pixels <= kMaxBitmapPixels);
    FUZZ_CHECK(bitmap.Empty() == (pixels == 0));
    FUZZ_CHECK(bitmap.Palette().size() <= 256);
    if (pixels <= kRoundTripPixels) CheckRoundTrip(bitmap);
    return 0;
}
