// The window without a mouse: Tab walks the controls in the order they are
// read, Ctrl+Tab switches the state tabs, no key press is claimed twice, the
// focus shows on the list and the preview, and what shows no text of its
// own (the previews, the swatches, the report button) has a name and a
// description for screen readers.

#include <map>

#include <QAccessible>
#include <QAction>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "AppFixture.h"
#include "TestRegistry.h"
#include "app/batch/TBatchWindow.h"
#include "app/window/TForm1.h"
#include "app/report/TReportWindow.h"
#include "app/window/TImageView.h"
#include "app/window/TShape.h"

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

// A key sequence as any keyboard may deliver it: X11 turns Shift+Tab into
// Backtab, with or without the Shift, so those are one press.
QString Press(const QKeySequence& sequence)
{
    QStringList keys;
    for (int i = 0; i < sequence.count(); ++i) {
        QKeyCombination key = sequence[i];
        Qt::KeyboardModifiers modifiers = key.keyboardModifiers();
        Qt::Key code = key.key();
        if (code == Qt::Key_Backtab) {
            code = Qt::Key_Tab;
            modifiers |= Qt::ShiftModifier;
        }
        keys << QKeySequence(QKeyCombination(modifiers, code)).toString(QKeySequence::PortableText);
    }
    return keys.join(", ");
}

// The window whose shortcuts an action joins: its own, or that of the menu
// it is in.
const QWidget* OwnerWindow(const QAction& action)
{
    for (const QObject* owner = action.parent(); owner; owner = owner->parent())
        if (const auto* widget = qobject_cast<const QWidget*>(owner);
            widget && widget->isWindow() && !qobject_cast<const QMenu*>(widget))
            return widget;
    return nullptr;
}

// Every key press the actions of a window claim while enabled, and by which
// actions: more than one for a press makes Qt run none of them.
std::map<QString, QStringList> Claims(const QWidget& window)
{
    std::map<QString, QStringList> claims;
    for (const QAction* action : window.findChildren<QAction*>()) {
        // Those of a dialog inside it (the file dialogs) are its own, and
        // those of one control count only while it has the focus.
        if (!action->isEnabled() || OwnerWindow(*action) != &window ||
            action->shortcutContext() == Qt::WidgetShortcut ||
            action->shortcutContext() == Qt::WidgetWithChildrenShortcut)
            continue;
        for (const QKeySequence& sequence : action->shortcuts())
            claims[Press(sequence)] << action->objectName() + " " + action->text();
    }
    return claims;
}

} // namespace

class Form1KeyboardTest : public QObject {
    Q_OBJECT
  private slots:
    void TabWalksTheControlsInReadingOrder();
    void CtrlTabSwitchesTheStateTabs_data();
    void CtrlTabSwitchesTheStateTabs();
    void NoKeyPressIsClaimedTwice();
    void TheFocusShowsOnTheListAndThePreview_data();
    void TheFocusShowsOnTheListAndThePreview();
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

void Form1KeyboardTest::NoKeyPressIsClaimedTwice()
{
    TAppFixture fixture;
    TForm1& form = ReadyForKeys(fixture);
    form.ShowReport->trigger();
    form.BatchConvert->trigger();
    // Each window is a context of its own: the main window (its menus
    // too), the report, the batch.
    for (const QWidget* window :
         std::initializer_list<const QWidget*>{&form, form.ReportWindow(), form.BatchWindow()}) {
        const std::map<QString, QStringList> claims = Claims(*window);
        if (window == &form) {
            QVERIFY(claims.count("Ctrl+Shift+Tab"));
            QVERIFY(claims.count("Ctrl+Tab"));
        }
        for (const auto& [press, actions] : claims)
            QVERIFY2(actions.size() == 1,
                     qPrintable(window->objectName() + ": " + press + " by " + actions.join(", ")));
    }
}

void Form1KeyboardTest::TheFocusShowsOnTheListAndThePreview_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("list") << "ListBox1";
    QTest::newRow("preview") << "ScrollBox1";
}

void Form1KeyboardTest::TheFocusShowsOnTheListAndThePreview()
{
    QFETCH(QString, control);
    TAppFixture fixture;
    TForm1& form = ReadyForKeys(fixture);
    auto* widget = form.findChild<QWidget*>(control);
    QVERIFY(widget);
    form.CheckBox7->setFocus();
    QCoreApplication::processEvents();
    const QImage without = widget->grab().toImage();
    widget->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), widget);
    const QImage with = widget->grab().toImage();
    QCOMPARE(with.size(), without.size());
    // Its whole frame changes, not a pixel here and there.
    int changed = 0;
    for (int x = 0; x < with.width(); ++x)
        changed += with.pixel(x, 0) != without.pixel(x, 0) ? 1 : 0;
    QVERIFY2(changed > with.width() * 3 / 4, qPrintable(QString::number(changed)));
    // In the same room: what it shows does not move.
    form.CheckBox7->setFocus();
    QCOMPARE(widget->grab().toImage(), without);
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
