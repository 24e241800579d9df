#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "base/Version.h"

using namespace o2t;

// The title every window, report and converted skin shows: the program's
// name as users know it, then the project's version. The other tests read
// kProgramTitle, so this is where the name is pinned.
TEST(ProgramTitle, IsTheProgramsNameAndItsVersion)
{
    EXPECT_STREQ(kProgramName, "Ombrix To Tavrin Converter");
    EXPECT_EQ(std::string(kProgramTitle), std::string("Ombrix To Tavrin Converter ") + kProgramVersion);
    EXPECT_TRUE(std::regex_match(kProgramVersion, std::regex("[0-9]+\\.[0-9]+(\\.[0-9]+)?"))) << kProgramVersion;
}
