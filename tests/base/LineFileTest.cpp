/*
 * Checks how text is split into lines and how lists of lines are loaded from and saved to files.
 * Saving ends each line with CR LF, and loading the file again must give the same list.
 */
#include <gtest/gtest.h>

#include "base/Errors.h"
#include "base/LineFile.h"
#include "support/TestSupport.h"

using namespace o2t;

namespace {

using testsupport::TTempDir;

TEST(SplitLines, BreaksAtEveryKindOfLineEnd)
{
    // The first CR ends "a", and the CR LF after it counts as one line end, which closes an empty
    // line.
    EXPECT_EQ(SplitLines("a\r\r\nb"), (TStringList{"a", "", "b"}));
    EXPECT_EQ(SplitLines("a\nb\rc\r\n"), (TStringList{"a", "b", "c"}));
    EXPECT_EQ(SplitLines("last without end"), (TStringList{"last without end"}));
    EXPECT_EQ(SplitLines("a\n\nb\n"), (TStringList{"a", "", "b"}));
    // The explicit length of 7 keeps the NUL inside the view. Splitting stops there, so "c" and
    // "d" are dropped.
    EXPECT_EQ(SplitLines(std::string_view("a\nb\0c\nd", 7)), (TStringList{"a", "b"}));
    EXPECT_EQ(SplitLines(""), TStringList{});
}

TEST(LoadLines, MissingFileKeepsTheListAndNamesThePath)
{
    TTempDir dir;
    // Filled beforehand to show that a failed load doesn't clear the list.
    TStringList list{"kept"};
    try {
        LoadLines(dir / "missing.dat", list);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "ファイル \"" + (dir / "missing.dat").string() +
                                             "\". 指定されたファイルが見つかりません。 は開けません");
    }
    EXPECT_EQ(list, TStringList{"kept"});
}

TEST(SaveLines, WritesCrLfAfterEveryLineAndReadsBack)
{
    TTempDir dir;
    // The last line is a double-byte character whose second byte is that of a backslash; it must
    // be written and read back unchanged.
    const TStringList lines{"one", "", "\x95\x5C"};
    SaveLines(lines, dir / "out.txt");
    EXPECT_EQ(testsupport::ReadText(dir / "out.txt"), "one\r\n\r\n\x95\x5C\r\n");
    TStringList back;
    LoadLines(dir / "out.txt", back);
    EXPECT_EQ(back, lines);
}

TEST(SaveLines, UnwritableFolderGivesTheCreateError)
{
    TTempDir dir;
    EXPECT_THROW(SaveLines({"x"}, dir / "no-such-folder" / "out.txt"), EFCreateError);
}

} // namespace
