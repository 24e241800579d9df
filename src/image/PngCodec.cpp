#include "image/PngCodec.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>

#include "base/Errors.h"
#include "image/ByteReader.h"
#include "image/PngFormat.h"

namespace o2t {

namespace {

constexpr const char* kNotPngText = "PNG LoadStream: Not PNG Format";
constexpr const char* kTwoHeadersText = "Read Header(PNG): appear two IHDR";
constexpr const char* kColorTypeText = "Read Header(PNG): Error ColorType";
constexpr const char* kCompressionText = "Read Header(PNG): not support Compression";
constexpr const char* kFilterText = "Read Header(PNG): not supprt Filter";
constexpr const char* kInterlaceText = "Read Header(PNG): not interlace type";
constexpr const char* kGreyDepthText = "Read Header(PNG): Error Bitdepth";
constexpr const char* kGreyAlphaDepthText = "Read Header(PNG): not Use AlphaChannel";
constexpr const char* kColorDepthText = "Read Header(PNG): Error BitDepth";
constexpr const char* kZlibText = "PNG LoadStream: Error ZLIB";
constexpr const char* kReadErrorText = "Read Image (PNG): Read Error";

// Deflate cannot expand data by more than this factor, so IDAT bytes bound
// how much image a file can really hold; the slack covers tiny streams.
constexpr std::uint64_t kMaxInflateRatio = 1032;
constexpr std::uint64_t kInflateSlack = 1024;

// One byte per sample after reduction to 8 bits; four samples at most.
constexpr std::uint64_t kMaxDecodedBytes = 4 * static_cast<std::uint64_t>(kMaxBitmapPixels);

// Handed to TByteReader as well, in ParseHeader and ScanChunks. It never returns, so callers need
// no return after it.
[[noreturn]] void FailRead()
{
    throw EPngError(kReadErrorText);
}

// The IHDR fields that later steps need. Compression and filter method are left out because
// ParseHeader accepts nothing but 0 for them.
struct TPngHeader {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint8_t BitDepth = 0;
    std::uint8_t ColorType = 0;
    std::uint8_t Interlace = 0;
};

// Grey and palette images take the default of 1: a palette pixel is a single index.
int SamplesPerPixel(std::uint8_t colorType)
{
    switch (colorType) {
    case ctRgb:
        return 3;
    case ctGreyAlpha:
        return 2;
    case ctRgba:
        return 4;
    default:
        return 1;
    }
}

bool IsOneOf(std::uint8_t value, std::initializer_list<std::uint8_t> allowed)
{
    return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

// The header checks run in a fixed order so that a file with several faults
// always gets the same message.
TPngHeader ParseHeader(std::span<const std::uint8_t> data)
{
    // IHDR has a fixed size: two 4-byte dimensions and five single bytes.
    if (data.size() != 13) FailRead();
    TByteReader reader(data, FailRead);
    TPngHeader header;
    header.Width = reader.U32Be();
    header.Height = reader.U32Be();
    header.BitDepth = reader.U8();
    header.ColorType = reader.U8();
    const std::uint8_t compression = reader.U8();
    const std::uint8_t filter = reader.U8();
    header.Interlace = reader.U8();

    // Only the low three bits pick the family here, so that a bad type with higher bits set still
    // goes through the depth messages first. Type 9 gives family 1 and the colour type text; type
    // 8 passes as grey and is refused further down with the read error.
    const std::uint8_t family = header.ColorType & 7;
    if (IsOneOf(family, {1, 5, 7})) throw EPngError(kColorTypeText);
    // A value of 1, here or for the filter, passes this test and ends in the general read error
    // below, so the two cases carry different messages.
    if (compression > 1) throw EPngError(kCompressionText);
    if (filter > 1) throw EPngError(kFilterText);
    if (header.Interlace > 1) throw EPngError(kInterlaceText);
    if (family == ctGrey || family == ctGreyAlpha) {
        if (!IsOneOf(header.BitDepth, {1, 2, 4, 8, 16})) throw EPngError(kGreyDepthText);
        if (family == ctGreyAlpha && header.BitDepth < 8) throw EPngError(kGreyAlphaDepthText);
    } else if (family == ctPalette) {
        if (!IsOneOf(header.BitDepth, {1, 2, 4, 8})) throw EPngError(kColorDepthText);
    } else if (!IsOneOf(header.BitDepth, {8, 16})) {
        throw EPngError(kColorDepthText);
    }
    // Values the messages above do not name are no PNG at all.
    if (header.ColorType > ctRgba || compression != 0 || filter != 0) FailRead();
    // Zero dimensions stop here, so the code after the header can count on at least one row and
    // one column.
    if (header.Width == 0 || header.Height == 0 || header.Width > kMaxPngChunkLength ||
        header.Height > kMaxPngChunkLength)
        FailRead();
    CheckBitmapSize(header.Width, header.Height);
    return header;
}

// Fewest bytes the pixels take unfiltered; interlacing only adds to it.
std::uint64_t MinimumPixelBytes(const TPngHeader& header)
{
    // The first factor is widened to 64 bits so that the product does not wrap at 32. A 3 x 3
    // image of 1-bit grey has 9 bits, which rounds up to 2 bytes; the padding of each row to whole
    // bytes is ignored, which keeps this a lower bound.
    const std::uint64_t bits = static_cast<std::uint64_t>(header.Width) * header.Height *
                               static_cast<std::uint64_t>(SamplesPerPixel(header.ColorType)) * header.BitDepth;
    return (bits + 7) / 8;
}

// Bytes of one decoded row: one byte per sample once 16 bits are cut to
// their high byte and packed samples are spread out.
std::size_t DecodedRowBytes(const TPngHeader& header)
{
    // The bit depth plays no part: a row of 10 pixels takes 10 bytes as 1-bit grey and 40 as RGBA,
    // whether the file holds 8 or 16 bits per sample.
    return static_cast<std::size_t>(header.Width) * static_cast<std::size_t>(SamplesPerPixel(header.ColorType));
}

// Checks the size of the very buffer DecodePng is about to allocate.
void CheckDecodedSize(const TPngHeader& header)
{
    const std::uint64_t total = static_cast<std::uint64_t>(DecodedRowBytes(header)) * header.Height;
    if (total > kMaxDecodedBytes)
        throw ELimitError("画像が大きすぎます (展開後 " + std::to_string(total) + " バイト、上限は " +
                          std::to_string(kMaxDecodedBytes) + " バイト)");
}

// Walks the chunk stream before libpng sees it, so that the header faults get
// their own messages and nothing is allocated for an impossible image.
TPngHeader ScanChunks(std::span<const std::uint8_t> bytes)
{
    // The length is tested first, since std::equal would read past the end of a shorter input.
    if (bytes.size() < kPngSignature.size() || !std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin()))
        throw EPngError(kNotPngText);
    TByteReader reader(bytes.subspan(kPngSignature.size()), FailRead);
    TPngHeader header;
    bool haveHeader = false;
    std::uint64_t idatBytes = 0;
    // Leaves only at IEND or by an exception; bytes after IEND are not looked at.
    for (bool end = false; !end;) {
        const std::uint32_t length = reader.U32Be();
        if (length > kMaxPngChunkLength) FailRead();
        auto typeBytes = reader.Bytes(4);
        const std::string type(typeBytes.begin(), typeBytes.end());
        auto data = reader.Bytes(length);
        reader.Bytes(4); // the CRC; libpng checks it
        if (type == "IHDR") {
            if (haveHeader) throw EPngError(kTwoHeadersText);
            header = ParseHeader(data);
            // Every other chunk is refused until this is set, IEND included, so the header is
            // filled whenever the loop ends normally.
            haveHeader = true;
        } else if (!haveHeader) {
            FailRead();
        } else if (type == "IDAT") {
            // Image data may be split over several IDAT chunks, so their lengths are summed.
            idatBytes += length;
        } else if (type == "IEND") {
            end = true;
        }
    }
    // With 100 IDAT bytes the bound is 100 * 1032 + 1024 = 104224 bytes, so a 1000 x 1000 8-bit
    // RGB header, which needs 3000000, is refused before its buffer exists. Small pictures can
    // pass with too little data; libpng then finds the shortage.
    if (idatBytes * kMaxInflateRatio + kInflateSlack < MinimumPixelBytes(header)) FailRead();
    CheckDecodedSize(header);
    return header;
}

// ---- libpng, reading ----
// libpng leaves by longjmp, which must not skip a C++ destructor: everything
// it touches is plain data owned by the caller.

enum class TReadStage { Header, StartRows, Pixels };
// ZlibFailed is kept apart from Failed only because DecodePng reports it with a text of its own.
enum class TLibpngResult { Ok, Failed, ZlibFailed };

struct TLibpngRead {
    const std::uint8_t* Data = nullptr;
    std::size_t Size = 0;
    std::size_t Pos = 0;
    std::uint8_t** Rows = nullptr;
    std::size_t RowBytes = 0;
    bool Bgr = false; // colour samples as blue, green, red
    TReadStage Stage = TReadStage::Header;
    // The last libpng error, cut to 159 characters; IsInflateStartFailure compares it.
    char Message[160] = {};
    // Raw palette and tRNS as the file gives them.
    int PaletteCount = 0;
    png_color Palette[256] = {};
    bool HasTrns = false;
    int TransCount = 0;
    png_byte TransAlpha[256] = {};
    png_color_16 TransColor = {};
};

void ReadFromMemory(png_structp png, png_bytep out, std::size_t count)
{
    auto* job = static_cast<TLibpngRead*>(png_get_io_ptr(png));
    // Pos never exceeds Size, so the subtraction cannot wrap, whereas Pos + count might. With Size
    // 100 and Pos 90, a request for 20 fails because only 10 are left. png_error does not return,
    // so the copy below is not reached.
    if (count > job->Size - job->Pos) png_error(png, "unexpected end of data");
    std::memcpy(out, job->Data + job->Pos, count);
    job->Pos += count;
}

[[noreturn]] void OnReadError(png_structp png, png_const_charp message)
{
    auto* job = static_cast<TLibpngRead*>(png_get_error_ptr(png));
    // The message has to be copied before the jump, which abandons the libpng frames that may hold
    // it.
    std::snprintf(job->Message, sizeof job->Message, "%s", message ? message : "");
    // Jumping here keeps libpng's default handler from printing.
    png_longjmp(png, 1);
}

// Warnings do not stop the decoding and are not reported.
void IgnoreWarning(png_structp, png_const_charp) {}

// libpng starts inflate while it prepares the rows and reports a failed start
// with zlib's own words.
bool IsInflateStartFailure(const TLibpngRead& job)
{
    // The stage matters as well as the text: the same words during the pixel stage count as an
    // ordinary read failure.
    return job.Stage == TReadStage::StartRows && (std::strcmp(job.Message, "insufficient memory") == 0 ||
                                                  std::strcmp(job.Message, "unsupported zlib version") == 0);
}

// Copies rather than keeping pointers, because the tables belong to libpng and are freed with its
// structs, before BuildImage runs.
void KeepPaletteAndTrns(png_structp png, png_infop info, TLibpngRead& job)
{
    png_colorp palette = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &palette, &count) & PNG_INFO_PLTE) {
        // Clamped to the fixed array, which bounds the copy below.
        job.PaletteCount = std::clamp(count, 0, 256);
        std::memcpy(job.Palette, palette, sizeof(png_color) * job.PaletteCount);
    }
    png_bytep alpha = nullptr;
    int transCount = 0;
    png_color_16p color = nullptr;
    if (png_get_tRNS(png, info, &alpha, &transCount, &color) & PNG_INFO_tRNS) {
        job.HasTrns = true;
        // The alpha table serves palette images and the single colour serves grey and truecolour;
        // BuildImage chooses between them by colour type.
        if (alpha) {
            job.TransCount = std::clamp(transCount, 0, 256);
            std::memcpy(job.TransAlpha, alpha, job.TransCount);
        }
        if (color) job.TransColor = *color;
    }
}

TLibpngResult RunLibpngRead(TLibpngRead& job)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, OnReadError, IgnoreWarning);
    if (!png) return TLibpngResult::Failed;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return TLibpngResult::Failed;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return IsInflateStartFailure(job) ? TLibpngResult::ZlibFailed : TLibpngResult::Failed;
    }
    png_set_read_fn(png, &job, ReadFromMemory);
    png_read_info(png, info);
    KeepPaletteAndTrns(png, info, job);
    png_set_strip_16(png);
    png_set_packing(png);
    if (job.Bgr) png_set_bgr(png);
    png_set_interlace_handling(png);
    job.Stage = TReadStage::StartRows;
    png_read_update_info(png, info);
    job.Stage = TReadStage::Pixels;
    if (png_get_rowbytes(png, info) != job.RowBytes) png_error(png, "unexpected row size");
    png_read_image(png, job.Rows);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return TLibpngResult::Ok;
}

// ---- Building our bitmaps from the decoded samples ----

// Every pixel is written by the caller, from the decoded rows.
TBitmap MakeBitmap(TPixelFormat format, int width, int height, std::vector<TColor> palette)
{
    TBitmap bitmap;
    bitmap.Reshape(format, width, height);
    if (IsPaletteFormat(format)) bitmap.SetPalette(std::move(palette));
    return bitmap;
}

// Spaces the greys evenly from black to white: 4 levels give 0, 85, 170 and 255. It needs at least
// 2 levels, as it divides by levels - 1; the callers pass 2 to 256.
std::vector<TColor> GreyPalette(int levels)
{
    std::vector<TColor> palette(levels);
    for (int i = 0; i < levels; ++i) {
        const auto v = static_cast<std::uint8_t>(i * 255 / (levels - 1));
        palette[i] = RGBColor(v, v, v);
    }
    return palette;
}

// Packs one index per byte into the bitmap's 1, 4 or 8 bit rows.
void StoreIndexes(TBitmap& bitmap, std::uint8_t* const* rows)
{
    const int bits = BitsPerPixel(bitmap.PixelFormat());
    const int width = bitmap.Width();
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* src = rows[y];
        std::uint8_t* dst = bitmap.ScanLine(y);
        if (bits == 8) {
            std::memcpy(dst, src, width);
            continue;
        }
        // Cleared first because the pixels are merged in with OR; this also leaves the padding
        // bits 0.
        std::memset(dst, 0, bitmap.Stride());
        const int perByte = 8 / bits;
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel takes the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1 by
            // 0; at 1 bit, x = 9 goes into byte 1 with a shift of 6. The mask keeps an oversized
            // sample out of its neighbour's bits.
            const int shift = 8 - bits * (x % perByte + 1);
            dst[x / perByte] |= static_cast<std::uint8_t>((src[x] & ((1 << bits) - 1)) << shift);
        }
    }
}

// Grey samples, with or without alpha, become indexes of the grey palette.
void StoreGrey(TBitmap& bitmap, std::uint8_t* const* rows, int samples)
{
    // The palette has 256 levels here, so a sample is its own index. With alpha, samples is 2 and
    // the step skips it: pixel 3 is read from byte 6.
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* src = rows[y];
        std::uint8_t* dst = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            dst[x] = src[x * samples];
    }
}

// Swaps the file's red, green, blue to the bitmap's blue, green, red. For RGBA the source advances
// by 4, passing over the alpha that MaskFromAlphaSamples reads separately.
void StoreRgb(TBitmap& bitmap, std::uint8_t* const* rows, int samples)
{
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::uint8_t* src = rows[y];
        std::uint8_t* dst = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x, src += samples, dst += 3) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    }
}

TBitmap MakeMask(int width, int height)
{
    return MakeBitmap(TPixelFormat::pf8bit, width, height, GreyPalette(256));
}

// The mask holds transparency, 255 minus alpha.
TBitmap MaskFromAlphaSamples(int width, int height, std::uint8_t* const* rows, int samples)
{
    TBitmap mask = MakeMask(width, height);
    for (int y = 0; y < height; ++y) {
        // Starts at the first pixel's alpha, which is the last of its samples: offset 3 for RGBA,
        // 1 for grey with alpha.
        const std::uint8_t* src = rows[y] + samples - 1;
        std::uint8_t* dst = mask.ScanLine(y);
        for (int x = 0; x < width; ++x)
            dst[x] = static_cast<std::uint8_t>(255 - src[x * samples]);
    }
    return mask;
}

// The table has an entry for every byte value, so an index beyond the file's palette is still a
// valid lookup.
TBitmap MaskFromIndexes(int width, int height, std::uint8_t* const* rows, const std::array<std::uint8_t, 256>& alpha)
{
    TBitmap mask = MakeMask(width, height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = rows[y];
        std::uint8_t* dst = mask.ScanLine(y);
        for (int x = 0; x < width; ++x)
            dst[x] = static_cast<std::uint8_t>(255 - alpha[src[x]]);
    }
    return mask;
}

// 2-bit images are stored at 4 bits per pixel, so StoreIndexes meets only 1, 4 and 8. Truecolour
// drops to 24 bits even with alpha, which goes to the mask.
TPixelFormat ColorFormat(const TPngHeader& header)
{
    switch (header.ColorType) {
    case ctGrey:
        if (header.BitDepth == 1) return TPixelFormat::pf1bit;
        return header.BitDepth <= 4 ? TPixelFormat::pf4bit : TPixelFormat::pf8bit;
    case ctPalette:
        if (header.BitDepth == 1) return TPixelFormat::pf1bit;
        return header.BitDepth <= 4 ? TPixelFormat::pf4bit : TPixelFormat::pf8bit;
    case ctGreyAlpha:
        return TPixelFormat::pf8bit;
    default:
        return TPixelFormat::pf24bit;
    }
}

// The file's palette is taken at its own length, which may be less than the depth allows. Grey
// gets one entry per sample value: 4 at depth 2, even though the bitmap has 4 bits, and 256 at
// depth 16. Truecolour gets none.
std::vector<TColor> ColorPalette(const TPngHeader& header, const TLibpngRead& job)
{
    if (header.ColorType == ctPalette) {
        std::vector<TColor> palette;
        for (int i = 0; i < job.PaletteCount; ++i)
            palette.push_back(RGBColor(job.Palette[i].red, job.Palette[i].green, job.Palette[i].blue));
        return palette;
    }
    if (header.ColorType == ctGrey || header.ColorType == ctGreyAlpha)
        return GreyPalette(1 << std::min<int>(header.BitDepth, 8));
    return {};
}

// A sample of the file's depth brought to 8 bits as the pixels are; -1 when
// the value cannot occur at that depth.
int SampleTo8(std::uint16_t value, int depth)
{
    // Matches png_set_strip_16: 0x1234 becomes 0x12.
    if (depth == 16) return value >> 8;
    const int top = (1 << depth) - 1;
    if (value > top) return -1;
    // The same formula as GreyPalette, so the result equals the colour the pixel shows: 2 at depth
    // 2 gives 170 in both. At depth 8 the value is unchanged.
    return value * 255 / top;
}

// The colour a grey or truecolour tRNS names; none when it names a value the
// image cannot hold.
TColor TrnsColor(const TPngHeader& header, const png_color_16& trns)
{
    if (header.ColorType == ctGrey) {
        const int grey = SampleTo8(trns.gray, header.BitDepth);
        return grey < 0 ? clNone : RGBColor(grey, grey, grey);
    }
    // One component out of range is enough to make the whole colour unmatchable, hence clNone.
    const int r = SampleTo8(trns.red, header.BitDepth), g = SampleTo8(trns.green, header.BitDepth),
              b = SampleTo8(trns.blue, header.BitDepth);
    return r < 0 || g < 0 || b < 0 ? clNone : RGBColor(r, g, b);
}

// Index of the palette's one fully transparent entry when every other entry
// is opaque; -1 when the table asks for real alpha.
int SingleTransparentIndex(const std::array<std::uint8_t, 256>& alpha)
{
    int zeroIndex = -1;
    for (int i = 0; i < 256; ++i) {
        if (alpha[i] == 255) continue;
        // Stops at the first partial alpha or the second 0. A table with 0 only at entry 5 gives
        // 5; zeros at 5 and 6 give -1, and so does a table that is opaque throughout.
        if (alpha[i] != 0 || zeroIndex >= 0) return -1;
        zeroIndex = i;
    }
    return zeroIndex;
}

// Prefers a single transparent colour and builds a mask only when the table cannot be expressed
// that way. It needs image.Color to have its size and palette already.
void ApplyPaletteTrns(TPngImage& image, const TLibpngRead& job)
{
    std::array<std::uint8_t, 256> alpha;
    // A tRNS chunk may be shorter than the palette; the entries it leaves out are opaque.
    alpha.fill(255);
    std::copy_n(job.TransAlpha, job.TransCount, alpha.begin());
    const int zeroIndex = SingleTransparentIndex(alpha);
    if (zeroIndex >= 0) {
        const auto& palette = image.Color.Palette();
        // The transparent entry may lie beyond a short palette; black stands in for it there.
        image.TransparentColor = zeroIndex < static_cast<int>(palette.size()) ? palette[zeroIndex] : clBlack;
        return;
    }
    image.HasAlpha = true;
    // Works from the decoded rows, which still hold one index per byte, rather than from the
    // packed bitmap.
    image.AlphaMask = MaskFromIndexes(image.Color.Width(), image.Color.Height(), job.Rows, alpha);
}

// Builds the image from the decoded rows; a colour image read straight into
// its own rows comes as read.
TPngImage BuildImage(const TPngHeader& header, const TLibpngRead& job, std::optional<TBitmap> read)
{
    const int width = static_cast<int>(header.Width), height = static_cast<int>(header.Height);
    const int samples = SamplesPerPixel(header.ColorType);
    TPngImage image;
    if (read) {
        image.Color = std::move(*read);
        if (job.HasTrns) image.TransparentColor = TrnsColor(header, job.TransColor);
        return image;
    }
    image.Color = MakeBitmap(ColorFormat(header), width, height, ColorPalette(header, job));
    switch (header.ColorType) {
    case ctGrey:
        if (header.BitDepth >= 8)
            StoreGrey(image.Color, job.Rows, samples);
        else
            StoreIndexes(image.Color, job.Rows);
        break;
    case ctPalette:
        StoreIndexes(image.Color, job.Rows);
        break;
    case ctGreyAlpha:
        StoreGrey(image.Color, job.Rows, samples);
        break;
    default:
        StoreRgb(image.Color, job.Rows, samples);
        break;
    }

    if (header.ColorType == ctGreyAlpha || header.ColorType == ctRgba) {
        image.HasAlpha = true;
        image.AlphaMask = MaskFromAlphaSamples(width, height, job.Rows, samples);
    } else if (job.HasTrns && header.ColorType == ctPalette) {
        ApplyPaletteTrns(image, job);
    } else if (job.HasTrns) {
        image.TransparentColor = TrnsColor(header, job.TransColor);
    }
    return image;
}

} // namespace

TPngImage DecodePng(std::span<const std::uint8_t> bytes)
{
    const TPngHeader header = ScanChunks(bytes);
    const std::size_t rowBytes = DecodedRowBytes(header);
    // libpng writes every row, or fails. Truecolour without alpha is read
    // straight into the colour image, in its order; anything else into rows
    // of samples first.
    std::optional<TBitmap> read;
    TByteBlock pixels;
    std::vector<std::uint8_t*> rows(header.Height);
    if (header.ColorType == ctRgb) {
        read.emplace().Reshape(TPixelFormat::pf24bit, static_cast<int>(header.Width), static_cast<int>(header.Height));
        for (std::size_t y = 0; y < rows.size(); ++y)
            rows[y] = read->ScanLine(static_cast<int>(y));
    } else {
        pixels.resize(rowBytes * header.Height);
        for (std::size_t y = 0; y < rows.size(); ++y)
            rows[y] = pixels.data() + y * rowBytes;
    }

    TLibpngRead job;
    job.Bgr = read.has_value();
    job.Data = bytes.data();
    job.Size = bytes.size();
    job.Rows = rows.data();
    job.RowBytes = rowBytes;
    switch (RunLibpngRead(job)) {
    case TLibpngResult::Ok:
        break;
    case TLibpngResult::ZlibFailed:
        throw EPngError(kZlibText);
    case TLibpngResult::Failed:
        FailRead();
    }
    return BuildImage(header, job, std::move(read));
}

} // namespace o2t
