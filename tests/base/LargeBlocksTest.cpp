// Blocks of every size hold what is written into them until they are given
// back, as they grow, shrink, move and are copied; large blocks given back
// serve the next request of about their size, and a block asked to be 0 is
// 0 also when it was used before.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/LargeBlocks.h"

using namespace o2t;

namespace {

std::uint8_t Pattern(std::size_t i)
{
    return static_cast<std::uint8_t>(i * 131 + (i >> 12) + 1);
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

const std::size_t kSizes[] = {1,
                              4096,
                              (std::size_t{256} << 10) - 1,
                              std::size_t{256} << 10,
                              (std::size_t{1} << 20) + 1,
                              (std::size_t{2} << 20) + 1,
                              std::size_t{5} << 20};

TEST(LargeBlocks, HoldTheirBytesAcrossGrowthMovesAndCopies)
{
    // Below, at and above the size from which blocks are mapped on their
    // own, and sizes that end inside a page and a huge page.
    for (const std::size_t bytes : kSizes) {
        SCOPED_TRACE(bytes);
        TByteBlock block(bytes);
        ASSERT_EQ(block.size(), bytes);
        EXPECT_GE(block.capacity(), bytes);
        Fill(block);
        block.resize(bytes * 2 + 7); // moves into a larger block
        EXPECT_TRUE(Holds(block, bytes));
        TByteBlock moved = std::move(block);
        EXPECT_TRUE(block.empty());
        EXPECT_TRUE(Holds(moved, bytes));
        moved.resize(bytes / 2);
        EXPECT_TRUE(Holds(moved, bytes / 2));
        TByteBlock copy = moved;
        EXPECT_EQ(copy, moved);
        TByteBlock assigned(bytes * 3);
        assigned = moved; // into the memory it has
        EXPECT_EQ(assigned, moved);
        if (!copy.empty()) {
            copy[0] ^= 1;
            EXPECT_FALSE(copy == moved);
        }
    }
}

TEST(LargeBlocks, ZerosAreZeroInNewAndInUsedMemory)
{
    for (const std::size_t bytes : kSizes) {
        SCOPED_TRACE(bytes);
        {
            TByteBlock used(bytes);
            Fill(used);
        }
        TByteBlock block;
        block.AssignZeros(bytes); // likely the block just given back
        EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](std::uint8_t b) { return b == 0; }));
        Fill(block);
        block.AssignZeros(bytes); // in its own memory
        EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](std::uint8_t b) { return b == 0; }));
    }
}

TEST(LargeBlocks, AGivenBackBlockServesTheNextRequestOfAboutItsSize)
{
    if (!kLargeBlocksAreMapped) GTEST_SKIP() << "this system's large blocks come from the heap";
    ReleaseKeptBlocks();
    const std::size_t bytes = std::size_t{3} << 20;
    const std::uint8_t* first = nullptr;
    {
        TByteBlock block(bytes);
        first = block.data();
    }
    EXPECT_EQ(LargeBlockStats().KeptBlocks, 1u);
    const std::size_t reused = LargeBlockStats().Reused;
    {
        // A little smaller: the same block.
        TByteBlock block(bytes - 10000);
        EXPECT_EQ(block.data(), first);
        EXPECT_EQ(LargeBlockStats().Reused, reused + 1);
        EXPECT_EQ(LargeBlockStats().KeptBlocks, 0u);
    }
    {
        // Far smaller: a block of its own, and the large one stays kept.
        TByteBlock small(bytes / 4);
        EXPECT_NE(small.data(), first);
        EXPECT_EQ(LargeBlockStats().KeptBlocks, 1u);
    }
    ReleaseKeptBlocks();
    EXPECT_EQ(LargeBlockStats().KeptBlocks, 0u);
    EXPECT_EQ(LargeBlockStats().KeptBytes, 0u);
}

TEST(LargeBlocks, AShrunkBlockKeepsItsFirstBytesAndComesBackAsZerosBeyond)
{
    for (const std::size_t bytes : kSizes) {
        SCOPED_TRACE(bytes);
        TByteBlock block(bytes);
        Fill(block);
        const std::size_t kept = bytes / 3;
        block.Shrink(kept);
        ASSERT_EQ(block.size(), kept);
        EXPECT_TRUE(Holds(block, kept));
        block.resize(bytes); // in the same memory: what was given back reads as 0, or as it was
        EXPECT_TRUE(Holds(block, kept));
        for (std::size_t i = kept; i < bytes; ++i)
            if (block[i] != 0 && block[i] != Pattern(i)) FAIL() << "byte " << i;
    }
}

TEST(LargeBlocks, WhatIsKeptDoesNotAddUpWhileSizesGrow)
{
    if (!kLargeBlocksAreMapped) GTEST_SKIP() << "this system's large blocks come from the heap";
    ReleaseKeptBlocks();
    // Ever larger blocks, each given back before the next: the smaller ones
    // kept cannot serve the next and are given back to the system.
    for (std::size_t bytes = std::size_t{1} << 20; bytes <= (std::size_t{32} << 20); bytes *= 2) {
        TByteBlock block(bytes);
        Fill(block);
        EXPECT_LE(LargeBlockStats().KeptBytes, bytes / 2) << bytes;
    }
    // Never more than the limit, however many are given back at once.
    {
        std::vector<TByteBlock> many;
        for (int i = 0; i < 40; ++i)
            many.emplace_back(std::size_t{3} << 20);
    }
    EXPECT_LE(LargeBlockStats().KeptBytes, std::size_t{64} << 20);
    EXPECT_GT(LargeBlockStats().KeptBlocks, 0u);
    ReleaseKeptBlocks();
}

} // namespace
