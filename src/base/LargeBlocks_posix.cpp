#include "base/LargeBlocks.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include <sanitizer/asan_interface.h>

namespace o2t {

#ifdef __EMSCRIPTEN__
// WebAssembly has one linear memory and no pages to map: its mmap takes
// from the heap and cannot give back part of a mapping, so the heap it is.
const bool kLargeBlocksAreMapped = false;

TLargeBlock AllocateLargeBlock(std::size_t bytes)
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
#else
namespace {

constexpr std::size_t kPage = 4096;
// The kernel's huge page on x86-64 and most 64-bit ARM systems.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// What the kept blocks may hold together: a batch's two workers' states and
// encoding buffers, with room to spare.
constexpr std::size_t kKeptAtMost = std::size_t{64} << 20;

bool HugePages()
{
    static const bool huge = [] {
        const char* choice = std::getenv("O2T_LARGE_BLOCKS");
        return choice && std::strcmp(choice, "huge") == 0;
    }();
    return huge;
}

// Blocks from this size up are mapped on their own, in whole pages.
std::size_t MappedFrom()
{
    return HugePages() ? kHugePage / 2 : std::size_t{256} << 10;
}

std::size_t MappedSize(std::size_t bytes)
{
    const std::size_t unit = HugePages() ? kHugePage : kPage;
    return (bytes + unit - 1) / unit * unit;
}

void* MapBlock(std::size_t size)
{
    if (!HugePages()) {
        void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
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
    madvise(block, size, MADV_HUGEPAGE);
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
        for (const TBlock& block : released)
            munmap(block.Data, block.Size);
        if (found) ASAN_UNPOISON_MEMORY_REGION(found, size);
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
        // Whatever reads a kept block is reading memory given back.
        ASAN_POISON_MEMORY_REGION(data, size);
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
            ASAN_UNPOISON_MEMORY_REGION(block.Data, block.Size);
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

TLargeBlock AllocateLargeBlock(std::size_t bytes)
{
    if (bytes < MappedFrom()) return {::operator new(bytes), bytes, false};
    std::size_t size = MappedSize(bytes);
    if (void* kept = Kept().Take(size, size)) return {kept, size, false};
    return {MapBlock(size), size, true};
}

void FreeLargeBlock(void* block, std::size_t bytes) noexcept
{
    if (!block) return;
    if (bytes < MappedFrom()) {
        ::operator delete(block);
        return;
    }
    if (!Kept().Keep(block, bytes)) munmap(block, bytes);
}

void DiscardLargeBlockTail(void* block, std::size_t bytes, std::size_t from) noexcept
{
    if (!block || bytes < MappedFrom()) return;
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
#endif

} // namespace o2t
