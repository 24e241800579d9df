// How a skin's file name was found tells the report what to say about it.

#include <gtest/gtest.h>

#include "base/Encoding.h"
#include "base/FileIO.h"
#include "skin/NativePath.h"
#include "support/TestSupport.h"

using namespace o2t;

namespace {

namespace fs = std::filesystem;
using testsupport::TTempDir;
using testsupport::WriteBytes;

std::string Sjis(std::string_view utf8)
{
    return Utf8ToAnsi(utf8).value();
}

TEST(NameMatch, SaysHowEachNameWasFound)
{
    TTempDir dir;
    WriteBytes(dir / "images" / "play.png", "x");
    WriteBytes(dir / u8"表示" / u8"空.bmp", "x");
    // A name in code page 932 bytes, as an unpacker that does not convert leaves it.
    if (testsupport::kNamesAreBytes) WriteBytes(dir / Sjis("能.bmp"), "x");
    // 纊 in the byte form of the NEC-selected rows, which the skin's text
    // spells in the IBM rows' form: the same character to Windows.
    if (testsupport::kNamesAreBytes) WriteBytes(dir / "\xED\x40.bmp", "x");

    struct TCase {
        std::string Text; // skin text, code page 932
        TNameMatch Match;
        fs::path Found; // relative to the folder; empty: not found
        bool BytesName = false;
    } const cases[] = {
        {"images\\play.png", TNameMatch::Exact, "images/play.png"},
        {"images/./play.png", TNameMatch::Exact, "images/play.png"},
        {"Images\\PLAY.png", TNameMatch::IgnoringCase, "images/play.png"},
        {Sjis("表示\\空.bmp"), TNameMatch::Exact, u8"表示/空.bmp"},
        {Sjis("表示\\空.BMP"), TNameMatch::IgnoringCase, u8"表示/空.bmp"},
        {Sjis("能.bmp"), TNameMatch::OtherEncoding, Sjis("能.bmp"), true},
        {Sjis("能.BMP"), TNameMatch::IgnoringCase, Sjis("能.bmp"), true},
        {"\xFA\x5C.bmp", TNameMatch::OtherEncoding, "\xED\x40.bmp", true},
        {"\xFA\x5C.BMP", TNameMatch::IgnoringCase, "\xED\x40.bmp", true},
        // Trailing dots and blanks, as Windows drops them from a path.
        {"images\\play.png.", TNameMatch::Exact, "images/play.png"},
        {"images\\play.png . .", TNameMatch::Exact, "images/play.png"},
        {"images.\\play.png", TNameMatch::Exact, "images/play.png"},
        {"images\\play.png\\.", TNameMatch::Exact, "images/play.png"},
        {"images \\play.png", TNameMatch::NotFound, ""},  // a folder keeps its blanks
        {"images..\\play.png", TNameMatch::NotFound, ""}, // and all but one dot
        {"images\\play.png\\", TNameMatch::NotFound, ""}, // a file is no folder
        {"images\\none.png", TNameMatch::NotFound, ""},
        {"none\\play.png", TNameMatch::NotFound, ""},
    };
    for (const TCase& c : cases) {
        if (c.BytesName && !testsupport::kNamesAreBytes) continue;
        SCOPED_TRACE(AnsiToUtf8(c.Text));
        TNameMatch match = TNameMatch::Exact;
        const fs::path resolved = ResolveSkinFile(dir.Path(), c.Text, &match);
        EXPECT_EQ(match, c.Match);
        if (!c.Found.empty()) {
            EXPECT_EQ(resolved, dir / c.Found);
        } else {
            EXPECT_FALSE(FileExists(resolved)); // opening it fails as well
        }
        // Asking how changes nothing of what is found.
        EXPECT_EQ(ResolveSkinFile(dir.Path(), c.Text), resolved);
    }
}

TEST(NameMatch, ComponentsLoseWhatWindowsDrops)
{
    struct TCase {
        const char* Part;
        bool Last;
        const char* Name;
    } const cases[] = {
        {"play.bmp", true, "play.bmp"},   {"play.bmp. .", true, "play.bmp"}, {"play.bmp ", true, "play.bmp"},
        {" play.bmp", true, " play.bmp"}, {"images.", false, "images"},      {"images..", false, "images."},
        {"images ", false, "images "},    {"images. ", false, "images. "},   {"...", false, "..."},
        {"\x95\x5C.", true, "\x95\x5C"}, // a double-byte character ending in the byte of "\"
    };
    for (const TCase& c : cases)
        EXPECT_EQ(WindowsComponent(c.Part, c.Last), c.Name) << c.Part << (c.Last ? " (last)" : "");
}

} // namespace
