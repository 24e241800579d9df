// The conversion report in the window: the status bar's summary, the report
// window's notes after an open and after a save, a note leading to its
// element, the note of a skin with nothing drawn, and where the report
// window opens.

#include <QAction>
#include <QApplication>
#include <QWindow>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "AppFixture.h"
#include "TestRegistry.h"
#include "app/batch/TBatchWindow.h"
#include "app/window/TForm1.h"
#include "app/report/TReportWindow.h"
#include "session/SkinSession.h"

using namespace o2t;

namespace {

// Returns one column as a list in row order, so a test can compare a whole column in one QCOMPARE
// and see order, count and text together. It visits top-level rows only; an empty tree gives an
// empty list. In the tests below column 0 holds the kind, 1 the element, 2 the name concerned and
// 3 the detail.
QStringList Column(const TReportWindow& window, int column)
{
    QStringList texts;
    for (int i = 0; i < window.Notes->topLevelItemCount(); ++i)
        texts << window.Notes->topLevelItem(i)->text(column);
    return texts;
}

} // namespace

// Every test but the pure ones builds its own TAppFixture, so files, choices and the form start
// afresh for it. Qt Test runs a slot ending in _data first and then its partner once for each row
// added there, so the two must keep matching names and column types.
class Form1ReportTest : public QObject {
    Q_OBJECT
  private slots:
    void NothingBeforeAnOpen();
    void SummaryAfterAnOpen_data();
    void SummaryAfterAnOpen();
    void WindowListsTheNotesOfTheExampleSkin();
    void WindowFollowsOpensAndSaves();
    void ANoteLeadsToItsElement();
    void EveryKindHasAName();
    void TheDesignedAreaKeepsItsSize();
    void ASkinWithNothingDrawnHasItsNote_data();
    void ASkinWithNothingDrawnHasItsNote();
    void TheWindowOpensBesideTheMainWindow_data();
    void TheWindowOpensBesideTheMainWindow();
    void ToolWindowsStandBesideNeverOverThePreview_data();
    void ToolWindowsStandBesideNeverOverThePreview();
    void ToolWindowsDoNotStayAboveTheMainWindow();
    void EnterOnANoteActsAsADoubleClick();
};

void Form1ReportTest::NothingBeforeAnOpen()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    // isHidden() reads the button's own state, so this holds whether or not its parents are on the
    // screen.
    QVERIFY(form.ReportButton->isHidden());
    // The report window is made on demand: the pointer stays null until something asks for the
    // window. Code that dereferences ReportWindow() must therefore come after the trigger.
    QVERIFY(form.ReportWindow() == nullptr);
    form.ShowReport->trigger();
    QVERIFY(form.ReportWindow()->isVisible());
    QCOMPARE(form.ReportWindow()->Notes->topLevelItemCount(), 0);
    // With no skin open the summary says exactly that, which differs from the text for a skin that
    // has no notes.
    QCOMPARE(form.ReportWindow()->Summary->text(), QString("スキンが開かれていません。"));
}

void Form1ReportTest::SummaryAfterAnOpen_data()
{
    QTest::addColumn<QString>("skin");
    // The button's text is compared whole, so it must be just the count, such as two notes for the
    // example, or the words for none.
    QTest::addColumn<QString>("summary");
    // The example: a name found ignoring case, and the logo without a row.
    QTest::newRow("example skin") << "Aozora.ini"
                                  << "注意 2 件";
    QTest::newRow("skin without notes") << "Clean.ini"
                                        << "注意なし";
}

void Form1ReportTest::SummaryAfterAnOpen()
{
    QFETCH(QString, skin);
    QFETCH(QString, summary);
    TAppFixture fixture;
    // Every element of this one has its row, and its image is found as written.
    fixture.WriteSkin("Clean.ini", "[Window]\nCommandID=1\nImage=images\\window.png\n");
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath(skin)}));
    // Notes do not count as errors: the example skin has two of them and still leaves the
    // fixture's list of reported messages empty.
    QVERIFY(fixture.Reports.empty());
    QVERIFY(form.ReportButton->isVisible());
    QCOMPARE(form.ReportButton->text(), summary);
    // Nothing pops up by itself.
    QVERIFY(form.ReportWindow() == nullptr);
    // The pointer was null just above, so this click is what creates the window. It covers the
    // second way in, beside the ShowReport action.
    QTest::mouseClick(form.ReportButton, Qt::LeftButton);
    QVERIFY(form.ReportWindow() && form.ReportWindow()->isVisible());
}

void Form1ReportTest::WindowListsTheNotesOfTheExampleSkin()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    form.ShowReport->trigger();
    const TReportWindow& window = *form.ReportWindow();
    QCOMPARE(window.windowTitle(), QString("変換レポート"));
    // The order of the rows is fixed here too: the name that differs in case comes before the
    // missing row. A failed QCOMPARE leaves the test, so after this check both rows exist and
    // details[0] and details[1] can be indexed.
    QCOMPARE(Column(window, 0), QStringList({"大文字小文字の違う名前", "変換表に行がない"}));
    QCOMPARE(Column(window, 1), QStringList({"Play", "Logo"}));
    // This column keeps backslash and capitals, as in Images\Play.PNG, while the detail of the
    // same row must name images/play.png. A maintainer who normalises names early would break this
    // line.
    QCOMPARE(Column(window, 2), QStringList({"Images\\Play.PNG", "logo"}));
    const QStringList details = Column(window, 3);
    QVERIFY2(details[0].contains("images/play.png"), qPrintable(details[0]));
    QVERIFY2(details[1].contains("Convert.dat"), qPrintable(details[1]));
    // The tooltip carries a fixed identifier of the kind, beside the translated name that column 0
    // shows.
    QCOMPARE(window.Notes->topLevelItem(1)->toolTip(0), QString("unmapped-element"));
    // The chosen note's detail is shown whole.
    QCOMPARE(window.Detail->text(), details[0]);
    window.Notes->setCurrentItem(window.Notes->topLevelItem(1));
    QCOMPARE(window.Detail->text(), details[1]);
    // Only the beginning is compared, because the window's summary may say more after the count
    // than the button does.
    QVERIFY(window.Summary->text().startsWith("注意 2 件"));
}

void Form1ReportTest::WindowFollowsOpensAndSaves()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    form.ShowReport->trigger();
    // This reference is used after the save and after the second open, so the form has to refill
    // the same window and not replace it.
    const TReportWindow& window = *form.ReportWindow();
    QCOMPARE(window.Notes->topLevelItemCount(), 2);

    // A row for the logo takes its note away at the next save.
    fixture.WriteDataFile("Convert.dat", "logo,LogoButton\nplay,PlayButton\n");
    // The choice is what the save will be answered with, so it has to be set before the trigger.
    // The new Convert.dat is written before it as well, since the save is what must pick it up.
    fixture.SaveChoice = fixture.OutPath("Aozora.ssf");
    form.S1->trigger();
    // The notes are read once the form is idle again; reading them earlier could still show those
    // of the open.
    QVERIFY(WaitIdle(form));
    QVERIFY(fixture.Reports.empty());
    QVERIFY(!Column(window, 1).contains("Logo"));
    // The number is taken from the list and not written out, so the check ties the button to the
    // window whatever else the save notes. With one row left the button has to read "注意 1 件".
    QCOMPARE(form.ReportButton->text(), QString("注意 %1 件").arg(window.Notes->topLevelItemCount()));

    // The Stop element earns three notes by itself: 12px is not a number, missing.bmp does not
    // exist, and the Convert.dat written above has rows for logo and play only. The Window element
    // earns none.
    const QString broken = fixture.WriteSkin("Broken.ini", "[Window]\nImage=images\\window.png\n"
                                                           "[Stop]\nImage=missing.bmp\nPosX=12px\n");
    QVERIFY(DropFiles(form, {broken}));
    QVERIFY(fixture.Reports.empty());
    // Exactly three rows also prove that an open replaces the notes of the skin before it, and
    // does not add to them.
    QCOMPARE(Column(window, 0), QStringList({"数値でない値", "ファイルがない", "変換表に行がない"}));
    QCOMPARE(Column(window, 1), QStringList({"Stop", "Stop", "Stop"}));
}

void Form1ReportTest::ANoteLeadsToItsElement()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    form.ShowReport->trigger();
    TReportWindow& window = *form.ReportWindow();
    // An open selects the first element, so the X text kept next belongs to row 0 and can serve as
    // the value to differ from.
    QCOMPARE(form.ListBox1->currentRow(), 0);
    const QString windowX = form.Label3->text();

    // The signal is emitted directly, so the test does not depend on how the platform activates an
    // item. The keys themselves are tested in EnterOnANoteActsAsADoubleClick.
    emit window.Notes->itemActivated(window.Notes->topLevelItem(1), 0); // the logo
    QCOMPARE(form.ListBox1->currentItem()->text(), QString("Logo"));
    // The list row alone could move without the field panel following. A changed X text shows that
    // the panel was filled for the new element; it needs neighbouring elements of the example skin
    // to differ in X.
    QVERIFY(form.Label3->text() != windowX);
    const QString logoX = form.Label3->text();

    emit window.Notes->itemActivated(window.Notes->topLevelItem(0), 0); // the play button
    QCOMPARE(form.ListBox1->currentItem()->text(), QString("Play"));
    QVERIFY(form.Label3->text() != logoX);
    QVERIFY(fixture.Reports.empty());
}

void Form1ReportTest::EveryKindHasAName()
{
    QStringList names;
    // The cast runs over 0 to kReportKinds - 1, so the kinds must be numbered without gaps from 0.
    // A new kind without a text fails the first check, one with a copied text the second.
    for (std::size_t kind = 0; kind < kReportKinds; ++kind) {
        const QString name = TReportWindow::KindText(static_cast<TReportKind>(kind));
        QVERIFY(!name.isEmpty());
        QVERIFY2(!names.contains(name), qPrintable(name));
        names << name;
    }
}

void Form1ReportTest::TheDesignedAreaKeepsItsSize()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    form.ShowReport->trigger();
    // Pending layout and resize events have to be handled before sizes are read.
    QCoreApplication::processEvents();
    // The status bar must add to the window's height and not take its rows from the designed area.
    QCOMPARE(form.centralWidget()->size(), StartClientSize());
    QVERIFY(form.statusBar()->isVisible());
    // bottom() is the last row inside a rectangle, so a bar that starts on the very next row still
    // passes.
    QVERIFY(form.centralWidget()->geometry().bottom() < form.statusBar()->geometry().top());
}

void Form1ReportTest::ASkinWithNothingDrawnHasItsNote_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("subject");
    // One skin has an element but no Window, the other holds nothing but a remark line. Both open,
    // and the subject column tells the two cases apart.
    QTest::newRow("no window element") << "[Play]\nPosX=1\nPosY=1\nCommandID=100\n"
                                       << "Window なし";
    QTest::newRow("no element") << "; nothing here\n"
                                << "要素なし";
}

void Form1ReportTest::ASkinWithNothingDrawnHasItsNote()
{
    QFETCH(QString, text);
    QFETCH(QString, subject);
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.WriteSkin("Bare.ini", text.toStdString())}));
    QVERIFY(fixture.Reports.empty());
    form.ShowReport->trigger();
    const TReportWindow& window = *form.ReportWindow();
    // filter() matches part of a text. Other notes may stand in the list, but the one about
    // nothing being drawn must be there once and not twice.
    QCOMPARE(Column(window, 0).filter("何も描かれない").size(), 1);
    QVERIFY(Column(window, 2).contains(subject));
    QVERIFY(form.ReportButton->text() != QString("注意なし"));
}

void Form1ReportTest::TheWindowOpensBesideTheMainWindow_data()
{
    // Where the main window stands on its screen: at its left edge, at its
    // right edge, in the middle.
    QTest::addColumn<double>("across");
    QTest::newRow("left") << 0.0;
    QTest::newRow("right") << 1.0;
    QTest::newRow("middle") << 0.5;
}

void Form1ReportTest::TheWindowOpensBesideTheMainWindow()
{
    QFETCH(double, across);
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    const QRect screen = form.screen()->availableGeometry();
    const QRect frame = form.frameGeometry();
    // The free width is shared out by across: on a screen 1920 wide, a frame of 770 leaves 1150,
    // and 0.5 puts the left edge at 575. The max keeps a frame wider than the screen at the left
    // edge and not beyond it.
    form.move(screen.left() + static_cast<int>(across * std::max(0, screen.width() - frame.width())), form.y());
    QCoreApplication::processEvents();
    // The frame is read again after the move, because a window manager may put the window
    // elsewhere than asked. The sides are judged from where it really stands.
    const QRect main = form.frameGeometry();
    form.ShowReport->trigger();
    QCoreApplication::processEvents();
    const QRect report = form.ReportWindow()->frameGeometry();
    // Never off the screen.
    QVERIFY2(
        screen.contains(report),
        qPrintable(QString("%1,%2 %3x%4").arg(report.x()).arg(report.y()).arg(report.width()).arg(report.height())));
    // Beside the window where there is room for it, right first.
    const bool roomRight = screen.right() - main.right() >= report.width();
    const bool roomLeft = main.left() - screen.left() >= report.width();
    if (roomRight)
        QVERIFY(report.left() > main.right());
    else if (roomLeft)
        QVERIFY(report.right() < main.left());
    if (roomRight || roomLeft) QVERIFY(!report.intersects(main));
    // Never over the preview.
    const QRect preview(form.Tab1->mapToGlobal(QPoint(0, 0)), form.Tab1->size());
    QVERIFY(!report.intersects(preview));
}

void Form1ReportTest::ToolWindowsStandBesideNeverOverThePreview_data()
{
    // A main window of 750 by 550 whose preview is its right part; a tool
    // window of 760 by 340.
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QRect>("room");
    QTest::addColumn<QRect>("expected");
    const QSize tool(760, 340);
    // The window covers columns 0 to 749 and a gap of 8 follows, so the tool starts at 758 and
    // ends well inside 2560. Its top lines up with the main window's, at 100.
    QTest::newRow("room on the right") << QRect(0, 100, 750, 550) << QRect(0, 0, 2560, 1440)
                                       << QRect(QPoint(758, 100), tool);
    QTest::newRow("room on the left only")
        << QRect(1800, 100, 750, 550) << QRect(0, 0, 2560, 1440) << QRect(QPoint(1800 - 8 - 760, 100), tool);
    // With a width of 900 neither side takes 760 columns. Below, 550 + 8 = 558, and 558 + 340 =
    // 898 still fits into 1000 rows.
    QTest::newRow("room below only") << QRect(0, 0, 750, 550) << QRect(0, 0, 900, 1000)
                                     << QRect(QPoint(0, 558), QSize(760, 340));
    QTest::newRow("room above only") << QRect(0, 450, 750, 550) << QRect(0, 0, 900, 1000)
                                     << QRect(QPoint(0, 450 - 8 - 340), tool);
    // No side takes it whole: the widest room, the window narrowed to it.
    QTest::newRow("narrow room on the right")
        << QRect(0, 0, 750, 550) << QRect(0, 0, 1200, 600) << QRect(QPoint(758, 0), QSize(442, 340));
    // A screen no wider than the window: over the list and the panel, beside the preview.
    QTest::newRow("small screen") << QRect(0, 0, 750, 550) << QRect(0, 0, 800, 600)
                                  << QRect(QPoint(0, 0), QSize(330 - 8, 340));
}

void Form1ReportTest::ToolWindowsStandBesideNeverOverThePreview()
{
    QFETCH(QRect, main);
    QFETCH(QRect, room);
    QFETCH(QRect, expected);
    // For the window at 0,0 this gives a preview at 330,30 of 410 by 490. That is why the small
    // screen expects a width of 322: the 330 columns left of the preview less the gap of 8. The
    // narrow room expects 1200 - 758 = 442.
    const QRect preview(main.left() + 330, main.top() + 30, main.width() - 340, main.height() - 60);
    // The place is computed from rectangles alone, so screens of any size can be tried without
    // showing a window.
    const QRect place = ToolWindowPlace(QSize(760, 340), main, preview, room);
    QCOMPARE(place, expected);
    QVERIFY(room.contains(place));
    QVERIFY(!place.intersects(preview));
}

void Form1ReportTest::ToolWindowsDoNotStayAboveTheMainWindow()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    form.ShowReport->trigger();
    form.BatchConvert->trigger();
    for (QWidget* tool : std::initializer_list<QWidget*>{form.ReportWindow(), form.BatchWindow()}) {
        QVERIFY(tool->isVisible());
        QVERIFY(tool->isWindow());
        QVERIFY(tool->windowHandle());
        // Window systems keep a window above its transient parent, so even without the stay-on-top
        // flag a parent here would hold the tool over the main window. The handle exists only once
        // the native window is made, hence the check before it.
        QCOMPARE(tool->windowHandle()->transientParent(), nullptr);
        QVERIFY(!(tool->windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(!tool->isModal());
    }
    // Shown again, it stays where the user left it.
    form.ReportWindow()->close();
    form.ReportWindow()->move(form.ReportWindow()->pos() + QPoint(5, 7));
    // The window has been moved off the place it opened at, so placing it again on the next show
    // would change this position. Placement belongs to the first show only, and closing must keep
    // the window object alive.
    const QPoint left = form.ReportWindow()->pos();
    form.ShowReport->trigger();
    QCOMPARE(form.ReportWindow()->pos(), left);
}

void Form1ReportTest::EnterOnANoteActsAsADoubleClick()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    form.ShowReport->trigger();
    TReportWindow& window = *form.ReportWindow();
    // Key presses go to the focused widget of an active window, so the test waits for that before
    // it sends keys.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.Notes->setFocus();
    window.Notes->setCurrentItem(window.Notes->topLevelItem(1)); // the logo
    QTest::keyClick(window.Notes, Qt::Key_Return);
    QCOMPARE(form.ListBox1->currentItem()->text(), QString("Logo"));
    // Enter must choose the note and go no further; it may not close the window as it would
    // through a dialog's default button.
    QVERIFY(window.isVisible());
    window.Notes->setCurrentItem(window.Notes->topLevelItem(0)); // the play button
    // The keypad's Enter is a key code of its own, Key_Enter and not Key_Return, so handling one
    // does not cover the other.
    QTest::keyClick(window.Notes, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(form.ListBox1->currentItem()->text(), QString("Play"));
    QVERIFY(window.isVisible());
    // Escape still closes it.
    window.activateWindow();
    // Going to an element may have made the main window the active one, so the report window is
    // made active again before Escape is sent.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.Notes, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

// The .moc file has to be included after this class, because a class with Q_OBJECT in a .cpp file
// has its generated code compiled along with it.
O2T_REGISTER_TEST(Form1ReportTest);
#include "Form1ReportTest.moc"
