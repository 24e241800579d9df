// No text of the main window is cut, in either language, and the previews
// are squares of whole screen pixels: CTest runs this class at the screen
// scales 1, 1.5 and 2 (QT_SCALE_FACTOR).

#include <cmath>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "AppFixture.h"
#include "TestRegistry.h"
#include "app/window/TForm1.h"
#include "app/window/TImageView.h"
#include "app/program/UiLanguage.h"
#include "session/SkinSession.h"

using namespace o2t;

namespace {

// The screen scale the test runs at, as CTest sets it.
qreal ScaleFactor()
{
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
}

bool Inside(const QWidget* child)
{
    return QRect(QPoint(0, 0), child->parentWidget()->size()).contains(child->geometry());
}

} // namespace

class Form1LayoutTest : public QObject {
    Q_OBJECT
  private slots:
    void NothingIsCut_data();
    void NothingIsCut();
    void PreviewsAreSquaresOfWholeScreenPixels_data();
    void PreviewsAreSquaresOfWholeScreenPixels();
};

void Form1LayoutTest::NothingIsCut_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan);
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
}

void Form1LayoutTest::NothingIsCut()
{
    QFETCH(QLocale, locale);
    const TUiLanguage language(locale);
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QCOMPARE(form.devicePixelRatioF(), ScaleFactor());
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    ClickRow(form, 16); // Pause: an image, its boxes and a path to show

    // Every row of the list holds its letters, descenders too.
    const int letters = form.ListBox1->fontMetrics().height();
    for (int row = 0; row < form.ListBox1->count(); ++row)
        QVERIFY(form.ListBox1->visualItemRect(form.ListBox1->item(row)).height() >= letters);
    // Every text is as high as its letters and, within its group, whole.
    for (QLabel* label : form.centralWidget()->findChildren<QLabel*>()) {
        if (!label->isVisible()) continue;
        QVERIFY2(label->height() >= label->fontMetrics().height(), qPrintable(label->objectName()));
        QVERIFY2(Inside(label), qPrintable(label->objectName()));
    }
    QVERIFY(form.StaticText2->width() >= form.StaticText2->fontMetrics().horizontalAdvance(form.StaticText2->text()));
    QVERIFY(form.MemoOptions->height() >= 2 * form.MemoOptions->fontMetrics().lineSpacing());
    for (QCheckBox* box : form.centralWidget()->findChildren<QCheckBox*>()) {
        QVERIFY2(box->height() >= box->sizeHint().height(), qPrintable(box->objectName()));
        QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(box->objectName()));
        QVERIFY2(Inside(box), qPrintable(box->objectName()));
    }
    // The field panel's rows follow one another without overlapping (the
    // boxes above them touch, as designed, with room around their texts).
    const QWidget* rows[] = {form.CheckBox8, form.Label1,      form.Label2,    form.Label11, form.Label3,
                             form.Label5,    form.Label8,      form.Label7,    form.Label9,  form.Label10,
                             form.Label12,   form.MemoOptions, form.SmallImage};
    for (std::size_t i = 1; i < std::size(rows); ++i)
        QVERIFY2(rows[i - 1]->geometry().bottom() < rows[i]->y(), qPrintable(rows[i]->objectName()));
    // The groups of the left column follow one another, as deep as the tabs.
    const QGroupBox* groups[] = {form.GroupBox1, form.GroupBox3, form.GroupBox2, form.GroupBox4};
    for (std::size_t i = 1; i < std::size(groups); ++i)
        QVERIFY(groups[i - 1]->geometry().bottom() < groups[i]->y());
    QCOMPARE(form.ListBox1->geometry().bottom(), form.GroupBox1->geometry().bottom());
    QCOMPARE(form.Tab1->geometry().bottom(), form.GroupBox4->geometry().bottom());
    QVERIFY(form.Tab1->tabBar()->geometry().bottom() < form.ScrollBox1->y());
}

void Form1LayoutTest::PreviewsAreSquaresOfWholeScreenPixels_data()
{
    QTest::addColumn<int>("zoom");
    QTest::newRow("1x") << 1;
    QTest::newRow("2x") << 2;
    QTest::newRow("3x") << 3;
}

void Form1LayoutTest::PreviewsAreSquaresOfWholeScreenPixels()
{
    QFETCH(int, zoom);
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    ClickRow(form, 3); // the title: a focus rectangle, drawn into the picture
    form.SetZoom(zoom);

    TImageView* view = form.Image1;
    const int k = view->ScreenPixelsPerPixel();
    QCOMPARE(k, std::max(1, static_cast<int>(std::lround(zoom * ScaleFactor()))));
    QVERIFY(Differences(view->Picture(), fixture.Session().States.Normal).size() > 0);
    QCOMPARE(Mismatches(view), 0);
    QCOMPARE(form.ScrollBox1->widget()->size(), view->size());
}

O2T_REGISTER_TEST(Form1LayoutTest);
#include "Form1LayoutTest.moc"
