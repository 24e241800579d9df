#pragma once
// Memory for blocks of hundreds of kilobytes and more: the pixels of whole
// pictures and the buffers that encode them. A conversion asks for the same
// few sizes again and again (three states of one window, rows to filter and
// a stream for each of them, the same again for every skin of a batch), and
// on Linux every fresh page costs a fault and a zeroing by the kernel on
// first touch. Large blocks are therefore mapped on their own and, once
// given back, kept for the next request of about their size; the bytes of a
// block are not set unless asked for, since pictures are written whole.
// Smaller blocks, and every block on Windows and WebAssembly, come from the
// usual heap.

#include <cstddef>
#include <cstdint>
#include <utility>

namespace o2t {

// Whether large blocks are mapped on their own and kept once given back
// (else they come from the heap too).
extern const bool kLargeBlocksAreMapped;

// A block as it was handed out: its address, the bytes it can hold (at least
// those asked for) and whether every one of them is known to be 0.
struct TLargeBlock {
    void* Data = nullptr;
    std::size_t Bytes = 0;
    bool Zeroed = false;
};

// How much of a new block its owner writes first: the whole of it (a
// picture), or an unknown part from its start (room for a stream).
enum class TFirstTouch { Whole, Part };

// A block of at least bytes (above 0), aligned for any type; throws
// std::bad_alloc.
TLargeBlock AllocateLargeBlock(std::size_t bytes, TFirstTouch touch = TFirstTouch::Whole);
// Gives back a block of AllocateLargeBlock, with the bytes it was handed out with.
void FreeLargeBlock(void* block, std::size_t bytes) noexcept;
// Gives the memory of the block's whole pages from byte from on back to the
// system, the block staying as large: written again, they come back as
// zeros. Nothing for a block from the heap.
void DiscardLargeBlockTail(void* block, std::size_t bytes, std::size_t from) noexcept;

// What the kept blocks amount to: how many, their bytes, and how many
// requests they served. For tests and benchmarks.
struct TLargeBlockStats {
    std::size_t KeptBlocks = 0;
    std::size_t KeptBytes = 0;
    std::size_t Reused = 0;
};
TLargeBlockStats LargeBlockStats();
// Gives every kept block back to the system.
void ReleaseKeptBlocks() noexcept;
// Gives back what freed memory the process still holds: every kept block,
// and the free pages within the heap where the C library can (glibc). For a
// program whose next step needs less than it has held so far.
void GiveBackFreeMemory() noexcept;

// Bytes of a picture or of a buffer as large. Unlike a vector's, new bytes
// are not set: a picture is painted or written whole by its owner, and
// setting them first would only touch every page twice.
class TByteBlock {
  public:
    TByteBlock() noexcept = default;
    // size bytes, not set, of which the owner writes the part given first.
    explicit TByteBlock(std::size_t size, TFirstTouch touch = TFirstTouch::Whole)
    {
        if (size > 0) Grow(size, 0, touch);
        size_ = size;
    }
    TByteBlock(const TByteBlock& other);
    TByteBlock(TByteBlock&& other) noexcept { swap(other); }
    // Copies into the memory this block has when it is large enough.
    TByteBlock& operator=(const TByteBlock& other);
    TByteBlock& operator=(TByteBlock&& other) noexcept
    {
        TByteBlock(std::move(other)).swap(*this);
        return *this;
    }
    ~TByteBlock() { FreeLargeBlock(data_, capacity_); }

    std::uint8_t* data() noexcept { return data_; }
    const std::uint8_t* data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }
    std::size_t capacity() const noexcept { return capacity_; }
    bool empty() const noexcept { return size_ == 0; }
    std::uint8_t& operator[](std::size_t i) noexcept { return data_[i]; }
    const std::uint8_t& operator[](std::size_t i) const noexcept { return data_[i]; }
    std::uint8_t* begin() noexcept { return data_; }
    std::uint8_t* end() noexcept { return data_ + size_; }
    const std::uint8_t* begin() const noexcept { return data_; }
    const std::uint8_t* end() const noexcept { return data_ + size_; }

    // size bytes; the first of them as they were, the new ones not set.
    void resize(std::size_t size);
    // Room for capacity bytes without a new block; the bytes stay.
    void reserve(std::size_t capacity);
    // size bytes, every one 0. A new block from the system is 0 already and
    // is not cleared a second time.
    void AssignZeros(std::size_t size);
    // No bytes; the memory stays for the next resize.
    void clear() noexcept { size_ = 0; }
    // Keeps the first size bytes and gives the memory past them back to the
    // system (see DiscardLargeBlockTail), the capacity staying as it is.
    void Shrink(std::size_t size) noexcept
    {
        if (size >= size_) return;
        size_ = size;
        DiscardLargeBlockTail(data_, capacity_, size);
    }
    // No bytes and no memory.
    void Release() noexcept { TByteBlock().swap(*this); }
    void swap(TByteBlock& other) noexcept
    {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    friend bool operator==(const TByteBlock& a, const TByteBlock& b);

  private:
    // A new block for capacity bytes, keeping the first keep bytes; answers
    // whether the new block's bytes are all 0.
    bool Grow(std::size_t capacity, std::size_t keep, TFirstTouch touch = TFirstTouch::Whole);

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace o2t
