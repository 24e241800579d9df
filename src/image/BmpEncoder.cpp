#include "image/BmpCodec.h"

#include <cstring>
#include <vector>

#include "image/BmpFormat.h"

namespace o2t {

namespace {

// Little-endian output into memory of the file's size.
class TByteWriter {
  public:
    explicit TByteWriter(std::uint8_t* at) : at_(at) {}
    void U8(std::uint8_t v) { *at_++ = v; }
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
    void Bytes(const std::uint8_t* data, std::size_t size)
    {
        std::memcpy(at_, data, size);
        at_ += size;
    }

  private:
    std::uint8_t* at_;
};

// What the file holds before its rows.
struct TBmpLayout {
    TPixelFormat Format;
    std::vector<TColor> Palette;
    std::size_t Stride, ImageSize, PixelOffset, FileSize;
};

TBmpLayout BmpLayoutOf(const TBitmap& bitmap)
{
    TBmpLayout layout;
    layout.Format = bitmap.PixelFormat() == TPixelFormat::pfDevice ? TBitmap::DisplayFormat : bitmap.PixelFormat();
    // A palette of 0 entries would read back as a full one; black entries
    // show what the bitmap shows for indexes beyond its palette.
    if (IsPaletteFormat(layout.Format)) {
        const std::size_t capacity = std::size_t{1} << BitsPerPixel(layout.Format);
        layout.Palette = bitmap.Palette();
        if (layout.Palette.size() > capacity) layout.Palette.resize(capacity);
        if (layout.Palette.empty()) layout.Palette.assign(capacity, clBlack);
    }
    layout.Stride = StrideFor(layout.Format, bitmap.Width());
    layout.ImageSize = layout.Stride * static_cast<std::size_t>(bitmap.Height());
    layout.PixelOffset = kBmpFileHeaderSize + kBmpInfoHeaderSize + layout.Palette.size() * 4;
    layout.FileSize = layout.PixelOffset + layout.ImageSize;
    return layout;
}

// Writes the whole file, FileSize bytes, from at.
void WriteBmp(const TBitmap& bitmap, const TBmpLayout& layout, std::uint8_t* at)
{
    TByteWriter out(at);
    out.U8('B');
    out.U8('M');
    out.U32(static_cast<std::uint32_t>(layout.FileSize));
    out.U32(0);
    out.U32(static_cast<std::uint32_t>(layout.PixelOffset));

    out.U32(kBmpInfoHeaderSize);
    out.U32(static_cast<std::uint32_t>(bitmap.Width()));
    out.U32(static_cast<std::uint32_t>(bitmap.Height())); // positive: rows from the bottom
    out.U16(1);
    out.U16(static_cast<std::uint16_t>(BitsPerPixel(layout.Format)));
    out.U32(kBiRgb);
    out.U32(static_cast<std::uint32_t>(layout.ImageSize));
    out.U32(0); // no resolution: the tool has none to give
    out.U32(0);
    out.U32(static_cast<std::uint32_t>(layout.Palette.size()));
    out.U32(0);

    for (TColor color : layout.Palette) {
        out.U8(BlueOf(color));
        out.U8(GreenOf(color));
        out.U8(RedOf(color));
        out.U8(0);
    }
    // Our rows have the file's stride, so each is written whole.
    if (!bitmap.Empty())
        for (int y = bitmap.Height() - 1; y >= 0; --y)
            out.Bytes(bitmap.ScanLine(y), layout.Stride);
}

} // namespace

// An empty bitmap is written as a header with its width and height (0 for a
// new bitmap) and no pixels; DecodeBmp reads that back as an empty bitmap.
std::vector<std::uint8_t> EncodeBmp(const TBitmap& bitmap)
{
    const TBmpLayout layout = BmpLayoutOf(bitmap);
    std::vector<std::uint8_t> bytes(layout.FileSize);
    WriteBmp(bitmap, layout, bytes.data());
    return bytes;
}

TByteBlock EncodeBmpBlock(const TBitmap& bitmap)
{
    const TBmpLayout layout = BmpLayoutOf(bitmap);
    TByteBlock bytes(layout.FileSize);
    WriteBmp(bitmap, layout, bytes.data());
    return bytes;
}

} // namespace o2t
