#include "base/LargeBlocks.h"

#include <new>

namespace o2t {

const bool kLargeBlocksAreMapped = false;

// Large pages on Windows need a privilege ordinary users lack: the heap it is.
void* AllocateLargeBlock(std::size_t bytes)
{
    return ::operator new(bytes);
}

void FreeLargeBlock(void* block, std::size_t) noexcept
{
    ::operator delete(block);
}

} // namespace o2t
