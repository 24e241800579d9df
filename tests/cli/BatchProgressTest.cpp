// The batch's progress on standard error: the web page finds its numbers in
// this very text (facts.js carries it), so its wording is pinned here.

#include <gtest/gtest.h>

#include <sstream>

#include "cli/BatchProgress.h"

using namespace o2t;

namespace {

TEST(BatchProgress, SaysHowManySkinsOfHowMany)
{
    EXPECT_EQ(BatchProgressText(3, 72), "o2t: converted 3 of 72 skins");
    EXPECT_EQ(BatchProgressText(1111, 2222), "o2t: converted 1111 of 2222 skins");
}

TEST(BatchProgress, WritesWhatEachStyleAsksFor)
{
    struct TCase {
        TProgressStyle Style;
        std::string Expected;
    };
    // A redrawn line waits for the batch's first second: none here.
    for (const TCase& c :
         {TCase{TProgressStyle::None, ""}, TCase{TProgressStyle::Redrawn, ""},
          TCase{TProgressStyle::Lines, "o2t: converted 1 of 2 skins\no2t: converted 2 of 2 skins\n"}}) {
        std::ostringstream err;
        TProgressLine line(err, c.Style);
        line.Show(1, 2);
        line.Show(2, 2);
        line.End();
        EXPECT_EQ(err.str(), c.Expected) << static_cast<int>(c.Style);
    }
}

} // namespace
