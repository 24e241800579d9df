/*
 * Makes bitmaps from a function of the pixel position and writes image files from them or from
 * RGBA values. BMP and plain PNG files go through EncodeBmp and EncodePng, while RGBA files are
 * encoded by libpng's simplified API from a packed buffer. In each case the file is complete in
 * memory before WriteBytes stores it.
 */
#include "support/ImageFixtures.h"

#include <png.h>

#include <stdexcept>
#include <vector>

#include "image/BmpDecoder.h"
#include "image/PngDecoder.h"
#include "base/NativeText.h"
#include "support/TestSupport.h"

using namespace o2t;

namespace o2t::testsupport {

TBitmap MakeBitmap(int width, int height, const std::function<TColor(int, int)>& colourAt)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    bitmap.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, colourAt(x, y));
    return bitmap;
}

void WriteBmp(const std::filesystem::path& path, const TBitmap& bitmap)
{
    WriteBytes(path, EncodeBmp(bitmap));
}
void WritePng(const std::filesystem::path& path, const TBitmap& bitmap)
{
    WriteBytes(path, EncodePng(bitmap));
}

void WriteRgbaPng(const std::filesystem::path& path, int width, int height,
                  const std::function<TRgba(int, int)>& pixelAt)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const TRgba p = pixelAt(x, y);
            // Rows follow each other without padding: at width 10, pixel (3, 2) starts at (2 * 10
            // + 3) * 4 = 92.
            std::uint8_t* out = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            out[0] = p.R;
            out[1] = p.G;
            out[2] = p.B;
            out[3] = p.A;
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // Encoded in memory and written by the core, so that any path works on
    // any system (libpng opens files by narrow names only).
    png_alloc_size_t size = 0;
    // Without a buffer libpng only reports the size it needs; the second call encodes into a
    // buffer of that size. The row stride of 0 means packed rows, as they are in pixels.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("cannot encode " + PathToUtf8(path));
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("cannot encode " + PathToUtf8(path));
    // The second call sets size to the bytes really written, so any surplus is cut off.
    bytes.resize(size);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    WriteBytes(path, bytes);
}

} // namespace o2t::testsupport
