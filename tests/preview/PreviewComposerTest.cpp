#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "preview/ElementDrawing.h"
#include "base/Errors.h"
#include "support/ImageFixtures.h"
#include "support/SkinFixture.h"
#include "base/Version.h"

using namespace o2t;

namespace {

using testsupport::MakeBitmap;
using testsupport::TRgba;
using testsupport::TSkinFixture;

constexpr TColor kSky = RGBColor(40, 120, 200);
constexpr TColor kKey = clFuchsia;
constexpr TColor kRed = RGBColor(255, 0, 0);
constexpr TColor kGreen = RGBColor(0, 255, 0);

// A 100x60 BMP window: sky blue, with a key-coloured 10-pixel strip on the
// left that the window's COLORKEY option makes transparent.
class PreviewComposer : public testing::Test {
  protected:
    void SetUp() override
    {
        // Set before an open, because a section's CommandID is turned into its element name
        // through this map while the skin loads.
        fx.SetCommandMap("1,w,window\n");
        fx.SetNotShowCaptions("remark\n");
        testsupport::WriteBmp(fx.SkinDir() / "win.bmp",
                              MakeBitmap(100, 60, [](int x, int) { return x < 10 ? kKey : kSky; }));
    }

    // The extra sections follow [Window], so the window is Btns[0] and the first added element is
    // Btns[1], an index the tests below rely on.
    void Open(const std::string& elements)
    {
        fx.Open(fx.WriteSkin("skin.ini", "[Window]\nCommandID=1\nImage=win.bmp\nOption=COLORKEY\n" + elements));
    }

    TSkinFixture fx;
};

TEST_F(PreviewComposer, PaintsTheWindowsTransparentAreaFuchsiaOverEverythingDrawn)
{
    // A red element lies across the transparent strip; its caption too.
    testsupport::WriteBmp(fx.SkinDir() / "red.bmp", MakeBitmap(20, 10, [](int, int) { return kRed; }));
    // The picture covers x 0-19 and y 5-14, so (5, 7) is under both the element and the strip,
    // while (15, 7) is under the element alone.
    Open("[Red]\nImage=red.bmp\nPosX=0\nPosY=5\n");
    for (const TBitmap* state : {&fx.States().Normal, &fx.States().Pressed, &fx.States().Inactive}) {
        EXPECT_EQ(state->Width(), 100);
        EXPECT_EQ(state->Pixel(5, 7), clFuchsia);
        EXPECT_EQ(state->Pixel(15, 7), kRed);
        EXPECT_EQ(state->Pixel(50, 30), kSky);
        EXPECT_EQ(state->Pixel(5, 40), clFuchsia);
    }
}

TEST_F(PreviewComposer, WindowWithoutKeyHasNoFuchsiaEvenWithAnOldMask)
{
    // This first open leaves a key mask in the composer, which the two opens without COLORKEY must
    // not reuse.
    Open("");
    ASSERT_EQ(fx.States().Normal.Pixel(5, 5), clFuchsia);
    fx.Open(fx.WriteSkin("plain.ini", "[Window]\nCommandID=1\nImage=win.bmp\n"));
    EXPECT_EQ(fx.States().Normal.Pixel(5, 5), kKey); // the key colour as drawn: fuchsia only by chance
    // A window with no fuchsia of its own settles the case: at (5, 5) that colour could now come
    // only from a leftover mask.
    testsupport::WriteBmp(fx.SkinDir() / "win2.bmp", MakeBitmap(100, 60, [](int, int) { return kSky; }));
    fx.Open(fx.WriteSkin("plain2.ini", "[Window]\nCommandID=1\nImage=win2.bmp\n"));
    EXPECT_EQ(fx.States().Normal.Pixel(5, 5), kSky);
}

TEST_F(PreviewComposer, PushButtonFramesAndStateRules)
{
    // 40x60 image: rows 0-29 green (normal), rows 30-59 red (pressed).
    testsupport::WriteBmp(fx.SkinDir() / "btn.bmp",
                          MakeBitmap(40, 60, [](int, int y) { return y < 30 ? kGreen : kRed; }));
    // Height is half of the picture's 60 rows, which makes two frames of 30. [Btn] covers x 10-49
    // and y 20-49, so (49, 49) is its last pixel and (10, 50) lies just below it. The other two
    // share x 60-99, one above the other.
    Open("[Btn]\nImage=btn.bmp\nPosX=10\nPosY=20\nHeight=30\n"
         "[TopmostOff]\nImage=btn.bmp\nPosX=60\nPosY=0\nHeight=30\n"
         "[OnlyInactive]\nImage=btn.bmp\nPosX=60\nPosY=30\nHeight=30\nOption=INACTIVEONLY\n");
    // Asserted first, since the pressed colours below mean nothing unless the element was taken as
    // a push button.
    ASSERT_TRUE(fx.Doc().Btns[1].PushButton);
    EXPECT_EQ(fx.States().Normal.Pixel(10, 20), kGreen);
    EXPECT_EQ(fx.States().Normal.Pixel(49, 49), kGreen);
    EXPECT_EQ(fx.States().Inactive.Pixel(10, 20), kGreen);
    EXPECT_EQ(fx.States().Pressed.Pixel(10, 20), kRed);
    EXPECT_EQ(fx.States().Pressed.Pixel(49, 49), kRed);
    EXPECT_EQ(fx.States().Normal.Pixel(10, 50), kSky); // nothing below the element

    // "topmostoff" shows in the pressed state only.
    EXPECT_EQ(fx.States().Normal.Pixel(70, 5), kSky);
    EXPECT_EQ(fx.States().Inactive.Pixel(70, 5), kSky);
    // Red rather than green: the element is hidden in the other states, yet still takes its second
    // frame when pressed.
    EXPECT_EQ(fx.States().Pressed.Pixel(70, 5), kRed);
    // INACTIVEONLY: the inactive state only.
    EXPECT_EQ(fx.States().Normal.Pixel(70, 35), kSky);
    EXPECT_EQ(fx.States().Pressed.Pixel(70, 35), kSky);
    // The inactive state uses the first frame, as the normal one does.
    EXPECT_EQ(fx.States().Inactive.Pixel(70, 35), kGreen);
}

TEST(ElementStates, NamesAndOptionsChooseTheStates)
{
    struct TCase {
        const char* name;
        const char* options;
        TBars bars;
        bool normal, pressed, inactive;
    };
    // Name rules and option rules both have to allow a state. In the last row topmostoff leaves
    // only pressed and INACTIVEONLY leaves only inactive, so nothing remains. "seeker" shows that
    // a name must match as a whole, and "x, inactiveonly" that an option is found in lower case
    // and after another entry.
    const TCase cases[] = {
        {"play", "", TBars::Hidden, true, true, true},
        {"seek", "", TBars::Hidden, false, false, false},
        {"seek", "", TBars::Shown, true, true, true},
        {"seeker", "", TBars::Hidden, true, true, true},
        {"volumebar", "", TBars::Hidden, false, false, false},
        {"pancontrol", "", TBars::Hidden, false, false, false},
        {"topmoston", "", TBars::Shown, true, false, true},
        {"allrepeaton", "", TBars::Shown, true, false, true},
        {"equalizeroff", "", TBars::Shown, false, true, false},
        {"analyzeroff", "", TBars::Shown, false, true, false},
        {"play", "ACTIVEONLY", TBars::Shown, true, true, false},
        {"play", "x, inactiveonly", TBars::Shown, false, false, true},
        {"topmostoff", "INACTIVEONLY", TBars::Shown, false, false, false},
    };
    for (const TCase& c : cases) {
        TBtn e;
        e.Name = c.name;
        e.Options = c.options;
        const TStateFlags s = ElementStates(e, c.bars);
        // The name and options are streamed so that a failure tells which row of the table it
        // belongs to.
        EXPECT_EQ(s.ShowNormal, c.normal) << c.name << " " << c.options;
        EXPECT_EQ(s.ShowPressed, c.pressed) << c.name << " " << c.options;
        EXPECT_EQ(s.ShowInactive, c.inactive) << c.name << " " << c.options;
    }
}

TEST_F(PreviewComposer, DrawingModes)
{
    // Key colour: exact key pixels leave the state alone, a pixel one step
    // away is drawn. Plain: every pixel is drawn, the key colour too.
    const TColor nearKey = RGBColor(254, 0, 255);
    // Column 0 is the exact key, column 1 differs from it by one step of red, column 2 is plain
    // red; at PosX 20 they land on x 20, 21 and 22.
    auto pattern = [&](int x, int) { return x == 0 ? kKey : x == 1 ? nearKey : kRed; };
    testsupport::WriteBmp(fx.SkinDir() / "k.bmp", MakeBitmap(3, 4, pattern));
    Open("[Keyed]\nImage=k.bmp\nPosX=20\nPosY=0\nOption=COLORKEY\nColorkey=0x00FF00FF\n"
         "[Plain]\nImage=k.bmp\nPosX=30\nPosY=0\n");
    EXPECT_EQ(fx.States().Normal.Pixel(20, 0), kSky);
    EXPECT_EQ(fx.States().Normal.Pixel(21, 0), nearKey);
    EXPECT_EQ(fx.States().Normal.Pixel(22, 0), kRed);
    // This pixel is outside the window's 10-pixel strip, so its fuchsia comes from the picture and
    // not from the mask.
    EXPECT_EQ(fx.States().Normal.Pixel(30, 0), kKey);
}

TEST_F(PreviewComposer, AlphaImagesBlendInOneHundredTwentyEighths)
{
    // Opaque white, half transparent white, fully transparent white; and the
    // COLORKEY option is ignored for an image with alpha.
    testsupport::WriteRgbaPng(fx.SkinDir() / "a.png", 3, 1, [](int x, int) {
        // The conditional has type int, and a braced initialiser does not accept a narrowing to a
        // byte without the cast.
        return TRgba{255, 255, 255, static_cast<std::uint8_t>(x == 0 ? 255 : x == 1 ? 127 : 0)};
    });
    // On black the background adds nothing, so each result is the share of the white source alone.
    testsupport::WriteBmp(fx.SkinDir() / "black.bmp", MakeBitmap(100, 60, [](int, int) { return clBlack; }));
    fx.Open(fx.WriteSkin("a.ini", "[Window]\nCommandID=1\nImage=black.bmp\n"
                                  "[A]\nImage=a.png\nPosX=50\nPosY=10\nHeight=1\nOption=COLORKEY\n"));
    EXPECT_EQ(fx.States().Normal.PixelFormat(), TPixelFormat::pf32bit);
    EXPECT_EQ(fx.States().Normal.Pixel(50, 10), RGBColor(253, 253, 253)); // opaque: 255*127/128
    // Half of 128 plus one gives t = 65, and 255 * (128 - 65) / 128 = 125 after truncation. The
    // same rule gives t = 1 for the opaque pixel and t = 128 for the transparent one, which leaves
    // the black as it was.
    EXPECT_EQ(fx.States().Normal.Pixel(51, 10), RGBColor(125, 125, 125)); // transparency 128: t = 65
    EXPECT_EQ(fx.States().Normal.Pixel(52, 10), clBlack);
    EXPECT_EQ(fx.States().Pressed.Pixel(50, 10), RGBColor(253, 253, 253));
}

TEST_F(PreviewComposer, AlphaWindowMaskGivesGreyLevelsOrTheKeyMask)
{
    // A window whose left column is half transparent and whose right column
    // is fully transparent; TRANSPARENT takes the key from the top-left pixel.
    testsupport::WriteRgbaPng(fx.SkinDir() / "aw.png", 4, 2, [](int x, int) {
        if (x == 0) return TRgba{10, 20, 30, 128};
        if (x == 3) return TRgba{10, 20, 30, 0};
        return TRgba{200, 200, 200, 255};
    });
    fx.Open(fx.WriteSkin("aw.ini", "[Window]\nCommandID=1\nImage=aw.png\nOption=TRANSPARENT\n"));
    // The mask holds 255 minus alpha: 128 becomes grey 127, 0 becomes white and 255 becomes black.
    EXPECT_EQ(fx.Composer().WindowMask().Pixel(0, 0), RGBColor(127, 127, 127));
    // A grey mask pixel is painted into the state as it is, a white one as fuchsia, and a black
    // one leaves the window's pixel.
    EXPECT_EQ(fx.States().Normal.Pixel(0, 0), RGBColor(127, 127, 127));
    EXPECT_EQ(fx.States().Normal.Pixel(3, 1), clFuchsia);
    EXPECT_EQ(fx.States().Normal.Pixel(1, 0), RGBColor(200, 200, 200));

    // Without the alpha priority the key colour (the top-left pixel's colour,
    // which the right column shares) decides: black and white only.
    fx.Display.AlphaFirst = false;
    fx.Compose();
    // Both outer columns have the colour 10, 20, 30, so the half transparent one is now keyed out
    // as fully as the right one.
    EXPECT_EQ(fx.Composer().WindowMask().Pixel(0, 0), clWhite);
    EXPECT_EQ(fx.Composer().WindowMask().Pixel(3, 0), clWhite);
    EXPECT_EQ(fx.Composer().WindowMask().Pixel(1, 0), clBlack);
    EXPECT_EQ(fx.States().Normal.Pixel(0, 0), clFuchsia);
    EXPECT_EQ(fx.States().Normal.Pixel(1, 1), RGBColor(200, 200, 200));
    // Switching back shows that the grey levels are made anew from the picture and were not lost
    // with the black and white mask.
    fx.Display.AlphaFirst = true;
    fx.Compose();
    EXPECT_EQ(fx.States().Normal.Pixel(0, 0), RGBColor(127, 127, 127));
}

// The mask is made from the window file as it is when it is made, its
// colour and alpha from the same version.
TEST_F(PreviewComposer, AWindowMaskIsMadeFromTheWindowFileAsItIsNow)
{
    const auto window = fx.SkinDir() / "aw.png";
    const auto write = [&](std::uint8_t alpha) {
        testsupport::WriteRgbaPng(window, 4, 2, [=](int x, int) {
            return x == 0 ? TRgba{10, 20, 30, alpha} : TRgba{200, 200, 200, 255};
        });
    };
    write(128);
    fx.Open(fx.WriteSkin("aw.ini", "[Window]\nCommandID=1\nImage=aw.png\nOption=TRANSPARENT\n"));
    ASSERT_EQ(fx.Composer().WindowMask().Pixel(0, 0), RGBColor(127, 127, 127));
    // The rewritten picture has the same dimensions, so its time is set two seconds past this one
    // to tell the versions apart even where file times are coarse.
    const auto time = std::filesystem::last_write_time(window);
    write(0);
    std::filesystem::last_write_time(window, time + std::chrono::seconds(2));
    fx.Display.AlphaFirst = true;
    fx.Compose();
    // Alpha 0 gives 255 - 0 = 255, so the grey of the first version has become white.
    EXPECT_EQ(fx.Composer().WindowMask().Pixel(0, 0), clWhite);
    EXPECT_EQ(fx.States().Normal.Pixel(0, 0), clFuchsia);
    EXPECT_EQ(fx.States().Normal.Pixel(1, 0), RGBColor(200, 200, 200));

    // Gone: the mask stays as it was, and the composition fails as reading
    // the window does.
    std::filesystem::remove(window);
    fx.Display.AlphaFirst = true;
    EXPECT_THROW(fx.Compose(), EFOpenError);
    EXPECT_EQ(fx.Composer().WindowMask().Pixel(0, 0), clWhite);
}

TEST_F(PreviewComposer, BarsAnalyzersAndCaptionsFollowTheOptions)
{
    testsupport::WriteBmp(fx.SkinDir() / "g.bmp", MakeBitmap(4, 4, [](int, int) { return kGreen; }));
    // The window's entry is repeated beside the two new ones, since these skins still need a
    // window.
    fx.SetCommandMap("1,w,window\n200,s,seek\n203,a,analyzer\n");
    Open("[Seek]\nCommandID=200\nImage=g.bmp\nPosX=20\nPosY=20\n"
         "[Analyzer]\nCommandID=203\nImage=g.bmp\nPosX=40\nPosY=20\n");
    // Both elements are loaded but hidden at first, so the sky shows where their 4x4 pictures
    // would be.
    EXPECT_EQ(fx.States().Normal.Pixel(21, 21), kSky);
    EXPECT_EQ(fx.States().Normal.Pixel(41, 21), kSky);
    fx.Display.ShowBars = true;
    fx.Compose();
    EXPECT_EQ(fx.States().Normal.Pixel(21, 21), kGreen);
    EXPECT_EQ(fx.States().Pressed.Pixel(21, 21), kGreen);
    // Bars follow a display option, while analyzers follow a flag kept on the document's elements;
    // either change reaches the states with the next Compose.
    ShowAnalyzers(fx.Doc(), true);
    fx.Compose();
    EXPECT_EQ(fx.States().Normal.Pixel(41, 21), kGreen);
}

TEST_F(PreviewComposer, CaptionsAreDrawnWithTheirCharacterSet)
{
    // "青空" in code page 932, white on the sky, in a Japanese face.
    Open("[Title]\nCaption=\x90\xC2\x8B\xF3\nFontFace=IPAGothic\nFontSize=16\nPosX=20\nPosY=20\n"
         "FontColor=0x00FFFFFF\nOption=CAPTION\n");
    // Counts pure white pixels only; softened glyph edges mixed with the sky are left out.
    int white = 0;
    for (int y = 20; y < 40; ++y)
        for (int x = 20; x < 60; ++x)
            white += fx.States().Normal.Pixel(x, y) == clWhite;
    // A low threshold instead of exact pixels, because glyph shapes depend on the font and its
    // rasteriser. It still fails if no text is drawn.
    EXPECT_GT(white, 10);
    // The skin names no character set, so this value was worked out while loading.
    EXPECT_EQ(fx.Doc().Btns[1].FontCharSet, "SHIFTJIS_CHARSET");
    EXPECT_EQ(fx.States().Normal.Pixel(80, 50), kSky);
}

// A face that is not installed is noted where a caption is drawn with it;
// a CAPTION element without caption text draws nothing and notes nothing.
TEST_F(PreviewComposer, OnlyACaptionDrawnNotesItsMissingFace)
{
    Open("[Empty]\nFontFace=No Such Face O2T\nFontColor=0\nOption=CAPTION\n"
         "[Shown]\nCaption=x\nFontFace=Another Missing Face O2T\nFontColor=0\nOption=CAPTION\n");
    const auto& items = fx.Doc().Report.Items();
    ASSERT_EQ(items.size(), 1u) << ReportText(fx.Doc().Report);
    EXPECT_EQ(items[0].Kind, TReportKind::FontSubstituted);
    EXPECT_EQ(items[0].Section, "Shown");
    EXPECT_EQ(items[0].Subject, "Another Missing Face O2T");
}

TEST_F(PreviewComposer, CaptionWithoutColourStopsTheComposition)
{
    Open("");
    const auto path = fx.WriteSkin("bad.ini", "[Window]\nCommandID=1\nImage=win.bmp\nOption=COLORKEY\n"
                                              "[Label]\nOption=CAPTION\n");
    // A plain EXPECT_THROW would check the type alone; the text matters here too. Its empty quotes
    // show that the absent FontColor was converted as an empty string.
    try {
        fx.Open(path);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'' は整数ではありません");
    }
    // The second window pass did not run: the state holds the key colour.
    EXPECT_EQ(fx.States().Normal.Pixel(5, 5), clFuchsia);
    // The title already names the failed skin, so the document had been loaded before the
    // composition stopped.
    EXPECT_EQ(fx.Doc().Title(), std::string(kProgramTitle) + " [bad.ini]");
}

TEST_F(PreviewComposer, SkinWithoutWindowDrawsOverThePreviousComposition)
{
    testsupport::WriteBmp(fx.SkinDir() / "r.bmp", MakeBitmap(4, 4, [](int, int) { return kRed; }));
    // Fills the states with the sky window, which the next skin has no window of its own to
    // replace.
    Open("");
    fx.Open(fx.WriteSkin("nowin.ini", "[R]\nImage=r.bmp\nPosX=50\nPosY=50\n"));
    EXPECT_EQ(fx.States().Normal.Pixel(51, 51), kRed);
    EXPECT_EQ(fx.States().Normal.Pixel(30, 30), kSky);
}

TEST_F(PreviewComposer, AChangedFileIsReadAgainAndADamagedOneFailsEveryTime)
{
    testsupport::WriteBmp(fx.SkinDir() / "c.bmp", MakeBitmap(4, 4, [](int, int) { return kRed; }));
    Open("[C]\nImage=c.bmp\nPosX=50\nPosY=50\n");
    ASSERT_EQ(fx.States().Normal.Pixel(50, 50), kRed);
    // Same size, other content: the modification time tells.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    testsupport::WriteBmp(fx.SkinDir() / "c.bmp", MakeBitmap(4, 4, [](int, int) { return kGreen; }));
    fx.Compose();
    EXPECT_EQ(fx.States().Normal.Pixel(50, 50), kGreen);

    testsupport::WriteBytes(fx.SkinDir() / "c.bmp", "not a bitmap");
    // Thrown twice on purpose: a failed read must neither bring back the earlier green picture nor
    // count as done at the next composition.
    EXPECT_THROW(fx.Compose(), EInvalidGraphic);
    EXPECT_THROW(fx.Compose(), EInvalidGraphic);
}

TEST_F(PreviewComposer, AnElementTallerThanItsAlphaImageFailsAtTheFirstMissingRow)
{
    testsupport::WriteRgbaPng(fx.SkinDir() / "t.png", 2, 3, [](int, int) { return TRgba{0, 255, 0, 255}; });
    const auto path =
        fx.WriteSkin("t.ini", "[Window]\nCommandID=1\nImage=win.bmp\n[T]\nImage=t.png\nPosX=50\nPosY=10\nHeight=5\n");
    for (const unsigned threads : {1u, 3u}) {
        fx.StateThreads = threads;
        EXPECT_THROW(fx.Open(path), EScanLineError);
        // The rows above the image's end are blended already, in every state.
        for (const TBitmap* state : {&fx.States().Normal, &fx.States().Pressed, &fx.States().Inactive})
            EXPECT_NE(state->Pixel(50, 12), kSky) << threads;
    }
}

// Each state drawn on a thread of its own (the caption fonts set up beside
// them) comes out as drawn one after the other: over a 24-bit window and
// over an alpha one, at the first composition and at the next (whose states
// are widened ahead).
TEST_F(PreviewComposer, StatesDrawnOnThreadsOfTheirOwnAreTheSame)
{
    fx.SetCommandMap("1,w,window\n300,t,topmoston\n");
    testsupport::WriteRgbaPng(fx.SkinDir() / "awin.png", 100, 60, [](int x, int y) {
        return TRgba{static_cast<std::uint8_t>(x * 2), 90, static_cast<std::uint8_t>(y * 4),
                     static_cast<std::uint8_t>(x < 10 ? 0 : 255)};
    });
    testsupport::WriteRgbaPng(fx.SkinDir() / "glass.png", 30, 40, [](int x, int y) {
        return TRgba{200, static_cast<std::uint8_t>(y * 6), 40, static_cast<std::uint8_t>(x * 8)};
    });
    testsupport::WriteBmp(fx.SkinDir() / "btn.bmp", MakeBitmap(40, 60, [](int x, int y) {
                              return x < 5 ? kKey : y < 30 ? kGreen : kRed;
                          }));
    const std::string elements =
        "[Glass]\nImage=glass.png\nPosX=5\nPosY=5\nHeight=20\n"
        "[Btn]\nImage=btn.bmp\nPosX=20\nPosY=10\nHeight=30\nOption=COLORKEY\n"
        "[Top]\nCommandID=300\nImage=btn.bmp\nPosX=50\nPosY=0\nHeight=30\n"
        "[Dim]\nImage=glass.png\nPosX=60\nPosY=20\nOption=INACTIVEONLY\n"
        "[Lit]\nImage=btn.bmp\nPosX=70\nPosY=30\nOption=ACTIVEONLY\n"
        "[Over]\nImage=glass.png\nPosX=15\nPosY=15\nCaption=Hi\nFontColor=0x00FFFFFF\nOption=CAPTION\n";
    for (const char* window : {"Image=win.bmp\nOption=COLORKEY\n", "Image=awin.png\nOption=TRANSPARENT\n"}) {
        SCOPED_TRACE(window);
        const auto path = fx.WriteSkin("s.ini", std::string("[Window]\nCommandID=1\n") + window + elements);
        std::vector<TStateBitmaps> drawn[2];
        for (const unsigned threads : {1u, 3u}) {
            TSkinFixture own;
            own.SetCommandMap("1,w,window\n300,t,topmoston\n");
            own.StateThreads = threads;
            for (const char* file : {"win.bmp", "awin.png", "glass.png", "btn.bmp", "s.ini"})
                std::filesystem::copy_file(fx.SkinDir() / file, own.SkinDir() / file);
            own.Open(own.SkinDir() / "s.ini");
            drawn[threads > 1].push_back(own.States());
            own.Compose();
            drawn[threads > 1].push_back(own.States());
        }
        ASSERT_EQ(drawn[0].size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(drawn[1][i].Normal, drawn[0][i].Normal) << i;
            EXPECT_EQ(drawn[1][i].Pressed, drawn[0][i].Pressed) << i;
            EXPECT_EQ(drawn[1][i].Inactive, drawn[0][i].Inactive) << i;
        }
        EXPECT_NE(drawn[0][0].Normal, drawn[0][0].Inactive);
    }
}

TEST_F(PreviewComposer, ElementsPartlyOutsideTheWindowAreClipped)
{
    testsupport::WriteBmp(fx.SkinDir() / "r.bmp", MakeBitmap(20, 20, [](int, int) { return kRed; }));
    // The picture spans x 90-109 and y -10 to 9, so only its lower left quarter is inside; y 9 is
    // its last row and y 10 is sky again.
    Open("[R]\nImage=r.bmp\nPosX=90\nPosY=-10\n");
    EXPECT_EQ(fx.States().Normal.Pixel(99, 0), kRed);
    EXPECT_EQ(fx.States().Normal.Pixel(99, 9), kRed);
    EXPECT_EQ(fx.States().Normal.Pixel(99, 10), kSky);
    // Drawing past the right edge must clip and not widen the state.
    EXPECT_EQ(fx.States().Normal.Width(), 100);
}

} // namespace
