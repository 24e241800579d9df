// The element list and the field panel: which selections run the inspector,
// what the panel shows, and the focus rectangle on the three pictures.

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include "AppFixture.h"
#include "TestRegistry.h"
#include "app/window/TForm1.h"
#include "app/window/TImageView.h"
#include "app/window/TShape.h"
#include "session/SkinSession.h"
#include "base/Version.h"

using namespace o2t;

namespace {

// Gives the index of the first element whose name in Document.Rows equals the section, or -1 if
// there is none. The tests pass the result straight on as a list row, so they rely on the list
// having the document's order, and a misspelt name would reach ClickRow as -1.
int Row(const TSkinSession& session, const char* section)
{
    for (int i = 0; i < session.Document.ElementCount(); ++i)
        if (session.Document.Rows[i] == section) return i;
    return -1;
}

} // namespace

// Each test opens a skin by a drop and then selects elements by click or key. It compares three
// things that have to agree: the session, the panel's widgets and the pictures shown. Most exact
// values come from two sources, the Aozora skin and the small one from WritePartsSkin, so a change
// to either changes the numbers expected here.
class Form1FieldPanelTest : public QObject {
    Q_OBJECT
  private slots:
    void PanelShowsTheSelectedElement_data();
    void PanelShowsTheSelectedElement();
    void SmallImageIsScaledDownToFit();
    void ClickOnTheRowTheProgramChoseRunsTheInspector();
    void KeyboardSelectionRunsTheInspector();
    void AClickOnAnElementInThePreviewSelectsItsRow();
    void FocusRectangleOnThePicturesOnly_data();
    void FocusRectangleOnThePicturesOnly();
    void PushButtonAfterAPlainElementKeepsTheFocusRectangle();
    void BoxesFollowTheSelectionWithoutRunningTwice();
    void UnreadableColourIsReportedAfterTheEarlierSteps();
    void TheOptionsMemoTakesNoTyping();
};

void Form1FieldPanelTest::PanelShowsTheSelectedElement_data()
{
    // The name of the element as the list shows it. Row turns it into the index to click.
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("texts"); // StaticText2, StaticText1, then Label11 .. Label12 in panel order
    QTest::addColumn<QString>("options");
    QTest::addColumn<bool>("hasImage");     // SmallImage, CheckBox1, CheckBox8
    QTest::addColumn<bool>("hasCaption");   // CheckBox2
    QTest::addColumn<QColor>("fontSwatch"); // invalid: hidden
    QTest::addColumn<QColor>("shadowSwatch");

    // An element with an image and no caption. Text fields that are not set show only their name
    // and the equals sign, while the unset font size shows 0.
    QTest::newRow("image, no caption") << "Button"
                                       << QStringList({"parts\\button.bmp", "ボタン", "Caption=", "X=60", "Y=10",
                                                       "Width=20", "Height=61", "FontFace=", "FontSize=0",
                                                       "FontColor=", "FontShadow=", "FontCharSet="})
                                       << "Options=" << true << false << QColor() << QColor();
    // The colours have red in the lowest byte and blue in the third: 0x000000FF is red, expected
    // as 255, 0, 0, and 0x00FF0000 is blue, expected as 0, 0, 255. Reading them in the usual RGB
    // order would swap the two swatches.
    QTest::newRow("caption with red and blue")
        << "Label"
        << QStringList({"", "", "Caption=ABC", "X=10", "Y=40", "Width=60", "Height=14", "FontFace=IPAPGothic",
                        "FontSize=9", "FontColor=0x000000FF", "FontShadow=0x00FF0000", "FontCharSet=SHIFTJIS_CHARSET"})
        << "Options=CAPTION" << false << true << QColor(255, 0, 0) << QColor(0, 0, 255);
    // With nothing set, the numbers show 0 and the texts stay blank after the equals sign. Image
    // boxes, caption box and swatches are all hidden.
    QTest::newRow("neither image nor place")
        << "Empty"
        << QStringList({"", "なし", "Caption=", "X=0", "Y=0", "Width=0", "Height=0", "FontFace=", "FontSize=0",
                        "FontColor=", "FontShadow=", "FontCharSet="})
        << "Options=" << false << false << QColor() << QColor();
}

void Form1FieldPanelTest::PanelShowsTheSelectedElement()
{
    QFETCH(QString, section);
    QFETCH(QStringList, texts);
    QFETCH(QString, options);
    QFETCH(bool, hasImage);
    QFETCH(bool, hasCaption);
    QFETCH(QColor, fontSwatch);
    QFETCH(QColor, shadowSwatch);
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.WritePartsSkin()}));
    ClickRow(form, Row(fixture.Session(), section.toUtf8().constData()));
    QVERIFY2(fixture.Reports.empty(), qPrintable(fixture.Reports.empty() ? "" : fixture.Reports[0].Text));

    // Must keep the order of the texts column. The numbers of the labels do not follow the panel:
    // Label11 holds the caption and comes third, and Label8 with the font face stands before
    // Label7 with the size.
    const QLabel* shown[] = {form.StaticText2, form.StaticText1, form.Label11, form.Label3, form.Label4,  form.Label5,
                             form.Label6,      form.Label8,      form.Label7,  form.Label9, form.Label10, form.Label12};
    QStringList actual;
    for (const QLabel* label : shown)
        actual << label->text();
    QCOMPARE(actual, texts);
    QCOMPARE(form.MemoOptions->toPlainText(), options);
    // The small picture and its two boxes appear and vanish together, which is why one column
    // serves all three.
    QCOMPARE(form.SmallImage->isVisible(), hasImage);
    QCOMPARE(form.CheckBox1->isVisible(), hasImage);
    QCOMPARE(form.CheckBox8->isVisible(), hasImage);
    QCOMPARE(form.CheckBox2->isVisible(), hasCaption);
    // A default QColor is invalid and stands for a hidden swatch. The brush is compared only when
    // a colour is expected, as a hidden swatch may hold anything.
    QCOMPARE(form.Shape1->isVisible(), fontSwatch.isValid());
    if (fontSwatch.isValid()) QCOMPARE(form.Shape1->BrushColor(), fontSwatch);
    QCOMPARE(form.Shape2->isVisible(), shadowSwatch.isValid());
    if (shadowSwatch.isValid()) QCOMPARE(form.Shape2->BrushColor(), shadowSwatch);
    // Swatches never cover their row's text.
    for (auto [swatch, label] : {std::pair{form.Shape1, form.Label9}, std::pair{form.Shape2, form.Label10}})
        if (swatch->isVisible()) QVERIFY(swatch->x() > label->geometry().right());
}

void Form1FieldPanelTest::SmallImageIsScaledDownToFit()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.WritePartsSkin()}));
    ClickRow(form, Row(fixture.Session(), "Button"));
    // 20 by 61 is smaller than the space in both directions, and a small image is not enlarged.
    QCOMPARE(form.SmallImage->PictureRect(), QRect(0, 0, 20, 61)); // fits: its own size
    ClickRow(form, Row(fixture.Session(), "Window"));
    QCOMPARE(form.SmallImage->Picture().size(), QSize(200, 100));
    // The picture of 200 by 100 is limited by a height of 69, a factor of 0.69, and 200 times 0.69
    // gives the width of 138. The proportions are kept.
    QCOMPARE(form.SmallImage->PictureRect(), QRect(0, 0, 138, 69)); // the height limits
}

void Form1FieldPanelTest::ClickOnTheRowTheProgramChoseRunsTheInspector()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    QCOMPARE(form.ListBox1->currentRow(), 0);
    QCOMPARE(form.Label5->text(), QString("Width=360"));
    // The open marks no element; a click on the row chosen does.
    QVERIFY(Differences(form.Image1->Picture(), fixture.Session().States.Normal).empty());
    // Row 0 is current already, so this click changes no selection. A window that listened only
    // for a change of row would do nothing here.
    ClickRow(form, 0);
    QCOMPARE(form.Label5->text(), QString("Width=360"));
    QCOMPARE(form.Label10->text(), QString("FontShadow="));
    // The panel's texts are the same before and after the click, so the mark on the picture is the
    // proof that the inspector ran.
    QVERIFY(!Differences(form.Image1->Picture(), fixture.Session().States.Normal).empty());
}

void Form1FieldPanelTest::KeyboardSelectionRunsTheInspector()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    ClickRow(form, 2);
    QCOMPARE(form.Label3->text(), QString("X=10"));
    // Moves from row 2 to row 3, which the session must follow just as it follows a click.
    QTest::keyClick(form.ListBox1, Qt::Key_Down);
    QCOMPARE(fixture.Session().ItemIndex, 3);
    QCOMPARE(form.Label11->text(), QString("Caption=青空のうた"));
    // A click on the row the keyboard chose runs it again.
    fixture.Session().Panel.XLabel = "X=?";
    ClickBox(form.CheckBox6); // shows the session again without selecting
    QCOMPARE(form.Label3->text(), QString("X=?"));
    // Row 3 is current already, through the key. The return of X=36 shows that the click ran the
    // inspector although the row did not change.
    ClickRow(form, 3);
    QCOMPARE(form.Label3->text(), QString("X=36"));
}

void Form1FieldPanelTest::FocusRectangleOnThePicturesOnly_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QRect>("area");
    QTest::newRow("logo") << "Logo" << QRect(10, 6, 20, 20);
    QTest::newRow("title, no image") << "Title" << QRect(36, 8, 200, 16);
    // The height of 16 is that of one state of the button, so the frame goes round the button as
    // it is drawn and not round its whole image.
    QTest::newRow("push button") << "Close" << QRect(324, 6, 20, 16);
}

void Form1FieldPanelTest::FocusRectangleOnThePicturesOnly()
{
    QFETCH(QString, section);
    QFETCH(QRect, area);
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    TSkinSession& s = fixture.Session();
    ClickRow(form, Row(s, section.toUtf8().constData()));

    // Each view beside the state it shows. All three are checked, as the rectangle has to appear
    // on every picture and not only on the first.
    const std::pair<TImageView*, const TBitmap*> pictures[] = {
        {form.Image1, &s.States.Normal}, {form.Image2, &s.States.Pressed}, {form.Image3, &s.States.Inactive}};
    for (auto [view, state] : pictures) {
        const std::vector<QPoint> marked = Differences(view->Picture(), *state);
        // A dotted frame: every other pixel of the rectangle's edge, inverted;
        // the state bitmaps, which a save writes, do not have it.
        QVERIFY(marked.size() >= std::size_t(area.width() + area.height() - 2));
        for (const QPoint p : marked) {
            QVERIFY2(OnFrame(p, area), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
            // A marked pixel is the state's pixel with its 24 colour bits inverted. The masks
            // leave the alpha byte out, which the inversion would otherwise make differ.
            QCOMPARE(view->Picture().pixel(p) & 0xFFFFFF, ~ToRgb(state->Pixel(p.x(), p.y())) & 0xFFFFFF);
        }
    }
}

void Form1FieldPanelTest::PushButtonAfterAPlainElementKeepsTheFocusRectangle()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    TSkinSession& s = fixture.Session();
    // A plain element first, so that the next click has to switch CheckBox8 on. That change
    // composes the pictures anew, and the frame has to be drawn after it or it would be lost.
    ClickRow(form, Row(s, "Logo"));
    ClickRow(form, Row(s, "Minimize")); // CheckBox8's action recomposes first
    QVERIFY(form.CheckBox8->isChecked());
    // Every marked pixel lies on the frame of Minimize, so nothing of the logo's frame is left
    // either.
    for (const QPoint p : Differences(form.Image1->Picture(), s.States.Normal))
        QVERIFY(OnFrame(p, QRect(300, 6, 20, 16)));
    // Without this the loop above would pass on a picture with no frame at all.
    QVERIFY(!Differences(form.Image1->Picture(), s.States.Normal).empty());
}

void Form1FieldPanelTest::BoxesFollowTheSelectionWithoutRunningTwice()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    TSkinSession& s = fixture.Session();
    const int minimize = Row(s, "Minimize");
    const int title = Row(s, "Title");
    ClickRow(form, minimize);
    QVERIFY(form.CheckBox8->isChecked());
    // The height of one state after the first selection, the value the later check must find
    // unchanged.
    QCOMPARE(s.Document.Btns[minimize].StateHeight, 16);
    // An element with other settings in between, so that both boxes are changed by the program,
    // and changed back by the next click.
    ClickRow(form, title);
    QVERIFY(!form.CheckBox8->isChecked());
    QVERIFY(form.CheckBox2->isChecked());
    ClickRow(form, minimize);
    // Running an action twice for one change would have halved it again.
    QCOMPARE(s.Document.Btns[minimize].StateHeight, 16);
    QVERIFY(s.Document.Btns[minimize].PushButton);
    // Whatever the selection set, the boxes on the form and the values in the session must be the
    // same in the end.
    QCOMPARE(form.CheckBox8->isChecked(), s.CheckBox8);
    QCOMPARE(form.CheckBox2->isChecked(), s.CheckBox2);
    QCOMPARE(form.CheckBox1->isChecked(), s.CheckBox1);
}

void Form1FieldPanelTest::UnreadableColourIsReportedAfterTheEarlierSteps()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.WritePartsSkin()}));
    ClickRow(form, Row(fixture.Session(), "Bad"));
    // The failure is reported once, though the pictures and the panel are both refreshed by the
    // same selection.
    QCOMPARE(fixture.Reports.size(), std::size_t(1));
    QCOMPARE(fixture.Reports[0].Caption, QString(kProgramTitle));
    QCOMPARE(fixture.Reports[0].Text, QString("'zz' は整数ではありません."));
    // The texts had been filled before the colour was read.
    QCOMPARE(form.Label3->text(), QString("X=1"));
    // The unreadable text is shown as it stands in the skin, so the user can see what the message
    // is about.
    QCOMPARE(form.Label9->text(), QString("FontColor=zz"));
}

void Form1FieldPanelTest::TheOptionsMemoTakesNoTyping()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.WritePartsSkin()}));
    // An element that has an option, so that the memo holds words that typing or Backspace could
    // damage.
    ClickRow(form, Row(fixture.Session(), "Label"));
    form.activateWindow();
    // A widget gets the keyboard focus only in an active window, so the test waits for that before
    // it calls setFocus.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.MemoOptions->setFocus();
    QTest::keyClicks(form.MemoOptions, "typed");
    // Keys that remove text or break the line are tried as well as letters, since the memo must
    // refuse every kind of change.
    QTest::keyClick(form.MemoOptions, Qt::Key_Backspace);
    QTest::keyClick(form.MemoOptions, Qt::Key_Return);
    QCOMPARE(form.MemoOptions->toPlainText(), QString("Options=CAPTION"));
    // Its words can still be read by keyboard, and copied.
    QCOMPARE(form.MemoOptions->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
}

void Form1FieldPanelTest::AClickOnAnElementInThePreviewSelectsItsRow()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.WritePartsSkin()}));
    const TSkinSession& s = fixture.Session();
    // A zoom other than 1, so that a click taken as a picture point without conversion would miss
    // its element.
    form.SetZoom(2);
    // Picture points: the button (60, 10, 20 wide), the seek bar, the window around them.
    const std::pair<QPoint, const char*> clicks[] = {
        {{65, 20}, "Button"}, {{12, 12}, "Seek"}, {{150, 80}, "Window"}, {{70, 15}, "Button"}};
    for (const auto& [at, name] : clicks) {
        // Into the middle of the picture pixel, in the window's units.
        const QSize shown = form.Image1->ShownSize(QSize(at.x(), at.y()));
        QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(shown.width() + 1, shown.height() + 1));
        QCOMPARE(form.ListBox1->currentRow(), Row(s, name));
        // The list and the session are compared separately: a row that is only highlighted would
        // leave ItemIndex behind.
        QCOMPARE(s.ItemIndex, Row(s, name));
    }
    // The panel shows it, as a click on its row does.
    QCOMPARE(form.StaticText2->text(), QString("parts\\button.bmp"));
}

O2T_REGISTER_TEST(Form1FieldPanelTest);
#include "Form1FieldPanelTest.moc"
