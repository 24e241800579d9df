/*
 * Checks the text that leads from a base folder to a target file, written with backslashes even
 * for paths given with slashes. RelativePathText works on byte strings, while
 * RelativeNativePathText takes native paths and yields code page 932 text, or nothing when a
 * needed name has no such form.
 */
#include <gtest/gtest.h>

#include "convert/RelativePath.h"
#include "base/Errors.h"

using namespace o2t;

namespace {

TEST(RelativePathText, FollowsTheRule)
{
    struct TCase {
        const char* base;
        const char* target;
        const char* relative;
    };
    // Leading folders match without regard to case, and a base folder left over becomes one "..":
    // from C:\skins\a\deep to C:\other three are left, so three steps up. Another drive or another
    // server gives the target back in full.
    const TCase cases[] = {
        {"C:\\skins", "C:\\skins\\Bar.ssf", "Bar.ssf"},
        {"C:\\skins\\", "c:\\SKINS\\Bar.ssf", "Bar.ssf"},
        {"C:\\skins\\a", "C:\\skins\\b\\Bar.ssf", "..\\b\\Bar.ssf"},
        {"C:\\skins\\a\\deep", "C:\\other\\Bar.ssf", "..\\..\\..\\other\\Bar.ssf"},
        {"C:\\skins", "C:\\skins\\x\\y\\Bar.ssf", "x\\y\\Bar.ssf"},
        {"C:\\skins", "D:\\skins\\Bar.ssf", "D:\\skins\\Bar.ssf"},
        {"\\\\server\\share\\a", "\\\\SERVER\\Share\\b\\Bar.ssf", "..\\b\\Bar.ssf"},
        {"\\\\server\\share\\a", "\\\\other\\share\\a\\Bar.ssf", "\\\\other\\share\\a\\Bar.ssf"},
        {"/home/u/out", "/home/u/skins/Bar.ssf", "..\\skins\\Bar.ssf"},
        // "表" (0x95 0x5C) ends in a backslash byte, which separates nothing.
        {"C:\\\x95\x5C", "C:\\\x95\x5C\\Bar.ssf", "Bar.ssf"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(RelativePathText(c.base, c.target), c.relative) << c.base << " " << c.target;
}

TEST(RelativeNativePathText, ConvertsOnlyTheNamesInTheResult)
{
    EXPECT_EQ(RelativeNativePathText(u8"/home/José/out", u8"/home/José/skins/Bar.ssf"), "..\\skins\\Bar.ssf");
    // The expected bytes are the folder name in code page 932, two bytes for one character.
    EXPECT_EQ(RelativeNativePathText("/x/out", u8"/x/夕焼け/Bar.ssf"), "..\\\x97\x5B\x8F\xC4\x82\xAF\\Bar.ssf");
    std::string unwritable;
    // On failure the optional argument receives the offending name alone, not the whole path.
    EXPECT_EQ(RelativeNativePathText("/x/out", u8"/x/snow\u2603/Bar.ssf", &unwritable), std::nullopt);
    EXPECT_EQ(unwritable, "snow\u2603");
    // A name that stays out of the result needs no code page 932 form.
    EXPECT_EQ(RelativeNativePathText(u8"/x/snow\u2603/out", u8"/x/snow\u2603/Bar.ssf"), "..\\Bar.ssf");
}

} // namespace
