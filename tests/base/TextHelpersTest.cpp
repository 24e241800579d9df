/*
 * Pins the text helpers on AnsiString text in which one character may take two bytes. The split
 * cases form a table that one parameterised test runs row by row, while the other helpers each
 * have a test with literal input and output. Two shared constants, whose second bytes look like a
 * backslash and a capital letter, go through splitting, cutting, lower-casing and path handling,
 * so a helper that works byte by byte fails here. The tests keep no state between them.
 */
#include <gtest/gtest.h>

#include "base/PathText.h"
#include "base/TextHelpers.h"

using namespace o2t;

namespace {

// "表" is 0x95 0x5C and "ソ" is 0x83 0x5C: their second byte is a backslash.
const AnsiString kHyou = "\x95\x5C";
// "ア" is 0x83 0x41: its second byte is an "A".
const AnsiString kA = "\x83\x41";

// One row of the split table. The name becomes part of the gtest test name, so it must be unique
// and made of letters, digits or underscores.
struct TSplitCase {
    const char* name;
    AnsiString text;
    std::vector<AnsiString> items;
};

class SplitDelimitedTest : public testing::TestWithParam<TSplitCase> {};

TEST_P(SplitDelimitedTest, SplitsByTheDelimitedTextRule)
{
    const TSplitCase& c = GetParam();
    // The old item shows that a split replaces the list: "OnlyBlanks" has to return 0 and also
    // leave the list empty.
    TStringList list{"old"};
    EXPECT_EQ(SplitDelimited(c.text, ',', list), static_cast<int>(c.items.size()));
    EXPECT_EQ(list, c.items);
}

// A comma at the very end opens one more, empty item ("a,b," gives three), but a blank after it
// does not ("a, " gives one). The explicit length 6 keeps the NUL and what follows it in the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitDelimitedTest,
    testing::Values(TSplitCase{"NumberWordQuoted", "12,Play,\"two words\"", {"12", "Play", "two words"}},
                    TSplitCase{"BlanksAfterComma", "a,  b", {"a", "b"}},
                    TSplitCase{"BlankSeparates", "two words", {"two", "words"}},
                    TSplitCase{"EmptyBetweenCommas", "a,,b", {"a", "", "b"}},
                    TSplitCase{"TrailingComma", "a,b,", {"a", "b", ""}}, TSplitCase{"LeadingComma", ",a", {"", "a"}},
                    TSplitCase{"OnlyBlanks", "   ", {}},
                    TSplitCase{"DoubledQuote", "\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
                    TSplitCase{"UnclosedQuote", "\"open, to end", {"open, to end"}},
                    TSplitCase{"AfterClosingQuote", "\"ab\"cd", {"ab", "cd"}},
                    TSplitCase{"TrailingCommaThenBlank", "a, ", {"a"}},
                    TSplitCase{"NulEndsText", AnsiString("a,b\0,c", 6), {"a", "b"}},
                    TSplitCase{"DoubleByteSecondByteIsNoDelimiter", kHyou + "," + kHyou, {kHyou, kHyou}},
                    TSplitCase{"HighBytesBelongToItems", "\xA0\xDF,x", {"\xA0\xDF", "x"}}),
    [](const testing::TestParamInfo<TSplitCase>& p) { return std::string(p.param.name); });

TEST(SplitDelimited, EmptyTextOrNulDelimiterLeavesTheListAsItWas)
{
    // Differs from the "OnlyBlanks" row: blanks alone clear the list, empty text does not touch
    // it.
    TStringList list{"one", "two"};
    EXPECT_EQ(SplitDelimited("", ',', list), 0);
    EXPECT_EQ(list, (TStringList{"one", "two"}));
    EXPECT_EQ(SplitDelimited("a,b", '\0', list), 0);
    EXPECT_EQ(list, (TStringList{"one", "two"}));
}

TEST(CutComment, CutsAtTheFirstCharacterAndKeepsBlanks)
{
    EXPECT_EQ(CutComment("Image=a.bmp ;comment", ';'), "Image=a.bmp ");
    EXPECT_EQ(CutComment("no comment", ';'), "no comment");
    EXPECT_EQ(CutComment(";all", ';'), "");
    // A 0x5C second byte is no backslash.
    EXPECT_EQ(CutComment("x" + kHyou + "y\\z", '\\'), "x" + kHyou + "y");
}

TEST(HasOption, FindsWordsAmongCommaAndBlankSeparatedItemsIgnoringCase)
{
    EXPECT_TRUE(HasOption("COLORKEY,  transparent", "TRANSPARENT"));
    EXPECT_TRUE(HasOption("ColorKey, PushButton", "pushbutton"));
    EXPECT_TRUE(HasOption("VERTICAL CAPTION", "CAPTION"));
    EXPECT_FALSE(HasOption("", "CAPTION"));
    // Whole items are compared, so a substring search would fail here.
    EXPECT_FALSE(HasOption("CAPTIONS", "CAPTION"));
}

TEST(Trim, RemovesCodesZeroToThirtyTwoAtBothEnds)
{
    // The length 11 counts the final NUL, which has to be trimmed as well.
    EXPECT_EQ(Trim(AnsiString(" \t\x01 a b \r\n\0", 11)), "a b");
    EXPECT_EQ(Trim("   "), "");
}

TEST(LowerCase, LowersLettersButNotSecondBytes)
{
    EXPECT_EQ(LowerCase("Window"), "window");
    // Only the last byte, 0x42, changes. Lowering 0x41 to 0x61 would make a different character.
    EXPECT_EQ(LowerCase(kA + "B"), kA + "b");
    // Full-width Ａ (0x82 0x60) becomes ａ (0x82 0x81).
    EXPECT_EQ(LowerCase("\x82\x60"), "\x82\x81");
    // Both ends of A to Z change, the characters beside them do not.
    EXPECT_EQ(LowerCase("@AZ[`az{"), "@az[`az{");
    EXPECT_EQ(LowerCase("[ANALYZER]"), "[analyzer]");
}

TEST(FirstAndLastChar, AreWholeCharacters)
{
    EXPECT_EQ(LastChar("[" + kA), kA);
    EXPECT_EQ(LastChar("[abc]"), "]");
    EXPECT_EQ(FirstChar(kA + "x"), kA);
    EXPECT_EQ(LastChar(""), "");
}

TEST(PathText, SplitsAtSeparatorsByCharacter)
{
    EXPECT_EQ(ExtractFilePath("C:\\skins\\a.ini"), "C:\\skins\\");
    EXPECT_EQ(ExtractFileName("C:\\skins\\a.ini"), "a.ini");
    EXPECT_EQ(ExtractFileName("/home/u/skin/img\\face.bmp"), "face.bmp");
    // The dot stands before the last separator, so it belongs to the folder and starts no
    // extension.
    EXPECT_EQ(ExtractFileExt("a.b\\face"), "");
    EXPECT_EQ(ExtractFileExt("My.Skin.ssf"), ".ssf");
    EXPECT_EQ(ChangeFileExt("Bar", ".ssf"), "Bar.ssf");
    EXPECT_EQ(ChangeFileExt("dir.x\\Bar.ini", ".ssf"), "dir.x\\Bar.ssf");
    // A file name ending in a double-byte character with a 0x5C second byte.
    EXPECT_EQ(ExtractFileName("d\\" + kHyou), kHyou);
}

} // namespace
