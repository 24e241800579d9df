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

// Each rule of the profile functions, as Windows answered on these lines.
TEST(IniFile, AnswersAsTheProfileFunctions)
{
    const TIniFile ini(TStringList{
        "Top=before any header",
        "[Play]",
        "Key=1",
        "[Broken",           // no closing bracket: a key line of [Play]
        "Inside=still play", //
        "[Open=x",           // a key named "[Open"
        "[a]b]",             // the name runs to the last bracket
        "K=ab",
        "[Tail] text", // text after the header does not count
        "K=tail",
        "[  Blank  ]",
        "K=blank",
        "[Names]",
        "Hidden", // no "=": no value, and later keys of the name do not count
        "Hidden=1",
        "\tTab\v=\f v \x1A", // tab, vertical tab, form feed and 0x1A are blanks
        "\x81\x40Wide=1",    // the full-width blank is not
        "Ctl\x01=1",         // nor are other control bytes
        "\x82\x60=full",     // full-width A: its case counts
        "\x83\x9F=alpha",    // Greek capital alpha
        "\x83\x41=a",        // a katakana whose second byte is "A"
        "\xED\x40=nec",      // a character with two byte forms
        "Twice=\xED\x40\x87\x90",
        "C1=\x80",
        "Q1=\"a\"b\"",
        "Q2=\"\"x\"\"",
        "Q3='x\"",
        "Q4=\"",
        "Q5=\"\"",
        "[EmptyFirst]",
        "=unnamed",
        "K=1",
        "[EmptyLater]",
        "K=1",
        "=unnamed",
        "[NoValues]",
        "just words",
        "[Commented]",
        ";k=1", // a value, but not in the key list
        "[CommentFirst]",
        ";k=1",
        "K=1",
    });
    struct TCase {
        const char* Section;
        const char* Key;
        std::optional<AnsiString> Value;
    };
    const TCase cases[] = {
        {"", "Top", "before any header"},
        {"\x83", "Top\x83", "before any header"}, // a half character at the end goes
        {"Play", "Inside", "still play"},
        {"Broken", "Inside", std::nullopt},
        {"Play", "[Broken", std::nullopt},
        {"Play", "[Open", "x"},
        {"a]b", "K", "ab"},
        {"a", "K", std::nullopt},
        {"Tail", "K", "tail"},
        {"Blank", "K", "blank"},
        {" Blank ", "K", "blank"},
        {"Names", "Hidden", std::nullopt},
        {"Names", "tab", "v"},
        {"Names", "Wide", std::nullopt},
        {"Names", "\x81\x40wide", "1"},
        {"Names", "Ctl", std::nullopt},
        {"Names", "ctl\x01", "1"},
        {"Names", "\x82\x81", std::nullopt}, // full-width a
        {"Names", "\x82\x60", "full"},
        {"Names", "\x83\xBF", std::nullopt}, // Greek small alpha
        {"Names", "\x83\x61", std::nullopt},
        {"Names", "\xFA\x5C", "nec"},
        {"Names", "Twice", "\xFA\x5C\x81\xE0"}, // given back in Windows's preferred form
        {"Names", "C1", "\x80"},
        {"Names", "Q1", "a\"b"},
        {"Names", "Q2", "\"x\""},
        {"Names", "Q3", "'x\""},
        {"Names", "Q4", "\""},
        {"Names", "Q5", ""},
        {"EmptyFirst", "", "unnamed"},
        {"Commented", ";k", "1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Section) + "/" + c.Key);
        EXPECT_EQ(ini.ReadValue(c.Section, c.Key), c.Value);
    }
    const struct {
        const char* Section;
        bool Exists;
    } sections[] = {
        {"PLAY", true},
        {"Blank", true},
        {"  Blank  ", false},  // the key list is asked for by the name as
                               // written
        {"EmptyFirst", false}, // the list starts with an empty name: it looks empty
        {"EmptyLater", true},
        {"NoValues", false},
        {"Commented", false},
        {"CommentFirst", true},
        {"", true}, // the keys before the first header
        {"Broken", false},
    };
    for (const auto& c : sections)
        EXPECT_EQ(ini.SectionExists(c.Section), c.Exists) << c.Section;
}

AnsiString Repeat(const AnsiString& text, int times)
{
    AnsiString s;
    for (int i = 0; i < times; ++i)
        s += text;
    return s;
}

TEST(IniFile, LongValuesAreCutToTheWholeCharactersOf2047Bytes)
{
    const AnsiString kanji = "\x8A\xBF"; // one double-byte character
    struct TCase {
        const char* Name;
        AnsiString Value;
        AnsiString Expected;
    };
    const TCase cases[] = {
        {"single bytes", Repeat("a", 3000), Repeat("a", 2047)},
        {"exactly the limit", Repeat("b", 2047), Repeat("b", 2047)},
        {"double bytes, no half character", Repeat(kanji, 2100), Repeat(kanji, 1023)},
        {"mixed, filling every byte", "x" + Repeat(kanji, 2100), "x" + Repeat(kanji, 1023)},
        // The closing quote counts as the last character the buffer holds.
        {"quoted, just short", "\"" + Repeat("q", 2046) + "\"", Repeat("q", 2046)},
        {"quoted, just filling", "\"" + Repeat("q", 2047) + "\"", Repeat("q", 2046)},
        {"quoted, longer", "\"" + Repeat("q", 3000) + "\"", Repeat("q", 2047)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TIniFile ini(TStringList{"[S]", "K=" + c.Value});
        EXPECT_EQ(ini.ReadValue("S", "K"), c.Expected);
    }
}

} // namespace
