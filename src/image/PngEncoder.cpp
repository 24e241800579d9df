// EncodePng: the file is written by hand around one libdeflate zlib stream,
// which compresses a whole image at once some four times as fast as zlib
// streams it through libpng, into smaller files. The rows are filtered as
// libpng filters them, so only the deflate differs from what libpng wrote.

#include "image/PngCodec.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "base/Errors.h"
#include "image/PngFormat.h"

namespace o2t {

namespace {

constexpr const char* kWriteErrorText = "Write Image (PNG): Write Error";

// Chosen on the images the stress skin and the example skin write: the
// lowest level at which every file is smaller than zlib's default level made
// it through libpng (6 left one the same size, 5 and below some larger), at
// about a fifth of the processor time. 7 costs some 5 % more than 6; 8 a
// quarter more, for sizes within half a percent.
constexpr int kCompressionLevel = 7;

// Bytes of a truecolour pixel in the file, and how far back the filters look.
constexpr std::size_t kRgbBytes = 3;

enum TFilterType : std::uint8_t { ftNone = 0, ftSub = 1, ftUp = 2, ftAverage = 3, ftPaeth = 4 };

struct TCompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};
using TCompressor = std::unique_ptr<libdeflate_compressor, TCompressorDeleter>;

struct TFileLayout {
    std::uint8_t ColorType = ctRgb;
    std::uint8_t BitDepth = 8;
    std::size_t RowBytes = 0; // one row in the file, without its filter byte
};

TFileLayout LayoutOf(const TBitmap& bitmap)
{
    const TPixelFormat format = bitmap.PixelFormat();
    const auto width = static_cast<std::size_t>(bitmap.Width());
    if (IsPaletteFormat(format)) {
        const int bits = BitsPerPixel(format);
        return {ctPalette, static_cast<std::uint8_t>(bits), (width * bits + 7) / 8};
    }
    // Anything else is written as 24 bits, the display layout.
    return {ctRgb, 8, width * kRgbBytes};
}

// ---- Chunks ----

void PutU32(std::uint8_t* at, std::uint32_t value)
{
    at[0] = static_cast<std::uint8_t>(value >> 24);
    at[1] = static_cast<std::uint8_t>(value >> 16);
    at[2] = static_cast<std::uint8_t>(value >> 8);
    at[3] = static_cast<std::uint8_t>(value);
}

void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value)
{
    PutU32(out.data() + at, value);
}

void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.resize(out.size() + 4);
    PutU32(out, out.size() - 4, value);
}

// Appends the length and the type of a chunk; returns where the type starts,
// which is where its CRC starts.
std::size_t BeginChunk(std::vector<std::uint8_t>& out, std::string_view type, std::uint32_t length)
{
    AppendU32(out, length);
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    return typeAt;
}

void EndChunk(std::vector<std::uint8_t>& out, std::size_t typeAt)
{
    AppendU32(out, libdeflate_crc32(0, out.data() + typeAt, out.size() - typeAt));
}

void AppendChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data)
{
    const std::size_t typeAt = BeginChunk(out, type, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    EndChunk(out, typeAt);
}

std::vector<std::uint8_t> HeaderData(const TBitmap& bitmap, const TFileLayout& layout)
{
    std::vector<std::uint8_t> data(13);
    PutU32(data, 0, static_cast<std::uint32_t>(bitmap.Width()));
    PutU32(data, 4, static_cast<std::uint32_t>(bitmap.Height()));
    data[8] = layout.BitDepth;
    data[9] = layout.ColorType;
    // Compression, filter method and interlace all 0: deflate, adaptive, none.
    return data;
}

// Highest palette index a pixel uses.
int HighestIndex(const TBitmap& bitmap)
{
    int highest = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            highest = std::max(highest, bitmap.PixelIndex(x, y));
    return highest;
}

// The bitmap's palette; indexes beyond it show black, so black entries are
// added for them rather than writing a file other readers reject.
std::vector<std::uint8_t> PaletteData(const TBitmap& bitmap, const TFileLayout& layout)
{
    const int capacity = 1 << layout.BitDepth;
    const auto& palette = bitmap.Palette();
    int count = std::min(static_cast<int>(palette.size()), capacity);
    if (count < capacity) count = std::max(count, HighestIndex(bitmap) + 1);
    std::vector<std::uint8_t> data;
    data.reserve(static_cast<std::size_t>(count) * 3);
    for (int i = 0; i < count; ++i) {
        const TColor c = i < static_cast<int>(palette.size()) ? palette[i] : clBlack;
        data.insert(data.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
    }
    return data;
}

// ---- Rows ----

// How libpng weighs a filtered row: its bytes read as signed, by magnitude.
inline std::uint32_t Magnitude(std::uint8_t value)
{
    return value < 128 ? value : 256u - value;
}

// Filters one row with a predictor of (left, above, above left), bytes before
// the row counting as 0, and returns the row's weight. Every byte depends on
// the unfiltered rows only, so the loops vectorise.
template <class TPredictor>
std::uint32_t FilterRow(const std::uint8_t* row, const std::uint8_t* above, std::uint8_t* out, std::size_t count,
                        TPredictor predict)
{
    std::uint32_t weight = 0;
    const std::size_t lead = std::min(count, kRgbBytes);
    for (std::size_t i = 0; i < lead; ++i) {
        out[i] = static_cast<std::uint8_t>(row[i] - predict(0, above[i], 0));
        weight += Magnitude(out[i]);
    }
    for (std::size_t i = lead; i < count; ++i) {
        out[i] = static_cast<std::uint8_t>(row[i] - predict(row[i - kRgbBytes], above[i], above[i - kRgbBytes]));
        weight += Magnitude(out[i]);
    }
    return weight;
}

inline int PaethPredictor(int a, int b, int c)
{
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Chooses each truecolour row's filter as libpng does: every filter is tried
// and the first of the lightest rows wins.
class TAdaptiveFilter {
  public:
    explicit TAdaptiveFilter(std::size_t rowBytes) : rowBytes_(rowBytes), tries_(4 * rowBytes) {}

    // Writes the filter type and the filtered row (rowBytes + 1 bytes).
    void Apply(const std::uint8_t* row, const std::uint8_t* above, std::uint8_t* out)
    {
        std::uint8_t* sub = tries_.data();
        std::uint8_t* up = sub + rowBytes_;
        std::uint8_t* average = up + rowBytes_;
        std::uint8_t* paeth = average + rowBytes_;
        const std::uint8_t* best = row;
        std::uint8_t bestType = ftNone;
        std::uint32_t lightest = 0;
        for (std::size_t i = 0; i < rowBytes_; ++i)
            lightest += Magnitude(row[i]);
        auto consider = [&](std::uint8_t type, const std::uint8_t* candidate, std::uint32_t weight) {
            if (weight >= lightest) return;
            lightest = weight;
            best = candidate;
            bestType = type;
        };
        consider(ftSub, sub, FilterRow(row, above, sub, rowBytes_, [](int a, int, int) { return a; }));
        consider(ftUp, up, FilterRow(row, above, up, rowBytes_, [](int, int b, int) { return b; }));
        consider(ftAverage, average,
                 FilterRow(row, above, average, rowBytes_, [](int a, int b, int) { return (a + b) >> 1; }));
        consider(ftPaeth, paeth, FilterRow(row, above, paeth, rowBytes_, PaethPredictor));
        out[0] = bestType;
        std::memcpy(out + 1, best, rowBytes_);
    }

  private:
    std::size_t rowBytes_;
    std::vector<std::uint8_t> tries_;
};

// One row of 24 or 32 bits (blue, green, red, fourth byte) as red, green, blue.
void ToRgb(const std::uint8_t* src, int width, std::size_t srcBytes, std::uint8_t* dst)
{
    for (int x = 0; x < width; ++x, src += srcBytes, dst += kRgbBytes) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
    }
}

// The size of the rows to filter, and the bytes of a truecolour pixel.
struct TRowsShape {
    int Width = 0, Height = 0;
    std::size_t PixelBytes = 0; // of a truecolour row
};

TRowsShape ShapeOf(const TBitmap& bitmap)
{
    return {bitmap.Width(), bitmap.Height(), static_cast<std::size_t>(BitsPerPixel(bitmap.PixelFormat()) / 8)};
}

// The image data before deflate, each row its filter type and its bytes,
// written to lines from the rows rowAt(y) gives. Palette rows go unfiltered,
// as libpng leaves them; the bits past the last pixel are 0, so that the
// file does not depend on them. Each row is read before its line is
// written, so the lines may overlay the rows themselves: going down when a
// line is no longer than a row (a line then ends before the next row
// starts), else going up (a line then starts after the row above ends).
template <class TRowAt>
void FilterRows(const TRowsShape& shape, const TFileLayout& layout, TRowAt rowAt, std::uint8_t* lines, bool upwards)
{
    const std::size_t lineBytes = layout.RowBytes + 1;
    const int height = shape.Height;
    if (layout.ColorType == ctPalette) {
        const std::size_t usedBits = static_cast<std::size_t>(shape.Width) * layout.BitDepth % 8;
        const auto lastByteMask = static_cast<std::uint8_t>(usedBits == 0 ? 0xFF : 0xFF << (8 - usedBits));
        for (int i = 0; i < height; ++i) {
            const int y = upwards ? height - 1 - i : i;
            std::uint8_t* line = lines + lineBytes * y;
            std::memmove(line + 1, rowAt(y), layout.RowBytes);
            line[0] = ftNone;
            line[layout.RowBytes] &= lastByteMask;
        }
        return;
    }
    // This row and the one above it, unfiltered; above the first row is 0.
    std::vector<std::uint8_t> rows(2 * layout.RowBytes);
    std::uint8_t* row = rows.data();
    std::uint8_t* above = row + layout.RowBytes;
    TAdaptiveFilter filter(layout.RowBytes);
    for (int i = 0; i < height; ++i) {
        const int y = upwards ? height - 1 - i : i;
        ToRgb(rowAt(y), shape.Width, shape.PixelBytes, row);
        if (upwards) {
            if (y > 0)
                ToRgb(rowAt(y - 1), shape.Width, shape.PixelBytes, above);
            else
                std::fill(above, above + layout.RowBytes, std::uint8_t{0});
        }
        filter.Apply(row, above, lines + lineBytes * y);
        if (!upwards) std::swap(row, above);
    }
}

std::size_t LinesSize(const TBitmap& bitmap, const TFileLayout& layout)
{
    return (layout.RowBytes + 1) * static_cast<std::size_t>(bitmap.Height());
}

// Compressors of the level, kept for the next image: each holds tables of
// some hundreds of kilobytes that would otherwise be allocated, and their
// pages faulted in, again for every image. As many are kept as images were
// encoded at once (three for a save), up to a few.
class TCompressors {
  public:
    TCompressor Take()
    {
        {
            const std::lock_guard lock(mutex_);
            if (!kept_.empty()) {
                TCompressor compressor = std::move(kept_.back());
                kept_.pop_back();
                return compressor;
            }
        }
        TCompressor compressor(libdeflate_alloc_compressor(kCompressionLevel));
        if (!compressor) throw EPngError(kWriteErrorText);
        return compressor;
    }

    void Give(TCompressor compressor) noexcept
    {
        const std::lock_guard lock(mutex_);
        if (kept_.size() < kKeptAtMost) {
            try {
                kept_.push_back(std::move(compressor));
            } catch (...) {
            }
        }
    }

  private:
    static constexpr std::size_t kKeptAtMost = 4;
    std::mutex mutex_;
    std::vector<TCompressor> kept_;
};

// Compresses the lines into the zlib stream at out, which has room for
// CompressBound(size) bytes; answers the stream's size.
class TDeflate {
  public:
    TDeflate() : compressor_(Compressors().Take()) {}
    ~TDeflate() { Compressors().Give(std::move(compressor_)); }
    TDeflate(const TDeflate&) = delete;
    TDeflate& operator=(const TDeflate&) = delete;

    std::size_t Bound(std::size_t size) const { return libdeflate_zlib_compress_bound(compressor_.get(), size); }

    std::size_t Compress(const std::uint8_t* lines, std::size_t size, std::uint8_t* out, std::size_t room)
    {
        const std::size_t written = libdeflate_zlib_compress(compressor_.get(), lines, size, out, room);
        // Within the bound it always fits, and the largest bitmap compresses
        // to far less than a chunk can hold; both are checked all the same.
        if (written == 0 || written > kMaxPngChunkLength) throw EPngError(kWriteErrorText);
        return written;
    }

  private:
    // Never destroyed: compressors are given back up to the program's end.
    static TCompressors& Compressors()
    {
        static TCompressors* compressors = new TCompressors;
        return *compressors;
    }

    TCompressor compressor_;
};

// The zlib stream of the filtered rows as one IDAT chunk, then the end. The
// stream is made in a block as large as it could grow, then copied into the
// file at its real size, so the file's memory is only what it holds.
void AppendImageDataAndEnd(std::vector<std::uint8_t>& out, const TByteBlock& lines)
{
    TDeflate deflate;
    TByteBlock stream(deflate.Bound(lines.size()), TFirstTouch::Part);
    const std::size_t size = deflate.Compress(lines.data(), lines.size(), stream.data(), stream.size());
    // Room for the CRC and IEND too, so the file is never copied as it grows.
    out.reserve(out.size() + 8 + size + 4 + 12);
    const std::size_t typeAt = BeginChunk(out, "IDAT", static_cast<std::uint32_t>(size));
    out.insert(out.end(), stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(size));
    EndChunk(out, typeAt);
    AppendChunk(out, "IEND", {});
}

// The signature, the header and the palette.
std::vector<std::uint8_t> FileHead(const TBitmap& bitmap, const TFileLayout& layout)
{
    if (bitmap.Empty()) throw EPngError(kWriteErrorText);
    std::vector<std::uint8_t> out(kPngSignature.begin(), kPngSignature.end());
    AppendChunk(out, "IHDR", HeaderData(bitmap, layout));
    if (layout.ColorType == ctPalette) AppendChunk(out, "PLTE", PaletteData(bitmap, layout));
    return out;
}

} // namespace

std::vector<std::uint8_t> EncodePng(const TBitmap& bitmap)
{
    const TFileLayout layout = LayoutOf(bitmap);
    std::vector<std::uint8_t> out = FileHead(bitmap, layout);
    TByteBlock lines(LinesSize(bitmap, layout));
    FilterRows(
        ShapeOf(bitmap), layout, [&](int y) { return bitmap.ScanLine(y); }, lines.data(), false);
    AppendImageDataAndEnd(out, lines);
    return out;
}

TByteBlock EncodePngInPlace(TBitmap&& bitmap)
{
    const TFileLayout layout = LayoutOf(bitmap);
    const std::vector<std::uint8_t> head = FileHead(bitmap, layout);
    const std::size_t size = LinesSize(bitmap, layout);
    const std::size_t stride = bitmap.Stride();
    const TRowsShape shape = ShapeOf(bitmap);
    // The lines take the picture's own memory, grown where they need more.
    TByteBlock lines = bitmap.ReleaseBits();
    if (lines.size() < size) lines.resize(size);
    std::uint8_t* rows = lines.data();
    FilterRows(
        shape, layout, [&](int y) { return rows + stride * static_cast<std::size_t>(y); }, rows,
        layout.RowBytes + 1 > stride);
    // A 32-bit picture leaves a quarter of its memory unused by the lines.
    lines.Shrink(size);

    // The stream goes straight into the file, which is then cut to its size:
    // of the room it might have needed only what it holds is touched.
    std::vector<std::uint8_t> end;
    AppendChunk(end, "IEND", {});
    TDeflate deflate;
    const std::size_t lengthAt = head.size(), streamAt = lengthAt + 8, bound = deflate.Bound(size);
    TByteBlock file(streamAt + bound + 4 + end.size(), TFirstTouch::Part);
    std::memcpy(file.data(), head.data(), head.size());
    const std::size_t streamSize = deflate.Compress(lines.data(), size, file.data() + streamAt, bound);
    lines.Release();
    PutU32(file.data() + lengthAt, static_cast<std::uint32_t>(streamSize));
    std::memcpy(file.data() + lengthAt + 4, "IDAT", 4);
    PutU32(file.data() + streamAt + streamSize, libdeflate_crc32(0, file.data() + lengthAt + 4, 4 + streamSize));
    std::memcpy(file.data() + streamAt + streamSize + 4, end.data(), end.size());
    file.resize(streamAt + streamSize + 4 + end.size());
    return file;
}

} // namespace o2t
