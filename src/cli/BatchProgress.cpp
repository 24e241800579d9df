/*
 * Writes a batch's progress to the given stream, as one line per call or as a single line redrawn
 * with a carriage return, which End closes.
 */
#include "cli/BatchProgress.h"

namespace o2t {

std::string BatchProgressText(std::size_t done, std::size_t all)
{
    return "o2t: converted " + std::to_string(done) + " of " + std::to_string(all) + " skins";
}

void TProgressLine::Show(std::size_t done, std::size_t all)
{
    using namespace std::chrono;
    if (style_ == TProgressStyle::None) return;
    if (style_ == TProgressStyle::Lines) {
        err_ << BatchProgressText(done, all) << '\n' << std::flush;
        return;
    }
    const auto now = steady_clock::now();
    if (now - start_ < seconds(1)) return;
    // Once the first second is over, the final call (72 of 72) skips this wait, so the full count
    // appears.
    if (done < all && now - last_ < milliseconds(500)) return;
    last_ = now;
    shown_ = true;
    err_ << '\r' << BatchProgressText(done, all) << std::flush;
}

void TProgressLine::End()
{
    if (shown_) err_ << '\n' << std::flush;
}

} // namespace o2t
