// The selected element's boxes in the window's model: the push-button box
// halves and doubles the height of one state (an odd height loses its last
// row), the other two set the element's flags, and a selection frames the
// element on the three pictures, never in the states a save writes.

#include <gtest/gtest.h>

#include "session/SkinSession.h"
#include "support/ImageFixtures.h"
#include "support/SkinFixture.h"

using namespace o2t;

namespace {

using testsupport::MakeBitmap;
using testsupport::TSkinFixture;

constexpr TColor kSky = RGBColor(40, 120, 200);
constexpr TColor kGreen = RGBColor(0, 255, 0);
constexpr TColor kRed = RGBColor(255, 0, 0);

// A 60x40 sky-blue window; the elements follow it, from row 1 on.
class ElementBoxes : public testing::Test {
  protected:
    void SetUp() override
    {
        fx.SetCommandMap("1,w,window\n");
        testsupport::WriteBmp(fx.SkinDir() / "win.bmp", MakeBitmap(60, 40, [](int, int) { return kSky; }));
    }

    TSkinSession& Open(const std::string& elements)
    {
        TSkinSession& s = fx.Session();
        s.OpenSkin(fx.WriteSkin("a.ini", "[Window]\nCommandID=1\nImage=win.bmp\n" + elements));
        return s;
    }

    TSkinFixture fx;
};

TEST_F(ElementBoxes, ThePushButtonBoxHalvesAndDoublesTheStateHeight)
{
    struct TCase {
        const char* Label;
        int ImageHeight; // green in its upper half, red below
        const char* Keys;
        bool PushButton; // as read
        int StateHeight; // as read
        int Toggled;     // after the box is set the other way
        int Back;        // and back
    } const cases[] = {
        {"61 rows, one state", 61, "Height=61\n", false, 61, 30, 60},
        {"41 rows, two states", 41, "Height=20\n", true, 20, 40, 20},
        {"one row, two states of none", 1, "", true, 0, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        const int half = c.ImageHeight / 2;
        testsupport::WriteBmp(fx.SkinDir() / "p.bmp",
                              MakeBitmap(6, c.ImageHeight, [&](int, int y) { return y < half ? kGreen : kRed; }));
        TSkinSession& s = Open("[P]\nImage=p.bmp\nPosX=10\nPosY=5\n" + std::string(c.Keys));
        const TBtn& e = s.Document.Btns[1];
        const TBtn read = e;
        ASSERT_EQ(e.PushButton, c.PushButton);
        ASSERT_EQ(e.StateHeight, c.StateHeight);
        // The pressed state shows the lower frame of a push button, else the top rows.
        auto pressedShows = [&] { return s.States.Pressed.Pixel(10, 5); };
        s.ListBox1Click(1);
        EXPECT_EQ(s.CheckBox8, c.PushButton);

        s.CheckBox8Click(!c.PushButton);
        EXPECT_EQ(e.PushButton, !c.PushButton);
        EXPECT_EQ(e.StateHeight, c.Toggled);
        if (c.Toggled > 0) {
            EXPECT_EQ(pressedShows(), c.PushButton ? kGreen : kRed);
        }
        s.CheckBox8Click(c.PushButton);
        EXPECT_EQ(e.PushButton, c.PushButton);
        EXPECT_EQ(e.StateHeight, c.Back);
        if (c.Back > 0) {
            EXPECT_EQ(pressedShows(), c.PushButton ? kRed : kGreen);
        }
        // Nothing else of the element changes.
        EXPECT_EQ(e.Height, read.Height);
        EXPECT_EQ(e.Options, read.Options);

        // The same through SetElementBoxes, which leaves the box as it is.
        s.SetElementBoxes(1, true, false, !c.PushButton);
        EXPECT_EQ(e.PushButton, !c.PushButton);
        EXPECT_EQ(e.StateHeight, c.Toggled);
        EXPECT_EQ(s.CheckBox8, c.PushButton);
    }
}

TEST_F(ElementBoxes, TheBoxesActOnTheSelectedElementOnly)
{
    testsupport::WriteBmp(fx.SkinDir() / "r.bmp", MakeBitmap(6, 6, [](int, int) { return kRed; }));
    TSkinSession& s =
        Open("[A]\nImage=r.bmp\nPosX=10\nPosY=5\nFontColor=0\n[B]\nImage=r.bmp\nPosX=30\nPosY=5\nFontColor=0\n");
    TBtn& a = s.Document.Btns[1];
    const TBtn& b = s.Document.Btns[2];
    s.ListBox1Click(1);
    s.CheckBox1Click(false);
    s.CheckBox2Click(true);
    EXPECT_FALSE(a.ShowImage);
    EXPECT_TRUE(a.ShowCaption);
    EXPECT_TRUE(b.ShowImage);
    EXPECT_FALSE(b.ShowCaption);
    EXPECT_EQ(s.States.Normal.Pixel(10, 5), kSky);
    EXPECT_EQ(s.States.Normal.Pixel(30, 5), kRed);

    // Selecting the other sets the boxes to its flags, which leaves the first as it was.
    s.ListBox1Click(2);
    EXPECT_TRUE(s.CheckBox1);
    EXPECT_FALSE(s.CheckBox2);
    EXPECT_FALSE(a.ShowImage);
    EXPECT_TRUE(a.ShowCaption);
    EXPECT_TRUE(b.ShowImage);

    // SetElementBoxes sets a row's flags, not the boxes, and composes nothing;
    // rows beyond the table change nothing.
    for (int row : {-1, 3, 101})
        s.SetElementBoxes(row, false, true, true);
    EXPECT_TRUE(b.ShowImage);
    EXPECT_FALSE(b.PushButton);
    EXPECT_EQ(s.Document.Btns[3], ResetBtn());
    s.SetElementBoxes(1, true, false, false);
    EXPECT_TRUE(a.ShowImage);
    EXPECT_FALSE(a.ShowCaption);
    EXPECT_TRUE(s.CheckBox1);
    EXPECT_EQ(s.States.Normal.Pixel(10, 5), kSky);
    s.Recompose();
    EXPECT_EQ(s.States.Normal.Pixel(10, 5), kRed);
}

// The frame runs along the inside of the element's box: Width by Height at
// PosX, PosY, the skin's size for an element without an image.
TEST_F(ElementBoxes, ASelectionFramesTheElementOnThePicturesOnly)
{
    testsupport::WriteBmp(fx.SkinDir() / "r.bmp", MakeBitmap(6, 8, [](int, int) { return kRed; }));
    TSkinSession& s = Open("[Image]\nImage=r.bmp\nPosX=10\nPosY=5\n[Sized]\nPosX=20\nPosY=21\nWidth=12\nHeight=4\n"
                           "[Unsized]\nPosX=30\nPosY=30\n");
    struct TCase {
        int Row;
        TRect Box; // empty: no frame
    } const cases[] = {
        {1, {10, 5, 16, 13}},
        {2, {20, 21, 32, 25}},
        {3, {0, 0, 0, 0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Row);
        const TStateBitmaps before = s.States;
        s.ListBox1Click(c.Row);
        const std::pair<const TPreviewImage*, const TBitmap*> pictures[] = {
            {&s.Image1, &s.States.Normal}, {&s.Image2, &s.States.Pressed}, {&s.Image3, &s.States.Inactive}};
        for (auto [image, state] : pictures) {
            bool edges[4] = {}; // left, top, right, bottom
            int marked = 0;
            for (int y = 0; y < state->Height(); ++y)
                for (int x = 0; x < state->Width(); ++x) {
                    if (image->Picture.Pixel(x, y) == state->Pixel(x, y)) continue;
                    ++marked;
                    const bool left = x == c.Box.Left, right = x == c.Box.Right - 1;
                    const bool top = y == c.Box.Top, bottom = y == c.Box.Bottom - 1;
                    const bool inside = x >= c.Box.Left && x < c.Box.Right && y >= c.Box.Top && y < c.Box.Bottom;
                    ASSERT_TRUE(inside && (left || right || top || bottom)) << x << "," << y;
                    // Inverted, as a focus rectangle is.
                    EXPECT_EQ(image->Picture.Pixel(x, y), state->Pixel(x, y) ^ 0xFFFFFF);
                    edges[0] |= left;
                    edges[1] |= top;
                    edges[2] |= right;
                    edges[3] |= bottom;
                }
            if (c.Box.Right == 0) {
                EXPECT_EQ(marked, 0);
                continue;
            }
            EXPECT_TRUE(edges[0] && edges[1] && edges[2] && edges[3]);
        }
        // What a save writes has no frame.
        EXPECT_EQ(s.States.Normal, before.Normal);
        EXPECT_EQ(s.States.Pressed, before.Pressed);
        EXPECT_EQ(s.States.Inactive, before.Inactive);
    }
}

} // namespace
