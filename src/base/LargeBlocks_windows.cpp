#include "base/LargeBlocks.h"

#include <new>

namespace o2t {

const bool kLargeBlocksAreMapped = false;

// Large pages on Windows need a privilege ordinary users lack, and the heap
// already keeps what is given back for the next request: the heap it is.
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

// The heap decommits what is freed on its own.
void GiveBackFreeMemory() noexcept {}

} // namespace o2t
