#pragma once
// A full disk for the current process: while one of these lives, a write
// that would make a file larger than the limit fails with EFBIG (the signal
// the kernel would send is ignored). Works for root too, where a read-only
// folder does not stop anything.

#include <cstdint>
#include <stdexcept>

#ifdef _WIN32

namespace o2t::testsupport {

// Windows has no per-process file size limit (and disk quotas need an
// administrator), so the cases that need one are skipped there.
inline constexpr bool kCanLimitFileSize = false;
inline constexpr const char* kNoFileSizeLimit = "this system cannot limit a process's file size";

class TFileSizeLimit {
  public:
    explicit TFileSizeLimit(std::uint64_t) { throw std::logic_error(kNoFileSizeLimit); }
};

} // namespace o2t::testsupport

#else

#include <sys/resource.h>

#include <csignal>

namespace o2t::testsupport {

using namespace o2t;

inline constexpr bool kCanLimitFileSize = true;
inline constexpr const char* kNoFileSizeLimit = "";

class TFileSizeLimit {
  public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        if (::getrlimit(RLIMIT_FSIZE, &old_) != 0) throw std::runtime_error("getrlimit failed");
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
    }
    ~TFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

} // namespace o2t::testsupport

#endif
