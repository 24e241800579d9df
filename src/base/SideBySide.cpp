/*
 * Spreads numbered pieces of work over threads that share one atomic counter, each drawing the
 * next index until count is reached. A failing piece does not stop the others. The first exception
 * waits under a mutex until the helpers are joined.
 */
#include "base/SideBySide.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace o2t {

unsigned UsableProcessors()
{
#ifdef __linux__
    // The affinity mask, which taskset and container limits narrow; the
    // count of the machine's processors would oversubscribe them.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    // hardware_concurrency gives 0 when the number is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
}

unsigned ThreadsOfOneStep()
{
#ifdef O2T_NO_THREADS
    return 1;
#else
    return std::min(UsableProcessors(), 4u);
#endif
}

void RunSideBySide(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work)
{
    std::atomic<std::size_t> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    auto take = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                // An exception leaving a helper's function would end the program through
                // std::terminate.
                work(i);
            } catch (...) {
                const std::lock_guard lock(failureMutex);
                if (!failure) failure = std::current_exception();
            }
        }
    };
#ifdef O2T_NO_THREADS
    static_cast<void>(threads);
#else
    std::vector<std::thread> helpers;
    // With count 3 and threads 8 this is 3: two helpers and the calling thread.
    const std::size_t wanted = std::min<std::size_t>(std::max(threads, 1u), count);
    // A thread that cannot be started leaves its share to the others.
    try {
        for (std::size_t t = 1; t < wanted; ++t)
            helpers.emplace_back(take);
    } catch (const std::system_error&) {
    }
#endif
    take();
#ifndef O2T_NO_THREADS
    // The helpers use this function's locals by reference, so they must end before it returns or
    // reads failure unlocked.
    for (std::thread& t : helpers)
        t.join();
#endif
    if (failure) std::rethrow_exception(failure);
}

} // namespace o2t
