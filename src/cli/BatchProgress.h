#pragma once
// How far o2t batch is, on standard error: a line a terminal redraws in
// place, or, where standard error is heard a whole line at a time (the web
// page's worker, which shows it as a progress bar), a line per skin.

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>

namespace o2t {

// "o2t: converted 3 of 72 skins"
std::string BatchProgressText(std::size_t done, std::size_t all);

enum class TProgressStyle {
    None,    // a pipe or a file: nothing
    Redrawn, // a terminal: redrawn at most every half second after the first second
    Lines,   // a line for each skin ended
};

class TProgressLine {
  public:
    TProgressLine(std::ostream& err, TProgressStyle style) : err_(err), style_(style) {}

    void Show(std::size_t done, std::size_t all);
    // Ends a redrawn line, so that the summary starts on a line of its own.
    void End();

  private:
    std::ostream& err_;
    TProgressStyle style_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point last_{};
};

} // namespace o2t
