// File > Open Recent and the output folder: what is remembered between runs,
// what is dropped, and what the menu and the status bar offer.

#include <filesystem>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include <QCheckBox>
#include "AppFixture.h"
#include "TestRegistry.h"
#include "app/window/QtConversions.h"
#include "app/window/RecentSkins.h"
#include "app/window/TForm1.h"
#include "session/SkinSession.h"
#include "base/Version.h"

using namespace o2t;

namespace fs = std::filesystem;

namespace {

// The skins the menu offers, as the paths its entries open.
QStringList MenuEntries(TForm1& form)
{
    // The entries are made when the menu is about to show. Emitting the signal fills it as opening
    // it would; without that, the actions could date from an earlier fill.
    emit form.RecentMenu->aboutToShow();
    QStringList paths;
    // Only entries that open a skin carry a path as their data; actions without one are left out.
    for (QAction* action : form.RecentMenu->actions())
        if (action->data().isValid()) paths << action->data().toString();
    return paths;
}

// Gives a second skin under another name in the same folder. copy_file throws when the target
// exists, so each name can be used once per fixture.
QString Copy(const TAppFixture& fixture, const QString& name)
{
    fs::copy_file(fixture.SkinDir() / "Aozora.ini", fixture.SkinDir() / QStringToPath(name));
    return fixture.SkinPath(name);
}

} // namespace

// Opens and saves go through the form, and what it remembers is read back from the menu, the
// status bar or the settings file. A further run is played by fixture.NewForm(), which shares the
// settings file and the session with the first form. Only the last test works on TRecentSkins
// directly.
class Form1RecentTest : public QObject {
    Q_OBJECT
  private slots:
    void EmptyAtFirstStart();
    void MostRecentFirstWithoutRepeats();
    void KeptBetweenRuns();
    void MissingSkinsAreDropped();
    void AtMostTen();
    void FailedOpensAreNotRemembered();
    void AnEntryOpensItsSkin();
    void ClearEmptiesTheMenu();
    void OutputFolderAfterASave();
    void OutputFolderIsKeptBetweenRuns();
    void TheBoxesAreKeptBetweenRuns();
    void FailedSaveOffersNoFolder();
    void TheListKeepsItsOrderAndForgetsWhatIsGone();
};

void Form1RecentTest::EmptyAtFirstStart()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(MenuEntries(form).isEmpty());
    QVERIFY(!form.RecentMenu->isEnabled());
    // The submenu stays in its menu while empty; it is disabled, not taken out.
    QVERIFY(form.F1->actions().contains(form.RecentMenu->menuAction()));
}

void Form1RecentTest::MostRecentFirstWithoutRepeats()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    const QString zip = fixture.WriteZip("Aozora.zip");
    // Four opens, three entries: the second open of the archive moves it from the middle to the
    // front instead of adding it again.
    for (const QString& path : {fixture.SkinPath("Aozora.ini"), zip, fixture.SkinPath("Yuuyake.ini"), zip})
        QVERIFY(DropFiles(form, {path}));
    QCOMPARE(MenuEntries(form), QStringList({zip, fixture.SkinPath("Yuuyake.ini"), fixture.SkinPath("Aozora.ini")}));
    QVERIFY(form.RecentMenu->isEnabled());
    // The first nine are reached with their number.
    QVERIFY(form.RecentMenu->actions().first()->text().startsWith("&1 "));
}

void Form1RecentTest::KeptBetweenRuns()
{
    TAppFixture fixture;
    QVERIFY(DropFiles(fixture.Form(), {fixture.SkinPath("Aozora.ini")}));
    // A folder is remembered by the skin that was opened from it.
    const QString folder = fixture.WriteSkinFolder("skins", {"Aozora"});
    QVERIFY(DropFiles(fixture.Form(), {folder}));
    const QString fromFolder = folder + "/Aozora/Aozora.ini";

    const std::unique_ptr<TForm1> next = fixture.NewForm();
    QCOMPARE(MenuEntries(*next), QStringList({fromFolder, fixture.SkinPath("Aozora.ini")}));
    // Reads the file through a QSettings of its own. The key is spelled out, so renaming it fails
    // here; a renamed key would lose the lists users already have.
    QCOMPARE(QSettings(fixture.SettingsFile(), QSettings::IniFormat).value("Files/Recent").toStringList(),
             QStringList({fromFolder, fixture.SkinPath("Aozora.ini")}));
}

void Form1RecentTest::MissingSkinsAreDropped()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    const QString gone = Copy(fixture, "Gone.ini");
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    QVERIFY(DropFiles(form, {gone}));
    // The file goes only after it was opened and remembered, as the newest entry, so the list has
    // to check for it when it is read.
    fs::remove(QStringToPath(gone));
    QCOMPARE(MenuEntries(form), QStringList({fixture.SkinPath("Aozora.ini")}));
    QCOMPARE(form.RecentSkins(), QStringList({fixture.SkinPath("Aozora.ini")}));
}

void Form1RecentTest::AtMostTen()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QStringList opened;
    for (int i = 0; i < 12; ++i) {
        opened.prepend(Copy(fixture, QString("Skin%1.ini").arg(i)));
        QVERIFY(DropFiles(form, {opened.first()}));
    }
    // The newest comes first: of Skin0 to Skin11 the list keeps Skin11 down to Skin2, and the two
    // oldest fall out.
    QCOMPARE(MenuEntries(form), opened.mid(0, 10));
    // The tenth has no number of its own.
    QVERIFY(!form.RecentMenu->actions().at(9)->text().startsWith("&"));
}

void Form1RecentTest::FailedOpensAreNotRemembered()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    // The drop itself succeeds even though the skin names a missing image; the failed open shows
    // only in the reports.
    QVERIFY(DropFiles(form, {fixture.WriteSkin("Broken.ini", "[Window]\nImage=missing.bmp\n")}));
    QCOMPARE(fixture.Reports.size(), std::size_t(1));
    QVERIFY(MenuEntries(form).isEmpty());
}

void Form1RecentTest::AnEntryOpensItsSkin()
{
    TAppFixture fixture;
    const QString zip = fixture.WriteZip("Aozora.zip");
    QVERIFY(DropFiles(fixture.Form(), {zip}));
    const std::unique_ptr<TForm1> next = fixture.NewForm();
    // The new form's menu has to be filled before its first action can be taken.
    emit next->RecentMenu->aboutToShow();
    next->RecentMenu->actions().first()->trigger();
    // Triggering only starts the open; the title and the rows can be read once the form is idle
    // again.
    QVERIFY(WaitIdle(*next));
    QVERIFY(fixture.Reports.empty());
    QCOMPARE(next->windowTitle(), QString(kProgramTitle) + QString(" [Aozora.zip]"));
    QCOMPARE(next->ListBox1->count(), 20);
}

void Form1RecentTest::ClearEmptiesTheMenu()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    QVERIFY(form.ClearRecent->isEnabled());
    form.ClearRecent->trigger();
    QVERIFY(MenuEntries(form).isEmpty());
    QVERIFY(!form.RecentMenu->isEnabled());
    // Clearing removes the key itself rather than storing an empty list.
    QVERIFY(!QSettings(fixture.SettingsFile(), QSettings::IniFormat).contains("Files/Recent"));
}

void Form1RecentTest::TheBoxesAreKeptBetweenRuns()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    // Each box is flipped from its starting value: 3, 4 and 10 go on, 6 and 7 go off.
    for (QCheckBox* box : {form.CheckBox3, form.CheckBox4, form.CheckBox6, form.CheckBox7, form.CheckBox10})
        ClickBox(box);
    // The next run starts with a session of its own, as at first.
    TSkinSession& s = fixture.Session();
    // Both forms share this session, which now holds the flipped flags. Setting them back means
    // that the values found below can come only from the settings file.
    s.CheckBox3 = s.CheckBox4 = s.CheckBox10 = false;
    s.CheckBox6 = s.CheckBox7 = true;
    const std::unique_ptr<TForm1> next = fixture.NewForm();
    QVERIFY(next->CheckBox3->isChecked() && next->CheckBox4->isChecked() && next->CheckBox10->isChecked());
    QVERIFY(!next->CheckBox6->isChecked() && !next->CheckBox7->isChecked());
    // The new form must pass the kept values on to the session too, not only show them in its
    // boxes.
    QVERIFY(s.CheckBox3 && s.CheckBox4 && s.CheckBox10 && !s.CheckBox6 && !s.CheckBox7);
    // The element boxes are the skin's, never kept.
    QVERIFY(next->CheckBox1->isChecked());
}

void Form1RecentTest::OutputFolderAfterASave()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(!form.OpenOutputFolder->isEnabled());
    // isHidden asks about the button alone, whereas isVisible would also be false because a parent
    // is not shown.
    QVERIFY(form.OpenFolderButton->isHidden());
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    // The answer for the save dialog must be set before the save is triggered.
    fixture.SaveChoice = fixture.OutPath("Blue.ssf");
    form.S1->trigger();
    QVERIFY(WaitIdle(form));

    QVERIFY(fixture.Reports.empty());
    const QString folder = QFileInfo(fixture.OutPath("Blue.ssf")).absolutePath();
    QVERIFY(form.OpenOutputFolder->isEnabled());
    QVERIFY(form.OpenFolderButton->isVisible());
    QVERIFY2(form.StatusText->text().contains("Blue.ssf"), qPrintable(form.StatusText->text()));
    QTest::mouseClick(form.OpenFolderButton, Qt::LeftButton);
    form.OpenOutputFolder->trigger();
    // The button and the menu entry must do the same: each opens the folder and selects the saved
    // file, hence two equal entries.
    QCOMPARE(fixture.FoldersOpened, QStringList({folder, folder}));
    QCOMPARE(fixture.FilesSelected, QStringList({"Blue.ssf", "Blue.ssf"}));
    // The status line names the folder; where nothing can show folders, it says so.
    QVERIFY2(form.StatusText->text().contains(QDir::toNativeSeparators(folder)), qPrintable(form.StatusText->text()));
    // From here on the fixture answers that no folder can be shown. The status text must change:
    // it still names the folder, but no longer the file.
    fixture.FolderOpens = false;
    form.OpenOutputFolder->trigger();
    QVERIFY2(form.StatusText->text().contains(QDir::toNativeSeparators(folder)) &&
                 !form.StatusText->text().contains("Blue.ssf"),
             qPrintable(form.StatusText->text()));

    // The next open takes the button away; the menu keeps the folder.
    QVERIFY(DropFiles(form, {fixture.SkinPath("Yuuyake.ini")}));
    QVERIFY(form.OpenFolderButton->isHidden());
    QVERIFY(form.StatusText->text().isEmpty());
    QVERIFY(form.OpenOutputFolder->isEnabled());
}

void Form1RecentTest::OutputFolderIsKeptBetweenRuns()
{
    TAppFixture fixture;
    QVERIFY(DropFiles(fixture.Form(), {fixture.SkinPath("Aozora.ini")}));
    fixture.SaveChoice = fixture.OutPath("Blue.ssf");
    fixture.Form().S1->trigger();
    QVERIFY(WaitIdle(fixture.Form()));
    const QString folder = QFileInfo(fixture.OutPath("Blue.ssf")).absolutePath();

    std::unique_ptr<TForm1> next = fixture.NewForm();
    QVERIFY(next->OpenOutputFolder->isEnabled());
    // The button belongs to a save made in this run; a kept folder enables only the menu entry.
    QVERIFY(next->OpenFolderButton->isHidden());
    next->OpenOutputFolder->trigger();
    QCOMPARE(fixture.FoldersOpened, QStringList({folder}));
    QCOMPARE(fixture.FilesSelected, QStringList({"Blue.ssf"}));

    // A saved file that is gone is no longer selected; a folder that is gone
    // is not offered.
    QVERIFY(QFile::remove(fixture.OutPath("Blue.ssf")));
    next->OpenOutputFolder->trigger();
    QCOMPARE(fixture.FoldersOpened, QStringList({folder, folder}));
    // The empty name means that nothing is selected; the folder is opened all the same.
    QCOMPARE(fixture.FilesSelected, QStringList({"Blue.ssf", ""}));
    // The folder's existence is to be judged by a form that starts without it, so the old form
    // goes first, then the folder, and only then is the next one made.
    next.reset();
    fs::remove_all(QStringToPath(folder));
    next = fixture.NewForm();
    QVERIFY(!next->OpenOutputFolder->isEnabled());
}

void Form1RecentTest::FailedSaveOffersNoFolder()
{
    TAppFixture fixture;
    // Removed before the form is asked for, so the table is missing from the start and not only at
    // the save.
    fixture.RemoveDataFile("Convert.dat");
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    // The table is missing: the open goes on and leaves it to the save.
    QVERIFY(fixture.Reports.empty());
    fixture.SaveChoice = fixture.OutPath("Blue.ssf");
    form.S1->trigger();
    QVERIFY(WaitIdle(form));
    QCOMPARE(fixture.Reports.size(), std::size_t(1));
    QVERIFY2(fixture.Reports[0].Text.contains("Convert.dat"), qPrintable(fixture.Reports[0].Text));
    // A failed save must leave no trace of its chosen folder: no menu entry, no button, no status
    // text.
    QVERIFY(!form.OpenOutputFolder->isEnabled());
    QVERIFY(form.OpenFolderButton->isHidden());
    QVERIFY(form.StatusText->text().isEmpty());
}

void Form1RecentTest::TheListKeepsItsOrderAndForgetsWhatIsGone()
{
    TAppFixture fixture;
    // Shared with the list under test, so the test can read what is stored at each step and tell
    // it from what List() returns.
    auto settings = std::make_shared<QSettings>(fixture.SettingsFile(), QSettings::IniFormat);
    TRecentSkins recent(settings);
    const QString a = Copy(fixture, "A.ini");
    const QString b = Copy(fixture, "B.ini");
    // A path is kept absolute and clean, once.
    recent.Add(b);
    const QFileInfo skinFolder(fixture.SkinPath());
    // Leaves the skin folder and comes back: for a folder named skins this is
    // ".../skins/../skins/./A.ini", the same file as a. Kept as written, it would stand beside a
    // as an entry of its own.
    recent.Add(skinFolder.dir().filePath("../" + skinFolder.dir().dirName() + "/./A.ini"));
    recent.Add(b);
    recent.Add(a);
    QCOMPARE(recent.List(), QStringList({a, b}));

    // A skin that is gone is not listed; the settings forget it once the menu is filled.
    fs::remove(QStringToPath(b));
    QCOMPARE(recent.List(), QStringList({a}));
    // List() only filters what it returns; the stored value still names both files.
    QCOMPARE(settings->value(TRecentSkins::kKey).toStringList(), QStringList({a, b}));
    QMenu menu;
    QAction clear;
    QStringList opened;
    // Filling the menu is the step that writes the shortened list back. The callback gets the path
    // of the entry triggered.
    recent.FillMenu(menu, clear, [&opened](const QString& path) { opened << path; });
    QCOMPARE(settings->value(TRecentSkins::kKey).toStringList(), QStringList({a}));
    QVERIFY(clear.isEnabled());
    menu.actions().first()->trigger();
    QCOMPARE(opened, QStringList({a}));

    recent.Clear();
    QVERIFY(recent.List().isEmpty());
    QVERIFY(!settings->contains(TRecentSkins::kKey));
}

O2T_REGISTER_TEST(Form1RecentTest);
#include "Form1RecentTest.moc"
