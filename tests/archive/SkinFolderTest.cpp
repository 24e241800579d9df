// Skins found in a folder handed over whole: the same choice and order as in
// an archive, and clear errors for folders that hold no skin.

#include <gtest/gtest.h>

#include "base/NativeText.h"
#include "skin/SkinFolder.h"
#include "support/TestSupport.h"

using namespace o2t;

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

// Reduces the skins to their names in the order found, so that one comparison checks both choice
// and order.
std::vector<std::string> Names(const std::vector<TFoundSkin>& skins)
{
    std::vector<std::string> names;
    for (const TFoundSkin& skin : skins)
        names.push_back(skin.Name);
    return names;
}

struct TFolderCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique.
    const char* Label;
    std::vector<std::string> Files; // "/" between folders
    std::vector<std::string> Skins; // in the order offered
};

class FolderSkins : public testing::TestWithParam<TFolderCase> {};

TEST_P(FolderSkins, AreFoundShallowestFirstAsInAnArchive)
{
    // A new folder for each layout, so files of one case cannot turn up in another.
    TTempDir dir;
    for (const std::string& file : GetParam().Files)
        WriteBytes(dir / Utf8ToPath(file), "[Window]\r\n");
    const std::vector<TFoundSkin> skins = FindFolderSkins(dir.Path());
    EXPECT_EQ(Names(skins), GetParam().Skins);
    // File must be the given folder joined with Name, so it can be opened without knowing where
    // the search began.
    for (const TFoundSkin& skin : skins)
        EXPECT_EQ(skin.File, dir / Utf8ToPath(skin.Name));
}

// "Top.INI" would come first by its capital letter anyway; the lower-case "top.ini" ahead of
// "a/deep.ini" proves that depth is compared before the path.
INSTANTIATE_TEST_SUITE_P(
    Layouts, FolderSkins,
    testing::Values(TFolderCase{"OneSkin", {"Aozora.ini", "images/play.bmp"}, {"Aozora.ini"}},
                    TFolderCase{"SkinInASubFolder", {"readme.txt", "Aozora/Aozora.ini"}, {"Aozora/Aozora.ini"}},
                    TFolderCase{"ShallowestThenByPath",
                                {"b/deep/Z.ini", "b/Yuuyake.ini", "a/Aozora.ini", "Top.INI"},
                                {"Top.INI", "a/Aozora.ini", "b/Yuuyake.ini", "b/deep/Z.ini"}},
                    TFolderCase{
                        "ShallowestWhateverTheLetterCase", {"a/deep.ini", "top.ini"}, {"top.ini", "a/deep.ini"}},
                    TFolderCase{"OtherSystemsFilesLeftOut",
                                {"__MACOSX/._Aozora.ini", "x/__MACOSX/Face.ini", ".hidden/Face.ini", "._Aozora.ini",
                                 "desktop.ini", "Desktop.INI", "notes.ini.bak", "Aozora.ini"},
                                {"Aozora.ini"}},
                    TFolderCase{"JapaneseNames", {"青空/表示.ini"}, {"青空/表示.ini"}}),
    [](const testing::TestParamInfo<TFolderCase>& row) { return row.param.Label; });

TEST(FolderSkinErrors, SayWhatIsWrong)
{
    TTempDir dir;
    WriteBytes(dir / "empty/readme.txt", "");
    WriteBytes(dir / "a-file.ini", "");
    fs::create_directories(dir / "many");
    // Five files against a limit of four. None of them is a skin, so the limit counts the files
    // looked at and not the skins found.
    for (int i = 0; i < 5; ++i)
        WriteBytes(dir / "many" / (std::to_string(i) + ".bmp"), "");

    EXPECT_THROW(FindFolderSkins(dir / "empty"), ESkinFolderError);
    EXPECT_THROW(FindFolderSkins(dir / "missing"), EFOpenError);
    // A path that is a file counts as a folder that cannot be opened, even when it ends in ".ini".
    EXPECT_THROW(FindFolderSkins(dir / "a-file.ini"), EFOpenError);
    EXPECT_THROW(FindFolderSkins(dir / "many", 4), ELimitError);
    // No failure is needed after the call, since the same call was shown to throw above; this
    // round reads the message.
    try {
        FindFolderSkins(dir / "empty");
    } catch (const ESkinFolderError& e) {
        EXPECT_NE(std::string(e.what()).find((dir / "empty").string()), std::string::npos) << e.what();
    }
}

TEST(FolderSkinErrors, LinksToFoldersAreNotFollowed)
{
    TTempDir dir;
    WriteBytes(dir / "elsewhere/Face.ini", "");
    fs::create_directories(dir / "skins");
    // With an error code the call reports failure instead of throwing, so the test can be skipped.
    std::error_code ec;
    fs::create_directory_symlink(dir / "elsewhere", dir / "skins/link", ec);
    // Windows makes such links only in Developer Mode, wine not at all.
    if (ec) GTEST_SKIP() << "this system does not let the test link to a folder: " << ec.message();
    // Without a skin of its own the folder would give ESkinFolderError and the list could not be
    // checked. A followed link would add "link/Face.ini" to it.
    WriteBytes(dir / "skins/Own.ini", "");
    EXPECT_EQ(Names(FindFolderSkins(dir / "skins")), std::vector<std::string>{"Own.ini"});
}

} // namespace
