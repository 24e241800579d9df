/*
 * Saves opened skins and checks the text written line by line and the pictures beside it pixel by
 * pixel. A test sets the conversion table and writes its pictures, opens a skin made of a window
 * section and its own sections, then saves and reads the files back. The command map and the
 * hidden captions have to be set before the open, while the conversion table is read at the save
 * and may change between two saves. The text starts with a fixed header, eight lines when the skin
 * has no analyzer, which many tests skip to reach their own.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "image/GraphicUnit.h"
#include "base/Errors.h"
#include "base/LineFile.h"
#include "support/ImageFixtures.h"
#include "support/SkinFixture.h"
#include "base/Version.h"

using namespace o2t;

namespace {

namespace fs = std::filesystem;
using testsupport::MakeBitmap;
using testsupport::TSkinFixture;

// The three colours differ in every channel pair a mix-up could touch, so a single pixel tells the
// window from an element's released or pressed frame.
constexpr TColor kSky = RGBColor(40, 120, 200);
constexpr TColor kGreen = RGBColor(0, 255, 0);
constexpr TColor kRed = RGBColor(255, 0, 0);

// Gives each test a skin folder with a plain window picture and a two-frame seek picture; the
// conversion table is left to the test.
class ConversionDriver : public testing::Test {
  protected:
    void SetUp() override
    {
        // The number is the one Open gives its window section. A test that needs a further kind
        // sets the map again and has to repeat this row.
        fx.SetCommandMap("1,w,window\n");
        fx.SetNotShowCaptions("remark\n");
        testsupport::WriteBmp(fx.SkinDir() / "win.bmp", MakeBitmap(300, 250, [](int, int) { return kSky; }));
        // A seek image of two 8-pixel frames: green above, red below.
        testsupport::WriteBmp(fx.SkinDir() / "seek.bmp",
                              MakeBitmap(200, 16, [](int, int y) { return y < 8 ? kGreen : kRed; }));
    }

    // Opens a skin of the given sections after a window element.
    void Open(const std::string& sections, const std::string& name = "Foo.ini")
    {
        // The window section comes first, so it is Btns[0] and the given sections follow in order,
        // Preference counted among them.
        fx.Open(fx.WriteSkin(name, "[Window]\nCommandID=1\nImage=win.bmp\n" + sections));
    }

    // The second path is for a save that changes the name it was given, as when .ini becomes .ssf.
    // If the save throws, the list of saved files keeps its former contents.
    TStringList Save(const fs::path& chosen, const fs::path& written = {})
    {
        saved = fx.Save(chosen);
        TStringList lines;
        LoadLines(written.empty() ? chosen : written, lines);
        return lines;
    }

    TSkinFixture fx;
    std::vector<fs::path> saved; // what the last Save wrote
};

TEST_F(ConversionDriver, WritesTheWorkedExampleLineByLine)
{
    // The second field is the word that starts the element's line. The playlist row needs none, as
    // its lines have fixed words.
    fx.SetConvertTable("play,D1\nseek,D2\nplaylist\n");
    // A next face is written only if its file exists, so the target has to be there before the
    // save.
    fx.WriteSkin("Bar.ini", "[Window]\nImage=x.bmp\n");
    Open("[Preference]\nFACENAME=Night\nNextFace=Bar.ini\n"
         "[Play]\nPosX=30\nPosY=40\nWidth=22\nHeight=20\nTipHint=Play\n"
         "[Seek]\nImage=seek.bmp\nPosX=10\nPosY=100\nWidth=200\nHeight=8\nOption=VERTICAL\n"
         "[NextFace]\nPosX=5\nPosY=5\nWidth=16\nHeight=16\n"
         "[Playlist]\nCategory=playlist\nPosX=10\nPosY=120\nWidth=200\nHeight=90\n"
         "TextColor=0x00FFFFFF\nFontFace=IPAGothic\n");
    // No option asks for this: the seek picture is 16 rows high and the section's Height is 8, so
    // it holds two frames. The SeekBitmapPressed line below rests on it.
    ASSERT_TRUE(fx.Doc().Btns[3].PushButton);
    const TStringList lines = Save(fx.SkinDir() / "Foo.ssf");
    // A rectangle is written as corner and far corner: Play at 30,40 with 22 by 20 gives 52 60,
    // and Seek at 10,100 with 200 by 8 gives 210 108. The playlist's text field is three less than
    // its height, 90 - 3 = 87.
    const TStringList expected{
        "SkinName Foo",
        "About Night",
        "About Foo",
        "About " + std::string(kProgramTitle),
        "MainBitmap Foo-img\\main.png",
        "MainBitmapPressed Foo-img\\main-pressed.png",
        "MainBitmapInactive Foo-img\\main-inavtive.png",
        "SpectrumField 0 0 1 1 None",
        "SetTargetSSF Bar.ssf",
        "D1 30 40 52 60 Play",
        "D2 10 100 210 108",
        "SeekBitmap Foo-img\\seek.png",
        "SeekBitmapPressed Foo-img\\seek-pressed.png",
        "SeekType BAR",
        "SeekBarDirection VERTICAL",
        "ChangeSkinButton 5 5 21 21 NextFace 0",
        "PlayListMainBitmap Foo-img\\pl.png",
        "PlayListMainBitmapPressed Foo-img\\pl.png",
        "PlayListInitXY 10 120",
        "PlayListLinkXY 10 120",
        "PlayListTextField 0 0 200 87",
        "PlayListFontName IPAGothic",
        "PlayListFontSize 8",
        "PlayListFontColor 255 255 255",
        "PlayListCurrentTrackColor 204 204 204",
        "PlayListRectColor 0 0 128",
        "PlayListRectFontColor 255 255 255",
        "PlayListRectAlpha 220",
    };
    EXPECT_EQ(lines, expected);
    // CR LF after every line, no byte-order mark, nothing else.
    EXPECT_EQ(testsupport::ReadText(fx.SkinDir() / "Foo.ssf"), JoinLines(expected));

    for (const char* name : {"main", "main-pressed", "main-inavtive", "seek", "seek-pressed", "pl"})
        EXPECT_TRUE(fs::is_regular_file(fx.SkinDir() / "Foo-img" / (std::string(name) + ".png"))) << name;
    // The section sets no TipHint, so its own name stands in, as in the ChangeSkinButton line.
    EXPECT_EQ(fx.Doc().Btns[4].TipHint, "NextFace");
    // The skin's text comes last in the list, after the pictures it refers to.
    EXPECT_EQ(saved.back(), fx.SkinDir() / "Foo.ssf");
}

TEST_F(ConversionDriver, OutputNames)
{
    // The name given decides three things: the file written, the skin's name and the picture
    // folder. Only .ini, in upper or lower case, is exchanged for .ssf; other endings and a name
    // without one are kept.
    struct TCase {
        const char* chosen;
        const char* written;
        const char* skinName;
        const char* imageFolder;
    };
    // Only the last ending is cut for the skin's name, so My.Skin.ssf gives My.Skin and not My.
    const TCase cases[] = {
        {"Foo.INI", "Foo.ssf", "SkinName Foo", "Foo-img"},
        {"Foo.txt", "Foo.txt", "SkinName Foo", "Foo-img"},
        {"My.Skin.ssf", "My.Skin.ssf", "SkinName My.Skin", "My.Skin-img"},
        {"NoExt", "NoExt", "SkinName NoExt", "NoExt-img"},
        {"my.skin.ini", "my.skin.ssf", "SkinName my.skin", "my.skin-img"},
    };
    fx.SetConvertTable("");
    // One open serves all five saves; what a save writes follows the name chosen and not the name
    // of the skin opened.
    Open("");
    for (const TCase& c : cases) {
        fs::create_directories(fx.Root() / "out");
        const TStringList lines = Save(fx.Root() / "out" / c.chosen, fx.Root() / "out" / c.written);
        EXPECT_EQ(lines.at(0), c.skinName) << c.chosen;
        // This line stands in for the face's name, as the skin has no FACENAME.
        EXPECT_EQ(lines.at(1), "About This Tavrin Skin Converted From Ombrix Face");
        EXPECT_EQ(lines.at(4), std::string("MainBitmap ") + c.imageFolder + "\\main.png");
        EXPECT_TRUE(fs::is_regular_file(fx.Root() / "out" / c.imageFolder / "main.png")) << c.chosen;
        // The next case starts with an empty folder, so a picture folder from this one cannot
        // satisfy its check.
        fs::remove_all(fx.Root() / "out");
    }
}

TEST_F(ConversionDriver, FontLines)
{
    // The third field is the prefix of the font lines. Where it is empty, as for plain, only the
    // field line is written.
    fx.SetConvertTable("title,TitleField,Title\nlabel,LabelField,Label\nplain,PlainField,\n");
    // Colours have red in the lowest byte: 0x00800000 comes out as 0 0 128, and 0x000000FF as 255
    // 0 0. FontSize=16 is written as 12, and a section without a size gets 9.
    Open("[Title]\nCaption=x\nFontColor=0x00800000\nFontSize=16\nFontFace=Face Name\nOption=CAPTION,BOLD,ITALIC\n"
         "[Label]\nCaption=y\nFontColor=0x000000FF\nFontShadow=0x00CCCCCC\nOption=CAPTION,EXTRABOLD\n"
         "[Plain]\nCaption=z\nFontColor=0\nOption=CAPTION\n");
    const TStringList lines = Save(fx.SkinDir() / "Foo.ssf");
    // Leaves out the eight header lines: the skin's name, three About lines, three main pictures
    // and the spectrum field.
    const TStringList tail(lines.begin() + 8, lines.end());
    EXPECT_EQ(tail, (TStringList{
                        "TitleField 0 0 0 0",
                        "TitleName Face Name",
                        "TitleSize 12",
                        "TitleColor 0 0 128",
                        "TitleShadow 0",
                        "TitleBold 1",
                        "TitleItalic 1",
                        "LabelField 0 0 0 0",
                        "LabelType FONT",
                        "LabelName",
                        "LabelSize 9",
                        "LabelColor 255 0 0",
                        "LabelShadow 1",
                        "LabelShadowColor 204 204 204",
                        "PlainField 0 0 0 0",
                    }));
}

TEST_F(ConversionDriver, RowsRepeatAndMissingFieldsStopTheSave)
{
    // Empty and blank rows are passed over, names match in either case, and each row that matches
    // writes its line again.
    fx.SetConvertTable("play,A\n\n   \nPLAY,B\n");
    Open("[Play]\nPosX=1\n");
    const TStringList lines = Save(fx.SkinDir() / "Foo.ssf");
    EXPECT_EQ(TStringList(lines.begin() + 8, lines.end()), (TStringList{"A 1 0 1 0", "B 1 0 1 0"}));

    // The table can be exchanged without opening the skin again. An ordinary element needs a
    // second field, and this row has only the first.
    fx.SetConvertTable("play\n");
    try {
        fx.Save(fx.SkinDir() / "Foo2.ssf");
        FAIL();
    } catch (const EListError& e) {
        // The index in the message counts from zero, so 1 is the second field.
        EXPECT_STREQ(e.what(), "リストのインデックスが範囲を超えています (1)");
    }
    // A caption's row needs a third field too, even an empty one; here there is no comma for it.
    fx.SetConvertTable("title,TitleField\n");
    Open("[Title]\nCaption=t\nFontColor=0\nOption=CAPTION\n");
    EXPECT_THROW(fx.Save(fx.SkinDir() / "Foo3.ssf"), EListError);
    // The failure leaves no half-written skin behind.
    EXPECT_FALSE(fs::exists(fx.SkinDir() / "Foo3.ssf"));
}

TEST_F(ConversionDriver, PlaylistsAnalyzerAndBars)
{
    fx.SetCommandMap("1,w,window\n203,a,analyzer\n");
    // The volume row gives no line: a row has to match the section's whole name, and VolumeBar is
    // matched by its own row only.
    fx.SetConvertTable("playlist\nanalyzer,Spectrum\nvolume,VolumeField\nvolumebar,VolumeField\nplaylist2\n");
    testsupport::WriteBmp(fx.SkinDir() / "an.bmp", MakeBitmap(8, 4, [](int, int) { return kRed; }));
    testsupport::WriteBmp(fx.SkinDir() / "vol.bmp", MakeBitmap(6, 10, [](int, int) { return kGreen; }));
    // The first playlist is only two rows high, to bring its text field below zero. The second one
    // has its category in capitals and still counts as a playlist.
    Open("[Playlist]\nCategory=playlist\nPosX=10\nPosY=20\nWidth=200\nHeight=2\n"
         "[Analyzer]\nCommandID=203\nImage=an.bmp\nPosX=1\nPosY=2\nWidth=8\nHeight=4\n"
         "[VolumeBar]\nImage=vol.bmp\nPosX=50\nPosY=50\n"
         "[Playlist2]\nCategory=PLAYLIST\nPosX=100\nPosY=100\nWidth=20\nHeight=10\n");
    // The analyzer is switched on and composed into the preview first, so the checks below can
    // tell that the save left it out of its own pictures only.
    ShowAnalyzers(fx.Doc(), true);
    fx.Display.ShowAnalyzer = true;
    fx.Compose();
    const TStringList lines = Save(fx.SkinDir() / "Foo.ssf");
    EXPECT_EQ(lines.at(7), "PlayListMainBitmap Foo-img\\pl.png"); // no SpectrumField line
    // Not clamped: the height of 2 less 3 gives -1.
    EXPECT_EQ(lines.at(11), "PlayListTextField 0 0 200 -1");
    // The first playlist's twelve lines start at index 7, so the analyzer's begin at 7 + 12 = 19.
    // The volume bar has no size of its own and takes its picture's: 50 + 6 and 50 + 10.
    const TStringList rest(lines.begin() + 19, lines.end());
    EXPECT_EQ(rest, (TStringList{
                        "Spectrum 1 2 9 6",
                        "SpectrumPatternType 1",
                        "SpectrumPattern Foo-img\\analyzer.png",
                        "VolumeField 50 50 56 60",
                        "VolumeBitmap Foo-img\\volumebar.png",
                        "VolumeBitmapPressed Foo-img\\volumebar.png",
                        "VolumeControlType BAR",
                        "VolumeControlDirection HORIZONTAL",
                        "PlayListMainBitmap Foo-img\\pl.png",
                        "PlayListMainBitmapPressed Foo-img\\pl.png",
                        "PlayListInitXY 100 100",
                        "PlayListLinkXY 100 100",
                        "PlayListTextField 0 0 20 7",
                        "PlayListFontName MS UI Gothic",
                        "PlayListFontSize 8",
                        "PlayListFontColor 0 0 0",
                        "PlayListCurrentTrackColor 204 204 204",
                        "PlayListRectColor 0 0 128",
                        "PlayListRectFontColor 0 0 0",
                        "PlayListRectAlpha 220",
                    }));
    // The main images: no analyzer or bar, and fuchsia over the later playlist.
    TBitmap main;
    LoadImageFile(fx.SkinDir() / "Foo-img" / "main.png", main);
    // Inside the analyzer's rectangle, where the window shows through; the next point does the
    // same for the volume bar.
    EXPECT_EQ(main.Pixel(2, 3), kSky);
    EXPECT_EQ(main.Pixel(52, 52), kSky);
    EXPECT_EQ(main.Pixel(105, 105), clFuchsia);
    EXPECT_EQ(main.Pixel(15, 21), kSky); // the first playlist is not cut
    TBitmap pl;
    LoadImageFile(fx.SkinDir() / "Foo-img" / "pl.png", pl);
    // Both playlists write the same file name, so the picture on disk is the later one's, 20 wide
    // and not 200.
    EXPECT_EQ(pl.Width(), 20);
    EXPECT_EQ(pl.Pixel(5, 5), kSky);
    // The save left the preview and the analyzer's flag alone.
    EXPECT_EQ(fx.States().Normal.Pixel(2, 3), kRed);
    EXPECT_TRUE(fx.Doc().Btns[2].ShowImage);
}

// o2t convert lets the decoded pictures go before encoding: the images the
// save writes apart are decoded again, to the same bytes, and the preview
// composes as before.
TEST_F(ConversionDriver, ASaveThatLetsThePicturesGoWritesTheSameFiles)
{
    fx.SetCommandMap("1,w,window\n203,a,analyzer\n");
    fx.SetConvertTable("analyzer,Spectrum\nseek,SeekField\nvolumebar,VolumeField\nplaylist\n");
    // Two colours, so that a picture decoded again and cut or placed differently would not pass as
    // equal.
    testsupport::WriteBmp(fx.SkinDir() / "an.bmp", MakeBitmap(8, 4, [](int x, int) { return x < 4 ? kRed : kGreen; }));
    // Colour and transparency change across the picture, so it has to be blended over the window
    // in the same way in both saves.
    testsupport::WriteRgbaPng(fx.SkinDir() / "glass.png", 12, 12, [](int x, int y) {
        return testsupport::TRgba{255, static_cast<std::uint8_t>(x * 20), 0, static_cast<std::uint8_t>(y * 20)};
    });
    Open("[Analyzer]\nCommandID=203\nImage=an.bmp\nPosX=1\nPosY=2\n"
         "[Seek]\nImage=seek.bmp\nOption=PUSHBUTTON\nPosX=5\nPosY=30\nHeight=8\n"
         "[VolumeBar]\nImage=seek.bmp\nPosX=5\nPosY=60\n"
         "[Glass]\nImage=glass.png\nPosX=40\nPosY=40\n"
         "[Playlist]\nCategory=playlist\nPosX=100\nPosY=100\nWidth=20\nHeight=10\n");
    const TBitmap preview = fx.States().Normal;
    // Two folders but one file name: the text refers to its pictures by relative paths, so even
    // the two skin files must match byte for byte.
    for (const char* folder : {"kept", "let-go"})
        fs::create_directory(fx.SkinDir() / folder);
    const std::vector<fs::path> kept = fx.Save(fx.SkinDir() / "kept" / "Foo.ssf");
    // Set only after the first save, which therefore still works with the pictures the open
    // decoded.
    fx.ReleasePictures = true;
    const std::vector<fs::path> letGo = fx.Save(fx.SkinDir() / "let-go" / "Foo.ssf");
    // Has to hold before the loop, which uses one index for both lists.
    ASSERT_EQ(letGo.size(), kept.size());
    EXPECT_GE(kept.size(), 8u); // three main images, analyzer, two seek frames, volume, playlist
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(letGo[i].filename(), kept[i].filename());
        EXPECT_EQ(testsupport::ReadText(letGo[i]), testsupport::ReadText(kept[i])) << kept[i];
    }
    // The pictures are gone by now, so this composition has to fetch them again and still give the
    // preview copied before either save.
    fx.Compose();
    EXPECT_EQ(fx.States().Normal, preview);
}

TEST_F(ConversionDriver, BmpOutputWithoutTheBarsShown)
{
    fx.SetConvertTable("seek,SeekField\n");
    // Set before the open, so that the preview is composed with the bar in it and differs from
    // what the save draws.
    fx.Display.ShowBars = true;
    Open("[Seek]\nImage=seek.bmp\nPosX=10\nPosY=100\nHeight=8\n");
    const TBitmap before = fx.States().Normal;
    fx.SaveAsPng = false;
    const TStringList lines = Save(fx.SkinDir() / "Foo.ssf");
    EXPECT_EQ(lines.at(4), "MainBitmap Foo-img\\main.bmp");
    // After the eight header lines comes the bar's field line, so its picture is the line at index
    // 9.
    EXPECT_EQ(lines.at(9), "SeekBitmap Foo-img\\seek.bmp");
    for (const char* name : {"main", "main-pressed", "main-inavtive", "seek", "seek-pressed"})
        EXPECT_TRUE(fs::is_regular_file(fx.SkinDir() / "Foo-img" / (std::string(name) + ".bmp"))) << name;
    EXPECT_FALSE(fs::exists(fx.SkinDir() / "Foo-img" / "main.png"));
    // The seek bar was left out of the saved images; the preview's states
    // are not the save's.
    TBitmap main;
    LoadImageFile(fx.SkinDir() / "Foo-img" / "main.bmp", main);
    // The point lies in the bar, which starts at 10,100: the saved picture shows the window there
    // and the preview the bar's green frame.
    EXPECT_EQ(main.Pixel(12, 102), kSky);
    EXPECT_EQ(fx.States().Normal.Pixel(12, 102), kGreen);
    EXPECT_EQ(fx.States().Normal, before);
    // The bar's states, cut onto their own images.
    TBitmap normal, pressed;
    LoadImageFile(fx.SkinDir() / "Foo-img" / "seek.bmp", normal);
    LoadImageFile(fx.SkinDir() / "Foo-img" / "seek-pressed.bmp", pressed);
    EXPECT_EQ(normal.Height(), 8);
    // The last row of the released frame and the first of the pressed one: together they show that
    // the 16 rows were parted exactly at 8.
    EXPECT_EQ(normal.Pixel(0, 7), kGreen);
    EXPECT_EQ(pressed.Pixel(0, 0), kRed);
}

TEST_F(ConversionDriver, ABadColourStopsTheSaveBeforeAnyFileIsReplaced)
{
    // The order of the rows is the point: the seek bar's pictures are made first, then the label's
    // colour fails, and the last row is not reached.
    fx.SetConvertTable("seek,SeekField\nlabel,LabelField,Label\nlater,LaterField\n");
    fx.SetNotShowCaptions("remark\nlabel\n");
    // An older save under the same name, which must survive the failed one.
    testsupport::WriteBytes(fx.SkinDir() / "Foo.ssf", "old\r\n");
    testsupport::WriteBmp(fx.SkinDir() / "l.bmp", MakeBitmap(4, 4, [](int, int) { return kRed; }));
    Open("[Seek]\nImage=seek.bmp\nHeight=8\n[Label]\nFontColor=nope\nOption=CAPTION\n"
         "[Later]\nImage=l.bmp\n");
    // The caption is not drawn (listed as hidden), so the open succeeds.
    try {
        fx.Save(fx.SkinDir() / "Foo.ssf");
        FAIL();
    } catch (const EConvertError& e) {
        // The text that could not be read is quoted in the message, which leads the user to the
        // bad field.
        EXPECT_STREQ(e.what(), "'nope' は整数ではありません");
    }
    EXPECT_EQ(testsupport::ReadText(fx.SkinDir() / "Foo.ssf"), "old\r\n");
    // The images made before the colour were never put in place, and the
    // image folder the save made is gone again.
    EXPECT_FALSE(fs::exists(fx.SkinDir() / "Foo-img"));
    // Files are made under temporary names before they take their place, so a failed save has to
    // clear those away too.
    for (const auto& entry : fs::directory_iterator(fx.SkinDir()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(ConversionDriver, NextFacesAndChangeSkinButtons)
{
    fx.SetConvertTable("");
    fx.WriteSkin("A.ini", "[W]\nPosX=1\n");
    fx.WriteSkin("sub/C.INI", "[W]\nPosX=1\n");
    // A folder with a skin's ending exists but is not a file, so it must not become a reference.
    fs::create_directories(fx.SkinDir() / "folder.ini");
    // Of the four faces two are written. The missing one and the folder are passed over without a
    // gap, and SUB\c.ini is found whatever its case and written with the letters it has on disk.
    Open("[Preference]\nNextFace=A.ini\nNextFace2=missing.ini\nNextFace3=SUB\\c.ini\nNextFace4=folder.ini\n"
         "[NextFace1]\nTipHint=Go on\n[NextFace2]\nPosX=0\n");
    fs::create_directories(fx.Root() / "out");
    const TStringList lines = Save(fx.Root() / "out" / "Foo.ssf");
    // Saved in out, the references lead up and into the skin folder. The buttons are numbered from
    // 0 in the order of their sections, and the one without a TipHint shows its section's name.
    EXPECT_EQ(TStringList(lines.begin() + 8, lines.end()), (TStringList{
                                                               "SetTargetSSF ..\\skin\\A.ssf",
                                                               "SetTargetSSF ..\\skin\\sub\\C.ssf",
                                                               "ChangeSkinButton 0 0 0 0 Go on 0",
                                                               "ChangeSkinButton 0 0 0 0 NextFace2 1",
                                                           }));
}

TEST_F(ConversionDriver, NamesTheTargetFileCannotHoldStopBeforeAnythingIsWritten)
{
    fx.SetConvertTable("");
    Open("");
    // The skin's text is written in a Japanese code page that has no snowman, and the file's name
    // goes into its first line.
    EXPECT_THROW(fx.Save(fx.SkinDir() / u8"snow\u2603man.ssf"), EO2TError);
    EXPECT_FALSE(fs::exists(fx.SkinDir() / u8"snow\u2603man-img"));
    // A Japanese name is fine.
    fx.Save(fx.SkinDir() / u8"青空.ssf");
    // Nine bytes for the word and the space, then two bytes for each of the two characters: 13 in
    // all.
    EXPECT_EQ(testsupport::ReadText(fx.SkinDir() / u8"青空.ssf").substr(0, 13), "SkinName \x90\xC2\x8B\xF3");
}

TEST_F(ConversionDriver, ANextFaceTheTargetCannotNameIsLeftOutAndNoted)
{
    fx.SetConvertTable("");
    // "ü" has no code page 932 form: saved elsewhere, the reference would need it.
    const fs::path folder = fx.SkinDir() / u8"M\u00fcsik" / "s";
    fs::create_directories(folder);
    fs::copy_file(fx.SkinDir() / "win.bmp", folder / "win.bmp");
    // The face's own name is plain; only the folder on the way to it cannot be written.
    fx.WriteSkin("M\u00fcsik/s/face2.ini", "[W]\nPosX=1\n");
    // And one whose own name has none, saved beside it.
    fx.WriteSkin("snow\u2603.ini", "[W]\nPosX=1\n");
    const std::string preference = "[Preference]\nNextFace=face2.ini\n";
    // A skin opened from this folder and saved in out needs the folder's name in its reference.
    Open(preference, "M\u00fcsik/s/a.ini");
    fs::create_directories(fx.Root() / "out");
    const TStringList elsewhere = Save(fx.Root() / "out" / "a.ssf");
    for (const AnsiString& line : elsewhere)
        EXPECT_EQ(line.rfind("SetTargetSSF", 0), std::string::npos) << line;
    const auto notes = fx.Doc().Report.Items();
    // The face is left out with a single note, not an error, and the save goes on.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].Kind, TReportKind::NextFaceUnreachable);
    EXPECT_EQ(notes[0].Section, "Preference");
    EXPECT_EQ(notes[0].Subject, "face2.ini");
    // The detail shows the path that could not be written, so the user can see which part of it is
    // at fault.
    EXPECT_NE(notes[0].Detail.find("M\u00fcsik"), std::string::npos);

    // Every other line is what the same skin without that face gives.
    fs::remove(folder / "face2.ini");
    // Opened again after the face was removed, so that the save sees a skin whose next face does
    // not exist and has nothing to refer to.
    Open(preference, "M\u00fcsik/s/a.ini");
    EXPECT_EQ(Save(fx.Root() / "out" / "a.ssf"), elsewhere);

    // Beside the skin the reference needs no such name.
    fx.WriteSkin("M\u00fcsik/s/face2.ini", "[W]\nPosX=1\n");
    // The same skin and the same face again; only the place of the save differs, and the bare file
    // name is enough.
    Open(preference, "M\u00fcsik/s/a.ini");
    const TStringList beside = Save(folder / "a.ssf");
    EXPECT_NE(std::find(beside.begin(), beside.end(), "SetTargetSSF face2.ssf"), beside.end());

    // Only where names are bytes can the skin's text name that file as it lies.
    if (testsupport::kNamesAreBytes) {
        Open("[Preference]\nNextFace=snow\u2603.ini\n");
        Save(fx.SkinDir() / "Foo.ssf");
        ASSERT_EQ(fx.Doc().Report.Counts()[static_cast<std::size_t>(TReportKind::NextFaceUnreachable)], 1u);

        // Without a window element no such line is written, so it is not
        // noted; only the empty main images are.
        fx.Open(fx.WriteSkin("Bar.ini", "[Preference]\nNextFace=snow\u2603.ini\n"));
        Save(fx.SkinDir() / "Bar.ssf");
        ASSERT_EQ(fx.Doc().Report.Items().size(), 1u) << ReportText(fx.Doc().Report);
        EXPECT_EQ(fx.Doc().Report.Items()[0].Kind, TReportKind::NothingDrawn);
    }
}

TEST_F(ConversionDriver, TheThreeMainImagesShareOneFormatAndEachHoldsItsState)
{
    fx.SetConvertTable("");
    // A palette window, and a 24-bit element on the active states only.
    TBitmap window;
    // An 8-bit picture with a two-colour palette, so that the window alone can be kept in 8 bits.
    window.SetPixelFormat(TPixelFormat::pf8bit);
    window.SetSize(40, 30);
    window.SetPalette({kSky, kGreen});
    testsupport::WriteBmp(fx.SkinDir() / "pal.bmp", window);
    // The 64 pixels all have different colours, none of them in the window's palette, so a state
    // that shows this element cannot stay in that palette.
    testsupport::WriteBmp(fx.SkinDir() / "odd.bmp",
                          MakeBitmap(8, 8, [](int x, int y) { return RGBColor(x * 30, y * 30, 7); }));
    // A push button: green released, red pressed.
    testsupport::WriteBmp(fx.SkinDir() / "btn.bmp", MakeBitmap(6, 8, [](int, int y) { return y < 4 ? kGreen : kRed; }));
    const std::string windowOnly = "[Window]\nCommandID=1\nImage=pal.bmp\n";
    // This element is absent from the inactive state, which could by itself stay at 8 bits; the
    // test wants it to follow the other two.
    const std::string activeOnly = "[Odd]\nImage=odd.bmp\nPosX=2\nPosY=2\nWidth=8\nHeight=8\nOption=ACTIVEONLY\n";
    const std::string pushButton = "[Btn]\nImage=btn.bmp\nPosX=20\nPosY=10\nHeight=4\n";
    struct TCase {
        std::string Skin;
        bool Bmp;
        TPixelFormat Expected;
    };
    // One state that needs 24 bits lifts all three files to 24, as PNG and as BMP. With the window
    // alone all three stay at 8.
    const TCase cases[] = {
        {windowOnly + activeOnly, true, TPixelFormat::pf24bit},
        {windowOnly + activeOnly, false, TPixelFormat::pf24bit},
        {windowOnly, true, TPixelFormat::pf8bit},
        {windowOnly, false, TPixelFormat::pf8bit},
        // Three states that differ from each other.
        {windowOnly + activeOnly + pushButton, false, TPixelFormat::pf24bit},
        {windowOnly + activeOnly + pushButton, true, TPixelFormat::pf24bit},
    };
    // Compares colours and not formats, since the composed states and the files may store the same
    // picture differently.
    auto samePixels = [](const TBitmap& a, const TBitmap& b) {
        if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
        return true;
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Skin + (c.Bmp ? " bmp" : " png"));
        fx.Open(fx.WriteSkin("Pal.ini", c.Skin));
        TStateBitmaps states;
        // Composed for the save and not for the preview, so these states are what the files should
        // hold.
        fx.Composer().Compose(fx.Doc(), fx.Display, TCompositionUse::Save, states);
        // Only with the push button do all three states differ. Checked first, as otherwise two
        // files exchanged by mistake could still pass.
        if (c.Skin.ends_with(pushButton)) {
            ASSERT_FALSE(samePixels(states.Normal, states.Pressed));
            ASSERT_FALSE(samePixels(states.Normal, states.Inactive));
            ASSERT_FALSE(samePixels(states.Pressed, states.Inactive));
        }
        fx.SaveAsPng = !c.Bmp;
        fx.Save(fx.SkinDir() / "Pal.ssf");
        const char* const names[] = {"main", "main-pressed", "main-inavtive"}; // in state order
        for (std::size_t k = 0; k < 3; ++k) {
            const std::string name = names[k];
            TBitmap written;
            LoadImageFile(fx.SkinDir() / "Pal-img" / (name + (c.Bmp ? ".bmp" : ".png")), written);
            EXPECT_EQ(written.PixelFormat(), c.Expected) << name;
            EXPECT_TRUE(samePixels(written, *states.All()[k])) << name;
        }
    }
}

// The playlist's picture is cut from the window at the playlist's corner,
// wherever its section stands in the file; the main images show fuchsia there.
TEST_F(ConversionDriver, CutsThePlaylistAtItsCorner)
{
    fx.SetConvertTable("playlist\n");
    // Marked at the playlist's corner (30, 10) and at the corner (10, 30).
    testsupport::WriteBmp(fx.SkinDir() / "corner.bmp", MakeBitmap(60, 40, [](int x, int y) {
                              // The second mark is the corner with x and y exchanged, so a cut
                              // that mixes up the two would show green instead of red.
                              return x == 30 && y == 10 ? kRed : x == 10 && y == 30 ? kGreen : kSky;
                          }));
    const std::string window = "[Window]\nCommandID=1\nImage=corner.bmp\n";
    const std::string playlist = "[Playlist]\nCategory=playlist\nPosX=30\nPosY=10\nWidth=8\nHeight=6\n";
    // Window first and playlist first: in the second order the playlist's section is read before
    // there is a window to cut from.
    for (const std::string& skin : {window + playlist, playlist + window}) {
        SCOPED_TRACE(skin);
        fx.Open(fx.WriteSkin("Pl.ini", skin));
        Save(fx.SkinDir() / "Pl.ssf");
        TBitmap pl, main;
        LoadImageFile(fx.SkinDir() / "Pl-img" / "pl.png", pl);
        ASSERT_EQ(pl.Width(), 8);
        ASSERT_EQ(pl.Height(), 6);
        // The cut's first pixel is the window's 30,10, and its neighbours show that the mark was
        // hit exactly and not a pixel off.
        EXPECT_EQ(pl.Pixel(0, 0), kRed);
        EXPECT_EQ(pl.Pixel(1, 0), kSky);
        EXPECT_EQ(pl.Pixel(0, 1), kSky);
        EXPECT_EQ(pl.Pixel(7, 5), kSky);
        LoadImageFile(fx.SkinDir() / "Pl-img" / "main.png", main);
        EXPECT_EQ(main.Pixel(30, 10), clFuchsia);
        // The last pixel covered: 30 + 8 - 1 = 37 and 10 + 6 - 1 = 15. One step further, at x 38
        // or y 16, the window must show again.
        EXPECT_EQ(main.Pixel(37, 15), clFuchsia);
        EXPECT_EQ(main.Pixel(38, 10), kSky);
        EXPECT_EQ(main.Pixel(30, 16), kSky);
        // The other mark stays, so nothing was painted over at the exchanged corner.
        EXPECT_EQ(main.Pixel(10, 30), kGreen);
    }
}

TEST_F(ConversionDriver, SavingWithNoSkinOpenWritesTheHeaderAndPlaceholderImages)
{
    fx.SetConvertTable("");
    // No skin has been opened in this test, so there are no elements and no window to take a size
    // from; the save has to cope with that.
    fx.Save(fx.SkinDir() / "Empty.ssf");
    TStringList lines;
    LoadLines(fx.SkinDir() / "Empty.ssf", lines);
    // Just the header, with nothing from elements or next faces after it.
    EXPECT_EQ(lines.size(), 8u);
    TBitmap main;
    LoadImageFile(fx.SkinDir() / "Empty-img" / "main.png", main);
    EXPECT_EQ(main.Pixel(0, 0), clFuchsia);
}

TEST_F(ConversionDriver, MissingConversionTableStopsBeforeAnyFile)
{
    // The skin still opens without the table, as only the save reads it.
    fs::remove(fx.DataDir() / "Convert.dat");
    Open("");
    EXPECT_THROW(fx.Save(fx.SkinDir() / "Foo.ssf"), EFOpenError);
    // The table is read before anything is made, so not even the picture folder is there.
    EXPECT_FALSE(fs::exists(fx.SkinDir() / "Foo-img"));
}

} // namespace
