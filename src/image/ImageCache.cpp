#include "image/ImageCache.h"

#include <iterator>

#include "image/BmpCodec.h"
#include "base/FileIO.h"
#include "base/Errors.h"

namespace o2t {

namespace {

std::size_t Footprint(const TDecodedImage& image)
{
    const std::size_t pixels = static_cast<std::size_t>(image.Color.Width()) * image.Color.Height();
    // An image with alpha may also hold its combined 32-bit form.
    return image.Color.Stride() * image.Color.Height() + image.AlphaMask.Stride() * image.AlphaMask.Height() +
           (image.HasAlpha ? pixels * 4 : 0) + 256;
}

std::shared_ptr<const TDecodedImage> DecodeBytes(const std::vector<std::uint8_t>& bytes, TDecodeAs as)
{
    if (as == TDecodeAs::Png) return std::make_shared<TDecodedImage>(DecodePng(bytes));
    auto image = std::make_shared<TDecodedImage>();
    image->Color = DecodeBmp(bytes);
    return image;
}

} // namespace

const TABitmap& TDecodedImage::Combined() const
{
    std::call_once(combinedOnce_, [this] {
        TBitmap color = Color;
        TBitmap alpha = AlphaMask;
        CombineAlpha(color, alpha, combined_);
    });
    return combined_;
}

std::shared_ptr<const TDecodedImage> DecodeImageFile(const std::filesystem::path& path, TDecodeAs as)
{
    return DecodeBytes(ReadFileBytes(path), as);
}

void TImageCache::Erase(std::list<TEntry>::iterator it)
{
    bytes_ -= it->Bytes;
    IndexOf(it->As).erase(it->Path);
    entries_.erase(it);
}

std::optional<TFileStamp> RegularFileStamp(const std::filesystem::path& path)
{
    int error = 0;
    const auto found = StampOfPath(path, error);
    if (!found || !found->Regular) return std::nullopt;
    return found->Stamp;
}

std::shared_ptr<const TDecodedImage> TImageCache::Get(const std::filesystem::path& path, TDecodeAs as)
{
    int error = 0;
    const auto found = StampOfPath(path, error);
    if (!found) throw EFOpenError(path, error);
    return Get(path, as, found->Stamp);
}

std::shared_ptr<const TDecodedImage> TImageCache::Get(const std::filesystem::path& path, TDecodeAs as,
                                                      TFileStamp stamp)
{
    const auto& key = path.native();
    const std::int64_t mtime = stamp.MTimeNs;
    {
        std::lock_guard lock(mutex_);
        if (auto found = IndexOf(as).find(key); found != IndexOf(as).end()) {
            const auto it = found->second;
            if (it->Size == stamp.Size && it->MTimeNs == mtime) {
                entries_.splice(entries_.begin(), entries_, it);
                ++hits_;
                return it->Image;
            }
            Erase(it);
        }
        ++misses_;
    }
    // Decode outside the lock; the stat taken before the read keys the entry,
    // so a file changed while it is read is read again next time.
    auto image = DecodeImageFile(path, as);
    const std::size_t bytes = Footprint(*image);
    std::lock_guard lock(mutex_);
    if (bytes <= maxBytes_) {
        if (auto found = IndexOf(as).find(key); found != IndexOf(as).end()) Erase(found->second);
        entries_.push_front({as, key, stamp.Size, mtime, bytes, image});
        IndexOf(as).emplace(key, entries_.begin());
        bytes_ += bytes;
        while (bytes_ > maxBytes_ && !entries_.empty()) Erase(std::prev(entries_.end()));
    }
    return image;
}

void TImageCache::Clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
    pngIndex_.clear();
    bmpIndex_.clear();
    bytes_ = 0;
}

} // namespace o2t
