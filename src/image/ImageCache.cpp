#include "image/ImageCache.h"

#include <algorithm>
#include <future>
#include <iterator>
#include <list>
#include <map>
#include <unordered_map>
#include <vector>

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
    std::call_once(combinedOnce_, [this] { CombineAlpha(Color, AlphaMask, combined_); });
    return combined_;
}

std::shared_ptr<const TDecodedImage> DecodeImageFile(const std::filesystem::path& path, TDecodeAs as)
{
    return DecodeBytes(ReadFileBytes(path), as);
}

std::optional<TFileStamp> RegularFileStamp(const std::filesystem::path& path)
{
    int error = 0;
    const auto found = StampOfPath(path, error);
    if (!found || !found->Regular) return std::nullopt;
    return found->Stamp;
}

// The pictures, shared by a cache and its leases.
struct TImageCache::TShelf {
    struct TEntry {
        TDecodeAs As;
        std::filesystem::path::string_type Path; // native
        std::uintmax_t Size;
        std::int64_t MTimeNs;
        std::size_t Bytes;
        std::shared_ptr<const TDecodedImage> Image;
        bool Kept = false;                 // asked for by a cache that is no lease
        std::vector<std::uint64_t> Leases; // the leases that asked for it
    };
    using TEntries = std::list<TEntry>; // most recently used first
    // The entries by native path, one index for each way of decoding: a
    // composition looks up every element's file, with no key to build.
    using TIndex = std::unordered_map<std::filesystem::path::string_type, TEntries::iterator>;

    explicit TShelf(std::size_t maxBytes) : MaxBytes(maxBytes) {}

    TIndex& IndexOf(TDecodeAs as) { return as == TDecodeAs::Png ? PngIndex : BmpIndex; }

    void Erase(TEntries::iterator it)
    {
        Bytes -= it->Bytes;
        IndexOf(it->As).erase(it->Path);
        Entries.erase(it);
    }

    static void AskedBy(TEntry& entry, std::uint64_t lease)
    {
        if (lease == 0)
            entry.Kept = true;
        else if (std::find(entry.Leases.begin(), entry.Leases.end(), lease) == entry.Leases.end())
            entry.Leases.push_back(lease);
    }

    // What only the lease held leaves.
    void EndLease(std::uint64_t lease)
    {
        std::lock_guard lock(Mutex);
        for (auto it = Entries.begin(); it != Entries.end();) {
            const auto next = std::next(it);
            std::erase(it->Leases, lease);
            if (!it->Kept && it->Leases.empty()) Erase(it);
            it = next;
        }
    }

    // A file being decoded for one cache, which others asking for the same
    // version wait on.
    using TDecodingKey = std::pair<TDecodeAs, std::filesystem::path::string_type>;
    struct TDecoding {
        std::uintmax_t Size;
        std::int64_t MTimeNs;
        std::shared_future<std::shared_ptr<const TDecodedImage>> Image;
    };

    std::mutex Mutex;
    TEntries Entries;
    std::map<TDecodingKey, TDecoding> Decoding;
    TIndex PngIndex, BmpIndex;
    std::size_t MaxBytes;
    std::size_t Bytes = 0;
    std::size_t Hits = 0, Misses = 0;
    std::uint64_t LastLease = 0;
};

TImageCache::TImageCache(std::size_t maxBytes) : shelf_(std::make_shared<TShelf>(maxBytes)) {}

TImageCache::TImageCache(std::shared_ptr<TShelf> shelf, std::uint64_t lease) : shelf_(std::move(shelf)), lease_(lease)
{
}

TImageCache::~TImageCache()
{
    // The pictures themselves live on in whoever still draws with them.
    if (lease_ != 0) shelf_->EndLease(lease_);
}

std::shared_ptr<TImageCache> TImageCache::Lease() const
{
    std::uint64_t lease;
    {
        std::lock_guard lock(shelf_->Mutex);
        lease = ++shelf_->LastLease;
    }
    return std::shared_ptr<TImageCache>(new TImageCache(shelf_, lease));
}

std::shared_ptr<const TDecodedImage> TImageCache::Get(const std::filesystem::path& path, TDecodeAs as)
{
    int error = 0;
    const auto found = StampOfPath(path, error);
    if (!found) throw EFOpenError(path, error);
    return Get(path, as, found->Stamp);
}

std::shared_ptr<const TDecodedImage> TImageCache::Get(const std::filesystem::path& path, TDecodeAs as, TFileStamp stamp)
{
    TShelf& shelf = *shelf_;
    const auto& key = path.native();
    const std::int64_t mtime = stamp.MTimeNs;
    const auto current = [&](std::uintmax_t size, std::int64_t time) { return size == stamp.Size && time == mtime; };
    // The entry of this version, if kept.
    const auto entry = [&]() -> TShelf::TEntry* {
        const auto found = shelf.IndexOf(as).find(key);
        if (found == shelf.IndexOf(as).end()) return nullptr;
        TShelf::TEntry& e = *found->second;
        return current(e.Size, e.MTimeNs) ? &e : nullptr;
    };
    const TShelf::TDecodingKey decodingKey{as, key};
    std::promise<std::shared_ptr<const TDecodedImage>> decoded;
    bool told = false; // whether others wait on decoded
    {
        std::unique_lock lock(shelf.Mutex);
        if (auto found = shelf.IndexOf(as).find(key); found != shelf.IndexOf(as).end()) {
            const auto it = found->second;
            if (current(it->Size, it->MTimeNs)) {
                shelf.Entries.splice(shelf.Entries.begin(), shelf.Entries, it);
                TShelf::AskedBy(*it, lease_);
                ++shelf.Hits;
                return it->Image;
            }
            shelf.Erase(it);
        }
        // The same version being decoded for another cache (a skin beside
        // this one in a batch): its picture, rather than a second copy.
        if (auto other = shelf.Decoding.find(decodingKey); other != shelf.Decoding.end()) {
            if (current(other->second.Size, other->second.MTimeNs)) {
                const auto waiting = other->second.Image;
                ++shelf.Hits;
                lock.unlock();
                auto image = waiting.get();
                lock.lock();
                if (TShelf::TEntry* kept = entry(); kept && kept->Image == image) TShelf::AskedBy(*kept, lease_);
                return image;
            }
        } else {
            shelf.Decoding.emplace(decodingKey, TShelf::TDecoding{stamp.Size, mtime, decoded.get_future().share()});
            told = true;
        }
        ++shelf.Misses;
    }
    // Decode outside the lock; the stat taken before the read keys the entry,
    // so a file changed while it is read is read again next time.
    try {
        auto image = DecodeImageFile(path, as);
        const std::size_t bytes = Footprint(*image);
        std::lock_guard lock(shelf.Mutex);
        if (told) shelf.Decoding.erase(decodingKey);
        // Decoded by another cache meanwhile: one copy is enough.
        if (TShelf::TEntry* kept = entry()) {
            TShelf::AskedBy(*kept, lease_);
            decoded.set_value(kept->Image);
            return kept->Image;
        }
        if (auto found = shelf.IndexOf(as).find(key); found != shelf.IndexOf(as).end()) shelf.Erase(found->second);
        if (bytes <= shelf.MaxBytes) {
            shelf.Entries.push_front({as, key, stamp.Size, mtime, bytes, image, false, {}});
            TShelf::AskedBy(shelf.Entries.front(), lease_);
            shelf.IndexOf(as).emplace(key, shelf.Entries.begin());
            shelf.Bytes += bytes;
            while (shelf.Bytes > shelf.MaxBytes && !shelf.Entries.empty())
                shelf.Erase(std::prev(shelf.Entries.end()));
        }
        decoded.set_value(image);
        return image;
    } catch (...) {
        // Those who waited fail alike; the next to ask reads the file again.
        if (told) {
            std::lock_guard lock(shelf.Mutex);
            shelf.Decoding.erase(decodingKey);
        }
        decoded.set_exception(std::current_exception());
        throw;
    }
}

bool TImageCache::Holds(const std::filesystem::path& path, TDecodeAs as) const
{
    std::lock_guard lock(shelf_->Mutex);
    return shelf_->IndexOf(as).contains(path.native());
}

void TImageCache::Clear()
{
    std::lock_guard lock(shelf_->Mutex);
    shelf_->Entries.clear();
    shelf_->PngIndex.clear();
    shelf_->BmpIndex.clear();
    shelf_->Bytes = 0;
}

std::size_t TImageCache::Hits() const
{
    std::lock_guard lock(shelf_->Mutex);
    return shelf_->Hits;
}

std::size_t TImageCache::Misses() const
{
    std::lock_guard lock(shelf_->Mutex);
    return shelf_->Misses;
}

} // namespace o2t
