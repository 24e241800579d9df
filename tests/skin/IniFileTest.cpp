/*
 * Checks how TIniFile finds values in lines held in memory: which section and key match, what
 * quotes do, when the caller's default is used, and how long a value may be. Each test builds its
 * object from a string list and runs a table of cases against it, so no file on disk is needed.
 */
#include <gtest/gtest.h>

#include "skin/IniFile.h"

using namespace o2t;

namespace {

TEST(IniFile, LookupRules)
{
    const TIniFile ini(TStringList{
        "[Play]",
        " PosX = 10 ",
        "posx=11",
        "Quoted=\"a b\"",
        "Single='c'",
        "Unpaired=\"d'",
        "Empty=",
        "Eq=a=b",
        "[PLAY]",
        "Later=1",
        "[Keyless]",
        "no key here",
    });
    struct TCase {
        const char* Section;
        const char* Key;
        std::optional<AnsiString> Value;
    };
    const TCase cases[] = {
        {"play", "POSX", "10"}, // names ignore case and blanks; the first key counts
        {" Play ", "PosX", "10"},
        {"Play", "Quoted", "a b"}, // one pair of enclosing quotes goes
        {"Play", "Single", "c"},
        {"Play", "Unpaired", "\"d'"},
        {"Play", "Empty", ""},           // present but empty is a value
        {"Play", "Eq", "a=b"},           // split at the first "="
        {"Play", "Later", std::nullopt}, // a later section of the same name does not count
        {"Play", "Missing", std::nullopt},
        {"Nowhere", "PosX", std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Section) + "/" + c.Key);
        EXPECT_EQ(ini.ReadValue(c.Section, c.Key), c.Value);
    }
    EXPECT_EQ(ini.ReadString("Play", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("Play", "Empty", "dflt"), "");
    // The key is present but its text "a b" is no number, so the caller's default of -3 comes
    // back.
    EXPECT_EQ(ini.ReadInteger("Play", "Quoted", -3), -3);
    EXPECT_TRUE(ini.SectionExists("PLAY"));
    // The one line of this section has no "=", so it gives no key, and a section without keys does
    // not count as existing.
    EXPECT_FALSE(ini.SectionExists("Keyless"));
}

AnsiString Repeat(const AnsiString& text, int times)
{
    AnsiString s;
    for (int i = 0; i < times; ++i)
        s += text;
    return s;
}

TEST(IniFile, LongValuesAreCutTo2047Characters)
{
    const AnsiString kanji = "\x8A\xBF"; // one double-byte character
    struct TCase {
        const char* Name;
        AnsiString Value;
        AnsiString Expected;
    };
    // The limit counts characters, not bytes: the mixed case keeps "x" and 2046 double-byte
    // characters, which is 2047 characters in 4093 bytes.
    const TCase cases[] = {
        {"single bytes", Repeat("a", 3000), Repeat("a", 2047)},
        {"exactly the limit", Repeat("b", 2047), Repeat("b", 2047)},
        {"double bytes count as one", Repeat(kanji, 2100), Repeat(kanji, 2047)},
        {"mixed, no half character", "x" + Repeat(kanji, 2100), "x" + Repeat(kanji, 2046)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TIniFile ini(TStringList{"[S]", "K=" + c.Value});
        EXPECT_EQ(ini.ReadValue("S", "K"), c.Expected);
    }
}

} // namespace
