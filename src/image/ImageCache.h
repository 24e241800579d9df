#pragma once
// Decoded image files, keyed by the file's path, size and modification time,
// so that recomposing a preview decodes nothing twice while a file changed on
// disk is read again. Failures are not kept: a damaged file fails every time.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/FileIO.h"
#include "image/ABitmap.h"
#include "image/PngCodec.h"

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
    explicit TImageCache(std::size_t maxBytes = 256u * 1024 * 1024) : maxBytes_(maxBytes) {}

    // The decoded file: from the cache when path, size and time still match,
    // otherwise from decode(), which is called with the file's bytes.
    std::shared_ptr<const TDecodedImage> Get(const std::filesystem::path& path, TDecodeAs as);
    // The same with the stamp just taken of the file, so that a caller who
    // has looked at the file already need not look again.
    std::shared_ptr<const TDecodedImage> Get(const std::filesystem::path& path, TDecodeAs as, TFileStamp stamp);

    void Clear();
    std::size_t Hits() const { return hits_; }
    std::size_t Misses() const { return misses_; }

private:
    struct TEntry {
        TDecodeAs As;
        std::filesystem::path::string_type Path; // native
        std::uintmax_t Size;
        std::int64_t MTimeNs;
        std::size_t Bytes;
        std::shared_ptr<const TDecodedImage> Image;
    };
    void Erase(std::list<TEntry>::iterator it);

    std::mutex mutex_;
    std::list<TEntry> entries_; // most recently used first
    // The entries by native path, one index for each way of decoding: a
    // composition looks up every element's file, with no key to build.
    using TIndex = std::unordered_map<std::filesystem::path::string_type, std::list<TEntry>::iterator>;
    TIndex& IndexOf(TDecodeAs as) { return as == TDecodeAs::Png ? pngIndex_ : bmpIndex_; }
    TIndex pngIndex_, bmpIndex_;
    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
    std::size_t hits_ = 0, misses_ = 0;
};

// Decodes a file without a cache.
std::shared_ptr<const TDecodedImage> DecodeImageFile(const std::filesystem::path& path, TDecodeAs as);

} // namespace o2t
