// The main window as it starts: layout, captions, start states, menus,
// dialogs, titles, fonts, sizes, and a start without "NotShowCaptions.dat".

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "AppFixture.h"
#include "TestRegistry.h"
#include "app/window/AppFont.h"
#include "app/window/Form1Layout.h"
#include "app/window/TForm1.h"
#include "app/window/TImageView.h"
#include "app/window/TShape.h"
#include "session/SkinSession.h"
#include "base/Version.h"

using namespace o2t;

// The geometry tests start from places designed for text lines of 12 pixels and pass them through
// Grown() with the lines above and in the control, so they hold with taller faces as well. Tests
// of the start-up change the data files before the first call of Form(), because the window reads
// them while it is made.
class Form1StartTest : public QObject {
    Q_OBJECT
  private slots:
    void TitlesAndSizes();
    void ControlGeometry_data();
    void ControlGeometry();
    void DesignedPlacesAsDrawn_data();
    void DesignedPlacesAsDrawn();
    void TextsAfterTheirKeysKeepClearOfThem();
    void CheckBoxes_data();
    void CheckBoxes();
    void PanelBeforeAnySelection();
    void PreviewAtStart();
    void ControlsUseTheWindowFont();
    void Menus_data();
    void Menus();
    void FileDialogs();
    void GrowsWithTheWindowButNeverBelowTheStartSize();
    void MissingNotShowCaptionsIsReportedUnderTheFirstTitle();
    void ErrorBoxShowsTheTextAsItStands();
    void ExitEndsTheFileMenuAndClosesTheWindow();
    void AnErrorAtStartIsCentredOnTheWindow();
};

void Form1StartTest::TitlesAndSizes()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QCOMPARE(form.objectName(), QString("Form1"));
    QCOMPARE(form.windowTitle(), QString(kProgramTitle));
    QCOMPARE(form.ApplicationTitle(), QString(kProgramTitle));
    QCOMPARE(form.centralWidget()->size(), StartClientSize());
    // The start size is also the smallest, so the designed controls can never be squeezed
    // together.
    QCOMPARE(form.minimumSize(), form.size());
    QVERIFY(form.acceptDrops());
    // An icon that could not be loaded is null and would otherwise go unnoticed.
    QVERIFY(!form.windowIcon().isNull());
    // The designed place where the screen holds the whole window there.
    const QRect place(QPoint(TForm1::kDesignLeft, TForm1::kDesignTop), form.frameGeometry().size());
    // pos() includes the window frame, so the frame's size is used for the test of fit. On a
    // screen too small for the designed place the position is left unchecked, since the window has
    // to go elsewhere.
    if (QGuiApplication::primaryScreen()->availableGeometry().contains(place)) QCOMPARE(form.pos(), place.topLeft());
    QVERIFY(fixture.Reports.empty());
    // The side file was read: its entries (after the remark line) are in the list.
    QVERIFY(fixture.Session().NotShowCaptions().size() > 1);
}

void Form1StartTest::ControlGeometry_data()
{
    // The designed place, from the table the window is made from, and the
    // lines of text above it (in its parent) and in it: with a face taller
    // than 12 pixels each line grows by the difference, and what lies below
    // moves down with it. Labels take the size of their texts; their places
    // are fixed. Check boxes and the texts after their keys may widen:
    // tested on their own below.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<int>("above");
    QTest::addColumn<int>("held");
    // The rows come from the table itself, so a control added there is tested without a change
    // here. Whether its numbers are right is the concern of DesignedPlacesAsDrawn.
    for (const TDesignedPlace& place : Form1Places()) {
        const QString name = place.Name;
        if (name.startsWith("CheckBox") || name.startsWith("StaticText")) continue;
        QTest::newRow(place.Name) << name << place.Designed << place.Above << place.Held;
    }
}

void Form1StartTest::ControlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    QFETCH(int, above);
    QFETCH(int, held);
    TAppFixture fixture;
    // The lookup goes by object name, so a widget needs the same name as its entry in the table,
    // or it is not found.
    auto* widget = fixture.Form().findChild<QWidget*>(name);
    QVERIFY2(widget, qPrintable(name));
    // An empty rectangle marks a control that is sized by its text: just its corner is designed.
    // Its size then has to be at least what the text asks for, so that nothing is cut.
    if (designed.isEmpty()) {
        QCOMPARE(widget->pos(), Grown(designed, above, held).topLeft());
        QVERIFY(widget->width() >= widget->sizeHint().width());
        QVERIFY(widget->height() >= FaceLine());
    } else {
        QCOMPARE(widget->geometry(), Grown(designed, above, held));
    }
}

void Form1StartTest::DesignedPlacesAsDrawn_data()
{
    // The form as it was drawn, written out here rather than read from the
    // table the window is built from, so that a wrong number in that table
    // shows: place and size at 12-pixel lines, the lines above and held.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<int>("above");
    QTest::addColumn<int>("held");
    // An example with lines of 14 pixels, 2 more than designed: the list holds 15 lines and grows
    // by 30, from 297 to 327 high, so it ends above GroupBox3, whose 15 lines above move it from
    // 308 to 338.
    QTest::newRow("ListBox1") << "ListBox1" << QRect(8, 8, 105, 297) << 0 << 15;
    QTest::newRow("GroupBox1") << "GroupBox1" << QRect(120, 4, 201, 301) << 0 << 15;
    QTest::newRow("GroupBox3") << "GroupBox3" << QRect(8, 308, 313, 57) << 15 << 3;
    // Each group stands below the lines of those before it: 15 above and 3 held put this one at
    // 18, and its own 4 put GroupBox4 at 22. With 3 more the column ends at 25, the number of
    // lines Tab1 holds.
    QTest::newRow("GroupBox2") << "GroupBox2" << QRect(8, 368, 313, 69) << 18 << 4;
    QTest::newRow("GroupBox4") << "GroupBox4" << QRect(8, 440, 313, 57) << 22 << 3;
    QTest::newRow("Tab1") << "Tab1" << QRect(328, 8, 405, 489) << 0 << 25;
    // Lines above are counted inside the parent. The tab's own label is the one line above the
    // scroll box, which holds the other 24 of the 25.
    QTest::newRow("ScrollBox1") << "ScrollBox1" << QRect(4, 24, 397, 461) << 1 << 24;
    QTest::newRow("CheckBox7") << "CheckBox7" << QRect(12, 16, 217, 17) << 1 << 1;
    QTest::newRow("CheckBox6") << "CheckBox6" << QRect(12, 36, 133, 17) << 2 << 1;
    QTest::newRow("CheckBox3") << "CheckBox3" << QRect(12, 16, 165, 17) << 1 << 1;
    QTest::newRow("CheckBox4") << "CheckBox4" << QRect(12, 32, 169, 17) << 2 << 1;
    QTest::newRow("CheckBox10") << "CheckBox10" << QRect(12, 48, 173, 17) << 3 << 1;
    QTest::newRow("CheckBox5") << "CheckBox5" << QRect(12, 16, 145, 17) << 1 << 1;
    QTest::newRow("CheckBox9") << "CheckBox9" << QRect(12, 36, 237, 17) << 2 << 1;
    // The pictures have no text lines above or in them, so a taller face neither moves nor
    // stretches them.
    QTest::newRow("Image1") << "Image1" << QRect(0, 0, 210, 210) << 0 << 0;
    QTest::newRow("Image2") << "Image2" << QRect(0, 0, 220, 220) << 0 << 0;
    QTest::newRow("Image3") << "Image3" << QRect(0, 0, 200, 200) << 0 << 0;
}

void Form1StartTest::DesignedPlacesAsDrawn()
{
    QFETCH(QString, name);
    QFETCH(QRect, designed);
    QFETCH(int, above);
    QFETCH(int, held);
    const TDesignedPlace& place = Form1Place(name.toStdString());
    // The table is checked first and the real widget after it. A failure here points to a wrong
    // number in the table, one further down to the way the window applies it.
    QCOMPARE(place.Designed, designed);
    QCOMPARE(place.Above, above);
    QCOMPARE(place.Held, held);
    TAppFixture fixture;
    auto* widget = fixture.Form().findChild<QWidget*>(name);
    QVERIFY(widget);
    // Check boxes may widen for their texts; the rest keep the grown place.
    const QRect grown = Grown(designed, above, held);
    if (name.startsWith("CheckBox")) {
        // The corner stays as grown in every case; a wide caption may only push the right edge
        // out.
        QCOMPARE(widget->pos(), grown.topLeft());
        QVERIFY(widget->width() >= designed.width());
    } else {
        QCOMPARE(widget->geometry(), grown);
    }
}

void Form1StartTest::TextsAfterTheirKeysKeepClearOfThem()
{
    // "Image=" and "ToolTip=" run on into their values: a wider face moves
    // the value right, its right edge stays.
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    // Each key is paired with the value that follows it on the same row. The numbering runs
    // crosswise: Label1 goes with StaticText2.
    const std::pair<QLabel*, QLabel*> rows[] = {{form.Label1, form.StaticText2}, {form.Label2, form.StaticText1}};
    for (const auto& [key, value] : rows) {
        const TDesignedPlace& place = Form1Place(value->objectName().toStdString());
        const QRect designed = place.Designed;
        const int above = place.Above;
        // The value holds one line, so its height grows by the difference of a single line.
        const QRect grown = Grown(designed, above, 1);
        QCOMPARE(value->y(), grown.y());
        QCOMPARE(value->height(), grown.height());
        QVERIFY(value->x() >= designed.x());
        // right() is the key's last column, so the value may begin in the very next one but not on
        // the key.
        QVERIFY(value->x() > key->geometry().right());
        // The right edge comes from the designed rectangle, as taller lines change heights and not
        // columns. A value that moves right therefore gets narrower.
        QCOMPARE(value->geometry().right(), designed.right());
    }
}

void Form1StartTest::CheckBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("caption");
    // The start states are part of the design: a box that is checked here has to be checked before
    // a skin is opened.
    QTest::addColumn<bool>("checked");
    // The two boxes of GroupBox4 start disabled; the others can be used from the start.
    QTest::addColumn<bool>("enabled");
    QTest::newRow("CheckBox1") << "CheckBox1"
                               << "GroupBox1"
                               << "画像を表示" << true << true;
    QTest::newRow("CheckBox2") << "CheckBox2"
                               << "GroupBox1"
                               << "Captionを表示" << false << true;
    QTest::newRow("CheckBox8") << "CheckBox8"
                               << "GroupBox1"
                               << "PushButton" << false << true;
    QTest::newRow("CheckBox7") << "CheckBox7"
                               << "GroupBox3"
                               << "Window画像のアルファチャンネル優先" << true << true;
    QTest::newRow("CheckBox6") << "CheckBox6"
                               << "GroupBox3"
                               << "PNG形式で保存" << true << true;
    QTest::newRow("CheckBox3") << "CheckBox3"
                               << "GroupBox2"
                               << "バー画像を表示する" << false << true;
    QTest::newRow("CheckBox4") << "CheckBox4"
                               << "GroupBox2"
                               << "アナライザー画像を表示する" << false << true;
    QTest::newRow("CheckBox10") << "CheckBox10"
                                << "GroupBox2"
                                << "すべてのCaptionを表示する" << false << true;
    QTest::newRow("CheckBox5") << "CheckBox5"
                               << "GroupBox4"
                               << "AllRepeatをLoopにする" << false << false;
    QTest::newRow("CheckBox9") << "CheckBox9"
                               << "GroupBox4"
                               << "PlayとSuspendが重なった場合はPlay優先" << false << false;
}

void Form1StartTest::CheckBoxes()
{
    QFETCH(QString, name);
    QFETCH(QString, group);
    QFETCH(QString, caption);
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    TAppFixture fixture;
    auto* box = fixture.Form().findChild<QCheckBox*>(name);
    QVERIFY(box);
    // Places are relative to the parent, and CheckBox7 and CheckBox3 share the place 12,16 in
    // different groups. Without this check a box in the wrong group could still pass.
    QCOMPARE(box->parentWidget()->objectName(), group);
    // At the place the window's table designs for it, below the lines of
    // text above it in its group.
    const QRect designed = Form1Place(name.toStdString()).Designed;
    const int above = Form1Place(name.toStdString()).Above;
    QCOMPARE(box->text(), caption);
    QCOMPARE(box->isChecked(), checked);
    QCOMPARE(box->isEnabled(), enabled);
    QVERIFY(box->isVisible());
    // A check box holds one line of text, hence the 1.
    const QRect grown = Grown(designed, above, 1);
    QCOMPARE(box->pos(), grown.topLeft());
    QCOMPARE(box->height(), grown.height());
    // Never narrower than designed, never cut by its group, never lower than its text.
    QVERIFY(box->width() >= designed.width());
    // Columns in the group run from 0 to width - 1, so a right edge equal to the width would
    // already be cut off.
    QVERIFY(box->geometry().right() < box->parentWidget()->width());
    QVERIFY(box->height() >= box->sizeHint().height());
}

void Form1StartTest::PanelBeforeAnySelection()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QCOMPARE(form.GroupBox1->title(), QString("各フィールドの設定"));
    QCOMPARE(form.GroupBox2->title(), QString("表示設定"));
    QCOMPARE(form.GroupBox3->title(), QString("設定"));
    QCOMPARE(form.GroupBox4->title(), QString("変換設定"));
    // Before a selection each key stands alone with nothing after it, and the two values that have
    // labels of their own are empty.
    const std::pair<QLabel*, const char*> labels[] = {{form.Label1, "Image="},
                                                      {form.Label2, "ToolTip="},
                                                      {form.Label11, "Caption="},
                                                      {form.Label3, "X="},
                                                      {form.Label4, "Y="},
                                                      {form.Label5, "Width="},
                                                      {form.Label6, "Height="},
                                                      {form.Label8, "FontFace="},
                                                      {form.Label7, "FontSize="},
                                                      {form.Label9, "FontColor="},
                                                      {form.Label10, "ShadowColor="},
                                                      {form.Label12, "FontCharSet="},
                                                      {form.StaticText1, ""},
                                                      {form.StaticText2, ""}};
    for (auto [label, text] : labels)
        QCOMPARE(label->text(), QString(text));
    // The options have no separate label: key and value share this one text box, so even the empty
    // state contains the key.
    QCOMPARE(form.MemoOptions->toPlainText(), QString("Options="));
    // Hidden and empty are different states here. The two shapes are hidden, while the small image
    // is shown but has no picture yet.
    QVERIFY(form.Shape1->isHidden());
    QVERIFY(form.Shape2->isHidden());
    QVERIFY(form.SmallImage->isVisible());
    QVERIFY(form.SmallImage->Picture().isNull());
    QVERIFY(form.ListBox1->count() == 0);
}

void Form1StartTest::PreviewAtStart()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QCOMPARE(form.Tab1->count(), 3);
    QCOMPARE(form.Tab1->tabText(0), QString("Normal"));
    QCOMPARE(form.Tab1->tabText(1), QString("Pressed"));
    QCOMPARE(form.Tab1->tabText(2), QString("Inactive"));
    QCOMPARE(form.Tab1->currentIndex(), 0);
    QVERIFY(form.ScrollBox1->isVisible());
    QVERIFY(form.Image1->isVisible());
    // Only the image of the chosen tab, the first one, is shown at the start; the other two exist
    // but stay hidden.
    QVERIFY(form.Image2->isHidden());
    QVERIFY(form.Image3->isHidden());
    QVERIFY(form.Image1->Picture().isNull());
}

void Form1StartTest::ControlsUseTheWindowFont()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    // QFontInfo tells the family actually used, which can differ from the one asked for. Both
    // sides of the comparison below are resolved in this way.
    const QString family = QFontInfo(WindowFont()).family();
    for (QWidget* widget :
         std::initializer_list<QWidget*>{form.ListBox1, form.CheckBox7, form.Label10, form.StaticText1,
                                         form.MemoOptions, form.GroupBox1, form.Tab1}) {
        QCOMPARE(widget->fontInfo().family(), family);
        // The letters have a fixed size of 12 pixels, although the line a face needs may be
        // taller. That gap is what Grown() makes up for.
        QCOMPARE(widget->fontInfo().pixelSize(), 12);
    }
    // The window's face has Japanese letters.
    QVERIFY(QFontMetrics(form.CheckBox7->font()).inFontUcs4(U'優'));
}

void Form1StartTest::Menus_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    // False means that the action stands directly on the menu bar and not in the menu.
    QTest::addColumn<bool>("inFileMenu");
    QTest::newRow("O1") << "O1"
                        << "開く(&O)" << QKeySequence(Qt::CTRL | Qt::Key_O) << true;
    QTest::newRow("S1") << "S1"
                        << "保存(&S)" << QKeySequence(Qt::CTRL | Qt::Key_S) << true;
    QTest::newRow("AboutA1") << "AboutA1"
                             << "About(&A)" << QKeySequence() << false;
    QTest::newRow("Exit") << "Exit"
                          << "終了(&X)" << QKeySequence(Qt::CTRL | Qt::Key_Q) << true;
}

void Form1StartTest::Menus()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, inFileMenu);
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QCOMPARE(form.F1->title(), QString("ファイル(&F)"));
    QCOMPARE(form.menuBar()->actions().first(), form.F1->menuAction());
    auto* action = form.findChild<QAction*>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    // An action without a shortcut compares equal to an empty QKeySequence, so an accidental one
    // on About would fail.
    QCOMPARE(action->shortcut(), shortcut);
    QCOMPARE(form.F1->actions().contains(action), inFileMenu);
    // Together with the line above this asks for one place only: an action may be neither in both
    // places nor missing from both.
    QCOMPARE(form.menuBar()->actions().contains(action), !inFileMenu);
}

void Form1StartTest::FileDialogs()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    // Reads the entries as the user sees them, from the combo box that Qt's own dialog names
    // fileTypeCombo. A native dialog has no such child; the list would then be empty and the
    // comparison fail.
    auto fileTypes = [](QFileDialog* dialog) {
        QStringList shown;
        if (auto* combo = dialog->findChild<QComboBox*>("fileTypeCombo"))
            for (int i = 0; i < combo->count(); ++i)
                shown << combo->itemText(i);
        return shown;
    };
    // The designed entries, with the skin archives between them.
    QCOMPARE(fileTypes(form.OpenDialog1), QStringList({"Ombrixスキン設定ファイル(*.ini)",
                                                       "スキンの書庫(*.zip *.lzh *.lha)", "すべてのファイル(*.*)"}));
    QCOMPARE(form.OpenDialog1->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(form.OpenDialog1->fileMode(), QFileDialog::ExistingFile);

    QCOMPARE(fileTypes(form.SaveDialog1), QStringList({"Tavrinスキン設定ファイル(*.ssf)", "すべてのファイル(*.*)"}));
    QCOMPARE(form.SaveDialog1->acceptMode(), QFileDialog::AcceptSave);
    // Added when the user types a name without a suffix.
    QCOMPARE(form.SaveDialog1->defaultSuffix(), QString("ssf"));
    // It asks before overwriting through the window, which asks about the
    // image folder too (Form1CommandsTest).
    QVERIFY(form.SaveDialog1->testOption(QFileDialog::DontConfirmOverwrite));
    QVERIFY(!form.SaveDialog1->testOption(QFileDialog::ReadOnly));

    // "All files" lists files without a point too, as it did where "*.*" meant every file.
    const QString all = form.OpenDialog1->nameFilters().last();
    // The entry shown still reads (*.*), but the pattern behind it has to be a plain *. Qt takes
    // *.* literally, so a file named without a point would be missing.
    QVERIFY(all.endsWith("(*)"));
}

void Form1StartTest::GrowsWithTheWindowButNeverBelowTheStartSize()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    const QSize start = form.size();
    // The places at the start size serve as the base; each check below adds the growth of the
    // window to them.
    const QRect tab = Grown({328, 8, 405, 489}, 0, 25);
    const QRect scroll = Grown({4, 24, 397, 461}, 1, 24);
    form.resize(start + QSize(100, 50));
    // The new places are set while the resize events are handled, so they are read afterwards.
    QCoreApplication::processEvents();
    QCOMPARE(form.centralWidget()->size(), StartClientSize() + QSize(100, 50));
    // adjusted() with zeros first keeps the top left corner and moves the other one, so the tab
    // gets larger: with 12-pixel lines from 405 by 489 to 505 by 539.
    QCOMPARE(form.Tab1->geometry(), tab.adjusted(0, 0, 100, 50));
    QCOMPARE(form.ScrollBox1->geometry(), scroll.adjusted(0, 0, 100, 50));
    // The element list grows down, the option groups keep to the bottom,
    // the field panel stays.
    QCOMPARE(form.ListBox1->geometry(), Grown({8, 8, 105, 297}, 0, 15).adjusted(0, 0, 0, 50));
    // translated() moves without resizing: with 12-pixel lines the group goes from 308 down to 358
    // and keeps its height of 57.
    QCOMPARE(form.GroupBox3->geometry(), Grown({8, 308, 313, 57}, 15, 3).translated(0, 50));
    QCOMPARE(form.GroupBox2->geometry(), Grown({8, 368, 313, 69}, 18, 4).translated(0, 50));
    QCOMPARE(form.GroupBox4->geometry(), Grown({8, 440, 313, 57}, 22, 3).translated(0, 50));
    QCOMPARE(form.GroupBox1->geometry(), Grown({120, 4, 201, 301}, 0, 15));

    // Asks for less than the minimum. Qt holds the size at the minimum, so every control must
    // return exactly to its start, which also shows that the shifts of the growth above do not
    // pile up.
    form.resize(start - QSize(100, 100));
    QCoreApplication::processEvents();
    QCOMPARE(form.size(), start);
    QCOMPARE(form.Tab1->geometry(), tab);
    QCOMPARE(form.ListBox1->geometry(), Grown({8, 8, 105, 297}, 0, 15));
    QCOMPARE(form.GroupBox4->geometry(), Grown({8, 440, 313, 57}, 22, 3));
}

void Form1StartTest::MissingNotShowCaptionsIsReportedUnderTheFirstTitle()
{
    TAppFixture fixture;
    // Must come before Form(), since the file is read while the window is made.
    fixture.RemoveDataFile("NotShowCaptions.dat");
    TForm1& form = fixture.Form();
    QCOMPARE(fixture.Reports.size(), std::size_t(1));
    // The message appears before the start-up has set the program's title, so it carries this
    // earlier one, spelt exactly so. Moving the title's assignment ahead of the reading would
    // break this check.
    QCOMPARE(fixture.Reports[0].Caption, QString("OmbrixToTavrinConveter"));
    const QString text = fixture.Reports[0].Text;
    // The path between the quotes depends on where the fixture keeps its data, so only the
    // beginning, the file name and the end are compared.
    QVERIFY2(text.startsWith("ファイル \"") && text.contains("NotShowCaptions.dat\". "), qPrintable(text));
    QVERIFY2(text.endsWith("は開けません."), qPrintable(text));
    // A missing file leaves the list empty; with the file present it has more than one entry, as
    // TitlesAndSizes checks.
    QVERIFY(fixture.Session().NotShowCaptions().empty());
    // The rest of the start-up still ran.
    QCOMPARE(form.ApplicationTitle(), QString(kProgramTitle));
    QCOMPARE(form.windowTitle(), QString(kProgramTitle));
    QCOMPARE(form.centralWidget()->size(), StartClientSize());
    QCOMPARE(form.minimumSize(), form.size());
    QVERIFY(form.acceptDrops());
}

void Form1StartTest::ErrorBoxShowsTheTextAsItStands()
{
    // A skin's value quoted in the message must not be taken for markup.
    const QString text = "'<b>1</b>' は整数ではありません.";
    const auto box = NewErrorBox(nullptr, QString(kProgramTitle), text);
    // By default a message box guesses the format, and the tags in this text would make it bold.
    // text() returns the raw string either way, so this check is the one that settles what is
    // shown.
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->text(), text);
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->windowTitle(), QString(kProgramTitle));
    QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
}

void Form1StartTest::ExitEndsTheFileMenuAndClosesTheWindow()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    const QList<QAction*> file = form.F1->actions();
    QCOMPARE(file.last(), form.Exit);
    QVERIFY(file.indexOf(form.Exit) > file.indexOf(form.S1));
    // Makes sure that the window was on the screen, or its being hidden after the trigger would
    // prove nothing.
    QVERIFY(form.isVisible());
    form.Exit->trigger();
    QVERIFY(!form.isVisible());
}

void Form1StartTest::AnErrorAtStartIsCentredOnTheWindow()
{
    TAppFixture fixture;
    fixture.RemoveDataFile("NotShowCaptions.dat");
    // The window's own error box, closed as soon as it shows.
    QRect box, window;
    // The timer has to be set before the form is made: the constructor waits in the box's own
    // event loop, and the timer fires inside that loop. Without accept() the constructor would not
    // return.
    QTimer::singleShot(0, [&box, &window] {
        if (auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box = shown->frameGeometry();
            // The window's place is noted while the box is still open, as that is the place the
            // box was centred on.
            window = shown->parentWidget()->window()->geometry();
            shown->accept();
        }
    });
    // The form is made directly, not by the fixture, and given nothing but settings, so its error
    // appears in a real box and not in the fixture's Reports. The settings go to the fixture's own
    // file, which keeps the user's untouched.
    TForm1Services services;
    services.Settings = std::make_shared<QSettings>(fixture.SettingsFile(), QSettings::IniFormat);
    TForm1 form(fixture.Session(), services);
    // Still empty if no message box was active when the timer fired; the comparisons below would
    // then have nothing to compare.
    QVERIFY(!box.isEmpty());
    // The window must already have its final place when the box appears. If it moved afterwards,
    // the box would be left centred on the old one.
    QCOMPARE(window, form.geometry());
    // The offsets across and down are added, so 1 and 1 pass as rounding of odd sizes, while 2 and
    // 1 fail.
    QVERIFY2((box.center() - window.center()).manhattanLength() <= 2,
             qPrintable(QString("box at %1,%2, window centre %3,%4")
                            .arg(box.center().x())
                            .arg(box.center().y())
                            .arg(window.center().x())
                            .arg(window.center().y())));
}

O2T_REGISTER_TEST(Form1StartTest);
#include "Form1StartTest.moc"
