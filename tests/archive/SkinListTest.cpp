#include "skin/SkinList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace o2t;

namespace {

// The one ".ini" test behind the batch, the output names, archives,
// folders and the window's drop: the extension in any letter case, skin
// bytes (code page 932) before it included.
TEST(SkinList, HasSkinExtensionInAnyLetterCase)
{
    const struct {
        const char* Name;
        bool Expected;
    } cases[] = {
        {"Aozora.ini", true}, {"FACE.INI", true}, {"b.Ini", true}, {".ini", true},    {"\x90\xc2\x8b\xf3.ini", true},
        {"a.ini.bak", false}, {"ini", false},     {"a.in", false}, {"a.inix", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasSkinExtension(c.Name), c.Expected) << c.Name;
}

// The order a choice offers skins in: by depth first, so "top.ini" comes
// before "a/deep.ini" though "a" sorts before "t"; then by path, bytes as
// they are ("B" before "a"); a path found twice once.
TEST(SkinList, RankedSkinsAreShallowestFirstThenByPath)
{
    const std::vector<TFoundSkin> skins =
        RankedSkins({{"a", "deep.ini"}, {"top.ini"}, {"B", "x.ini"}, {"top.ini"}, {"a.ini"}}, "/r");
    std::vector<std::string> names;
    for (const TFoundSkin& skin : skins)
        names.push_back(skin.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"a.ini", "top.ini", "B/x.ini", "a/deep.ini"}));
    EXPECT_EQ(skins[2].File, std::filesystem::path("/r") / "B" / "x.ini");
}

// Which files of an archive or a folder are skins, given their path there
// split at the folders.
TEST(SkinList, IsSkinEntryLeavesOutDotFilesAndDesktopIni)
{
    const struct {
        std::vector<std::string> Parts;
        bool Expected;
    } cases[] = {
        {{"Aozora.ini"}, true},
        {{"sub", "Face.INI"}, true},
        {{"desktop.ini"}, false},
        {{"skins", "Desktop.INI"}, false},
        {{".hidden.ini"}, false},
        {{".git", "a.ini"}, false},
        {{".ini"}, false},
        {{"readme.txt"}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        std::string path;
        for (const std::string& part : c.Parts)
            path += "/" + part;
        EXPECT_EQ(IsSkinEntry(c.Parts), c.Expected) << path;
    }
}

// The archives a folder holds: the three kinds in any letter case, none of
// another system's dot-files.
TEST(SkinList, IsSkinArchiveEntryTakesTheThreeKindsOutsideDotFolders)
{
    const struct {
        std::vector<std::string> Parts;
        bool Expected;
    } cases[] = {
        {{"pack.zip"}, true},       {{"sub", "Face.LZH"}, true}, {{"old.lha"}, true},        {{"._pack.zip"}, false},
        {{".git", "a.zip"}, false}, {{"pack.7z"}, false},        {{"pack.zip.part"}, false}, {{}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSkinArchiveEntry(c.Parts), c.Expected) << (c.Parts.empty() ? "" : c.Parts.back());
    EXPECT_EQ(SkinArchiveExtensions("", ", "), ".zip, .lzh, .lha");
    EXPECT_EQ(SkinArchiveExtensions("*", " "), "*.zip *.lzh *.lha");
}

} // namespace
