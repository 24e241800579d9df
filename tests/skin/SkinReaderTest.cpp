#include <gtest/gtest.h>

#include <optional>

#include "base/Encoding.h"
#include "base/Errors.h"
#include "base/LineFile.h"
#include "support/ImageFixtures.h"
#include "support/SkinFixture.h"
#include "base/Version.h"

using namespace o2t;

namespace {

using testsupport::TSkinFixture;

// Gives each test a fresh skin folder and document with a small command map and caption list. A
// test that needs other data files replaces them before it calls Open, as they are read from disk
// there.
class SkinReader : public testing::Test {
  protected:
    void SetUp() override
    {
        // Each line holds a number, a second item and the element name that an element with this
        // CommandID receives.
        fx.SetCommandMap("1,Window,window\n2,Preference,preference\n100,Play,play\n203,Analyzer,analyzer\n");
        fx.SetNotShowCaptions("time\nTIME ;\nlabel\n");
    }
    TSkinDocument& S() { return fx.Doc(); }
    TSkinFixture fx;
};

TEST_F(SkinReader, ReadsKeysWithTheirDefaultsAndConversions)
{
    const auto path = fx.WriteSkin("a.ini", "[Play]\n"
                                            "CommandID=100\n"
                                            "PosX=10\n"
                                            "PosY = -4 ; comment\n"
                                            "Width=abc\n"
                                            "TipHint=  \"Play it\"  \n"
                                            "FontSize=12\n"
                                            "Option=CAPTION,bold,x\n"
                                            "Caption=Go\n"
                                            "FontColor=0x00FF0000\n"
                                            "[Other]\n"
                                            "FontSize=13\n");
    fx.Open(path);
    ASSERT_EQ(S().Rows, (TStringList{"Play", "Other"}));
    const TBtn& play = S().Btns[0];
    EXPECT_EQ(play.Name, "play");
    EXPECT_EQ(play.CommandID, 100);
    EXPECT_EQ(play.PosX, 10);
    EXPECT_EQ(play.PosY, -4);
    EXPECT_EQ(play.Width, 0); // not a number: the default
    EXPECT_EQ(play.TipHint, "Play it");
    // Font sizes are converted, not copied: 12 and 13 both give 9, which fits three quarters with
    // the fraction dropped (9 and 9.75).
    EXPECT_EQ(play.FontSize, 9);
    // The items are joined again with a comma and a blank, and keep their case.
    EXPECT_EQ(play.Options, "CAPTION, bold, x");
    EXPECT_TRUE(play.ShowCaption);
    EXPECT_TRUE(play.ShowImage);
    EXPECT_EQ(play.FontColor, "0x00FF0000");
    EXPECT_EQ(S().Btns[1].FontColor, ""); // the absent key's empty default overwrites the reset value
    // Without an Image key the path is the folder followed by nothing, so an element without an
    // image has a path that is not empty.
    EXPECT_EQ(play.ImagePath, S().SkinDir);
    EXPECT_EQ(S().Btns[1].FontSize, 9);
    // The folder with the system's own separator after it.
    EXPECT_EQ(S().SkinDir, (fx.SkinDir() / "").string());
    EXPECT_EQ(S().Title(), std::string(kProgramTitle) + " [a.ini]");
    EXPECT_EQ(S().ProposedSaveName(), fx.SkinDir() / "a");
}

// File > Save proposes the skin's path without its last extension only.
TEST(ProposedSaveName, DropsOnlyTheLastExtension)
{
    namespace fs = std::filesystem;
    const TSkinDocument document;
    const struct {
        fs::path Skin, Proposed;
    } cases[] = {
        {fs::path("s") / "my.skin.ini", fs::path("s") / "my.skin"},
        {fs::path("s") / "Aozora.INI", fs::path("s") / "Aozora"},
        {fs::path("s.d") / "noext", fs::path("s.d") / "noext"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(document.ProposedSaveName(c.Skin), c.Proposed) << c.Skin;
}

TEST_F(SkinReader, SectionHeadersAndEmptySections)
{
    // A header with a blank before its comment is no header; its keys belong
    // to no element. A first section without keys takes no slot; a header
    // written twice gives two rows with the same values. Blanks inside the
    // brackets stay in the listed name, and Windows lists no keys for a
    // section asked for with them, so that section is no element.
    const auto path = fx.WriteSkin("a.ini", "[Empty]\n"
                                            "; nothing\n"
                                            "[Hidden] ;not a header for the list\n"
                                            "PosX=5\n"
                                            "[Twice]\n"
                                            "PosX=7\n"
                                            "[Twice]\n"
                                            "PosX=8\n"
                                            "[ Spaced ]\n"
                                            "PosY=3\n");
    fx.Open(path);
    EXPECT_EQ(S().SectionNames, (TStringList{"Empty", "Twice", "Twice", " Spaced "}));
    EXPECT_EQ(S().Rows, (TStringList{"Twice", "Twice"}));
    EXPECT_EQ(S().Btns[0].PosX, 7);
    EXPECT_EQ(S().Btns[1].PosX, 7);
}

TEST_F(SkinReader, WritesTheCommentFreeCopy)
{
    const auto path = fx.WriteSkin("a.ini", "  [A]  \n\tKey=1 ; c\n;only\n");
    fx.Open(path);
    // Blanks at both ends of a line go before the comment is cut, so the blank in front of ";"
    // stays after "Key=1". A line that is all comment stays as an empty line, and line ends become
    // CR LF.
    EXPECT_EQ(testsupport::ReadText(fx.DataDir() / "tmp"), "[A]\r\nKey=1 \r\n\r\n");
}

TEST_F(SkinReader, CommandMapNamesElements)
{
    fx.SetCommandMap("\n0,none,unnamed\n5,x,five\n5,y,\n5,z,cinq\n6,a,six\n6,b,\n7,c,\n");
    const auto path = fx.WriteSkin(
        "a.ini", "[A]\nPosX=1\n[B]\nCommandID=5\n[C]\nCommandID=0x5\n[D]\nCommandID=6\n[E]\nCommandID=7\n");
    fx.Open(path);
    EXPECT_EQ(S().Btns[0].Name, "unnamed"); // no CommandID key: identifier 0
    EXPECT_EQ(S().Btns[1].Name, "cinq");    // the last matching line with a name
    EXPECT_EQ(S().Btns[2].Name, "cinq");    // compared as decimal text of the number
    // A line without a name changes nothing, also as the last one.
    EXPECT_EQ(S().Btns[3].Name, "six");
    EXPECT_EQ(S().Btns[4].Name, "e");
}

// What the picture decides: whether it holds two states, and the key colour
// when the skin names none. Its top-left pixel differs from the pixels right
// of it and below it.
TEST_F(SkinReader, ThePictureDecidesPushButtonsAndTheKeyColour)
{
    constexpr TColor kCorner = RGBColor(10, 20, 30);
    constexpr TColor kRight = RGBColor(40, 50, 60);
    constexpr TColor kBelow = RGBColor(70, 80, 90);
    struct TCase {
        int ImageHeight;
        const char* Keys;
        const char* Options;
        int StateHeight;
        bool PushButton;
        int Height;
        std::optional<TColor> ColorKey; // none: no key colour used
    };
    const TCase cases[] = {
        {40, "Height=20\n", ",PUSHBUTTON", 20, true, 20, {}},
        {41, "Height=20\n", ",PUSHBUTTON", 20, true, 20, {}},
        {40, "Height=39\nOption=pushbutton\n", "pushbutton", 20, true, 39, {}},
        // The option on a picture no taller than the element: one state.
        {40, "Height=40\nOption=PUSHBUTTON\n", "PUSHBUTTON", 40, false, 40, {}},
        {40, "Height=41\nOption=PUSHBUTTON\n", "PUSHBUTTON", 40, false, 41, {}},
        {40, "Option=PUSHBUTTON\n", "PUSHBUTTON", 20, true, 20, {}},
        {10, "", "", 10, false, 10, {}},
        // Half of one row is 0, the unset height.
        {1, "", ",PUSHBUTTON", 0, true, 0, {}},
        {10, "Option=COLORKEY\n", "COLORKEY", 10, false, 10, kCorner},
        {10, "Option=COLORKEY\nColorkey=0x000000FF\n", "COLORKEY", 10, false, 10, RGBColor(255, 0, 0)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.ImageHeight) + " rows, " + c.Keys);
        testsupport::WriteBmp(fx.SkinDir() / "p.bmp", testsupport::MakeBitmap(6, c.ImageHeight, [&](int x, int y) {
                                  return x == 0 && y == 0 ? kCorner : y == 0 ? kRight : x == 0 ? kBelow : clBlack;
                              }));
        fx.Open(fx.WriteSkin("a.ini", std::string("[P]\nImage=p.bmp\n") + c.Keys));
        const TBtn& e = S().Btns[0];
        EXPECT_EQ(e.Options, c.Options);
        EXPECT_EQ(e.StateHeight, c.StateHeight);
        EXPECT_EQ(e.PushButton, c.PushButton);
        EXPECT_EQ(e.Height, c.Height);
        EXPECT_EQ(e.Width, 6);
        EXPECT_EQ(e.UseColorKey, c.ColorKey.has_value());
        if (c.ColorKey) {
            EXPECT_EQ(e.ColorKey, *c.ColorKey);
        }
    }
}

// Images decoded ahead on several threads give the table and the notes
// of one image after the other, and each file is decoded once.
TEST_F(SkinReader, DecodingAheadReadsTheSameTableAndDecodesEachFileOnce)
{
    testsupport::WriteBmp(fx.SkinDir() / "keyed.bmp",
                          testsupport::MakeBitmap(6, 20, [](int x, int) { return x ? clBlack : clWhite; }));
    testsupport::WriteRgbaPng(fx.SkinDir() / "glass.png", 9, 9, [](int x, int y) {
        return testsupport::TRgba{static_cast<std::uint8_t>(x * 25), 0, 200, static_cast<std::uint8_t>(y * 25)};
    });
    testsupport::WritePng(fx.SkinDir() / "Plain.png",
                          testsupport::MakeBitmap(4, 4, [](int, int) { return RGBColor(255, 0, 0); }));
    std::string skin;
    for (int i = 0; i < 24; ++i) {
        const std::string section = "[E" + std::to_string(i) + "]\nPosX=" + std::to_string(i) + "\n";
        const char* images[] = {"Image=keyed.bmp\nOption=COLORKEY\nHeight=10\n",
                                "Image=glass.png\nOption=TRANSPARENT\n",
                                "Image=plain.png\n", // found ignoring case, and noted
                                "Image=missing.png\n", ""};
        skin += section + images[i % 5];
    }
    const auto path = fx.WriteSkin("a.ini", skin);
    fx.Open(path);
    const auto oneByOne = S().Btns;
    const auto notes = S().Report.Items();
    TImageCache& images = fx.Composer().Images();
    images.Clear();
    const std::size_t misses = images.Misses();
    fx.DecodeThreads = 4;
    fx.Open(path);
    EXPECT_EQ(images.Misses() - misses, 3u);
    EXPECT_EQ(S().Btns, oneByOne);
    EXPECT_EQ(S().Report.Items(), notes);
    EXPECT_FALSE(notes.empty());
}

TEST_F(SkinReader, ShortCommandMapLineStopsTheOpenAfterTheRowIsAppended)
{
    fx.SetCommandMap("7,two\n"); // two items: a blank would split a third
    const auto path = fx.WriteSkin("a.ini", "[First]\nPosX=1\n[Bad]\nCommandID=7\nPosX=9\n[Later]\nPosX=2\n");
    try {
        fx.Open(path);
        FAIL();
    } catch (const EListError& e) {
        // The name is the third item, index 2, which is the number in the message. The text says
        // that the list index is out of range.
        EXPECT_STREQ(e.what(), "リストのインデックスが範囲を超えています (2)");
    }
    EXPECT_EQ(S().Rows, (TStringList{"First", "Bad"}));
    // PosX stands after CommandID in the skin and is set all the same: the keys are read before
    // the name is looked up. The name therefore still holds the lower-cased section name, and
    // [Later] is not reached.
    EXPECT_EQ(S().Btns[1].PosX, 9);
    EXPECT_EQ(S().Btns[1].Name, "bad");
    EXPECT_EQ(S().Title(), std::string(kProgramTitle) + " [a.ini]");
}

TEST_F(SkinReader, CaptionsHiddenByTheListFromItsSecondLine)
{
    fx.SetNotShowCaptions("label\ntime\n");
    const auto path = fx.WriteSkin(
        "a.ini", "[Label]\nOption=CAPTION\nFontColor=0\n[Time]\nOption=caption\n[Analyzer]\nCommandID=203\n");
    fx.Open(path);
    // "label" is on the first line of the list, which has no effect, so its caption stays. "time"
    // is on the second line and loses its caption although its Option asks for one.
    EXPECT_TRUE(S().Btns[0].ShowCaption);
    EXPECT_FALSE(S().Btns[1].ShowCaption);
    // Number 203 maps to "analyzer", an element that is drawn without an image.
    EXPECT_FALSE(S().Btns[2].ShowImage);
}

TEST_F(SkinReader, PreferenceAndPlaylistValues)
{
    const auto path = fx.WriteSkin("a.ini", "[Pref]\nCommandID=2\nFACENAME=Night\nNextFace=b.ini\nNextFace3=c\\d.ini\n"
                                            "[List]\nCategory=PlayList\n");
    fx.Open(path);
    const AnsiString dir = S().SkinDir;
    EXPECT_EQ(S().FaceName, "Night");
    EXPECT_EQ(S().NextFaces, (std::array<AnsiString, 5>{dir + "b.ini", dir, dir + "c\\d.ini", dir, dir}));
    const TListFont& f = S().PlaylistFont;
    EXPECT_EQ(f.TextColor, 0);
    EXPECT_EQ(f.BackColor1, 0);
    EXPECT_EQ(f.BackColor2, 0x00800000);
    EXPECT_EQ(f.TextColorPlaying, 0x00CCCCCC);
    EXPECT_EQ(f.BackColorPlaying, RGBColor(255, 0, 0));
    EXPECT_EQ(f.FontFace, "MS UI Gothic");
    EXPECT_EQ(f.FontSize, 8);

    // A skin without these elements has none of the skin before's values.
    fx.Open(fx.WriteSkin("b.ini", "[Other]\nPosX=1\n"));
    EXPECT_EQ(S().FaceName, "");
    EXPECT_EQ(S().NextFaces, (std::array<AnsiString, 5>{}));
    EXPECT_EQ(S().PlaylistFont, TListFont{});
}

TEST_F(SkinReader, BadPlaylistColourStopsTheOpen)
{
    // BackColor1 is present but empty. An empty value does not fall back to the default, so it
    // reaches the conversion and throws, whereas an absent key would not.
    const auto bad = fx.WriteSkin("a.ini", "[List]\nCategory=playlist\nTextColor=0x10\nBackColor1=\n");
    try {
        fx.Open(bad);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'' は整数ではありません");
    }
    EXPECT_EQ(S().PlaylistFont.TextColor, 0x10); // read before the failure
}

TEST_F(SkinReader, MissingCommandMapFailsWithNothingOfTheSkinBefore)
{
    fx.Open(fx.WriteSkin("a.ini", "[A]\nPosX=1\n"));
    std::filesystem::remove(fx.DataDir() / "CommandID.dat");
    EXPECT_THROW(fx.Open(fx.WriteSkin("b.ini", "[B]\nPosX=1\n")), EFOpenError);
    EXPECT_EQ(S().Title(), kProgramTitle);
    EXPECT_TRUE(S().Rows.empty()); // the table was reset before the failure
}

TEST_F(SkinReader, MissingSkinFileFailsAfterTheTitleChanged)
{
    EXPECT_THROW(fx.Open(fx.SkinDir() / "missing.ini"), EFOpenError);
    // The title is set before the skin is opened, so it names a file that could not be read.
    EXPECT_EQ(S().Title(), std::string(kProgramTitle) + " [missing.ini]");
}

TEST_F(SkinReader, ASecondOpenResetsTheSlotsBeyondTheNewCount)
{
    fx.Open(fx.WriteSkin("a.ini", "[A]\nPosX=1\n[B]\nPosX=2\nFontColor=0x1\n"));
    fx.Open(fx.WriteSkin("b.ini", "[C]\nPosX=3\n"));
    EXPECT_EQ(S().ElementCount(), 1);
    // Slot 1 held [B] from the first skin. It must equal a reset element, or values of the old
    // skin would show up behind the new count.
    EXPECT_EQ(S().Btns[1], ResetBtn());
}

TEST_F(SkinReader, StopsAtTheTableSize)
{
    std::string text;
    // PosX repeats the section's number, so a row that landed in the wrong slot would show. The
    // count of 120 has to stay above kTableSlots for the test to reach the limit.
    for (int i = 0; i < 120; ++i)
        text += "[E" + std::to_string(i) + "]\nPosX=" + std::to_string(i) + "\n";
    fx.Open(fx.WriteSkin("big.ini", text));
    EXPECT_EQ(S().ElementCount(), TSkinDocument::kTableSlots);
    EXPECT_EQ(S().Btns[100].PosX, 100);
}

TEST_F(SkinReader, ResolvesSkinNamedFilesAsWindowsWould)
{
    fx.WriteSkinFile("images/play.png", "x");
    // "表" (0x95 0x5C) has a backslash as its second byte: no separator.
    fx.WriteSkinFile(u8"表/face.bmp", "x");
    fx.Open(fx.WriteSkin("a.ini", "[A]\nPosX=1\n"));
    const AnsiString dir = S().SkinDir;
    EXPECT_EQ(S().NativePath(dir + "Images\\Play.PNG"), fx.SkinDir() / "images" / "play.png");
    EXPECT_EQ(S().NativePath(dir + "IMAGES/./PLAY.png"), fx.SkinDir() / "images" / "play.png");
    // The first 0x5C belongs to the double-byte character and the next backslash is the separator.
    // Splitting byte by byte would cut the folder name in half.
    EXPECT_EQ(S().NativePath(dir + "\x95\x5C\\FACE.BMP"), fx.SkinDir() / u8"表" / "face.bmp");
    EXPECT_TRUE(S().SkinFileExists(dir + "images\\..\\Images\\play.PNG"));
    EXPECT_FALSE(S().SkinFileExists(dir + "images")); // a folder is no file
    EXPECT_FALSE(S().SkinFileExists(dir + "images\\nope.png"));
    // When nothing matches, the path keeps the spelling of the skin and just its separators are
    // converted.
    EXPECT_EQ(S().NativePath(dir + "Nope\\x.png"), fx.SkinDir() / "Nope" / "x.png");
}

TEST_F(SkinReader, NamesTheFilesItIsReadFrom)
{
    EXPECT_TRUE(S().SourceFiles().empty());
    std::filesystem::create_directories(fx.SkinDir() / "images");
    testsupport::WritePng(fx.SkinDir() / "images" / "play.png",
                          testsupport::MakeBitmap(4, 4, [](int, int) { return 0; }));
    // [Play] and [Again] name one file in two spellings, so it is listed once. [Bare] adds
    // nothing, and gone.bmp is listed although it does not exist.
    const auto path = fx.WriteSkin("a.ini", "[Play]\nImage=Images\\Play.PNG\n[Bare]\nPosX=1\n"
                                            "[Again]\nImage=images\\play.png\n[Gone]\nImage=gone.bmp\n");
    fx.Open(path);
    EXPECT_EQ(S().SourceFiles(), (std::vector<std::filesystem::path>{path, fx.SkinDir() / "images" / "play.png",
                                                                     fx.SkinDir() / "gone.bmp"}));
}

TEST_F(SkinReader, FindsItsFilesAgainAsTheDiskChanges)
{
    namespace fs = std::filesystem;
    fs::create_directories(fx.SkinDir() / "images");
    const fs::path play = fx.SkinDir() / "images" / "play.png";
    testsupport::WritePng(play, testsupport::MakeBitmap(4, 4, [](int, int) { return 0; }));
    const auto path = fx.WriteSkin("a.ini", "[Play]\nImage=Images\\Play.PNG\n");
    fx.Open(path);
    // The finder is taken while a.ini is open and has to keep its own names: the last check calls
    // it after b.ini has replaced the document's content.
    const auto find = S().SourceFileFinder();
    const std::vector<fs::path> found{path, play};
    EXPECT_EQ(find(), found);

    // Gone: named as the skin writes it, in the folder that was found.
    fs::rename(play, fx.SkinDir() / "away.png");
    EXPECT_EQ(find(), (std::vector<fs::path>{path, fx.SkinDir() / "images" / "Play.PNG"}));
    // Back under its own case, and even once the document is read anew.
    fs::rename(fx.SkinDir() / "away.png", play);
    fx.Open(fx.WriteSkin("b.ini", "[Other]\nPosX=1\n"));
    EXPECT_EQ(find(), found);
}

// A file whose name lies on disk in bytes that are not UTF-8 is named in
// the note as the code page 932 text those bytes stand for, also when they
// would be UTF-8 but for an overlong form or a surrogate.
TEST_F(SkinReader, NotesANameOfOtherBytesAsCodePage932Text)
{
    if (!testsupport::kNamesAreBytes) GTEST_SKIP() << "names on this system are characters";
    for (const std::string bytes : {"\x94\x5C", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80"}) {
        const std::string name = bytes + ".bmp";
        SCOPED_TRACE(AnsiToUtf8(name));
        testsupport::WriteBmp(fx.SkinDir() / name, testsupport::MakeBitmap(4, 4, [](int, int) { return clBlack; }));
        // Written in other letter case, so that the note says how it was found.
        fx.Open(fx.WriteSkin("a.ini", "[Window]\nImage=" + bytes + ".BMP\n"));
        const auto& items = S().Report.Items();
        ASSERT_EQ(items.size(), 1u) << ReportText(S().Report);
        EXPECT_EQ(items[0].Kind, TReportKind::NameCase);
        EXPECT_NE(items[0].Detail.find("\"" + AnsiToUtf8(name) + "\""), std::string::npos) << items[0].Detail;
        EXPECT_EQ(items[0].Detail.find(name), std::string::npos);
        std::filesystem::remove(fx.SkinDir() / name);
    }
}

TEST_F(SkinReader, NotesASkinWithNothingDrawn)
{
    // The subjects are Japanese: the first says that there is no Window, the second that there are
    // no elements. With no elements at all, just the second is noted.
    struct TCase {
        const char* Text;
        const char* Subject; // nullptr: no note
    } const cases[] = {
        {"[Window]\nPosX=0\n[Play]\nPosX=1\n", nullptr},
        {"[Play]\nPosX=1\n[WINDOW]\nPosX=0\n", nullptr}, // names are lower-cased
        {"[Play]\nPosX=1\n[Stop]\nPosX=2\n", "Window なし"},
        {"[Window]\n", "要素なし"}, // an empty section is no element
        {"", "要素なし"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        fx.Open(fx.WriteSkin("s.ini", c.Text));
        std::vector<std::string> subjects;
        for (const TReportItem& item : S().Report.Items())
            if (item.Kind == TReportKind::NothingDrawn) subjects.push_back(item.Subject);
        if (!c.Subject) {
            EXPECT_TRUE(subjects.empty());
            continue;
        }
        ASSERT_EQ(subjects, std::vector<std::string>{c.Subject});
        // The note concerns the whole skin, so it has no section, and it comes last in the report.
        EXPECT_EQ(S().Report.Items().back().Section, "");
    }
}

} // namespace
