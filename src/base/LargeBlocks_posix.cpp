#include "base/LargeBlocks.h"

#include <sys/mman.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#endif
#endif

namespace o2t {

#ifdef __EMSCRIPTEN__
// WebAssembly has one linear memory and no pages to map: its mmap takes
// from the heap and cannot give back part of a mapping, so the heap it is.
const bool kLargeBlocksAreMapped = false;

TLargeBlock AllocateLargeBlock(std::size_t bytes, TFirstTouch)
{
    return {::operator new(bytes), bytes, false};
}

void FreeLargeBlock(void* block, std::size_t) noexcept
{
    ::operator delete(block);
}

void DiscardLargeBlockTail(void*, std::size_t, std::size_t) noexcept {}

TLargeBlockStats LargeBlockStats()
{
    return {};
}

void ReleaseKeptBlocks() noexcept {}

void GiveBackFreeMemory() noexcept {}
#else
namespace {

// Under the address sanitizer a kept block is poisoned, so that a read or
// write of memory given back is reported as with the heap.
void Poison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes)
{
#ifdef ASAN_POISON_MEMORY_REGION
    ASAN_POISON_MEMORY_REGION(block, bytes);
#endif
}

void Unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes)
{
#ifdef ASAN_UNPOISON_MEMORY_REGION
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#endif
}

// Blocks from this size up are mapped on their own, in whole pages.
constexpr std::size_t kMappedFrom = std::size_t{256} << 10;
constexpr std::size_t kPage = 4096;
// The kernel's huge page on x86-64 and most 64-bit ARM systems.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// What the kept blocks may hold together: a batch's two workers' states and
// encoding buffers, with room to spare.
constexpr std::size_t kKeptAtMost = std::size_t{64} << 20;

// On by default; O2T_HUGE_PAGES=0 turns them off, to measure without.
bool HugePages()
{
    static const bool huge = [] {
        const char* choice = std::getenv("O2T_HUGE_PAGES");
        return !(choice && std::strcmp(choice, "0") == 0);
    }();
    return huge;
}

std::size_t MappedSize(std::size_t bytes)
{
    return (bytes + kPage - 1) / kPage * kPage;
}

// A block written whole from its start gets its whole huge pages from the
// start backed by huge pages: one fault and one zeroing of 2 MiB instead of
// 512 faults, some twenty times faster on a virtual machine. The rest
// stays in small pages, so nothing beyond the block is ever zeroed or kept.
// A block of which only a part may be written (room for a stream that may
// grow) stays in small pages throughout: a huge page would make the whole
// 2 MiB resident for its first byte.
void* MapBlock(std::size_t size, TFirstTouch touch)
{
    const std::size_t huge = HugePages() && touch == TFirstTouch::Whole ? size / kHugePage * kHugePage : 0;
    if (huge == 0) {
        void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_NOHUGEPAGE
        if (touch == TFirstTouch::Part) madvise(mapped, size, MADV_NOHUGEPAGE);
#endif
        return mapped;
    }
    // Maps one huge page more than needed and gives back what lies before
    // the first huge page boundary and after the block.
    void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) munmap(mapped, aligned - start);
    munmap(reinterpret_cast<void*>(aligned + size), start + kHugePage - aligned);
    void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    // Only a request: where huge pages are off, the block works as any other.
    madvise(block, huge, MADV_HUGEPAGE);
#endif
    return block;
}

// Blocks given back, kept mapped for the next request of about their size:
// its pages are then already there, with no fault and no zeroing. A request
// takes the smallest kept block it fits, if that block is not more than a
// quarter larger; one that finds none first gives back kept blocks too small
// for it, so that what is kept does not add up while sizes change.
class TKeptBlocks {
  public:
    // A kept block for bytes (already a mapped size), or none.
    void* Take(std::size_t bytes, std::size_t& size)
    {
        std::vector<TBlock> released;
        void* found = nullptr;
        {
            const std::lock_guard lock(mutex_);
            std::size_t best = blocks_.size();
            for (std::size_t i = 0; i < blocks_.size(); ++i)
                if (blocks_[i].Size >= bytes && blocks_[i].Size - bytes <= bytes / 4 &&
                    (best == blocks_.size() || blocks_[i].Size < blocks_[best].Size))
                    best = i;
            if (best < blocks_.size()) {
                found = blocks_[best].Data;
                size = blocks_[best].Size;
                keptBytes_ -= size;
                blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(best));
                ++reused_;
            } else {
                std::size_t freed = 0;
                for (std::size_t i = blocks_.size(); i-- > 0 && freed < bytes;) {
                    if (blocks_[i].Size >= bytes) continue;
                    freed += blocks_[i].Size;
                    keptBytes_ -= blocks_[i].Size;
                    released.push_back(blocks_[i]);
                    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
        }
        for (const TBlock& block : released) {
            Unpoison(block.Data, block.Size); // the next mapping there is new memory
            munmap(block.Data, block.Size);
        }
        if (found) Unpoison(found, size);
        return found;
    }

    // Keeps the block unless the kept ones are at their limit.
    bool Keep(void* data, std::size_t size) noexcept
    {
        const std::lock_guard lock(mutex_);
        if (keptBytes_ + size > kKeptAtMost) return false;
        try {
            blocks_.push_back({data, size});
        } catch (...) {
            return false;
        }
        keptBytes_ += size;
        Poison(data, size);
        return true;
    }

    TLargeBlockStats Stats()
    {
        const std::lock_guard lock(mutex_);
        return {blocks_.size(), keptBytes_, reused_};
    }

    void ReleaseAll() noexcept
    {
        std::vector<TBlock> blocks;
        {
            const std::lock_guard lock(mutex_);
            blocks.swap(blocks_);
            keptBytes_ = 0;
        }
        for (const TBlock& block : blocks) {
            Unpoison(block.Data, block.Size);
            munmap(block.Data, block.Size);
        }
    }

  private:
    struct TBlock {
        void* Data;
        std::size_t Size;
    };
    std::mutex mutex_;
    std::vector<TBlock> blocks_;
    std::size_t keptBytes_ = 0;
    std::size_t reused_ = 0;
};

// Never destroyed: blocks are given back up to the program's very end.
TKeptBlocks& Kept()
{
    static TKeptBlocks* kept = new TKeptBlocks;
    return *kept;
}

} // namespace

const bool kLargeBlocksAreMapped = true;

TLargeBlock AllocateLargeBlock(std::size_t bytes, TFirstTouch touch)
{
    if (bytes < kMappedFrom) return {::operator new(bytes), bytes, false};
    std::size_t size = MappedSize(bytes);
    if (void* kept = Kept().Take(size, size)) return {kept, size, false};
    return {MapBlock(size, touch), size, true};
}

void FreeLargeBlock(void* block, std::size_t bytes) noexcept
{
    if (!block) return;
    if (bytes < kMappedFrom) {
        ::operator delete(block);
        return;
    }
    if (!Kept().Keep(block, bytes)) munmap(block, bytes);
}

void DiscardLargeBlockTail(void* block, std::size_t bytes, std::size_t from) noexcept
{
    if (!block || bytes < kMappedFrom) return;
    const std::size_t start = (from + kPage - 1) / kPage * kPage;
    if (start < bytes) madvise(static_cast<std::uint8_t*>(block) + start, bytes - start, MADV_DONTNEED);
}

TLargeBlockStats LargeBlockStats()
{
    return Kept().Stats();
}

void ReleaseKeptBlocks() noexcept
{
    Kept().ReleaseAll();
}

void GiveBackFreeMemory() noexcept
{
    ReleaseKeptBlocks();
#ifdef __GLIBC__
    // Freed small blocks leave whole pages inside the heap that free()
    // never returns; the next blocks asked for are large ones, mapped apart.
    malloc_trim(0);
#endif
}
#endif

} // namespace o2t
