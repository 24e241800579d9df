// Blocks of every size hold what is written into them until they are given
// back, as vectors grow, shrink and move; blocks of a megabyte and more start
// on a huge page boundary where the system maps them so.

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>

#include "base/LargeBlocks.h"

using namespace o2t;

namespace {

std::uint8_t Pattern(std::size_t i)
{
    return static_cast<std::uint8_t>(i * 131 + (i >> 12));
}

void Fill(TByteBlock& block)
{
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = Pattern(i);
}

bool Holds(const TByteBlock& block, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; ++i)
        if (block[i] != Pattern(i)) return false;
    return true;
}

TEST(LargeBlocks, HoldTheirBytesAcrossGrowthAndMoves)
{
    // Below, at and above the size from which blocks are mapped on their
    // own, and sizes that end inside a huge page.
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{4096}, (std::size_t{1} << 20) - 1, std::size_t{1} << 20,
                                    (std::size_t{2} << 20) + 1, std::size_t{5} << 20}) {
        SCOPED_TRACE(bytes);
        TByteBlock block(bytes);
        EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](std::uint8_t b) { return b == 0; }));
        Fill(block);
        block.resize(bytes * 2 + 7); // moves into a larger block
        EXPECT_TRUE(Holds(block, bytes));
        TByteBlock moved = std::move(block);
        EXPECT_TRUE(Holds(moved, bytes));
        moved.resize(bytes / 2);
        moved.shrink_to_fit(); // and into a smaller one
        EXPECT_TRUE(Holds(moved, bytes / 2));
        TByteBlock copy = moved;
        EXPECT_EQ(copy, moved);
    }
}

TEST(LargeBlocks, LargeBlocksStartOnAHugePageBoundaryWhereMapped)
{
    if (!kLargeBlocksAreMapped) GTEST_SKIP() << "this system's large blocks come from the heap";
    for (const std::size_t bytes : {std::size_t{1} << 20, std::size_t{3} << 20}) {
        const TByteBlock block(bytes);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data()) % (std::size_t{2} << 20), 0u) << bytes;
    }
}

} // namespace
