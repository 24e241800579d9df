#pragma once
// Decoded image files, keyed by the file's path, size and modification time,
// so that recomposing a preview decodes nothing twice while a file changed on
// disk is read again. Failures are not kept: a damaged file fails every time.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "base/FileIO.h"
#include "image/ABitmap.h"
#include "image/PngDecoder.h"

namespace o2t {

// What one file decodes to. A BMP fills Color only.
struct TDecodedImage : TPngImage {
    TDecodedImage() = default;
    explicit TDecodedImage(TPngImage png) : TPngImage(std::move(png)) {}

    // Colour and transparency combined for blending, built on first use.
    const TABitmap& Combined() const;

  private:
    mutable std::once_flag combinedOnce_;
    mutable TABitmap combined_;
};

enum class TDecodeAs { Png, Bmp };

// The stamp of a regular file; none when the path names no regular file.
std::optional<TFileStamp> RegularFileStamp(const std::filesystem::path& path);

class TImageCache {
  public:
    explicit TImageCache(std::size_t maxBytes = 256u * 1024 * 1024);
    ~TImageCache();
    TImageCache(const TImageCache&) = delete;
    TImageCache& operator=(const TImageCache&) = delete;

    // A cache over the same pictures and budget that holds what it is asked
    // for only while it lives: a picture that leases alone asked for leaves
    // once the last of them is gone, while one this cache itself asked for
    // stays until the budget needs its room. A batch takes one for the skins
    // of each folder, so that a picture no skin still to come can use does
    // not stay.
    std::shared_ptr<TImageCache> Lease() const;

    // The decoded file: from the cache when path, size and time still match,
    // otherwise from decode(), which is called with the file's bytes.
    std::shared_ptr<const TDecodedImage> Get(const std::filesystem::path& path, TDecodeAs as);
    // The same with the stamp just taken of the file, so that a caller who
    // has looked at the file already need not look again.
    std::shared_ptr<const TDecodedImage> Get(const std::filesystem::path& path, TDecodeAs as, TFileStamp stamp);

    // Whether a picture of the file is kept, of whatever version.
    bool Holds(const std::filesystem::path& path, TDecodeAs as) const;
    void Clear();
    // Counted over every cache sharing the pictures.
    std::size_t Hits() const;
    std::size_t Misses() const;

  private:
    struct TShelf;
    TImageCache(std::shared_ptr<TShelf> shelf, std::uint64_t lease);

    std::shared_ptr<TShelf> shelf_;
    std::uint64_t lease_ = 0; // none: what it asks for is kept
};

// Decodes a file without a cache.
std::shared_ptr<const TDecodedImage> DecodeImageFile(const std::filesystem::path& path, TDecodeAs as);

} // namespace o2t
