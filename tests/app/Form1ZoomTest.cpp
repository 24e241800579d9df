// The preview enlarged by whole factors: every picture pixel becomes a square
// of equal screen pixels, the focus rectangle with it, and the scroll box
// scrolls over the enlarged picture.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

#include "AppFixture.h"
#include "TestRegistry.h"
#include "app/window/TForm1.h"
#include "app/window/TImageView.h"
#include "session/SkinSession.h"

using namespace o2t;

namespace {

// Drives a form through its zoom actions, SetZoom and Ctrl+wheel events, then reads back the
// factor, the view sizes and the action states. Each test builds its own fixture, so no zoom or
// open skin carries over from one test to the next. Tests of picture sizes open a skin first,
// since the expected size is the picture's size times the factor. Wheel makes the synthetic events
// for the wheel test.
void Wheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(10, 10);
    // The pixel delta is left null, so the turn is carried by the vertical angle delta alone,
    // where 120 is one notch.
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns, so the event may live on the stack and callers can
    // read the new zoom on the next line.
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

class Form1ZoomTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test pairs this slot with the test of the same name by its _data suffix and runs that
    // test once per row; renaming one alone breaks the pair.
    void PicturesAreEnlargedPixelForPixel_data();
    void PicturesAreEnlargedPixelForPixel();
    void CommandsStepWithinOneToEight();
    void WheelWithCtrlZooms();
    void ZoomStaysAcrossOpensAndTabs();
    void TheStatusBarShowsTheZoomAndFitFillsThePreview();
};

void Form1ZoomTest::PicturesAreEnlargedPixelForPixel_data()
{
    QTest::addColumn<int>("factor");
    QTest::addColumn<int>("tab");
    // The tab number also picks the view and the state bitmap in the test, so it must stay within
    // 0 to 2.
    QTest::newRow("1x Normal") << 1 << 0;
    QTest::newRow("2x Normal") << 2 << 0;
    QTest::newRow("3x Pressed") << 3 << 1;
    QTest::newRow("8x Inactive") << 8 << 2;
}

void Form1ZoomTest::PicturesAreEnlargedPixelForPixel()
{
    QFETCH(int, factor);
    QFETCH(int, tab);
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    ClickRow(form, 3); // the title: a focus rectangle on every picture
    form.Tab1->setCurrentIndex(tab);
    // Factors start at 1 and the list at 0: the 8x row triggers entry 7.
    form.ZoomFactors[static_cast<std::size_t>(factor - 1)]->trigger();
    QCOMPARE(form.Zoom(), factor);

    TImageView* view = std::vector<TImageView*>{form.Image1, form.Image2, form.Image3}[static_cast<std::size_t>(tab)];
    QVERIFY(view->isVisible());
    // View and scrolled widget must grow together: at 3x both are 1080 by 450.
    QCOMPARE(view->size(), QSize(360, 150) * factor);
    QCOMPARE(form.ScrollBox1->widget()->size(), QSize(360, 150) * factor);
    // The picture itself stays the state bitmap with its focus rectangle.
    const TSkinSession& s = fixture.Session();
    const TBitmap* states[] = {&s.States.Normal, &s.States.Pressed, &s.States.Inactive};
    // A difference is wanted here: it shows that the focus rectangle was drawn into the view's
    // picture and not into the session's bitmap.
    QVERIFY(!Differences(view->Picture(), *states[tab]).empty());
    QCOMPARE(view->ScreenPixelsPerPixel(), factor);
    QCOMPARE(Mismatches(view), 0);
}

void Form1ZoomTest::CommandsStepWithinOneToEight()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QCOMPARE(form.Zoom(), 1);
    // At factor 1 there is nothing smaller to step to, so the command starts disabled.
    QVERIFY(!form.ZoomOut->isEnabled());
    // Only membership is checked, which leaves room for further shortcuts on zooming in; the other
    // two commands are compared by their primary one.
    QVERIFY(form.ZoomIn->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Equal)));
    QCOMPARE(form.ZoomOut->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    QCOMPARE(form.ActualSize->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));

    // Seven triggers lead from 1 to 8; the remaining three must leave the factor there.
    for (int i = 0; i < 10; ++i)
        form.ZoomIn->trigger();
    QCOMPARE(form.Zoom(), 8);
    QVERIFY(!form.ZoomIn->isEnabled());
    QVERIFY(form.ZoomFactors.back()->isChecked());
    form.ZoomOut->trigger();
    QCOMPARE(form.Zoom(), 7);
    // Entry 6 stands for factor 7, so the check mark has to follow steps made by other commands.
    QVERIFY(form.ZoomFactors[6]->isChecked());
    form.ActualSize->trigger();
    QCOMPARE(form.Zoom(), 1);
    QVERIFY(form.ZoomFactors[0]->isChecked());
    QCOMPARE(form.ZoomMenu->actions().size(), 8);
}

void Form1ZoomTest::WheelWithCtrlZooms()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    QWidget* viewport = form.ScrollBox1->viewport();
    // Two notches in one event count as two steps, from 1 to 3; the single notch back then gives
    // 2.
    Wheel(viewport, 240, Qt::ControlModifier);
    QCOMPARE(form.Zoom(), 3);
    Wheel(viewport, -120, Qt::ControlModifier);
    QCOMPARE(form.Zoom(), 2);
    Wheel(viewport, -120, Qt::NoModifier); // scrolls only
    QCOMPARE(form.Zoom(), 2);
}

void Form1ZoomTest::ZoomStaysAcrossOpensAndTabs()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    // Set before any skin is open, so the sizes below show that opening keeps the factor: 200 by
    // 100 becomes 800 by 400.
    form.SetZoom(4);
    QVERIFY(DropFiles(form, {fixture.WritePartsSkin()}));
    QCOMPARE(form.Image1->size(), QSize(200, 100) * 4);
    form.Tab1->setCurrentIndex(1);
    QCOMPARE(form.Image2->size(), QSize(200, 100) * 4);
    QCOMPARE(Mismatches(form.Image2), 0);
    QVERIFY(fixture.Reports.empty());
}

void Form1ZoomTest::TheStatusBarShowsTheZoomAndFitFillsThePreview()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QCOMPARE(form.ZoomText->text(), QString("倍率 1倍"));
    // A window of 60 by 40: the preview shows it whole up to the largest factor
    // that fits, never past the last.
    fixture.WriteBmp("small/window.bmp", 60, 40, [](int, int) { return RGBColor(0, 128, 0); });
    QVERIFY(DropFiles(form, {fixture.WriteSkin("Small.ini", "[Window]\nImage=small\\window.bmp\n")}));
    form.FitToWindow->trigger();
    const QSize room = form.ScrollBox1->viewport()->size();
    const int zoom = form.Zoom();
    // Without this, a fit that did nothing would still pass the size check below.
    QVERIFY(zoom > 1);
    QVERIFY(form.Image1->width() <= room.width() && form.Image1->height() <= room.height());
    // At the largest factor there is no next one to compare with, so only the upper bound above
    // applies.
    if (zoom < TImageView::kMaxZoom) {
        const QSize larger = form.Image1->ShownSize({60, 40}, zoom + 1);
        // One side too long is enough to rule out the next factor. After a fit at 4, for instance,
        // 5 would need 300 by 200.
        QVERIFY(larger.width() > room.width() || larger.height() > room.height());
    }
    QCOMPARE(form.ZoomText->text(), QString("倍率 %1倍").arg(zoom));
    // A picture larger than the preview: actual size.
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    // Zooming in first puts the factor above 1, so the 1 read afterwards must come from the fit.
    form.ZoomIn->trigger();
    form.FitToWindow->trigger();
    QCOMPARE(form.Zoom(), 1);
}

O2T_REGISTER_TEST(Form1ZoomTest);
#include "Form1ZoomTest.moc"
