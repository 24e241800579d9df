// Skins opened from archives and folders, by drop, by File > Open and from
// the command line: which skin opens, when the user is asked to choose, what
// the open dialog offers, and what a failed open leaves selected.

#include <filesystem>

#include <fstream>

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QListWidget>
#include <QTest>

#include "AppFixture.h"
#include "TestRegistry.h"
#include "app/window/QtConversions.h"
#include "app/window/TForm1.h"
#include "app/window/TImageView.h"
#include "session/SkinSession.h"
#include "base/Version.h"

using namespace o2t;

namespace fs = std::filesystem;

namespace {

// The title with no skin open. An open skin adds a bracketed name to it, so the tests compare
// against this plus a suffix.
const QString kTitle = QString(kProgramTitle);

// How a test hands the source over.
enum class TVia { Drop, OpenDialog, CommandLine };

// Writes the source through the fixture and returns its path. The kind doubles as the readable
// column of the data tables, so a name added there needs a branch here; an unknown one ends the
// program in qFatal, which does not return.
QString MakeSource(TAppFixture& fixture, const QString& kind)
{
    if (kind == "zip") return fixture.WriteZip("Aozora.zip");
    if (kind == "ZIP in capitals") return fixture.WriteZip("AOZORA.ZIP");
    if (kind == "lzh") return fixture.WriteLzh("Aozora.lzh");
    if (kind == "lha") return fixture.WriteLzh("Aozora.lha");
    if (kind == "folder") return fixture.WriteSkinFolder("skins", {"Aozora"});
    if (kind == "zip of two") return fixture.WriteZip("Pack.zip", {"青空", "夕焼け/深い"});
    // The folders are given as b, then a, so that the sorted offer in the test below cannot come
    // from the order in which they were made.
    if (kind == "folder of two") return fixture.WriteSkinFolder("two", {"b", "a"});
    qFatal("no such source");
}

// A QVERIFY that fails in here records the failure but returns only from this helper. The calling
// test runs on and must check the result for itself.
void Open(TAppFixture& fixture, TForm1& form, const QString& path, TVia via)
{
    switch (via) {
    case TVia::Drop:
        QVERIFY(DropFiles(form, {path}));
        break;
    case TVia::OpenDialog:
        // The answer for the open dialog has to be in place before the trigger asks for it.
        fixture.OpenChoice = path;
        form.O1->trigger();
        QVERIFY(WaitIdle(form));
        break;
    case TVia::CommandLine:
        // The command line is stood for by a direct call with the path; no second process is
        // started.
        form.OpenSkinFile(path);
        QVERIFY(WaitIdle(form));
        break;
    }
}

} // namespace

// Qt needs TVia as a metatype to carry it in a data column and through QFETCH. The macro belongs
// at global scope, ahead of the first use in a test.
Q_DECLARE_METATYPE(TVia)

class Form1SourcesTest : public QObject {
    Q_OBJECT
  private slots:
    void OpensTheOnlySkinOfASource_data();
    void OpensTheOnlySkinOfASource();
    void SeveralSkinsAreOfferedAsAChoice_data();
    void SeveralSkinsAreOfferedAsAChoice();
    void CancelledChoiceChangesNothing();
    void SourcesWithoutASkinAreReported_data();
    void SourcesWithoutASkinAreReported();
    void OpenDialogOffersArchives();
    void AFailedOpenKeepsTheRowChosen();
    void ListRowsShowTheWholeNameAsATooltip();
};

void Form1SourcesTest::OpensTheOnlySkinOfASource_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<TVia>("via");
    // Holds only what follows the program title. An archive is named by its own file, capitals
    // kept, while a folder is named by the .ini found in it.
    QTest::addColumn<QString>("title");
    QTest::newRow("dropped zip") << "zip" << TVia::Drop << " [Aozora.zip]";
    QTest::newRow("dropped ZIP in capitals") << "ZIP in capitals" << TVia::Drop << " [AOZORA.ZIP]";
    QTest::newRow("dropped lzh") << "lzh" << TVia::Drop << " [Aozora.lzh]";
    QTest::newRow("dropped lha") << "lha" << TVia::Drop << " [Aozora.lha]";
    QTest::newRow("dropped folder") << "folder" << TVia::Drop << " [Aozora.ini]";
    QTest::newRow("zip through File > Open") << "zip" << TVia::OpenDialog << " [Aozora.zip]";
    QTest::newRow("folder on the command line") << "folder" << TVia::CommandLine << " [Aozora.ini]";
}

void Form1SourcesTest::OpensTheOnlySkinOfASource()
{
    QFETCH(QString, kind);
    QFETCH(TVia, via);
    QFETCH(QString, title);
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    Open(fixture, form, MakeSource(fixture, kind), via);

    // The message may be built even when the check holds, so the conditional keeps Reports[0] from
    // being read in an empty list.
    QVERIFY2(fixture.Reports.empty(), qPrintable(fixture.Reports.empty() ? "" : fixture.Reports[0].Text));
    // With a single skin in the source the user must not be asked at all.
    QVERIFY(fixture.SkinsOffered.empty());
    QCOMPARE(form.windowTitle(), kTitle + title);
    QCOMPARE(form.ListBox1->count(), 20);
    // Row count and title could be right with a wrong picture, so the preview is also compared
    // with the session's own Normal state; no differences are allowed.
    QVERIFY(Differences(form.Image1->Picture(), fixture.Session().States.Normal).empty());
}

void Form1SourcesTest::SeveralSkinsAreOfferedAsAChoice_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("folder"); // where the skin opened lies
    // Skins are offered by their path inside the source, with forward slashes, and nested or
    // Japanese folder names must come through unchanged.
    const QStringList zipped = {"青空/Aozora.ini", "夕焼け/深い/Aozora.ini"};
    QTest::newRow("zip, first") << "zip of two" << zipped << 0 << " [Pack.zip: 青空/Aozora.ini]"
                                << "/青空/";
    QTest::newRow("zip, second") << "zip of two" << zipped << 1 << " [Pack.zip: 夕焼け/深い/Aozora.ini]"
                                 << "/夕焼け/深い/";
    // Index 1 of the sorted offer is b. Both skins would give the title [Aozora.ini], so here only
    // the folder column proves that the right one was opened.
    QTest::newRow("folder, by name") << "folder of two" << QStringList({"a/Aozora.ini", "b/Aozora.ini"}) << 1
                                     << " [Aozora.ini]"
                                     << "/two/b/";
}

void Form1SourcesTest::SeveralSkinsAreOfferedAsAChoice()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, offered);
    QFETCH(int, choice);
    QFETCH(QString, title);
    QFETCH(QString, folder);
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    // The choice is an index into the list offered, set before the drop because the question comes
    // during the open.
    fixture.SkinChoice = choice;
    QVERIFY(DropFiles(form, {MakeSource(fixture, kind)}));

    QVERIFY(fixture.Reports.empty());
    // A vector holding one list means that the question came exactly once, with these entries in
    // this order.
    QCOMPARE(fixture.SkinsOffered, std::vector<QStringList>({offered}));
    QCOMPARE(form.windowTitle(), kTitle + title);
    QCOMPARE(form.ListBox1->count(), 20);
    // Only the end of the path is compared, as its beginning depends on where the fixture or the
    // unpacked archive lies.
    const QString skinDir = AnsiToQString(fixture.Session().Document.SkinDir);
    QVERIFY2(skinDir.endsWith(folder), qPrintable(skinDir));
}

void Form1SourcesTest::CancelledChoiceChangesNothing()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    const QImage before = form.Image1->Picture();
    for (const QString& source : {MakeSource(fixture, "zip of two"), MakeSource(fixture, "folder of two")}) {
        // An empty choice stands for cancelling. The reset also clears the 7 that the round before
        // leaves behind.
        fixture.SkinChoice.reset();
        QVERIFY(DropFiles(form, {source}));
        // An answer outside the list counts as no answer.
        fixture.SkinChoice = 7;
        QVERIFY(DropFiles(form, {source}));
    }
    // Two sources with two answers each make four questions, so a refused answer is not remembered
    // for the next drop.
    QCOMPARE(fixture.SkinsOffered.size(), std::size_t(4));
    QVERIFY(fixture.Reports.empty());
    QCOMPARE(form.windowTitle(), kTitle + " [Aozora.ini]");
    QCOMPARE(form.Image1->Picture(), before);
    // A cancelled archive must not stay attached to the document, which still comes from the plain
    // .ini file.
    QVERIFY(fixture.Session().Document.Archive == nullptr);
}

void Form1SourcesTest::SourcesWithoutASkinAreReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("content"); // "folder", or the bytes of a file
    // Part of the message to look for. For the two bad files it is their own name, so the user can
    // tell which one failed.
    QTest::addColumn<QString>("message");
    QTest::newRow("folder without a skin") << "images"
                                           << "folder"
                                           << "スキン設定ファイル (.ini) がありません";
    QTest::newRow("damaged zip") << "broken.zip"
                                 << "PK\x03\x04 cut short"
                                 << "broken.zip";
    QTest::newRow("text named lzh") << "notes.lzh"
                                    << "not an archive"
                                    << "notes.lzh";
}

void Form1SourcesTest::SourcesWithoutASkinAreReported()
{
    QFETCH(QString, name);
    QFETCH(QString, content);
    QFETCH(QString, message);
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    const QString path = fixture.OutPath(name);
    if (content == "folder") {
        // The folder gets a subfolder, so a search that goes down into it must also come back with
        // nothing.
        fs::create_directories(QStringToPath(path) / "sub");
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // toLatin1() writes one byte for each character, so the \x03 and \x04 of the damaged zip
        // reach the file as they stand. The file closes at the end of this block, before it is
        // dropped.
        file.write(content.toLatin1());
    }
    QVERIFY(DropFiles(form, {path}));
    QCOMPARE(fixture.Reports.size(), std::size_t(1));
    QVERIFY2(fixture.Reports[0].Text.contains(message), qPrintable(fixture.Reports[0].Text));
    QCOMPARE(form.windowTitle(), kTitle);
    QCOMPARE(form.ListBox1->count(), 0);
    // A source that failed must not enter the list of recent skins.
    QVERIFY(form.RecentSkins().isEmpty());
}

void Form1SourcesTest::OpenDialogOffersArchives()
{
    TAppFixture fixture;
    const QStringList filters = fixture.Form().OpenDialog1->nameFilters();
    QCOMPARE(filters.size(), 3);
    QVERIFY(filters[1].endsWith("(*.zip *.lzh *.lha)"));
    // The dialog takes one existing file. Folders are tested through a drop and the command line
    // instead.
    QCOMPARE(fixture.Form().OpenDialog1->fileMode(), QFileDialog::ExistingFile);
}

void Form1SourcesTest::AFailedOpenKeepsTheRowChosen()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.WritePartsSkin()}));
    ClickRow(form, 3);
    // A skin that fails while its elements are read.
    std::ofstream(fixture.SkinDir() / "parts" / "broken.bmp", std::ios::binary) << "BM not a bitmap";
    // Two good elements stand before the broken one and one after it, so the failure comes when
    // part of the new skin has already been read. None of that part may reach the session or the
    // list.
    const QString broken = fixture.WriteSkin("Broken.ini", "[Window]\nImage=parts\\window.bmp\n\n"
                                                           "[Seek]\nImage=parts\\seek.bmp\n\n"
                                                           "[Broken]\nImage=parts\\broken.bmp\n\n"
                                                           "[After]\nImage=parts\\button.bmp\n");
    QVERIFY(DropFiles(form, {broken}));
    QCOMPARE(fixture.Reports.size(), std::size_t(1));
    QCOMPARE(form.ListBox1->currentRow(), 3);
    // The list and the session each keep the chosen row, and both have to stay at 3: a session
    // index set back by the failed open would send later edits to another element.
    QCOMPARE(fixture.Session().ItemIndex, 3);
    QCOMPARE(form.windowTitle(), QString(kProgramTitle) + " [Parts.ini]");

    // The boxes act on the row shown, of the skin shown.
    const auto flags = [&fixture] {
        std::vector<std::tuple<bool, bool, bool>> all;
        for (const TBtn& e : fixture.Session().Document.Btns)
            all.emplace_back(e.ShowImage, e.ShowCaption, e.PushButton);
        return all;
    };
    // A copy of all elements' flags, taken after the failed open. It is changed by hand below and
    // compared with a fresh reading at the end.
    auto expected = flags();
    auto& [showImage, showCaption, pushButton] = expected[3];
    // Each box is paired with a pointer into expected[3], so a click and the flipped flag describe
    // the same change. A box that is hidden for this element is left out, as it cannot be clicked.
    for (auto [box, flag] : {std::pair{form.CheckBox1, &showImage}, std::pair{form.CheckBox2, &showCaption},
                             std::pair{form.CheckBox8, &pushButton}})
        if (box->isVisible()) {
            ClickBox(box);
            *flag = !*flag;
        }
    // All elements are compared, not just row 3, so a click that changes a neighbour fails as
    // well.
    QCOMPARE(flags(), expected);
}

void Form1SourcesTest::ListRowsShowTheWholeNameAsATooltip()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    const QString name = "AVeryLongSectionNameThatTheListCannotShowWhole";
    QVERIFY(DropFiles(form,
                      {fixture.WriteSkin("Long.ini", ("[Window]\nPosX=0\n\n[" + name + "]\nPosX=1\n").toStdString())}));
    QCOMPARE(form.ListBox1->count(), 2);
    // Checks the premise: the name must really be wider than the list, or the tooltip would prove
    // nothing about names cut short.
    QVERIFY(form.ListBox1->fontMetrics().horizontalAdvance(name) > form.ListBox1->viewport()->width());
    QCOMPARE(form.ListBox1->item(1)->toolTip(), name);
    // Short names get a tooltip too, so rows are treated alike whatever their width.
    QCOMPARE(form.ListBox1->item(0)->toolTip(), QString("Window"));
}

O2T_REGISTER_TEST(Form1SourcesTest);
#include "Form1SourcesTest.moc"
