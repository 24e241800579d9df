#include "base/LargeBlocks.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace o2t {

#ifdef __EMSCRIPTEN__
// WebAssembly has one linear memory and no pages to map: its mmap takes
// from the heap and cannot give back part of a mapping, so the heap it is.
const bool kLargeBlocksAreMapped = false;

void* AllocateLargeBlock(std::size_t bytes)
{
    return ::operator new(bytes);
}

void FreeLargeBlock(void* block, std::size_t) noexcept
{
    ::operator delete(block);
}
#else
namespace {

// The kernel's huge page on x86-64 and most 64-bit ARM systems. Blocks from
// half of one up are mapped on their own, in whole huge pages from a huge
// page boundary: the kernel then backs them with one fault per huge page;
// zeroing a whole huge page costs less than a fault per 4 KiB page.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kMappedFrom = kHugePage / 2;

std::size_t MappedSize(std::size_t bytes)
{
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

} // namespace

const bool kLargeBlocksAreMapped = true;

void* AllocateLargeBlock(std::size_t bytes)
{
    if (bytes < kMappedFrom) return ::operator new(bytes);
    const std::size_t size = MappedSize(bytes);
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
    madvise(block, size, MADV_HUGEPAGE);
#endif
    return block;
}

void FreeLargeBlock(void* block, std::size_t bytes) noexcept
{
    if (!block) return;
    if (bytes < kMappedFrom) {
        ::operator delete(block);
        return;
    }
    munmap(block, MappedSize(bytes));
}
#endif

} // namespace o2t
