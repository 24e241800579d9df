#pragma once
// Independent pieces of work run on several threads at once.

#include <cstddef>
#include <functional>

namespace o2t {

// How many threads this process can run at once: the processors it may run
// on (a process pinned to two cores gets 2 on a machine of sixteen).
unsigned UsableProcessors();

// The threads one step of a program that does one thing at a time (opens or
// converts one skin) spreads over: the usable processors, at most four,
// beyond which a skin's few dozen pictures and three states gain little; 1
// in a build without threads.
unsigned ThreadsOfOneStep();

// Calls work(i) for every i below count, on up to threads threads, this one
// among them, taking the pieces in their order as threads come free; returns
// once every piece is done. When pieces throw, the first exception thrown is
// thrown again here after the rest are done. A build without threads runs
// every piece on this thread.
void RunSideBySide(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work);

} // namespace o2t
