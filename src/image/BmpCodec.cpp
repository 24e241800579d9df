#include "image/BmpCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "base/Errors.h"
#include "image/BmpFormat.h"
#include "image/ByteReader.h"

// Reading runs in stages over a bounds-checked reader: file header, info
// header, bit masks, palette, pixels. Every field that sizes something is
// checked before anything is allocated, and no stage trusts a length it did
// not check against the bytes that are really there.
//
// Decisions on files that are not quite right:
// - Width or height 0 is an empty picture (0 by 0, in the file's layout),
//   not an error; the writer stores an empty bitmap that way, so it reads
//   back empty.
// - An uncompressed pixel array shorter than its rows is refused; only the
//   padding of the last row may be missing, since it carries no pixels.
// - Pixels an RLE stream skips (deltas, early end of line or of bitmap) are
//   index 0. Runs past the right edge are clipped rather than wrapped. A
//   stream that ends before the end-of-bitmap marker and before its last row
//   is complete is refused as cut short.
// - A palette count beyond what the depth can index, or beyond the room
//   before the pixels, is clamped; the file still loads.

namespace o2t {

namespace {

// A read past the end means the file is cut short.
[[noreturn]] void CutShort()
{
    throw EInvalidGraphic();
}

enum class THeaderKind { Os2v1, Os2v2, Windows };
enum class TCompression { Rgb, Rle8, Rle4, BitFields };

// One colour channel of a bit-field pixel. Channels of up to 8 bits are
// widened through a table, wider ones keep their high bits.
struct TChannel {
    std::uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;
    std::array<std::uint8_t, 256> Widened{};
};

struct TBmpInfo {
    THeaderKind Kind = THeaderKind::Windows;
    std::uint32_t HeaderSize = 0;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    bool TopDown = false;
    int BitCount = 0;
    TCompression Compression = TCompression::Rgb;
    bool AlphaMaskFollows = false; // a 40-byte header with BI_ALPHABITFIELDS
    std::uint32_t ColorsUsed = 0;
    std::array<std::uint32_t, 3> Masks{}; // red, green, blue, when in the header
};

bool IsEmpty(const TBmpInfo& info)
{
    return info.Width == 0 || info.Height == 0;
}
bool IsRle(const TBmpInfo& info)
{
    return info.Compression == TCompression::Rle8 || info.Compression == TCompression::Rle4;
}

std::uint32_t ReadFileHeader(TByteReader& reader)
{
    if (reader.U8() != 'B' || reader.U8() != 'M') throw EInvalidGraphic();
    reader.Skip(8); // file size and reserved words: often wrong, never needed
    return reader.U32Le();
}

THeaderKind KindOfHeader(std::uint32_t size)
{
    if (size == kBmpOs2v1HeaderSize) return THeaderKind::Os2v1;
    if (size == 40 || size == 52 || size == 56 || size == 108 || size == 124) return THeaderKind::Windows;
    if (size >= 16 && size <= 64) return THeaderKind::Os2v2;
    throw EInvalidGraphic();
}

bool ValidBitCount(int bits)
{
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

TCompression CompressionOf(const TBmpInfo& info, std::uint32_t code)
{
    const bool bitFieldsAllowed = info.Kind == THeaderKind::Windows;
    if (code == kBiRgb) return TCompression::Rgb;
    if (code == kBiRle8 && info.BitCount == 8) return TCompression::Rle8;
    if (code == kBiRle4 && info.BitCount == 4) return TCompression::Rle4;
    if (bitFieldsAllowed && (code == kBiBitFields || code == kBiAlphaBitFields) &&
        (info.BitCount == 16 || info.BitCount == 32))
        return TCompression::BitFields;
    // JPEG, PNG, Huffman, RLE24, CMYK variants, or a code that does not fit
    // the depth.
    throw EInvalidGraphic();
}

TBmpInfo ReadInfoHeader(TByteReader& reader)
{
    TBmpInfo info;
    info.HeaderSize = reader.U32Le();
    info.Kind = KindOfHeader(info.HeaderSize);

    if (info.Kind == THeaderKind::Os2v1) {
        info.Width = reader.U16Le();
        info.Height = reader.U16Le();
        const std::uint16_t planes = reader.U16Le();
        info.BitCount = reader.U16Le();
        if (planes != 1 || !ValidBitCount(info.BitCount)) throw EInvalidGraphic();
    } else {
        // OS/2 2.x headers may stop after any field; the missing ones are 0.
        std::array<std::uint8_t, kBmpMaxHeaderSize> raw{};
        auto present = reader.Bytes(info.HeaderSize - 4);
        std::copy(present.begin(), present.end(), raw.begin() + 4);
        TByteReader fields(raw, CutShort);
        fields.Skip(4);
        info.Width = fields.I32Le();
        const std::int32_t height = fields.I32Le();
        const std::uint16_t planes = fields.U16Le();
        info.BitCount = fields.U16Le();
        const std::uint32_t compression = fields.U32Le();
        fields.Skip(12); // image size, resolution: not needed
        info.ColorsUsed = fields.U32Le();
        fields.Skip(4); // important colours
        if (info.HeaderSize >= 52)
            for (auto& mask : info.Masks)
                mask = fields.U32Le();

        if (planes != 1 || info.Width < 0 || !ValidBitCount(info.BitCount)) throw EInvalidGraphic();
        info.TopDown = height < 0;
        info.Height = info.TopDown ? -static_cast<std::int64_t>(height) : height;
        info.Compression = CompressionOf(info, compression);
        info.AlphaMaskFollows = compression == kBiAlphaBitFields;
        // RLE rows cannot run from the top.
        if (info.TopDown && IsRle(info)) throw EInvalidGraphic();
    }
    CheckBitmapSize(info.Width, info.Height);
    return info;
}

// Widens a channel value of 1 to 8 bits to a byte by repeating its bits, so
// that a full channel becomes 255 and key colours such as fuchsia stay exact.
std::uint8_t Widen(std::uint32_t value, int bits)
{
    std::uint32_t repeated = value;
    int filled = bits;
    while (filled < 8) {
        repeated = repeated << bits | value;
        filled += bits;
    }
    return static_cast<std::uint8_t>(repeated >> (filled - 8));
}

TChannel ChannelOf(std::uint32_t mask)
{
    TChannel channel;
    if (mask == 0) return channel;
    channel.Mask = mask;
    channel.Shift = std::countr_zero(mask);
    const std::uint32_t bits = mask >> channel.Shift;
    // A channel with holes has no sensible value.
    if ((bits & (bits + 1)) != 0) throw EInvalidGraphic();
    channel.Bits = std::popcount(bits);
    if (channel.Bits <= 8)
        for (std::uint32_t v = 0; v < (1u << channel.Bits); ++v)
            channel.Widened[v] = Widen(v, channel.Bits);
    return channel;
}

// The red, green and blue channels of a 16 or 32-bit file. Masks follow a
// 40-byte header; larger headers hold them. Alpha is never taken from BMP.
std::array<TChannel, 3> ReadChannels(TByteReader& reader, TBmpInfo& info)
{
    if (info.Compression != TCompression::BitFields) {
        // 16 bits without masks are 5-5-5; 32 bits without masks are copied.
        return {ChannelOf(0x7C00), ChannelOf(0x03E0), ChannelOf(0x001F)};
    }
    if (info.HeaderSize == kBmpInfoHeaderSize) {
        for (auto& mask : info.Masks)
            mask = reader.U32Le();
        if (info.AlphaMaskFollows) reader.Skip(4);
    }
    const std::uint32_t pixelBits = info.BitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    return {ChannelOf(info.Masks[0] & pixelBits), ChannelOf(info.Masks[1] & pixelBits),
            ChannelOf(info.Masks[2] & pixelBits)};
}

// The palette of a file of 8 bits or fewer, clamped to what the depth can
// index and to the room between the headers and the pixels.
std::vector<TColor> ReadPalette(TByteReader& reader, const TBmpInfo& info, std::uint32_t pixelOffset)
{
    const std::uint64_t capacity = std::uint64_t{1} << info.BitCount;
    std::uint64_t count = info.ColorsUsed == 0 ? capacity : std::min<std::uint64_t>(info.ColorsUsed, capacity);
    const std::size_t entrySize = info.Kind == THeaderKind::Os2v1 ? 3 : 4;
    count = std::min<std::uint64_t>(count, (pixelOffset - reader.Position()) / entrySize);

    std::vector<TColor> palette;
    palette.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        auto entry = reader.Bytes(entrySize);
        palette.push_back(RGBColor(entry[2], entry[1], entry[0]));
    }
    return palette;
}

TPixelFormat FormatOf(const TBmpInfo& info)
{
    switch (info.BitCount) {
    case 1:
        return TPixelFormat::pf1bit;
    case 2: // no 2-bit layout: indexes widen to 4 bits
    case 4:
        return TPixelFormat::pf4bit;
    case 8:
        return TPixelFormat::pf8bit;
    case 32:
        return info.Compression == TCompression::Rgb ? TPixelFormat::pf32bit : TPixelFormat::pf24bit;
    default:
        return TPixelFormat::pf24bit; // 16 and 24 bits
    }
}

// An empty picture is 0 by 0 whichever side was 0, so that every empty file
// reads back alike. Every pixel of another is written by the rows read.
TBitmap NewBitmap(TPixelFormat format, const TBmpInfo& info)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(format);
    if (!IsEmpty(info)) bitmap.Reshape(format, static_cast<int>(info.Width), static_cast<int>(info.Height));
    return bitmap;
}

int BitmapRow(const TBmpInfo& info, std::int64_t fileRow)
{
    return static_cast<int>(info.TopDown ? fileRow : info.Height - 1 - fileRow);
}

std::uint8_t ChannelValue(std::uint32_t pixel, const TChannel& channel)
{
    const std::uint32_t value = (pixel & channel.Mask) >> channel.Shift;
    return channel.Bits <= 8 ? channel.Widened[value] : static_cast<std::uint8_t>(value >> (channel.Bits - 8));
}

// A row of 2-bit indexes, widened to our 4-bit layout.
void WidenTwoBitRow(const std::uint8_t* src, int width, int y, TBitmap& bitmap)
{
    for (int x = 0; x < width; ++x)
        bitmap.SetPixelIndex(x, y, (src[x >> 2] >> (6 - 2 * (x & 3))) & 3);
}

// A row of 16 or 32-bit pixels split by their masks into blue, green, red.
void BitFieldRow(const std::uint8_t* src, int width, int bytesPerPixel, const std::array<TChannel, 3>& channels,
                 std::uint8_t* dst)
{
    for (int x = 0; x < width; ++x, src += bytesPerPixel, dst += 3) {
        std::uint32_t pixel = src[0] | src[1] << 8;
        if (bytesPerPixel == 4) pixel |= src[2] << 16 | static_cast<std::uint32_t>(src[3]) << 24;
        dst[0] = ChannelValue(pixel, channels[2]);
        dst[1] = ChannelValue(pixel, channels[1]);
        dst[2] = ChannelValue(pixel, channels[0]);
    }
}

std::uint64_t RowBytes(const TBmpInfo& info)
{
    return (static_cast<std::uint64_t>(info.Width) * info.BitCount + 7) / 8;
}
std::uint64_t FileStride(const TBmpInfo& info)
{
    return (RowBytes(info) + 3) / 4 * 4;
}

// An uncompressed file must hold every row, except perhaps the padding of
// the last one; checked before the bitmap is allocated.
void CheckRowsPresent(const TBmpInfo& info, std::uint64_t available)
{
    if (IsEmpty(info)) return;
    const std::uint64_t needed = FileStride(info) * static_cast<std::uint64_t>(info.Height - 1) + RowBytes(info);
    if (needed > available) throw EInvalidGraphic();
}

void ReadRows(std::span<const std::uint8_t> bytes, std::uint32_t pixelOffset, const TBmpInfo& info,
              const std::array<TChannel, 3>& channels, TBitmap& bitmap)
{
    const std::uint64_t rowBytes = RowBytes(info);
    const std::uint64_t fileStride = FileStride(info);
    const int width = static_cast<int>(info.Width);
    const bool split = info.BitCount == 16 || info.Compression == TCompression::BitFields;
    for (std::int64_t fileRow = 0; fileRow < info.Height; ++fileRow) {
        const std::uint8_t* src = bytes.data() + pixelOffset + fileRow * fileStride;
        const int y = BitmapRow(info, fileRow);
        if (info.BitCount == 2)
            WidenTwoBitRow(src, width, y, bitmap);
        else if (split)
            BitFieldRow(src, width, info.BitCount / 8, channels, bitmap.ScanLine(y));
        else // 1, 4, 8, 24 and plain 32 bits have our own row layout
            std::memcpy(bitmap.ScanLine(y), src, static_cast<std::size_t>(rowBytes));
    }
}

// Walks an RLE4 or RLE8 stream. Pixels it never reaches stay index 0; pixels
// it places beyond the right edge or above the top are dropped. Every
// command consumes bytes, so the walk always ends.
class TRleDecoder {
  public:
    TRleDecoder(TByteReader& stream, const TBmpInfo& info, TBitmap& bitmap)
        : stream_(stream), info_(info), bitmap_(bitmap), bits_(info.BitCount)
    {
    }

    void Run()
    {
        for (int y = 0; y < bitmap_.Height(); ++y)
            std::memset(bitmap_.ScanLine(y), 0, bitmap_.Stride());
        while (row_ < info_.Height) {
            if (stream_.Remaining() == 0) {
                // A missing end marker is fine once the last row is full.
                if (row_ == info_.Height - 1 && column_ >= info_.Width) return;
                throw EInvalidGraphic();
            }
            const std::uint8_t count = stream_.U8();
            const std::uint8_t value = stream_.U8();
            if (count > 0) {
                Repeat(count, value);
                continue;
            }
            switch (value) {
            case 0:
                NextRow();
                break;
            case 1:
                return;
            case 2:
                Move();
                break;
            default:
                Absolute(value);
                break;
            }
        }
    }

  private:
    // The bitmap row the stream is on; called only while that row exists.
    std::uint8_t* Row() { return bitmap_.ScanLine(BitmapRow(info_, row_)); }

    void Put(std::uint8_t* row, int index)
    {
        if (column_ < info_.Width) {
            const auto x = static_cast<std::size_t>(column_);
            if (bits_ == 8)
                row[x] = static_cast<std::uint8_t>(index);
            else if (x & 1)
                row[x / 2] = static_cast<std::uint8_t>((row[x / 2] & 0xF0) | index);
            else
                row[x / 2] = static_cast<std::uint8_t>((row[x / 2] & 0x0F) | index << 4);
        }
        ++column_;
    }
    // An encoded run: one index, or for 4 bits two alternating ones.
    void Repeat(int count, std::uint8_t value)
    {
        std::uint8_t* row = Row();
        for (int i = 0; i < count; ++i)
            Put(row, bits_ == 8 ? value : (i & 1) ? value & 0x0F : value >> 4);
    }
    // A literal run, padded to a whole 16-bit word.
    void Absolute(int count)
    {
        const std::size_t size = bits_ == 8 ? count : (count + 1) / 2;
        auto literal = stream_.Bytes(size);
        std::uint8_t* row = Row();
        for (int i = 0; i < count; ++i)
            Put(row, bits_ == 8 ? literal[i] : (i & 1) ? literal[i / 2] & 0x0F : literal[i / 2] >> 4);
        if (size & 1) stream_.Skip(1);
    }
    void NextRow()
    {
        column_ = 0;
        ++row_;
    }
    void Move()
    {
        column_ += stream_.U8();
        row_ += stream_.U8();
    }

    TByteReader& stream_;
    const TBmpInfo& info_;
    TBitmap& bitmap_;
    const int bits_;
    std::int64_t column_ = 0;
    std::int64_t row_ = 0; // counted from the bottom, as the stream does
};

} // namespace

TBitmap DecodeBmp(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty()) return TBitmap();
    TByteReader reader(bytes, CutShort);
    const std::uint32_t pixelOffset = ReadFileHeader(reader);
    TBmpInfo info = ReadInfoHeader(reader);

    const bool indexed = info.BitCount <= 8;
    std::array<TChannel, 3> channels{};
    if (!indexed) channels = ReadChannels(reader, info);
    // The pixels may not start inside the headers, nor beyond the file.
    if (pixelOffset < reader.Position() || pixelOffset > bytes.size()) throw EInvalidGraphic();
    std::vector<TColor> colors;
    if (indexed) colors = ReadPalette(reader, info, pixelOffset);

    if (!IsRle(info)) CheckRowsPresent(info, bytes.size() - pixelOffset);

    TBitmap bitmap = NewBitmap(FormatOf(info), info);
    if (!IsEmpty(info)) {
        if (IsRle(info)) {
            reader.Seek(pixelOffset);
            TRleDecoder(reader, info, bitmap).Run();
        } else {
            ReadRows(bytes, pixelOffset, info, channels, bitmap);
        }
    }
    // Last, so that sizing the bitmap cannot add a colour to the palette.
    if (indexed) bitmap.SetPalette(std::move(colors));
    return bitmap;
}

} // namespace o2t
