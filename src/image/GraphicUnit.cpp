#include "image/GraphicUnit.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "image/BmpCodec.h"
#include "base/FileIO.h"
#include "base/TextHelpers.h"

namespace o2t {

namespace {

std::shared_ptr<const TDecodedImage> Decode(const std::filesystem::path& path, TDecodeAs as, TImageCache* cache)
{
    return cache ? cache->Get(path, as) : DecodeImageFile(path, as);
}

} // namespace

TImageKind ImageKindOf(const std::filesystem::path& path)
{
    // Only ASCII letters are lowered: the extension is compared with ASCII
    // texts, and multi-byte names stay intact.
    // The extension runs from the last "." of the file name, so a file named
    // just ".png" is a PNG too.
    // Read in the path's own text, as a composition asks it of every element.
    // Native characters are wide on Windows, where "\\" separates too.
    using TView = std::basic_string_view<std::filesystem::path::value_type>;
    const TView text = path.native();
    constexpr std::filesystem::path::value_type separators[] = {'/', std::filesystem::path::preferred_separator, 0};
    const std::size_t slash = text.find_last_of(separators);
    const TView name = slash == TView::npos ? text : text.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == TView::npos || name.size() - dot != 4) return TImageKind::None;
    char ext[4];
    for (int i = 0; i < 4; ++i) {
        const auto wide = name[dot + i];
        // A wide character beyond ASCII matches no ASCII extension.
        const char c = sizeof wide == 1 || static_cast<std::uint32_t>(wide) < 0x80 ? static_cast<char>(wide) : '\0';
        ext[i] = c;
    }
    const AnsiString lowered = FoldAscii(std::string_view(ext, 4));
    if (lowered == ".png") return TImageKind::Png;
    if (lowered == ".bmp") return TImageKind::Bmp;
    return TImageKind::None;
}

void SetBitmapSize(TBitmap& bitmap, int width, int height)
{
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
}

bool LoadPngFile(const std::filesystem::path& fileName, TBitmap& bitmap, TImageCache* cache)
{
    auto image = Decode(fileName, TDecodeAs::Png, cache);
    bitmap = image->Color;
    return image->HasAlpha;
}

bool LoadPngFileAlpha(const std::filesystem::path& fileName, TBitmap& colorBitmap, TBitmap& alphaBitmap,
                      TImageCache* cache)
{
    auto image = Decode(fileName, TDecodeAs::Png, cache);
    if (image->HasAlpha) alphaBitmap = image->AlphaMask;
    colorBitmap = image->Color;
    return image->HasAlpha;
}

bool LoadImageFile(const std::filesystem::path& fileName, TBitmap& bitmap, TImageCache* cache)
{
    // Copied over the bitmap only once decoded, so a failure leaves it as it
    // was; the copy reuses the bitmap's memory (the preview loads the window
    // into the same three bitmaps at every composition).
    const auto image = DecodedImageFile(fileName, cache);
    bitmap = image ? image->Color : TBitmap();
    return image && image->HasAlpha;
}

std::optional<TDecodeAs> DecodeAsOf(const std::filesystem::path& fileName)
{
    switch (ImageKindOf(fileName)) {
    case TImageKind::Png:
        return TDecodeAs::Png;
    case TImageKind::Bmp:
        return TDecodeAs::Bmp;
    case TImageKind::None:
        break;
    }
    return std::nullopt;
}

std::shared_ptr<const TDecodedImage> DecodedImageFile(const std::filesystem::path& fileName, TImageCache* cache)
{
    const auto as = DecodeAsOf(fileName);
    return as ? Decode(fileName, *as, cache) : nullptr;
}

std::shared_ptr<const TDecodedImage> DecodedImageFile(const std::filesystem::path& fileName, TImageCache& cache,
                                                      TFileStamp stamp)
{
    const auto as = DecodeAsOf(fileName);
    return as ? cache.Get(fileName, *as, stamp) : nullptr;
}

bool LoadImageFileAlpha(const std::filesystem::path& fileName, TBitmap& colorBitmap, TBitmap& alphaBitmap,
                        TImageCache* cache)
{
    colorBitmap.SetPixelFormat(TPixelFormat::pf24bit);
    switch (ImageKindOf(fileName)) {
    case TImageKind::Png:
        return LoadPngFileAlpha(fileName, colorBitmap, alphaBitmap, cache);
    case TImageKind::Bmp:
        colorBitmap = Decode(fileName, TDecodeAs::Bmp, cache)->Color;
        return false;
    case TImageKind::None:
        break;
    }
    return false;
}

bool HasAlphaChannel(const std::filesystem::path& fileName, TImageCache* cache)
{
    if (ImageKindOf(fileName) != TImageKind::Png) return false;
    return Decode(fileName, TDecodeAs::Png, cache)->HasAlpha;
}

bool HasTransparentColor(const std::filesystem::path& fileName, TImageCache* cache)
{
    if (ImageKindOf(fileName) != TImageKind::Png || !FileExists(fileName)) return false;
    auto image = Decode(fileName, TDecodeAs::Png, cache);
    return !image->HasAlpha && image->TransparentColor != clNone;
}

TColor GetTransparentColor(const std::filesystem::path& fileName, TImageCache* cache)
{
    if (!FileExists(fileName)) return clWhite;
    return Decode(fileName, TDecodeAs::Png, cache)->TransparentColor;
}

const char* ImageExtension(TImageFormat format)
{
    return format == TImageFormat::Png ? ".png" : ".bmp";
}

namespace {

// What an empty bitmap is written as: one transparent pixel.
TBitmap Placeholder()
{
    TBitmap placeholder;
    placeholder.SetSize(1, 1);
    placeholder.SetPixel(0, 0, clFuchsia);
    return placeholder;
}

} // namespace

std::vector<std::uint8_t> EncodeImageFile(const TBitmap& bitmap, TImageFormat format)
{
    if (bitmap.Empty()) {
        const TBitmap placeholder = Placeholder();
        return format == TImageFormat::Png ? EncodePng(placeholder) : EncodeBmp(placeholder);
    }
    return format == TImageFormat::Png ? EncodePng(bitmap) : EncodeBmp(bitmap);
}

TByteBlock EncodeImageFileInPlace(TBitmap&& bitmap, TImageFormat format)
{
    TBitmap picture = bitmap.Empty() ? Placeholder() : std::move(bitmap);
    bitmap.Clear();
    return format == TImageFormat::Png ? EncodePngInPlace(std::move(picture)) : EncodeBmpBlock(picture);
}

void SaveImageFile(const std::filesystem::path& baseName, const TBitmap& bitmap, TImageFormat format)
{
    std::filesystem::path fileName = baseName;
    fileName += ImageExtension(format);
    WriteFileAtomic(fileName, EncodeImageFile(bitmap, format));
}

} // namespace o2t
