// The window without a mouse: Tab walks the controls in the order they are
// read, Ctrl+Tab switches the state tabs, and what shows no text of its own
// (the previews, the swatches, the report button) has a name and a
// description for screen readers.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "AppFixture.h"
#include "TestRegistry.h"
#include "app/TForm1.h"
#include "app/TImageView.h"
#include "app/TShape.h"

using namespace o2t;

namespace {

QString Accessible(QWidget* widget, QAccessible::Text text)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(text) : QString();
}

QString NameOf(const QWidget* widget)
{
    return widget ? widget->objectName() + ":" + widget->metaObject()->className() : QString("none");
}

// The Parts skin open with the button chosen, the window active and the list
// holding the focus.
TForm1& ReadyForKeys(TAppFixture& fixture)
{
    TForm1& form = fixture.Form();
    if (!DropFiles(form, {fixture.WritePartsSkin()})) qWarning("the drop was refused");
    ClickRow(form, 3);
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) qWarning("the window is not active");
    form.ListBox1->setFocus();
    return form;
}

} // namespace

class Form1KeyboardTest : public QObject {
    Q_OBJECT
  private slots:
    void TabWalksTheControlsInReadingOrder();
    void CtrlTabSwitchesTheStateTabs_data();
    void CtrlTabSwitchesTheStateTabs();
    void ScreenReadersHearNamesAndDescriptions();
};

void Form1KeyboardTest::TabWalksTheControlsInReadingOrder()
{
    TAppFixture fixture;
    TForm1& form = ReadyForKeys(fixture);
    QCOMPARE(QApplication::focusWidget(), form.ListBox1);
    // The button has an image and no caption: the caption box is hidden;
    // the conversion settings are greyed.
    const QList<QWidget*> expected{form.ListBox1,   form.CheckBox1,      form.CheckBox8,  form.MemoOptions,
                                   form.CheckBox7,  form.CheckBox6,      form.CheckBox3,  form.CheckBox4,
                                   form.CheckBox10, form.Tab1->tabBar(), form.ScrollBox1, form.ReportButton};
    QStringList walked{NameOf(QApplication::focusWidget())};
    for (int step = 0; step < expected.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << NameOf(QApplication::focusWidget());
    }
    QStringList wanted;
    for (QWidget* widget : expected)
        wanted << NameOf(widget);
    wanted << NameOf(form.ListBox1); // round again
    QCOMPARE(walked, wanted);

    // And back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form.ReportButton);
}

void Form1KeyboardTest::CtrlTabSwitchesTheStateTabs_data()
{
    QTest::addColumn<QString>("from"); // the control holding the focus
    QTest::newRow("list") << "ListBox1";
    QTest::newRow("check box") << "CheckBox1";
    QTest::newRow("options memo") << "MemoOptions";
    QTest::newRow("preview") << "ScrollBox1";
}

void Form1KeyboardTest::CtrlTabSwitchesTheStateTabs()
{
    QFETCH(QString, from);
    TAppFixture fixture;
    TForm1& form = ReadyForKeys(fixture);
    auto* focus = form.findChild<QWidget*>(from);
    QVERIFY(focus);
    focus->setFocus();
    QCOMPARE(form.Tab1->currentIndex(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(form.Tab1->currentIndex(), 1);
    QVERIFY(form.Image2->isVisible() && form.Image1->isHidden());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(form.Tab1->currentIndex(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(form.Tab1->currentIndex(), 2);
    QCOMPARE(QApplication::focusWidget(), focus);
}

void Form1KeyboardTest::ScreenReadersHearNamesAndDescriptions()
{
    TAppFixture fixture;
    TForm1& form = ReadyForKeys(fixture);
    ClickRow(form, 4); // the captioned label: red on blue
    QCOMPARE(Accessible(form.Image1, QAccessible::Name), QString("Normal 状態のプレビュー"));
    QCOMPARE(Accessible(form.Image2, QAccessible::Name), QString("Pressed 状態のプレビュー"));
    QCOMPARE(Accessible(form.Image3, QAccessible::Name), QString("Inactive 状態のプレビュー"));
    for (TImageView* view : {form.Image1, form.Image2, form.Image3})
        QCOMPARE(Accessible(view, QAccessible::Description), QString("200 × 100 ピクセル"));
    QCOMPARE(Accessible(form.SmallImage, QAccessible::Name), QString("選択した要素の画像"));
    QCOMPARE(Accessible(form.Shape1, QAccessible::Name), QString("文字の色"));
    QCOMPARE(Accessible(form.Shape1, QAccessible::Description), QString("赤 255、緑 0、青 0 (#FF0000)"));
    QCOMPARE(Accessible(form.Shape2, QAccessible::Name), QString("影の色"));
    QCOMPARE(Accessible(form.Shape2, QAccessible::Description), QString("赤 0、緑 0、青 255 (#0000FF)"));
    QCOMPARE(Accessible(form.ListBox1, QAccessible::Name), QString("要素"));
    const QString report = Accessible(form.ReportButton, QAccessible::Name);
    QVERIFY2(report.startsWith("変換レポート: 注意 "), qPrintable(report));
    QVERIFY(!Accessible(form.ReportButton, QAccessible::Description).isEmpty());

    // The small image says the size of the element's image.
    ClickRow(form, 3);
    QCOMPARE(Accessible(form.SmallImage, QAccessible::Description), QString("20 × 61 ピクセル"));
}

O2T_REGISTER_TEST(Form1KeyboardTest);
#include "Form1KeyboardTest.moc"
