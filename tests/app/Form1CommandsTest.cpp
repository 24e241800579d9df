// The main window's commands: File > Open, dropped files, File > Save, About,
// and the standard error report of a command that fails.

#include <filesystem>
#include <fstream>

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include "AppFixture.h"
#include "TestRegistry.h"
#include "app/window/QtConversions.h"
#include "app/window/TForm1.h"
#include "app/about/TForm2.h"
#include "app/window/TImageView.h"
#include "session/SkinSession.h"
#include "base/Version.h"

using namespace o2t;

namespace fs = std::filesystem;

namespace {

// The whole window title while no skin is open. With one open, the tests expect this text followed
// by a space and the skin's name in brackets, and error reports carry it alone as their caption.
const QString kTitle = QString(kProgramTitle);

// Copies the row texts in list order, so that a test can compare names and positions as well as
// the count.
QStringList Rows(const TForm1& form)
{
    QStringList rows;
    for (int i = 0; i < form.ListBox1->count(); ++i)
        rows << form.ListBox1->item(i)->text();
    return rows;
}

} // namespace

// Each test builds its own TAppFixture, so no skin, file or recorded answer passes from one test
// to the next. The fixture stands in for the dialogs: OpenChoice, SaveChoice and ReplaceAnswer are
// set before an action is triggered, and OpenAsked, SaveProposed, ReplaceAsked and Reports tell
// afterwards what the window asked or reported. Opening and saving run on a worker thread, so a
// test calls WaitIdle after a trigger before it reads the results.
class Form1CommandsTest : public QObject {
    Q_OBJECT
  private slots:
    void OpenThroughTheMenu();
    void OpenDialogStartsAtTheSkinOpen();
    void CancelledOpenChangesNothing();
    void Drop_data();
    void Drop();
    void OnlyTheFirstFileOfADropCounts_data();
    void OnlyTheFirstFileOfADropCounts();
    void FailedOpenShowsTheSkinBefore();
    void SaveWritesWhereChosen();
    void SaveProposesTheNameLastChosenUntilTheNextOpen();
    void CancelledSaveWritesNothing();
    void SaveAsksBeforeReplacingTheFileOrItsImages_data();
    void SaveAsksBeforeReplacingTheFileOrItsImages();
    void SaveWritesBmpImagesWhenPngIsCleared();
    void ErrorTextEndingInABracketGetsNoPoint();
    void AboutBoxIsShownModallyEachTime();
    void OpenAndSaveRunOffTheWindowsThread();
};

void Form1CommandsTest::OpenThroughTheMenu()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    fixture.OpenChoice = fixture.SkinPath("Aozora.ini");
    // The trigger only starts the open. Title, rows and pictures may still be the old ones until
    // WaitIdle returns.
    form.O1->trigger();
    QVERIFY(WaitIdle(form));

    QVERIFY(fixture.Reports.empty());
    QCOMPARE(form.windowTitle(), kTitle + " [Aozora.ini]");
    const QStringList rows = Rows(form);
    QCOMPARE(rows.size(), 20);
    QCOMPARE(rows.mid(0, 5), QStringList({"Window", "Preference", "Logo", "Title", "Time"}));
    QCOMPARE(rows.last(), QString("NextFaceButton"));
    // The program chose the first row, and the panel shows it; the pictures
    // mark no element until the user chooses one.
    QCOMPARE(form.ListBox1->currentRow(), 0);
    QCOMPARE(form.Label5->text(), QString("Width=360"));
    QCOMPARE(form.Label10->text(), QString("FontShadow="));
    // The preview shows the composed Normal picture at the window image's size.
    QCOMPARE(form.Image1->size(), QSize(360, 150));
    // Differences gives the points at which the two pictures differ. An empty result therefore
    // also shows that no focus rectangle was drawn by the open.
    QVERIFY(Differences(form.Image1->Picture(), fixture.Session().States.Normal).empty());
}

void Form1CommandsTest::OpenDialogStartsAtTheSkinOpen()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    fixture.OpenChoice = fixture.SkinPath("Aozora.ini");
    form.O1->trigger();
    QVERIFY(WaitIdle(form));
    // However the skin open came (a drop here), the dialog starts at it.
    const QString folder = fixture.WriteSkinFolder("elsewhere", {"Aozora"});
    QVERIFY(DropFiles(form, {fixture.SkinPath("Yuuyake.ini")}));
    fixture.OpenChoice = folder + "/Aozora/Aozora.ini";
    form.O1->trigger();
    QVERIFY(WaitIdle(form));
    form.O1->trigger();
    QVERIFY(WaitIdle(form));
    // One entry for each menu command, holding the path the dialog started at: nothing at first,
    // then the dropped Yuuyake.ini, then the copy chosen in the second dialog. The drop adds no
    // entry, as it asks for no file.
    QCOMPARE(fixture.OpenAsked, QStringList({"", fixture.SkinPath("Yuuyake.ini"), folder + "/Aozora/Aozora.ini"}));
    // The next run starts at the skin opened last.
    const std::unique_ptr<TForm1> next = fixture.NewForm();
    // With no choice the dialog counts as cancelled. The start path is recorded all the same, and
    // before trigger returns, so this one needs no WaitIdle.
    fixture.OpenChoice.reset();
    next->O1->trigger();
    QCOMPARE(fixture.OpenAsked.last(), folder + "/Aozora/Aozora.ini");
}

void Form1CommandsTest::CancelledOpenChangesNothing()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    fixture.OpenChoice.reset();
    form.O1->trigger();
    QVERIFY(WaitIdle(form));
    // The dialog did come up once. Without this check the test would also pass if the command did
    // nothing at all.
    QCOMPARE(fixture.OpenAsked.size(), 1);
    QCOMPARE(form.windowTitle(), kTitle);
    QCOMPARE(form.ListBox1->count(), 0);
    QVERIFY(fixture.Reports.empty());
}

void Form1CommandsTest::Drop_data()
{
    QTest::addColumn<QString>("fileName");
    // The expected result of the drop itself, and with it whether title and rows change.
    QTest::addColumn<bool>("opened");
    QTest::newRow("skin file") << "Aozora.ini" << true;
    QTest::newRow("archive") << "Aozora.zip" << true;
    QTest::newRow("folder") << "folder" << true;
    QTest::newRow("extension in capitals") << "AOZORA.INI" << true;
    QTest::newRow("extension in mixed case") << "Mixed.Ini" << true;
    QTest::newRow("a further extension") << "Aozora.ini.bak" << false;
    QTest::newRow("text file") << "Aozora.txt" << false;
    QTest::newRow("no extension") << "Aozora" << false;
    // The extension is right but the file is never created, so a matching name alone must not be
    // enough.
    QTest::newRow("missing skin file") << "Gone.ini" << false;
}

void Form1CommandsTest::Drop()
{
    QFETCH(QString, fileName);
    QFETCH(bool, opened);
    TAppFixture fixture;
    fs::path copy = fixture.SkinDir() / QStringToPath(fileName);
    // Makes what the row names, unless it is there already. The odd names all get the content of
    // Aozora.ini, so a refusal can only come from the name. Where file names ignore case,
    // AOZORA.INI already exists and is not copied onto itself.
    if (fileName == "Aozora.zip")
        copy = QStringToPath(fixture.WriteZip(fileName));
    else if (fileName == "folder")
        copy = QStringToPath(fixture.WriteSkinFolder(fileName, {"Aozora"}));
    else if (fileName != "Gone.ini" && !fs::exists(copy))
        fs::copy_file(fixture.SkinDir() / "Aozora.ini", copy);
    TForm1& form = fixture.Form();

    // What the window cannot open is refused at once: the no-drop cursor.
    QCOMPARE(DropFiles(form, {PathToQString(copy)}), opened);
    // Holds for the refused rows too: a drop the window does not take is no error and brings no
    // message.
    QVERIFY(fixture.Reports.empty());
    // A folder is shown by the skin file found in it, while a file or an archive is shown by its
    // own name, in the case it was dropped with.
    const QString shown = fileName == "folder" ? "Aozora.ini" : fileName;
    QCOMPARE(form.windowTitle(), opened ? kTitle + " [" + shown + "]" : kTitle);
    QCOMPARE(form.ListBox1->count(), opened ? 20 : 0);
}

void Form1CommandsTest::OnlyTheFirstFileOfADropCounts_data()
{
    QTest::addColumn<QStringList>("files");
    // What follows the program's title after the drop. Empty means that the drop is refused.
    QTest::addColumn<QString>("title");
    QTest::newRow("first of two skins") << QStringList({"Yuuyake.ini", "Aozora.ini"}) << " [Yuuyake.ini]";
    QTest::newRow("first of three skins")
        << QStringList({"Aozora.ini", "Yuuyake.ini", "Yuuyake.ini"}) << " [Aozora.ini]";
    // The skin in second place must not rescue the drop, since the window looks no further than
    // the first item.
    QTest::newRow("an image before a skin") << QStringList({"images/logo.png", "Aozora.ini"}) << "";
}

void Form1CommandsTest::OnlyTheFirstFileOfADropCounts()
{
    QFETCH(QStringList, files);
    QFETCH(QString, title);
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QStringList paths;
    for (const QString& file : files)
        paths << fixture.SkinPath(file);
    // A first item the window cannot open refuses the drop.
    QCOMPARE(DropFiles(form, paths), !title.isEmpty());
    QCOMPARE(form.windowTitle(), kTitle + title);
    QVERIFY(fixture.Reports.empty());
}

void Form1CommandsTest::FailedOpenShowsTheSkinBefore()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    // Kept as a value of its own, so that it still holds the old picture whatever the view is
    // given later.
    const QImage before = form.Image1->Picture();
    // The name and the file are good enough for the drop to be taken. The failure comes only when
    // the image it refers to is looked for.
    const QString broken = fixture.WriteSkin("Broken.ini", "[Window]\nImage=missing.bmp\n");

    // True although the open fails: the result says that the drop was accepted, not that the skin
    // could be read.
    QVERIFY(DropFiles(form, {broken}));
    QCOMPARE(fixture.Reports.size(), std::size_t(1));
    QCOMPARE(fixture.Reports[0].Caption, kTitle);
    const QString text = fixture.Reports[0].Text;
    QVERIFY2(text.contains("missing.bmp"), qPrintable(text));
    // The report ends as a sentence. ErrorTextEndingInABracketGetsNoPoint covers the text that is
    // left without a point.
    QVERIFY2(text.endsWith("."), qPrintable(text));
    // Nothing of it is shown: the skin before stays, whole.
    QCOMPARE(form.windowTitle(), kTitle + " [Aozora.ini]");
    QCOMPARE(Rows(form).size(), 20);
    QCOMPARE(form.Image1->Picture(), before);
}

void Form1CommandsTest::SaveWritesWhereChosen()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    fixture.SaveChoice = fixture.OutPath("Blue.ssf");
    form.S1->trigger();
    QVERIFY(WaitIdle(form));

    // The inner condition keeps Reports[0] from being read when there is no report, because
    // QVERIFY2 can evaluate its message for a passing check as well.
    QVERIFY2(fixture.Reports.empty(), qPrintable(fixture.Reports.empty() ? "" : fixture.Reports[0].Text));
    // The proposal is the path of the skin open without its extension: Aozora.ini proposes Aozora
    // in the same folder.
    QCOMPARE(fixture.SaveProposed, QStringList({fixture.SkinPath("Aozora")}));
    QVERIFY(Exists(fixture.OutPath("Blue.ssf")));
    // The images go into a folder beside the skin file, named after the chosen file and not after
    // the skin opened: Blue.ssf gives Blue-img.
    QVERIFY(Exists(fixture.OutPath("Blue-img/main.png")));
    QVERIFY(Exists(fixture.OutPath("Blue-img/main-pressed.png")));
    QVERIFY(!fixture.Session().SavedFiles.empty());
    // After a save the preview is composed by the options again.
    QVERIFY(Differences(form.Image1->Picture(), fixture.Session().States.Normal).empty());
}

void Form1CommandsTest::SaveProposesTheNameLastChosenUntilTheNextOpen()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    fixture.SaveChoice.reset();
    form.S1->trigger(); // available before any open, proposing nothing
    QVERIFY(WaitIdle(form));
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    fixture.SaveChoice = fixture.OutPath("First.ssf");
    form.S1->trigger();
    QVERIFY(WaitIdle(form));
    // The same choice again. What matters is the proposal of this second save, which must now be
    // First.ssf and no longer the skin's own name.
    form.S1->trigger();
    QVERIFY(WaitIdle(form));
    // An open drops the remembered name, so the next proposal comes from Yuuyake.ini and not from
    // First.ssf.
    QVERIFY(DropFiles(form, {fixture.SkinPath("Yuuyake.ini")}));
    fixture.SaveChoice.reset();
    form.S1->trigger();
    QVERIFY(WaitIdle(form));
    // Four saves in order: before any open, after Aozora was opened, after First.ssf was chosen,
    // and after Yuuyake was opened. The cancelled saves are recorded too.
    QCOMPARE(fixture.SaveProposed,
             QStringList({"", fixture.SkinPath("Aozora"), fixture.OutPath("First.ssf"), fixture.SkinPath("Yuuyake")}));
}

void Form1CommandsTest::CancelledSaveWritesNothing()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    fixture.SaveChoice.reset();
    form.S1->trigger();
    QVERIFY(WaitIdle(form));
    QCOMPARE(fixture.SaveProposed.size(), 1);
    QVERIFY(fixture.Session().SavedFiles.empty());
    // OutPath with an empty name is the output folder itself. It has to exist here, as is_empty
    // throws for a missing path.
    QVERIFY(fs::is_empty(QStringToPath(fixture.OutPath(""))));
    QVERIFY(fixture.Reports.empty());
}

void Form1CommandsTest::SaveAsksBeforeReplacingTheFileOrItsImages_data()
{
    QTest::addColumn<QStringList>("there"); // what is in the way before the save
    QTest::addColumn<bool>("replace");      // the answer
    QTest::newRow("nothing") << QStringList() << true;
    QTest::newRow("the skin file") << QStringList({"T.ssf"}) << true;
    QTest::newRow("the image folder only") << QStringList({"T-img"}) << true;
    QTest::newRow("both, replaced") << QStringList({"T.ssf", "T-img"}) << true;
    // The only row that answers no, and so the only one in which the old files must survive.
    QTest::newRow("both, kept") << QStringList({"T.ssf", "T-img"}) << false;
}

void Form1CommandsTest::SaveAsksBeforeReplacingTheFileOrItsImages()
{
    QFETCH(QStringList, there);
    QFETCH(bool, replace);
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    const fs::path out = QStringToPath(fixture.OutPath(""));
    // The word "old" marks a file that was there before, so that a later look at its bytes tells
    // whether the save replaced it.
    if (there.contains("T.ssf")) std::ofstream(out / "T.ssf") << "old";
    if (there.contains("T-img")) {
        fs::create_directories(out / "T-img");
        std::ofstream(out / "T-img" / "main.png") << "old";
    }
    fixture.ReplaceAnswer = replace;
    fixture.SaveChoice = fixture.OutPath("T.ssf");
    form.S1->trigger();
    QVERIFY(WaitIdle(form));
    // One question covers both the file and the image folder. Two things in the way must not ask
    // twice, and nothing in the way must not ask at all.
    QCOMPARE(fixture.ReplaceAsked.size(), std::size_t(there.isEmpty() ? 0 : 1));
    // The question names exactly what is in the way, the skin file before the folder.
    if (!there.isEmpty()) QCOMPARE(fixture.ReplaceAsked[0], there);
    QVERIFY(fixture.Reports.empty());
    // Kept: not a byte written.
    const auto bytes = [](const fs::path& file) {
        // A file that cannot be opened reads as an empty string, which differs from "old" and so
        // counts as not kept.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // True only in the row "both, kept". In the others main.png is either replaced or written for
    // the first time, so its bytes are no longer "old".
    QCOMPARE(bytes(out / "T-img" / "main.png") == "old", there.contains("T-img") && !replace);
    // The file is there after any save that went through, and also after a refused one if it was
    // there before.
    QCOMPARE(fs::exists(out / "T.ssf"), replace || there.contains("T.ssf"));
    // The Qt dialog leaves the question to the window.
    QVERIFY(form.SaveDialog1->testOption(QFileDialog::DontConfirmOverwrite));
}

void Form1CommandsTest::SaveWritesBmpImagesWhenPngIsCleared()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    // The box starts checked, so one click clears it. The next two checks make sure that both the
    // widget and the session, whose options the save goes by, have taken the change.
    ClickBox(form.CheckBox6);
    QVERIFY(!form.CheckBox6->isChecked());
    QVERIFY(!fixture.Session().CheckBox6);
    fixture.SaveChoice = fixture.OutPath("Aozora.ssf");
    form.S1->trigger();
    QVERIFY(WaitIdle(form));
    QVERIFY(fixture.Reports.empty());
    QVERIFY(Exists(fixture.OutPath("Aozora-img/main.bmp")));
    // The choice replaces one format by the other: the PNG must not be written beside the BMP.
    QVERIFY(!Exists(fixture.OutPath("Aozora-img/main.png")));
}

void Form1CommandsTest::ErrorTextEndingInABracketGetsNoPoint()
{
    TAppFixture fixture;
    // A row for a captioned element without its font prefix.
    fixture.WriteDataFile("Convert.dat", "label,TitleField\n");
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.WritePartsSkin()}));
    // The short row does no harm to the open. It is first met by the save, so the single report
    // below belongs to that.
    QVERIFY(fixture.Reports.empty());
    fixture.SaveChoice = fixture.OutPath("Parts.ssf");
    form.S1->trigger();
    QVERIFY(WaitIdle(form));
    QCOMPARE(fixture.Reports.size(), std::size_t(1));
    QCOMPARE(fixture.Reports[0].Caption, kTitle);
    // The whole text is compared, so a point added after the closing bracket would fail here.
    QCOMPARE(fixture.Reports[0].Text, QString("リストのインデックスが範囲を超えています (2)"));
    // The save that failed must not leave a skin file behind.
    QVERIFY(!Exists(fixture.OutPath("Parts.ssf")));
}

void Form1CommandsTest::AboutBoxIsShownModallyEachTime()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    // The about box exists together with the window, but stays hidden until the command shows it.
    QVERIFY(form.Form2().isHidden());
    form.AboutA1->trigger();
    form.AboutA1->trigger();
    // The same object both times: the box is kept by the window and shown again, not built anew
    // for each command.
    QCOMPARE(fixture.AboutShown, std::vector<TForm2*>({&form.Form2(), &form.Form2()}));
    QCOMPARE(form.Form2().Label1->text(), kTitle);
}

void Form1CommandsTest::OpenAndSaveRunOffTheWindowsThread()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    // Connected before the first trigger, so that no CommandFinished can be missed.
    QSignalSpy finished(&form, &TForm1::CommandFinished);
    // True only while all five commands, the list and the option group are disabled and the cursor
    // shows that the window is busy. One command left enabled is enough to make it false.
    auto commandsWait = [&form] {
        for (QAction* command : {form.O1, form.S1, form.BatchConvert, form.ZoomIn, form.ShowReport})
            if (command->isEnabled()) return false;
        return !form.ListBox1->isEnabled() && !form.GroupBox2->isEnabled() && form.cursor().shape() == Qt::BusyCursor;
    };
    // An archive is extracted and read on the worker thread: until the
    // window's thread hears of the end, the window is busy and its
    // commands wait; a command given meanwhile is not taken.
    fixture.OpenChoice = fixture.WriteZip("Aozora.zip");
    form.O1->trigger();
    // Read straight after the trigger, before the event loop runs again, so even a very quick
    // worker cannot have ended the busy state yet.
    QVERIFY(form.Busy());
    QVERIFY(commandsWait());
    form.S1->trigger();
    // Waiting runs the event loop, through which the end of the work reaches the window. The limit
    // is 30 seconds.
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.count(), 1);
    QVERIFY(!form.Busy());
    QVERIFY(form.O1->isEnabled() && form.S1->isEnabled() && form.ListBox1->isEnabled());
    QCOMPARE(form.cursor().shape(), Qt::ArrowCursor);
    // The save triggered during the open was dropped and not queued: even after the open has
    // ended, no file name was asked for.
    QVERIFY(fixture.SaveProposed.isEmpty());
    QCOMPARE(form.windowTitle(), kTitle + " [Aozora.zip]");

    fixture.SaveChoice = fixture.OutPath("Blue.ssf");
    form.S1->trigger();
    QVERIFY(form.Busy());
    QVERIFY(commandsWait());
    // Waits for a further signal, the one of the save. The signal already counted for the open
    // does not satisfy it.
    QVERIFY(finished.wait(30000));
    QVERIFY(!form.Busy());
    QVERIFY(Exists(fixture.OutPath("Blue.ssf")));
    QVERIFY2(form.StatusText->text().contains("Blue.ssf"), qPrintable(form.StatusText->text()));
    QVERIFY(fixture.Reports.empty());
}

O2T_REGISTER_TEST(Form1CommandsTest);
#include "Form1CommandsTest.moc"
