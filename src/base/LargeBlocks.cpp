/*
 * Copies, grows, clears and compares byte blocks, with Grow as the one place that swaps the memory
 * underneath.
 */
#include "base/LargeBlocks.h"

#include <algorithm>
#include <cstring>

namespace o2t {

TByteBlock::TByteBlock(const TByteBlock& other)
{
    resize(other.size_);
    if (size_ > 0) std::memcpy(data_, other.data_, size_);
}

TByteBlock& TByteBlock::operator=(const TByteBlock& other)
{
    if (this == &other) return *this;
    // The old bytes are all overwritten, so none need moving.
    if (other.size_ > capacity_) Grow(other.size_, 0);
    size_ = other.size_;
    if (size_ > 0) std::memcpy(data_, other.data_, size_);
    return *this;
}

bool TByteBlock::Grow(std::size_t capacity, std::size_t keep, TFirstTouch touch)
{
    // Allocated before the old block is freed, so a std::bad_alloc leaves this block as it was.
    // keep must not exceed the old size or the new capacity.
    const TLargeBlock block = AllocateLargeBlock(capacity, touch);
    auto* data = static_cast<std::uint8_t*>(block.Data);
    if (keep > 0) std::memcpy(data, data_, keep);
    FreeLargeBlock(data_, capacity_);
    data_ = data;
    // May exceed the request: 300000 bytes, when mapped, become 74 pages or 303104. FreeLargeBlock
    // needs this exact figure later.
    capacity_ = block.Bytes;
    return block.Zeroed;
}

void TByteBlock::resize(std::size_t size)
{
    if (size > capacity_) Grow(size, size_);
    size_ = size;
}

void TByteBlock::reserve(std::size_t capacity)
{
    if (capacity > capacity_) Grow(capacity, size_);
}

void TByteBlock::AssignZeros(std::size_t size)
{
    // Memory already held has old bytes, so only a new block can skip the memset.
    const bool zeroed = size > capacity_ && Grow(size, 0);
    size_ = size;
    if (!zeroed && size > 0) std::memset(data_, 0, size);
}

bool operator==(const TByteBlock& a, const TByteBlock& b)
{
    return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.data_, b.data_, a.size_) == 0);
}

} // namespace o2t
