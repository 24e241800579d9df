#pragma once
// A full disk for the current process: while one of these lives, a write
// that would make a file larger than the limit fails with EFBIG (the signal
// the kernel would send is ignored). Works for root too, where a read-only
// folder does not stop anything.

#include <sys/resource.h>

#include <csignal>
#include <stdexcept>

namespace testsupport {

using namespace o2t;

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

} // namespace testsupport
