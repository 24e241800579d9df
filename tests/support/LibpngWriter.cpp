#include "support/LibpngWriter.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>

#include "base/Errors.h"

using namespace o2t;

namespace o2t::testsupport {

namespace {

// libpng leaves by longjmp, which must not skip a C++ destructor: everything
// it touches is plain data owned by the caller.
struct TLibpngWrite {
    std::vector<std::uint8_t>* Out = nullptr;
    const std::uint8_t* const* Rows = nullptr;
    png_uint_32 Width = 0;
    png_uint_32 Height = 0;
    int BitDepth = 8;
    int ColorType = PNG_COLOR_TYPE_RGB;
    int PaletteCount = 0;
    png_color Palette[256] = {};
    bool HasFourthByte = false;
};

bool AppendBytes(std::vector<std::uint8_t>& out, const std::uint8_t* data, std::size_t count) noexcept
{
    try {
        out.insert(out.end(), data, data + count);
        return true;
    } catch (...) {
        return false;
    }
}

void WriteToMemory(png_structp png, png_bytep data, std::size_t count)
{
    auto* job = static_cast<TLibpngWrite*>(png_get_io_ptr(png));
    if (!AppendBytes(*job->Out, data, count)) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

[[noreturn]] void OnWriteError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

bool RunLibpngWrite(TLibpngWrite& job)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnWriteError, IgnoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &job, WriteToMemory, FlushNothing);
    png_set_compression_level(png, Z_DEFAULT_COMPRESSION);
    png_set_IHDR(png, info, job.Width, job.Height, job.BitDepth, job.ColorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (job.ColorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, job.Palette, job.PaletteCount);
    png_write_info(png, info);
    if (job.ColorType == PNG_COLOR_TYPE_RGB) {
        // Our rows are blue, green, red (and a fourth byte): libpng swaps and
        // drops on the fly, so rows go out straight from the bitmap.
        png_set_bgr(png);
        if (job.HasFourthByte) png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    for (png_uint_32 y = 0; y < job.Height; ++y)
        png_write_row(png, job.Rows[y]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The bitmap's palette, with black entries for the indexes beyond it that
// pixels use.
void FillPalette(TLibpngWrite& job, const TBitmap& bitmap)
{
    int highest = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            highest = std::max(highest, bitmap.PixelIndex(x, y));
    const int capacity = 1 << job.BitDepth;
    const auto& palette = bitmap.Palette();
    int count = std::min(static_cast<int>(palette.size()), capacity);
    if (count < capacity) count = std::max(count, highest + 1);
    job.PaletteCount = count;
    for (int i = 0; i < count; ++i) {
        const TColor c = i < static_cast<int>(palette.size()) ? palette[i] : clBlack;
        job.Palette[i] = {RedOf(c), GreenOf(c), BlueOf(c)};
    }
}

} // namespace

std::vector<std::uint8_t> EncodePngWithLibpng(const TBitmap& bitmap)
{
    std::vector<std::uint8_t> out;
    // Room for what deflate may give back for the rows, as the tool had it,
    // so that the file is not copied as it grows.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(std::max(bitmap.Width(), 0)) * 3 + 1);
    const std::uint64_t raw = rowBytes * static_cast<std::uint64_t>(std::max(bitmap.Height(), 0));
    out.reserve(static_cast<std::size_t>(raw + raw / 500 + 4096));
    std::vector<const std::uint8_t*> rows(static_cast<std::size_t>(std::max(bitmap.Height(), 0)));
    for (int y = 0; y < bitmap.Height(); ++y)
        rows[y] = bitmap.ScanLine(y);

    TLibpngWrite job;
    job.Out = &out;
    job.Rows = rows.data();
    job.Width = static_cast<png_uint_32>(std::max(bitmap.Width(), 0));
    job.Height = static_cast<png_uint_32>(rows.size());
    const TPixelFormat format = bitmap.PixelFormat();
    if (IsPaletteFormat(format)) {
        job.ColorType = PNG_COLOR_TYPE_PALETTE;
        job.BitDepth = BitsPerPixel(format);
        FillPalette(job, bitmap);
    } else {
        job.HasFourthByte = format == TPixelFormat::pf32bit;
    }
    if (!RunLibpngWrite(job)) throw EPngError("Write Image (PNG): Write Error");
    return out;
}

} // namespace o2t::testsupport
