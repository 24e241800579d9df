/*
 * Runs numbered pieces of work on several threads and counts what was done, with and without
 * pieces that throw. On Linux it also narrows the process to one processor to see that the count
 * of usable ones follows.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

#include "base/SideBySide.h"

using namespace o2t;

namespace {

TEST(SideBySide, EveryPieceRunsOnceWhateverTheThreads)
{
    const struct {
        std::size_t Count;
        // Covers 0 threads as well as more threads than pieces.
        unsigned Threads;
    } cases[] = {{0, 4}, {1, 4}, {5, 1}, {5, 0}, {100, 3}, {3, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Count) + " pieces, " + std::to_string(c.Threads) + " threads");
        // Atomic, since pieces may run at the same time.
        std::vector<std::atomic<int>> runs(c.Count);
        RunSideBySide(c.Count, c.Threads, [&](std::size_t i) { ++runs[i]; });
        for (std::size_t i = 0; i < c.Count; ++i)
            EXPECT_EQ(runs[i].load(), 1) << i;
    }
}

// A piece that throws stops neither the others nor the wait for them.
TEST(SideBySide, AFailureIsThrownOnceEveryPieceIsDone)
{
    std::atomic<int> done{0};
    try {
        RunSideBySide(40, 4, [&](std::size_t i) {
            if (i % 10 == 3) throw std::runtime_error("piece " + std::to_string(i));
            ++done;
        });
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // Which failing piece is reported depends on timing, so only the prefix is checked.
        EXPECT_TRUE(std::string(e.what()).starts_with("piece ")) << e.what();
    }
    // Pieces 3, 13, 23 and 33 throw, which leaves 36 of 40.
    EXPECT_EQ(done.load(), 36);
}

#ifdef __linux__
// A process pinned to fewer processors than the machine has counts those.
TEST(SideBySide, UsableProcessorsFollowTheAffinity)
{
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    int first = 0;
    while (!CPU_ISSET(first, &before))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const unsigned pinned = UsableProcessors();
    // Restored before the result is judged, so a wrong count does not leave later tests pinned.
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(pinned, 1u);
    EXPECT_EQ(UsableProcessors(), static_cast<unsigned>(CPU_COUNT(&before)));
}
#endif

} // namespace
