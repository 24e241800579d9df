// File > Convert a Batch: the skins of a folder (chosen or dropped) listed
// with tick boxes, the ticked ones converted on a worker thread, a cancel
// that stops after the skin under way, and the summary, which lists every
// failure it counts and every skin left out, and whose skins open in the
// main window.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include "AppFixture.h"
#include "TestRegistry.h"
#include "app/window/QtConversions.h"
#include "app/batch/TBatchWindow.h"
#include "app/window/TForm1.h"
#include "app/report/TReportWindow.h"
#include "base/Version.h"

using namespace o2t;

namespace fs = std::filesystem;

namespace {

// In milliseconds, and an upper bound: the waits return as soon as their signal or condition
// comes.
constexpr int kTimeout = 60000;

// A folder of two skins, an archive of two more and a damaged archive.
QString MakeSkins(TAppFixture& fixture)
{
    // The folder has to be made first, since WriteZip does not create "many" for its archive.
    const QString folder = fixture.WriteSkinFolder("many", {"a", "b"});
    fixture.WriteZip("many/Pack.zip", {"青空", "夕焼け/深い"});
    // Starts with the signature of a ZIP entry but has no valid entry after it, so it is listed as
    // an archive and fails when it is converted.
    std::ofstream(QStringToPath(folder) / "cut.zip", std::ios::binary) << "PK\x03\x04 cut short";
    return folder;
}

// Reads the top-level rows from top to bottom, so comparing with a list checks the order of the
// rows as well as their text.
QStringList Column(const QTreeWidget* tree, int column)
{
    QStringList texts;
    for (int row = 0; row < tree->topLevelItemCount(); ++row)
        texts << tree->topLevelItem(row)->text(column);
    return texts;
}

// The batch window listing the folder, as File > Convert a Batch and its
// folder button make it.
TBatchWindow& ListFolder(TAppFixture& fixture, const QString& folder)
{
    TForm1& form = fixture.Form();
    // Triggered before BatchWindow() is asked for, because the pointer it returns is dereferenced
    // on the next line.
    form.BatchConvert->trigger();
    TBatchWindow& batch = *form.BatchWindow();
    // The spy has to exist before the click. Its wait() counts signals that arrive after it is
    // called, so this relies on the listing ending in the event loop and not inside the click.
    QSignalSpy listed(&batch, &TBatchWindow::Listed);
    // The fixture's ChooseFolder callback reads this at the moment of the click, so it can be set
    // after the window was made.
    fixture.FolderChoice = folder;
    QTest::mouseClick(batch.FolderButton, Qt::LeftButton);
    if (!listed.wait(kTimeout)) qWarning("the skins were not listed");
    return batch;
}

// Lists the folder's skins and converts them all into "batch".
TBatchWindow& ConvertFolder(TAppFixture& fixture, const QString& folder)
{
    TBatchWindow& batch = ListFolder(fixture, folder);
    batch.Output->setText(fixture.OutPath("batch"));
    QSignalSpy finished(&batch, &TBatchWindow::Finished);
    // Starts the batch directly instead of through the button, for tests that are about the
    // results and not the controls.
    batch.Convert();
    if (!finished.wait(kTimeout)) qWarning("the batch did not finish");
    return batch;
}

// Makes each skin of the batch wait at its start until release is set.
void HoldEachSkin(TBatchWindow& batch, std::atomic<bool>& release)
{
    batch.Engine = [&release](const std::vector<TBatchJob>& jobs, const fs::path& out, const TBatchOptions& options) {
        TBatchOptions held = options;
        held.OnSkin = [&release, tell = options.OnSkin](const TBatchSkinDone& skin, bool finished) {
            // The window is told first, so it can already show the skin's name while the worker
            // waits. A test can then wait for that text and know the skin is being held.
            tell(skin, finished);
            while (!finished && !release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        return RunBatch(jobs, out, held);
    };
}

} // namespace

// Each test builds its own TAppFixture, and so has its own folder, settings and windows; no state
// passes from one test to another. The slots ending in _data supply the rows for the test of the
// same name.
class Form1BatchTest : public QObject {
    Q_OBJECT
  private slots:
    void ListsEverySkinTickedWithTheLastOutputFolder();
    void ConvertsTheTickedSkinsAndSumsUp();
    void ASkinOfTheSummaryOpensInTheMainWindow();
    void CancelStopsAfterTheSkinUnderWay();
    void EveryFailureCountedHasItsRow();
    void ASkinWithNothingDrawnSaysSo();
    void AFailedSkinsRowNamesItsFile();
    void AFolderOrArchiveDroppedIsTheSource_data();
    void AFolderOrArchiveDroppedIsTheSource();
    void ADropIsACopyNeverAMove_data();
    void ADropIsACopyNeverAMove();
    void EarlierOutputIsToldBeforeTheStart();
    void QuittingDuringABatchAsks();
    void ASecondBatchListsWhatItReplaced();
};

void Form1BatchTest::ListsEverySkinTickedWithTheLastOutputFolder()
{
    TAppFixture fixture;
    // Written before Form() so that the window finds the value when it starts. The temporary
    // QSettings writes the file out when it is destroyed at the end of the statement.
    QSettings(fixture.SettingsFile(), QSettings::IniFormat)
        .setValue(TBatchWindow::kOutputFolderKey, fixture.OutPath("last"));
    TForm1& form = fixture.Form();
    QVERIFY(form.F1->actions().contains(form.BatchConvert));
    QCOMPARE(form.BatchConvert->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    QCOMPARE(form.BatchConvert->text(), QString("一括変換(&B)"));

    TBatchWindow& batch = ListFolder(fixture, MakeSkins(fixture));
    QVERIFY(batch.isVisible());
    QCOMPARE(batch.Pages->currentWidget(), batch.ChoosePage);
    // Upper case sorts before lower case, so Pack.zip comes before a, while cut.zip comes after b.
    // The damaged archive keeps a single row under its own name, as no skin inside it can be
    // listed.
    QCOMPARE(Column(batch.Skins, 0), QStringList({"Pack.zip/青空/Aozora.ini", "Pack.zip/夕焼け/深い/Aozora.ini",
                                                  "a/Aozora.ini", "b/Aozora.ini", "cut.zip"}));
    for (int row = 0; row < 5; ++row)
        QCOMPARE(batch.SkinItem(row)->checkState(0), Qt::Checked);
    QCOMPARE(batch.Output->text(), fixture.OutPath("last"));
    QVERIFY(batch.ConvertButton->isEnabled());
    QVERIFY2(batch.ListNote->text().contains("5"), qPrintable(batch.ListNote->text()));

    // Nothing ticked, nothing to convert.
    QTest::mouseClick(batch.TickNone, Qt::LeftButton);
    QVERIFY(!batch.ConvertButton->isEnabled());
    QTest::mouseClick(batch.TickAll, Qt::LeftButton);
    QVERIFY(batch.ConvertButton->isEnabled());
    // The skins are all ticked again at this point, so the button can go off only because the
    // output folder is missing.
    batch.Output->clear();
    QVERIFY(!batch.ConvertButton->isEnabled());
}

void Form1BatchTest::ConvertsTheTickedSkinsAndSumsUp()
{
    TAppFixture fixture;
    TBatchWindow& batch = ListFolder(fixture, MakeSkins(fixture));
    // The rows are the two skins of Pack.zip (0 and 1), a (2), b (3) and cut.zip (4). Without b,
    // the summary has four rows.
    batch.SkinItem(3)->setCheckState(0, Qt::Unchecked); // b/Aozora.ini
    batch.Output->setText(fixture.OutPath("batch"));
    batch.Gallery->setChecked(true);
    bool gallery = false;
    // Notes the option the window passes on and then runs the real batch. The flag is read after
    // Finished has arrived, when the engine is done with it.
    batch.Engine = [&gallery](const std::vector<TBatchJob>& jobs, const fs::path& out, const TBatchOptions& options) {
        gallery = options.Gallery;
        return RunBatch(jobs, out, options);
    };
    QSignalSpy finished(&batch, &TBatchWindow::Finished);
    QTest::mouseClick(batch.ConvertButton, Qt::LeftButton);
    QVERIFY(finished.wait(kTimeout));

    QCOMPARE(batch.Pages->currentWidget(), batch.SummaryPage);
    QVERIFY(gallery);
    // A damaged archive fails on its own; every other ticked skin is converted.
    QCOMPARE(Column(batch.Results, 0),
             QStringList({"Pack.zip/青空/Aozora.ini", "Pack.zip/夕焼け/深い/Aozora.ini", "a/Aozora.ini", "cut.zip"}));
    QCOMPARE(Column(batch.Results, 1), QStringList({"変換済み", "変換済み", "変換済み", "失敗"}));
    const QStringList details = Column(batch.Results, 2);
    for (int row = 0; row < 3; ++row)
        QVERIFY2(details[row].startsWith("注意 "), qPrintable(details[row]));
    QVERIFY2(details[3].contains("cut.zip"), qPrintable(details[3]));
    QCOMPARE(batch.Summary->text(), QString("変換: 3 個、失敗: 1 個。"));
    QVERIFY(Exists(fixture.OutPath("batch/a/Aozora.ssf")));
    // Not even an empty folder may appear for the skin that was not ticked.
    QVERIFY(!Exists(fixture.OutPath("batch/b")));
    const QSettings settings(fixture.SettingsFile(), QSettings::IniFormat);
    QCOMPARE(settings.value(TBatchWindow::kOutputFolderKey).toString(), fixture.OutPath("batch"));
    QCOMPARE(settings.value(TBatchWindow::kGalleryKey).toBool(), true);
    // The failed archive is told in the summary, not in an error box as well.
    QVERIFY(fixture.Reports.empty());

    // Back to the list, ticks as they were.
    QTest::mouseClick(batch.AgainButton, Qt::LeftButton);
    QCOMPARE(batch.Pages->currentWidget(), batch.ChoosePage);
    QCOMPARE(batch.SkinItem(3)->checkState(0), Qt::Unchecked);
}

// The batch holds all five rows this time, so result row 1 is the deeper skin of Pack.zip and row
// 3 is b. One comes from inside an archive and the other from a plain folder, and their titles are
// written differently.
void Form1BatchTest::ASkinOfTheSummaryOpensInTheMainWindow()
{
    TAppFixture fixture;
    TBatchWindow& batch = ListFolder(fixture, MakeSkins(fixture));
    batch.Output->setText(fixture.OutPath("batch"));
    QSignalSpy finished(&batch, &TBatchWindow::Finished);
    batch.Convert();
    QVERIFY(finished.wait(kTimeout));

    TForm1& form = fixture.Form();
    const std::pair<int, QString> opened[] = {{1, " [Pack.zip: 夕焼け/深い/Aozora.ini]"}, {3, " [Aozora.ini]"}};
    for (const auto& [row, title] : opened) {
        QTreeWidgetItem* item = batch.Results->topLevelItem(row);
        // Item rectangles are in the viewport's coordinates, so both clicks are sent to the
        // viewport.
        const QPoint at = batch.Results->visualItemRect(item).center();
        // A double click begins with a click.
        QTest::mouseClick(batch.Results->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(batch.Results->viewport(), Qt::LeftButton, {}, at);
        // The open has to end before the title is read, and before the next row starts another
        // one.
        QVERIFY(WaitIdle(form));
        QCOMPARE(form.windowTitle(), QString(kProgramTitle) + title);
    }
    QVERIFY(fixture.SkinsOffered.empty()); // the skin is known: nothing to choose
    QVERIFY(fixture.Reports.empty());
    // The title shows just the file name, which a and b share. The recent list holds the path and
    // so proves that row 3 opened b.
    QVERIFY(form.RecentSkins().first().endsWith("/many/b/Aozora.ini"));
}

// Two skins are enough: the cancel arrives while a is held at its start, so a must still be
// converted and b must not be started. Without the hold, the batch could be over before the click.
void Form1BatchTest::CancelStopsAfterTheSkinUnderWay()
{
    TAppFixture fixture;
    TBatchWindow& batch = ListFolder(fixture, fixture.WriteSkinFolder("two", {"a", "b"}));
    batch.Output->setText(fixture.OutPath("batch"));
    // Each skin waits at its start until the test lets it go on.
    std::atomic<bool> release{false};
    HoldEachSkin(batch, release);
    QSignalSpy finished(&batch, &TBatchWindow::Finished);
    QTest::mouseClick(batch.ConvertButton, Qt::LeftButton);
    QCOMPARE(batch.Pages->currentWidget(), batch.ProgressPage);
    // The worker's news reaches the window through the event loop, so the text is polled. Once it
    // shows a, the worker is waiting or about to wait.
    QTRY_COMPARE_WITH_TIMEOUT(batch.Current->text(), QString("変換中: a/Aozora.ini"), kTimeout);
    QCOMPARE(batch.Count->text(), QString("2 個中 0 個完了"));
    // The main window goes on answering meanwhile.
    TForm1& form = fixture.Form();
    QVERIFY(!form.Busy());
    form.ZoomIn->trigger();
    // One step up from the starting zoom of 1. The action takes effect although the worker is
    // still held.
    QCOMPARE(form.Zoom(), 2);

    // The cancel comes before the release. From then on nothing in the engine holds b back, so the
    // cancel alone must keep it from starting.
    QTest::mouseClick(batch.CancelButton, Qt::LeftButton);
    QVERIFY(!batch.CancelButton->isEnabled());
    release = true;
    QVERIFY(finished.wait(kTimeout));
    // The skin left out is named.
    QCOMPARE(Column(batch.Results, 0), QStringList({"a/Aozora.ini", "b/Aozora.ini"}));
    QCOMPARE(Column(batch.Results, 1), QStringList({"変換済み", "未変換"}));
    // The count covers finished skins only, so it stays at 1 of 2 although the batch has ended.
    QCOMPARE(batch.Count->text(), QString("2 個中 1 個完了"));
    QCOMPARE(batch.Summary->text(), QString("変換: 1 個、失敗: 0 個。 キャンセル: 1 個は変換していません。"));
    QVERIFY(Exists(fixture.OutPath("batch/a/Aozora.ssf")));
    QVERIFY(!Exists(fixture.OutPath("batch/b")));
}

void Form1BatchTest::EveryFailureCountedHasItsRow()
{
    TAppFixture fixture;
    TBatchWindow& batch = ListFolder(fixture, fixture.WriteSkinFolder("two", {"a", "b"}));
    // A folder where the page of pictures goes.
    fs::create_directories(QStringToPath(fixture.OutPath("batch/index.html")));
    batch.Output->setText(fixture.OutPath("batch"));
    batch.Gallery->setChecked(true);
    QSignalSpy finished(&batch, &TBatchWindow::Finished);
    batch.Convert();
    QVERIFY(finished.wait(kTimeout));

    // Two skins but three outcomes: the page counts as a failure, so it needs a third row for the
    // number and the list to agree.
    QCOMPARE(batch.Summary->text(), QString("変換: 2 個、失敗: 1 個。"));
    QCOMPARE(Column(batch.Results, 1), QStringList({"変換済み", "変換済み", "失敗"}));
    const QTreeWidgetItem* page = batch.Results->topLevelItem(2);
    // The window shows the path with the platform's separators, so it is turned back to "/" before
    // comparing.
    QCOMPARE(QDir::fromNativeSeparators(page->text(0)), fixture.OutPath("batch/index.html"));
    QVERIFY2(page->text(2).contains("index.html"), qPrintable(page->text(2)));
}

void Form1BatchTest::ASkinWithNothingDrawnSaysSo()
{
    TAppFixture fixture;
    const QString folder = fixture.WriteSkinFolder("two", {"a"});
    // No window element; no element at all.
    std::ofstream(QStringToPath(folder) / "NoWindow.ini", std::ios::binary) << "[Play]\r\nPosX=1\r\nPosY=1\r\n";
    std::ofstream(QStringToPath(folder) / "Empty.ini", std::ios::binary) << "; nothing\r\n";
    TBatchWindow& batch = ConvertFolder(fixture, folder);
    QCOMPARE(batch.Pages->currentWidget(), batch.SummaryPage);

    // A skin with nothing in it apart from those that converted, first and
    // counted on its own; one without a window has elements, and its notes
    // say that nothing is drawn.
    QCOMPARE(Column(batch.Results, 0), QStringList({"Empty.ini", "NoWindow.ini", "a/Aozora.ini"}));
    QCOMPARE(Column(batch.Results, 1), QStringList({"何も描かれない", "変換済み", "変換済み"}));
    QVERIFY2(batch.Summary->text().startsWith("変換: 2 個、失敗: 0 個。"), qPrintable(batch.Summary->text()));
    // The part checked above holds the digits 2 and 0, so a 1 must come from the separate count of
    // skins with nothing in them.
    QVERIFY2(batch.Summary->text().contains("1"), qPrintable(batch.Summary->text()));
    const QStringList details = Column(batch.Results, 2);
    for (int row = 0; row < 2; ++row)
        QVERIFY2(details[row].contains("何も描かれない"), qPrintable(details[row]));
    // The skin that does draw must not carry the same remark, or the two checks above would prove
    // little.
    QVERIFY2(!details[2].contains("何も描かれない"), qPrintable(details[2]));
}

void Form1BatchTest::AFailedSkinsRowNamesItsFile()
{
    TAppFixture fixture;
    const QString folder = fixture.WriteSkinFolder("cut", {"a"});
    // A valid PNG signature followed by junk: the image is recognised by its start but cannot be
    // read. It lies beside the skin and gets no row of its own, since it is no skin or archive.
    std::ofstream(QStringToPath(folder) / "cut.png", std::ios::binary) << "\x89PNG\r\n\x1a\nshort";
    std::ofstream(QStringToPath(folder) / "Cut.ini", std::ios::binary) << "[Window]\r\nImage=cut.png\r\n";
    TBatchWindow& batch = ConvertFolder(fixture, folder);
    QCOMPARE(batch.Pages->currentWidget(), batch.SummaryPage);

    QCOMPARE(Column(batch.Results, 0), QStringList({"Cut.ini", "a/Aozora.ini"}));
    QCOMPARE(Column(batch.Results, 1), QStringList({"失敗", "変換済み"}));
    // The message says what is wrong, the detail after it which file.
    const QString detail = Column(batch.Results, 2)[0];
    QVERIFY2(detail.contains("cut.png"), qPrintable(detail));
}

// Two kinds of source on two targets give four rows. The source field is tried apart from the
// window because a drop goes to the nearest widget that takes drops, which may be the field.
void Form1BatchTest::AFolderOrArchiveDroppedIsTheSource_data()
{
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<bool>("onTheField");
    QTest::addColumn<QStringList>("listed");
    const QStringList folder{"a/Aozora.ini", "b/Aozora.ini"};
    const QStringList archive{"Pack.zip/青空/Aozora.ini"};
    QTest::newRow("folder on the window") << "two" << false << folder;
    QTest::newRow("folder on the source field") << "two" << true << folder;
    QTest::newRow("archive on the window") << "Pack.zip" << false << archive;
    QTest::newRow("archive on the source field") << "Pack.zip" << true << archive;
}

void Form1BatchTest::AFolderOrArchiveDroppedIsTheSource()
{
    QFETCH(QString, dropped);
    QFETCH(bool, onTheField);
    QFETCH(QStringList, listed);
    TAppFixture fixture;
    // The dropped name decides which source is made: an archive with one skin, or a folder with
    // two.
    const QString source =
        dropped == "Pack.zip" ? fixture.WriteZip(dropped, {"青空"}) : fixture.WriteSkinFolder(dropped, {"a", "b"});
    TForm1& form = fixture.Form();
    form.BatchConvert->trigger();
    TBatchWindow& batch = *form.BatchWindow();
    QSignalSpy listedSpy(&batch, &TBatchWindow::Listed);

    // Anything else is refused.
    QVERIFY(!DropOn(&batch, {fixture.SkinPath("images/logo.png")}));
    QCOMPARE(listedSpy.count(), 0);

    // The cast gives both branches of the choice a common type, QWidget*.
    QVERIFY(DropOn(onTheField ? static_cast<QWidget*>(batch.Source) : &batch, {source}));
    QVERIFY(listedSpy.wait(kTimeout));
    QCOMPARE(QDir::fromNativeSeparators(batch.Source->text()), source);
    QStringList shown = Column(batch.Skins, 0);
    for (QString& name : shown)
        name = QDir::fromNativeSeparators(name);
    QCOMPARE(shown.mid(shown.size() - listed.size()), listed);
}

// Programs that offer a move may delete the originals once a drop reports that it moved them. So a
// copy is taken where offered, then a link, and a drag that offers a move alone is refused. Each
// of the three offers is tried on both windows.
void Form1BatchTest::ADropIsACopyNeverAMove_data()
{
    QTest::addColumn<bool>("batch"); // dropped on the batch window, else on the main one
    QTest::addColumn<int>("offered");
    QTest::addColumn<int>("taken");
    for (const bool batch : {false, true}) {
        const char* on = batch ? "batch" : "main";
        // Actions travel through the table as int, so one column type serves both a combination of
        // flags and a single action.
        QTest::addRow("%s, copy or move", on) << batch << int(Qt::CopyAction | Qt::MoveAction) << int(Qt::CopyAction);
        QTest::addRow("%s, link or move", on) << batch << int(Qt::LinkAction | Qt::MoveAction) << int(Qt::LinkAction);
        QTest::addRow("%s, move only", on) << batch << int(Qt::MoveAction) << int(Qt::IgnoreAction);
    }
}

void Form1BatchTest::ADropIsACopyNeverAMove()
{
    QFETCH(bool, batch);
    QFETCH(int, offered);
    QFETCH(int, taken);
    TAppFixture fixture;
    const QString folder = fixture.WriteSkinFolder("two", {"a"});
    TForm1& form = fixture.Form();
    QWidget* target = &form;
    if (batch) {
        form.BatchConvert->trigger();
        target = form.BatchWindow();
    }
    // For the rows that offer a move alone, DropOn returns early and leaves this untouched, so the
    // starting value is the one compared.
    Qt::DropAction action = Qt::IgnoreAction;
    QCOMPARE(DropOn(target, {folder}, Qt::DropActions(offered), &action), taken != Qt::IgnoreAction);
    QCOMPARE(int(action), taken);
    // DropOn does not run the event loop, unlike DropFiles. This lets a queued open begin, so that
    // the waits below do not find the window idle too early.
    QTest::qWait(0);
    if (!batch) QVERIFY(WaitIdle(form));
    if (batch) QVERIFY(QTest::qWaitFor([&] { return !form.BatchWindow()->Busy(); }, kTimeout));
    // Checked when the work has ended, since that is when a moved source would be gone.
    QVERIFY(fs::exists(QStringToPath(folder) / "a" / "Aozora.ini"));
}

// The note follows the contents of the output folder: hidden for an empty one, shown once a result
// lies in it, and hidden again for a folder that does not exist yet.
void Form1BatchTest::EarlierOutputIsToldBeforeTheStart()
{
    TAppFixture fixture;
    // No folder of its own yet: the one the main window saved into last.
    QSettings(fixture.SettingsFile(), QSettings::IniFormat).setValue(TForm1::kOutputFolderKey, fixture.OutPath(""));
    TBatchWindow& batch = ListFolder(fixture, fixture.WriteSkinFolder("two", {"a"}));
    QCOMPARE(batch.Output->text(), fixture.OutPath(""));
    QVERIFY(!batch.ReplaceNote->isVisible()); // an empty folder
    std::ofstream(QStringToPath(fixture.OutPath("Aozora.ssf"))) << "old";
    // The same folder as before, spelled with a trailing ".". Setting an identical text would not
    // count as a change, and the file written a moment ago would go unnoticed.
    batch.Output->setText(fixture.OutPath("."));
    QVERIFY(batch.ReplaceNote->isVisible());
    batch.Output->setText(fixture.OutPath("new"));
    QVERIFY(!batch.ReplaceNote->isVisible());
}

// Runs three batches into one folder: into nothing, over the remains of the first, and into
// nothing again. One spy serves all three, because each wait() looks for a further signal.
void Form1BatchTest::ASecondBatchListsWhatItReplaced()
{
    TAppFixture fixture;
    TBatchWindow& batch = ListFolder(fixture, fixture.WriteSkinFolder("two", {"a", "b"}));
    batch.Output->setText(fixture.OutPath("batch"));
    QSignalSpy finished(&batch, &TBatchWindow::Finished);
    batch.Convert();
    QVERIFY(finished.wait(kTimeout));
    QCOMPARE(Column(batch.Results, 1), QStringList({"変換済み", "変換済み"}));
    QVERIFY2(!batch.Summary->text().contains("置き換え"), qPrintable(batch.Summary->text()));

    // Only b's image folder is left of the first batch, and all of a.
    fs::remove(QStringToPath(fixture.OutPath("batch/b/Aozora.ssf")));
    QTest::mouseClick(batch.AgainButton, Qt::LeftButton);
    batch.Convert();
    QVERIFY(finished.wait(kTimeout));
    QCOMPARE(Column(batch.Results, 1), QStringList({"変換済み (置き換え)", "変換済み (置き換え)"}));
    QVERIFY2(batch.Summary->text().contains("2 個"), qPrintable(batch.Summary->text()));
    QVERIFY2(batch.Summary->text().contains("置き換え"), qPrintable(batch.Summary->text()));

    // A folder of its own: nothing replaced.
    fs::remove_all(QStringToPath(fixture.OutPath("batch")));
    QTest::mouseClick(batch.AgainButton, Qt::LeftButton);
    batch.Convert();
    QVERIFY(finished.wait(kTimeout));
    QCOMPARE(Column(batch.Results, 1), QStringList({"変換済み", "変換済み"}));
}

// The batch is held in its first skin, so both closes meet a batch that is certainly running. The
// gallery is ticked so that a page would be due if the batch ran to its end.
void Form1BatchTest::QuittingDuringABatchAsks()
{
    TAppFixture fixture;
    TBatchWindow& batch = ListFolder(fixture, fixture.WriteSkinFolder("two", {"a", "b"}));
    batch.Output->setText(fixture.OutPath("batch"));
    batch.Gallery->setChecked(true);
    std::atomic<bool> release{false};
    HoldEachSkin(batch, release);
    TForm1& form = fixture.Form();
    // Opened so that the test can see both side windows go when the main window closes.
    form.ShowReport->trigger();
    QTest::mouseClick(batch.ConvertButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(batch.Current->text(), QString("変換中: a/Aozora.ini"), kTimeout);

    // No: nothing stops, nothing closes.
    fixture.QuitAnswer = false;
    // close() returns false when the window refuses, and the batch must still be busy afterwards,
    // not merely visible.
    QVERIFY(!form.close());
    QCOMPARE(fixture.QuitAsked, 1);
    QVERIFY(form.isVisible() && batch.isVisible() && batch.Busy());

    // Yes: the skin under way ends, no other starts, and no page of part of the batch is left.
    fixture.QuitAnswer = true;
    // The held worker cannot end while this is false, so it is let go before the close that needs
    // the batch to stop.
    release = true;
    QVERIFY(form.close());
    QCOMPARE(fixture.QuitAsked, 2);
    // The worker may still be finishing a when close() returns, so the files are checked after the
    // batch has ended.
    QTRY_VERIFY(!batch.Busy());
    QVERIFY(!batch.isVisible() && !form.ReportWindow()->isVisible());
    // Qt leaves the application running while a window with this attribute is open. The side
    // windows must not have it, so that closing the main window is enough to end the program.
    QVERIFY(!batch.testAttribute(Qt::WA_QuitOnClose) && !form.ReportWindow()->testAttribute(Qt::WA_QuitOnClose));
    QVERIFY(Exists(fixture.OutPath("batch/a/Aozora.ssf")));
    QVERIFY(!Exists(fixture.OutPath("batch/b/Aozora.ssf")));
    QVERIFY(!Exists(fixture.OutPath("batch/index.html")));
}

// The moc file included after this holds the generated code for the class above. It has to be
// compiled in this source because the Q_OBJECT class is defined here and not in a header.
O2T_REGISTER_TEST(Form1BatchTest);
#include "Form1BatchTest.moc"
