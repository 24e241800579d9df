#pragma once
// Memory for blocks of megabytes: the pixels of whole pictures and the
// buffers that encode them. A conversion touches tens of megabytes once,
// and on Linux every 4 KiB page of it costs a fault on first touch, a third
// of a conversion's time on a virtual machine. Blocks of a megabyte and more
// are therefore placed where the kernel can back them with huge pages;
// smaller blocks, and every block on Windows, come from the usual heap.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace o2t {

// Whether blocks of a megabyte and more are mapped on their own, from a
// huge page boundary (else they come from the heap too).
extern const bool kLargeBlocksAreMapped;

// A block of at least bytes, aligned for any type; throws std::bad_alloc.
void* AllocateLargeBlock(std::size_t bytes);
// Gives back a block of AllocateLargeBlock, with the size it was asked for.
void FreeLargeBlock(void* block, std::size_t bytes) noexcept;

// A standard allocator over those blocks, for std::vector.
template <class T> struct TLargeBlockAllocator {
    using value_type = T;

    TLargeBlockAllocator() = default;
    template <class U> TLargeBlockAllocator(const TLargeBlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(AllocateLargeBlock(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { FreeLargeBlock(block, n * sizeof(T)); }

    template <class U> friend bool operator==(const TLargeBlockAllocator&, const TLargeBlockAllocator<U>&)
    {
        return true;
    }
};

// Bytes of a picture or of a buffer as large.
using TByteBlock = std::vector<std::uint8_t, TLargeBlockAllocator<std::uint8_t>>;

} // namespace o2t
