// The state tabs and the display options: what each changes in the session
// and in the pictures shown.

#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

#include "AppFixture.h"
#include "TestRegistry.h"
#include "app/window/TForm1.h"
#include "app/window/TImageView.h"
#include "session/SkinSession.h"

using namespace o2t;

namespace {

// Drives the main form by drops and clicks, then checks each option twice: as a flag in the
// session and as pixels in the pictures the image views show. The pixel checks count colours
// inside fixed rectangles, which hold only for the parts skin; the Aozora tests compare whole
// pictures with the session's composed states instead. A shown picture is its state plus a focus
// rectangle once a row is chosen, so tests that click a row expect differences, and tests that
// don't can expect none. Every test builds its own fixture, so no option set in one reaches the
// next.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);

// Captions are drawn smoothed: their colour shows in the cores of the letters.
bool Whitish(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200;
}
// Blends at the edge of a letter are left out: red over white at half strength gives about (255,
// 128, 128), and its green of 128 is not below 100.
bool Reddish(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 100 && qBlue(c) < 100;
}

// Places of the parts skin's elements.
const QRect kSeek(10, 10, 40, 6);
const QRect kAnalyzer(10, 20, 20, 10);
// Spans the full 61 rows the button has before it is halved, so a colour count of zero in it
// covers the lower part as well.
const QRect kButton(60, 10, 20, 61);
const QRect kLabel(10, 40, 60, 14);
const QRect kTime(110, 40, 40, 14);

// Rows and Btns share their index, and the list box uses it too, so the result serves for both
// Btns[] and ClickRow. Callers use it unchecked: the section must exist in the skin opened, or -1
// becomes the index.
int Row(const TSkinSession& session, const char* section)
{
    for (int i = 0; i < session.Document.ElementCount(); ++i)
        if (session.Document.Rows[i] == section) return i;
    return -1;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named like a test plus "_data" supplies its
// rows instead of running as one.
class Form1PreviewTest : public QObject {
    Q_OBJECT
  private slots:
    void TabsShowOnePictureEach_data();
    void TabsShowOnePictureEach();
    void TabChangeDoesNotRecompose();
    void BarImagesOnlyWithCheckBox3();
    void AnalyzerOnlyWithCheckBox4();
    void AllCaptionsWithCheckBox10();
    void OptionsSetTheSessionAndRecompose_data();
    void OptionsSetTheSessionAndRecompose();
    void PushButtonHalvesAndDoublesTheStateHeight();
    void ShowImageAndShowCaptionOfTheSelectedElement();
    void BoxesBeforeAnySkinChangeNoElement();
};

void Form1PreviewTest::TabsShowOnePictureEach_data()
{
    // The column name and type must match the QFETCH in the test, which looks the value up by name
    // at run time.
    QTest::addColumn<int>("tab");
    QTest::newRow("Normal") << 0;
    QTest::newRow("Pressed") << 1;
    QTest::newRow("Inactive") << 2;
}

void Form1PreviewTest::TabsShowOnePictureEach()
{
    QFETCH(int, tab);
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    // A click on the tab bar itself takes the user's way in; the comparison after it shows that
    // the click hit the wanted tab.
    QTest::mouseClick(form.Tab1->tabBar(), Qt::LeftButton, {}, form.Tab1->tabBar()->tabRect(tab).center());
    QCOMPARE(form.Tab1->currentIndex(), tab);

    TSkinSession& s = fixture.Session();
    // Both arrays are in tab order, so one index pairs a view with the state it must show.
    TImageView* views[] = {form.Image1, form.Image2, form.Image3};
    const TBitmap* states[] = {&s.States.Normal, &s.States.Pressed, &s.States.Inactive};
    for (int i = 0; i < 3; ++i) {
        // The hidden views are compared too: all three pictures must be ready before their tab is
        // chosen. No row has been clicked, so not even a focus rectangle may differ.
        QCOMPARE(views[i]->isVisible(), i == tab);
        QVERIFY(Differences(views[i]->Picture(), *states[i]).empty());
    }
    // The scroll box scrolls over the picture shown.
    QCOMPARE(form.ScrollBox1->widget()->size(), QSize(360, 150));
    // The pressed state differs from the normal one where the push buttons are.
    QVERIFY(!Differences(form.Image2->Picture(), s.States.Normal).empty());
}

// Takes the marked points of the second picture while its tab is still hidden, and again after the
// switch. Equal lists mean that the switch neither wiped the rectangle nor moved it.
void Form1PreviewTest::TabChangeDoesNotRecompose()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    ClickRow(form, 2); // the logo: a focus rectangle on every picture
    const auto marked = Differences(form.Image2->Picture(), fixture.Session().States.Pressed);
    // Without this check two empty lists would compare equal below, and the test would pass with
    // no rectangle drawn at all.
    QVERIFY(!marked.empty());
    form.Tab1->setCurrentIndex(1);
    QVERIFY(form.Image2->isVisible());
    QCOMPARE(Differences(form.Image2->Picture(), fixture.Session().States.Pressed), marked);
    // Still there when the first tab comes back.
    form.Tab1->setCurrentIndex(0);
    QVERIFY(!Differences(form.Image1->Picture(), fixture.Session().States.Normal).empty());
}

// The count of zero before the first click rules out red from the background, so red found
// afterwards comes from the bar image. The second click shows that the image also leaves the
// picture again.
void Form1PreviewTest::BarImagesOnlyWithCheckBox3()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.WritePartsSkin()}));
    QCOMPARE(CountColour(form.Image1->Picture(), kSeek, kRed), 0);
    ClickBox(form.CheckBox3);
    QVERIFY(fixture.Session().CheckBox3);
    QVERIFY(CountColour(form.Image1->Picture(), kSeek, kRed) > 0);
    ClickBox(form.CheckBox3);
    QCOMPARE(CountColour(form.Image1->Picture(), kSeek, kRed), 0);
    QVERIFY(fixture.Reports.empty());
}

void Form1PreviewTest::AnalyzerOnlyWithCheckBox4()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.WritePartsSkin()}));
    TSkinSession& s = fixture.Session();
    const int analyzer = Row(s, "Analyzer");
    QVERIFY(!s.Document.Btns[analyzer].ShowImage);
    QCOMPARE(CountColour(form.Image1->Picture(), kAnalyzer, kGreen), 0);
    ClickBox(form.CheckBox4);
    QVERIFY(s.Document.Btns[analyzer].ShowImage);
    // An exact count, 20 * 10 = 200: the analyzer fills its whole area and nothing is drawn over
    // it.
    QCOMPARE(CountColour(form.Image1->Picture(), kAnalyzer, kGreen), kAnalyzer.width() * kAnalyzer.height());
}

void Form1PreviewTest::AllCaptionsWithCheckBox10()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.WritePartsSkin()}));
    // "time" is one of the elements whose caption the side file hides.
    QCOMPARE(CountWhere(form.Image1->Picture(), kTime, Whitish), 0);
    // The label's caption is the control: it proves that captions are drawn at all, so the zero
    // for the time means hidden.
    QVERIFY(CountWhere(form.Image1->Picture(), kLabel, Reddish) > 0);
    ClickBox(form.CheckBox10);
    QVERIFY(fixture.Session().CheckBox10);
    QVERIFY(CountWhere(form.Image1->Picture(), kTime, Whitish) > 0);
}

void Form1PreviewTest::OptionsSetTheSessionAndRecompose_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("recomposes");
    QTest::newRow("bars") << "CheckBox3" << true;
    QTest::newRow("analyzer") << "CheckBox4" << true;
    QTest::newRow("save as PNG") << "CheckBox6" << false;
    QTest::newRow("alpha first") << "CheckBox7" << true;
    QTest::newRow("all captions") << "CheckBox10" << true;
}

// One body serves all five boxes. It flips the box from whatever it starts as, so it holds for
// boxes that start on as well as for those that start off.
void Form1PreviewTest::OptionsSetTheSessionAndRecompose()
{
    QFETCH(QString, box);
    QFETCH(bool, recomposes);
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    TSkinSession& s = fixture.Session();
    // Ties each box's object name to the session flag it must set. Each name in the data rows
    // needs an entry here, since at() throws for an unknown one.
    const std::map<QString, bool*> options = {{"CheckBox3", &s.CheckBox3},
                                              {"CheckBox4", &s.CheckBox4},
                                              {"CheckBox6", &s.CheckBox6},
                                              {"CheckBox7", &s.CheckBox7},
                                              {"CheckBox10", &s.CheckBox10}};
    // findChild goes by object name and gives null when nothing matches; the next line uses the
    // result at once.
    auto* check = form.findChild<QCheckBox*>(box);
    const bool before = check->isChecked();
    QCOMPARE(*options.at(box), before);

    ClickRow(form, 2); // the logo, marked by a focus rectangle
    const QImage marked = form.Image1->Picture();
    const TBtn& logo = s.Document.Btns[2];
    // A width or height of 0 falls back to the image's width and the height of one state, which is
    // the area the focus rectangle surrounds.
    const QRect area(logo.PosX, logo.PosY, logo.Width != 0 ? logo.Width : logo.ImageWidth,
                     logo.Height != 0 ? logo.Height : logo.StateHeight);
    ClickBox(check);
    QCOMPARE(check->isChecked(), !before);
    QCOMPARE(*options.at(box), !before);
    // Composed anew (or not, for the save's box), and the row the user
    // chose still marked: the picture is the state but for the rectangle's
    // frame.
    const std::vector<QPoint> frame = Differences(form.Image1->Picture(), s.States.Normal);
    // With no differences the loop below would check nothing and pass, though the mark was lost.
    QVERIFY(!frame.empty());
    for (const QPoint p : frame)
        QVERIFY2(OnFrame(p, area), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
    // Only the box for saving must leave the picture exactly alone. For the others nothing is
    // asked here, as this skin need not look different with the option changed.
    if (!recomposes) QCOMPARE(form.Image1->Picture(), marked);
    QVERIFY(fixture.Reports.empty());
}

// The halving is an integer division, so the way there and back is not exact for an odd height.
void Form1PreviewTest::PushButtonHalvesAndDoublesTheStateHeight()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.WritePartsSkin()}));
    TSkinSession& s = fixture.Session();
    const int button = Row(s, "Button");
    ClickRow(form, button);
    QCOMPARE(s.Document.Btns[button].StateHeight, 61);
    QVERIFY(form.CheckBox8->isVisible());
    QVERIFY(!form.CheckBox8->isChecked());

    ClickBox(form.CheckBox8);
    QVERIFY(form.CheckBox8->isChecked());
    QVERIFY(s.Document.Btns[button].PushButton);
    QCOMPARE(s.Document.Btns[button].StateHeight, 30);
    // The normal frame is the blue upper half only now.
    QCOMPARE(CountColour(form.Image1->Picture(), kButton, qRgb(255, 255, 0)), 0);

    ClickBox(form.CheckBox8);
    QVERIFY(!form.CheckBox8->isChecked());
    QVERIFY(!s.Document.Btns[button].PushButton);
    // 61 / 2 gives 30, and 30 * 2 gives 60: the odd row is lost and the height does not return to
    // 61.
    QCOMPARE(s.Document.Btns[button].StateHeight, 60);
    // The panel is not refreshed by the box: it shows the height of the selection.
    QCOMPARE(form.Label6->text(), QString("Height=61"));
}

void Form1PreviewTest::ShowImageAndShowCaptionOfTheSelectedElement()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.WritePartsSkin()}));
    TSkinSession& s = fixture.Session();

    const int button = Row(s, "Button");
    ClickRow(form, button);
    QVERIFY(CountColour(form.Image1->Picture(), kButton, qRgb(0, 0, 255)) > 0);
    // The box acts on the selected element, so the row must be clicked first.
    ClickBox(form.CheckBox1);
    QVERIFY(!s.Document.Btns[button].ShowImage);
    QCOMPARE(CountColour(form.Image1->Picture(), kButton, qRgb(0, 0, 255)), 0);

    const int label = Row(s, "Label");
    ClickRow(form, label);
    QVERIFY(form.CheckBox2->isVisible());
    // The box has to start checked, or the click below would turn the caption on instead of off.
    QVERIFY(form.CheckBox2->isChecked());
    ClickBox(form.CheckBox2);
    QVERIFY(!s.Document.Btns[label].ShowCaption);
    QCOMPARE(CountWhere(form.Image1->Picture(), kLabel, Reddish), 0);
    // The button keeps what was chosen for it.
    QVERIFY(!s.Document.Btns[button].ShowImage);
}

void Form1PreviewTest::BoxesBeforeAnySkinChangeNoElement()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    // A copy, since a reference would only compare the table with itself at the end.
    const std::vector<TBtn> table = fixture.Session().Document.Btns;
    ClickBox(form.CheckBox1);
    ClickBox(form.CheckBox8);
    QVERIFY(fixture.Reports.empty());
    // The clicks still reach the session's own flags: one box starts on and the other off, so a
    // single click each leaves false and true.
    QVERIFY(!fixture.Session().CheckBox1);
    QVERIFY(fixture.Session().CheckBox8);
    QVERIFY(fixture.Session().Document.Btns == table);
}

O2T_REGISTER_TEST(Form1PreviewTest);
#include "Form1PreviewTest.moc"
