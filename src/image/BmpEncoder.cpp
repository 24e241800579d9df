#include "image/BmpCodec.h"

#include <utility>

#include "image/BmpFormat.h"

namespace o2t {

namespace {

// Little-endian output.
class TByteWriter {
  public:
    explicit TByteWriter(std::size_t capacity) { bytes_.reserve(capacity); }
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U16(std::uint16_t v)
    {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void Bytes(const std::uint8_t* data, std::size_t size) { bytes_.insert(bytes_.end(), data, data + size); }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace

// An empty bitmap is written as a header with its width and height (0 for a
// new bitmap) and no pixels; DecodeBmp reads that back as an empty bitmap.
std::vector<std::uint8_t> EncodeBmp(const TBitmap& bitmap)
{
    const TPixelFormat format =
        bitmap.PixelFormat() == TPixelFormat::pfDevice ? TBitmap::DisplayFormat : bitmap.PixelFormat();
    const int bitCount = BitsPerPixel(format);

    // A palette of 0 entries would read back as a full one; black entries
    // show what the bitmap shows for indexes beyond its palette.
    std::vector<TColor> palette;
    if (IsPaletteFormat(format)) {
        const std::size_t capacity = std::size_t{1} << bitCount;
        palette = bitmap.Palette();
        if (palette.size() > capacity) palette.resize(capacity);
        if (palette.empty()) palette.assign(capacity, clBlack);
    }

    const std::size_t stride = StrideFor(format, bitmap.Width());
    const std::size_t imageSize = stride * static_cast<std::size_t>(bitmap.Height());
    const std::size_t pixelOffset = kBmpFileHeaderSize + kBmpInfoHeaderSize + palette.size() * 4;
    const std::size_t fileSize = pixelOffset + imageSize;

    TByteWriter out(fileSize);
    out.U8('B');
    out.U8('M');
    out.U32(static_cast<std::uint32_t>(fileSize));
    out.U32(0);
    out.U32(static_cast<std::uint32_t>(pixelOffset));

    out.U32(kBmpInfoHeaderSize);
    out.U32(static_cast<std::uint32_t>(bitmap.Width()));
    out.U32(static_cast<std::uint32_t>(bitmap.Height())); // positive: rows from the bottom
    out.U16(1);
    out.U16(static_cast<std::uint16_t>(bitCount));
    out.U32(kBiRgb);
    out.U32(static_cast<std::uint32_t>(imageSize));
    out.U32(0); // no resolution: the tool has none to give
    out.U32(0);
    out.U32(static_cast<std::uint32_t>(palette.size()));
    out.U32(0);

    for (TColor color : palette) {
        out.U8(BlueOf(color));
        out.U8(GreenOf(color));
        out.U8(RedOf(color));
        out.U8(0);
    }
    // Our rows have the file's stride, so each is written whole.
    if (!bitmap.Empty())
        for (int y = bitmap.Height() - 1; y >= 0; --y)
            out.Bytes(bitmap.ScanLine(y), stride);
    return out.Take();
}

} // namespace o2t
