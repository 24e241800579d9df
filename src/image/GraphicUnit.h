#pragma once
// The only door to image files: the kind of a file by its extension, loading
// the colour image and the alpha mask, the PNG transparency questions, and
// writing bitmaps as PNG or BMP. Paths are native, already resolved.
// A cache, when given, saves decoding a file again; results are the same.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "image/ImageCache.h"
#include "image/TBitmap.h"

namespace o2t {

enum class TImageKind { None, Png, Bmp };

// The kind of image file a bitmap is written as.
enum class TImageFormat { Png, Bmp };

// ".png" or ".bmp".
const char* ImageExtension(TImageFormat format);

// ".png" or ".bmp" in any letter case; anything else is no image.
TImageKind ImageKindOf(const std::filesystem::path& path);

// Sets the width, then the height; a bitmap without a layout takes the display's.
void SetBitmapSize(TBitmap& bitmap, int width, int height);

// Decodes the file as a PNG, whatever its extension; Bitmap becomes the colour
// image. Returns the has-alpha flag.
bool LoadPngFile(const std::filesystem::path& fileName, TBitmap& bitmap, TImageCache* cache = nullptr);

// As LoadPngFile; with the flag set AlphaBitmap becomes the alpha mask,
// otherwise it is left as it was.
bool LoadPngFileAlpha(const std::filesystem::path& fileName, TBitmap& colorBitmap, TBitmap& alphaBitmap,
                      TImageCache* cache = nullptr);

// The colour image of a PNG or BMP by kind; a file of no kind reads nothing
// and leaves Bitmap empty. Returns the has-alpha flag of a PNG, else false.
bool LoadImageFile(const std::filesystem::path& fileName, TBitmap& bitmap, TImageCache* cache = nullptr);

// What LoadImageFile would copy into a bitmap, shared instead (for a look at
// the picture without a copy of it); none for a file of no image kind.
std::shared_ptr<const TDecodedImage> DecodedImageFile(const std::filesystem::path& fileName,
                                                      TImageCache* cache = nullptr);
// The same from the cache with the stamp just taken of the file, for a
// caller who has looked at the file already.
std::shared_ptr<const TDecodedImage> DecodedImageFile(const std::filesystem::path& fileName, TImageCache& cache,
                                                      TFileStamp stamp);
// How a file of this kind is decoded: by its extension; none for a file of no
// image kind.
std::optional<TDecodeAs> DecodeAsOf(const std::filesystem::path& fileName);

// Converts ColorBitmap to 24 bits, then loads colour and alpha by kind.
bool LoadImageFileAlpha(const std::filesystem::path& fileName, TBitmap& colorBitmap, TBitmap& alphaBitmap,
                        TImageCache* cache = nullptr);

// For a PNG the decoded has-alpha flag; false for other kinds without
// touching the file.
bool HasAlphaChannel(const std::filesystem::path& fileName, TImageCache* cache = nullptr);

// True for an existing PNG without alpha that declares a transparent colour.
bool HasTransparentColor(const std::filesystem::path& fileName, TImageCache* cache = nullptr);

// The transparent colour of an existing file decoded as PNG (clNone when
// none); white for a missing file.
TColor GetTransparentColor(const std::filesystem::path& fileName, TImageCache* cache = nullptr);

// The bytes of the file SaveImageFile writes. An image file cannot be empty:
// an empty bitmap becomes one transparent (fuchsia) pixel.
std::vector<std::uint8_t> EncodeImageFile(const TBitmap& bitmap, TImageFormat format);
// The same bytes in a block of their size, from a picture no longer needed,
// which is left empty: a PNG is made in the picture's own memory.
TByteBlock EncodeImageFileInPlace(TBitmap&& bitmap, TImageFormat format);

// Writes baseName + ".png" or ".bmp"; throws EFCreateError.
void SaveImageFile(const std::filesystem::path& baseName, const TBitmap& bitmap, TImageFormat format);

} // namespace o2t
