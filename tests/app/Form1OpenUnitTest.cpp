// An open is a unit: one that fails leaves the window as it was (the skin
// before, or the empty start), a save after it writes the skin before whole,
// and a second open keeps nothing of the first but the window's own boxes.
// A skin with nothing in it says so.

#include <filesystem>
#include <fstream>
#include <map>
#include <utility>
#include <sstream>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "AppFixture.h"
#include "TestRegistry.h"
#include "app/window/QtConversions.h"
#include "app/window/TForm1.h"
#include "app/window/TImageView.h"
#include "app/report/TReportWindow.h"
#include "base/SessionPaths.h"
#include "session/SkinSession.h"

using namespace o2t;

namespace fs = std::filesystem;

namespace {

// What the window shows, as far as a user can see it.
struct TShown {
    QString Title;
    QStringList Rows;
    // Minus one matches what Qt's currentRow gives when no row is current, as in an empty list.
    int Row = -1;
    QStringList Panel;
    QImage Normal, Pressed, Inactive;
    QString ReportButton;
    QStringList ReportNotes;
    QString Status;
    // The defaulted comparison takes in each field, the three previews by their pixels, so one
    // changed label or dot makes two snapshots differ.
    bool operator==(const TShown&) const = default;
};

// Reads the widgets into one value, so that a test can take it before and after an action and
// compare the two. It needs the report window open for a moment to read its notes and closes it
// again, so a report window that was open before the call is closed after it.
TShown Shown(TForm1& form)
{
    TShown shown;
    shown.Title = form.windowTitle();
    for (int i = 0; i < form.ListBox1->count(); ++i)
        shown.Rows << form.ListBox1->item(i)->text();
    shown.Row = form.ListBox1->currentRow();
    // The texts are taken whether or not the labels are visible, so a change in a hidden one
    // counts too. Their order here only has to be the same for both snapshots.
    for (const QLabel* label : {form.StaticText2, form.StaticText1, form.Label11, form.Label3, form.Label4, form.Label5,
                                form.Label6, form.Label8, form.Label7, form.Label9, form.Label10, form.Label12})
        shown.Panel << label->text();
    shown.Panel << form.MemoOptions->toPlainText();
    shown.Normal = form.Image1->Picture();
    shown.Pressed = form.Image2->Picture();
    shown.Inactive = form.Image3->Picture();
    // A hidden button counts as an empty text, so whatever caption it still carries plays no part
    // in the comparison.
    shown.ReportButton = form.ReportButton->isVisible() ? form.ReportButton->text() : QString();
    form.ShowReport->trigger();
    for (int i = 0; i < form.ReportWindow()->Notes->topLevelItemCount(); ++i)
        shown.ReportNotes << form.ReportWindow()->Notes->topLevelItem(i)->text(3);
    form.ReportWindow()->close();
    shown.Status = form.StatusText->text();
    return shown;
}

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string, the same as an empty file.
std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every file below a folder with its bytes, by its path there.
std::map<std::string, std::string> Files(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    // Only regular files are recorded, so an empty subfolder leaves no trace. Keys use forward
    // slashes and leave out the folder itself, which lets two different output folders compare
    // equal. The iterator throws if the folder does not exist.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder).generic_string()] = Bytes(entry.path());
    return files;
}

// Skins that fail as they are read, each in its own way.
QString WriteBrokenSkin(const TAppFixture& fixture, const QString& kind)
{
    if (kind == "missing image") return fixture.WriteSkin("Missing.ini", "[Window]\nImage=missing.bmp\n");
    if (kind == "image cut short") {
        // The copy throws if cut.png is already there, so this kind can be written once per skin
        // folder.
        fs::copy_file(fixture.SkinDir() / "images" / "logo.png", fixture.SkinDir() / "cut.png");
        // Sixty bytes hold a PNG's signature (8) and header chunk (25) but break off after that,
        // so the file starts out like a proper image.
        fs::resize_file(fixture.SkinDir() / "cut.png", 60);
        // The bad image stands between a good element and another good one, so the reading has
        // already taken something in when it fails.
        return fixture.WriteSkin("Cut.ini", "[Window]\nImage=images\\window.png\n\n"
                                            "[Logo]\nImage=cut.png\nPosX=4\nPosY=4\n\n"
                                            "[After]\nImage=images\\logo.png\nPosX=8\nPosY=8\n");
    }
    // A bitmap that is none, after two good elements.
    fixture.WritePartsSkin();
    // Any kind not matched above ends here. The stream makes no folder, so parts must exist by
    // now, and as a temporary it is closed at the end of the statement, before the skin is read.
    std::ofstream(fixture.SkinDir() / "parts" / "broken.bmp", std::ios::binary) << "BM not a bitmap";
    return fixture.WriteSkin("Broken.ini", "[Window]\nImage=parts\\window.bmp\n\n"
                                           "[Seek]\nImage=parts\\seek.bmp\n\n"
                                           "[Broken]\nImage=parts\\broken.bmp\n\n"
                                           "[After]\nImage=parts\\button.bmp\n");
}

} // namespace

// Qt Test runs the private slots in turn, those with a _data partner once per row. Each test
// builds its own TAppFixture, so no test relies on what another left open or saved.
class Form1OpenUnitTest : public QObject {
    Q_OBJECT
  private slots:
    void AFailedOpenChangesNothing_data();
    void AFailedOpenChangesNothing();
    void ASaveAfterAFailedOpenWritesTheSkinBeforeWhole();
    void ASecondOpenKeepsNothingOfTheFirst();
    void TheTickedBoxesAreDrawnAfterEveryOpen();
    void ASkinWithNothingInItSaysSo_data();
    void ASkinWithNothingInItSaysSo();
};

void Form1OpenUnitTest::AFailedOpenChangesNothing_data()
{
    QTest::addColumn<QString>("before"); // the skin open before, or none
    QTest::addColumn<QString>("broken");
    // The file the error box's detail names; none where the message names it.
    QTest::addColumn<QString>("file");
    // The first text of each pair goes to WriteBrokenSkin as the kind. The last one matches none
    // of its conditions and so gets the false bitmap.
    const std::pair<const char*, const char*> cases[] = {
        {"missing image", ""}, {"image cut short", "cut.png"}, {"bitmap after good elements", "broken.bmp"}};
    // Three kinds, each from the empty start and over Aozora, make six rows.
    for (const auto& [broken, file] : cases) {
        QTest::addRow("start, %s", broken) << "" << broken << file;
        QTest::addRow("Aozora, %s", broken) << "Aozora.ini" << broken << file;
    }
}

void Form1OpenUnitTest::AFailedOpenChangesNothing()
{
    QFETCH(QString, before);
    QFETCH(QString, broken);
    QFETCH(QString, file);
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    if (!before.isEmpty()) {
        QVERIFY(DropFiles(form, {fixture.SkinPath(before)}));
        // A row other than the first and a clicked box move the window away from how a fresh open
        // leaves it, so falling back to the defaults would show as a difference.
        ClickRow(form, 3);
        ClickBox(form.CheckBox3);
    }
    const TShown shown = Shown(form);
    const QStringList recent = form.RecentSkins();
    const int row = fixture.Session().ItemIndex;

    // The drop itself is accepted even though the open fails; the failure shows in
    // fixture.Reports.
    QVERIFY(DropFiles(form, {WriteBrokenSkin(fixture, broken)}));
    QCOMPARE(fixture.Reports.size(), std::size_t(1));
    const QString detail = fixture.Reports[0].Detail;
    QVERIFY2(file.isEmpty() ? detail.isEmpty() : detail.contains(file), qPrintable(detail));
    QVERIFY(Shown(form) == shown);
    QCOMPARE(form.RecentSkins(), recent);
    QCOMPARE(fixture.Session().ItemIndex, row);
    // The boxes still act on the row shown.
    if (!before.isEmpty()) {
        const bool showImage = fixture.Session().Document.Btns[3].ShowImage;
        if (form.CheckBox1->isVisible()) ClickBox(form.CheckBox1);
        // With the box visible the click must flip the flag: from true, the right side is false ||
        // false, so false is expected. With the box hidden nothing was clicked, and the flag must
        // be true.
        QCOMPARE(fixture.Session().Document.Btns[3].ShowImage, !showImage || !form.CheckBox1->isVisible());
    }
}

// Saves Aozora once as the yardstick, lets an open fail, saves again to the same place and
// compares every file byte for byte.
void Form1OpenUnitTest::ASaveAfterAFailedOpenWritesTheSkinBeforeWhole()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    fixture.SaveChoice = fixture.OutPath("T/T.ssf");
    fs::create_directories(QStringToPath(fixture.OutPath("T")));
    form.S1->trigger();
    QVERIFY(WaitIdle(form));
    const auto whole = Files(QStringToPath(fixture.OutPath("T")));
    QVERIFY(whole.count("T.ssf"));
    // The folder is emptied so that files of the first save cannot stand in for ones the second
    // fails to write.
    fs::remove_all(QStringToPath(fixture.OutPath("T")));
    fs::create_directories(QStringToPath(fixture.OutPath("T")));

    QVERIFY(DropFiles(form, {WriteBrokenSkin(fixture, "image cut short")}));
    QCOMPARE(fixture.Reports.size(), std::size_t(1));
    form.S1->trigger();
    QVERIFY(WaitIdle(form));
    // Still the one report of the failed open: the save has added none.
    QCOMPARE(fixture.Reports.size(), std::size_t(1));
    // The path proposed is that of the skin still open, not one made from Cut.ini.
    QCOMPARE(fixture.SaveProposed.last(), fixture.OutPath("T/T.ssf"));
    QVERIFY(Files(QStringToPath(fixture.OutPath("T"))) == whole);
}

void Form1OpenUnitTest::ASecondOpenKeepsNothingOfTheFirst()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    // Aozora names a face and a next face; the Parts skin has no preference.
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    ClickRow(form, 3);
    if (form.CheckBox8->isVisible()) ClickBox(form.CheckBox8);
    const QString parts = fixture.WritePartsSkin();
    QVERIFY(DropFiles(form, {parts}));
    QVERIFY(fixture.Reports.empty());
    // The panel shows the row selected, of this skin.
    QCOMPARE(form.ListBox1->currentRow(), 0);
    QCOMPARE(form.Label5->text(), QString("Width=200"));
    QCOMPARE(form.StaticText2->text(), QString("parts\\window.bmp"));
    // Both outputs are named Parts.ssf in folders of their own, because Files compares names as
    // well as bytes.
    fixture.SaveChoice = fixture.OutPath("window/Parts.ssf");
    fs::create_directories(QStringToPath(fixture.OutPath("window")));
    form.S1->trigger();
    QVERIFY(WaitIdle(form));
    QVERIFY(fixture.Reports.empty());

    // What a session of its own writes of the same skin, as the command line does.
    fs::create_directories(QStringToPath(fixture.OutPath("work")));
    // This session shares the data folder but has its own work folder, and it never saw Aozora, so
    // anything left over in the window's session makes the outputs differ.
    TSkinSession alone(TSessionPaths{fixture.DataDir(), QStringToPath(fixture.OutPath("work"))});
    alone.LoadNotShowCaptions();
    alone.OpenSkin(QStringToPath(parts));
    fs::create_directories(QStringToPath(fixture.OutPath("alone")));
    alone.WriteTargetSkin(QStringToPath(fixture.OutPath("alone/Parts.ssf")));
    const std::string ssf = Bytes(QStringToPath(fixture.OutPath("window/Parts.ssf")));
    QCOMPARE(ssf, Bytes(QStringToPath(fixture.OutPath("alone/Parts.ssf"))));
    QVERIFY(ssf.find("Aozora") == std::string::npos);
    QVERIFY(ssf.find("SetTargetSSF") == std::string::npos);
    QVERIFY(Files(QStringToPath(fixture.OutPath("window"))) == Files(QStringToPath(fixture.OutPath("alone"))));
}

void Form1OpenUnitTest::TheTickedBoxesAreDrawnAfterEveryOpen()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    // The place looked at in the preview: 20 by 10, so all 200 pixels must be green after each
    // later open.
    const QRect analyzer(10, 20, 20, 10);
    const QRgb green = qRgb(0, 255, 0);
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    // Ticked while Aozora is open and not touched again, so the later opens must keep the tick and
    // draw by it.
    ClickBox(form.CheckBox4);
    QVERIFY(DropFiles(form, {fixture.WritePartsSkin()}));
    QVERIFY(form.CheckBox4->isChecked());
    QCOMPARE(CountColour(form.Image1->Picture(), analyzer, green), analyzer.width() * analyzer.height());
    // And again after a third.
    QVERIFY(DropFiles(form, {fixture.SkinPath("Parts.ini")}));
    QCOMPARE(CountColour(form.Image1->Picture(), analyzer, green), analyzer.width() * analyzer.height());
}

void Form1OpenUnitTest::ASkinWithNothingInItSaysSo_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("random bytes") << QByteArray("\x8f\x01\xff\xfe\x00\x13 no skin \x81", 20);
    QTest::newRow("only a remark") << QByteArray("; nothing here\r\n");
}

void Form1OpenUnitTest::ASkinWithNothingInItSaysSo()
{
    QFETCH(QByteArray, bytes);
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    // A real skin comes first, so that rows, pictures or labels left standing from it would be
    // noticed.
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    const fs::path file = fixture.SkinDir() / "Nothing.ini";
    // Written by length and in binary mode, so zero bytes and line ends reach the file unchanged.
    std::ofstream(file, std::ios::binary).write(bytes.constData(), bytes.size());
    QVERIFY(DropFiles(form, {PathToQString(file)}));
    // Unlike a broken skin, an empty one counts as opened: no error report, only the warning in
    // the status line.
    QVERIFY(fixture.Reports.empty());
    QCOMPARE(form.ListBox1->count(), 0);
    // Not the skin before under the new title: nothing, and a warning.
    QVERIFY(form.windowTitle().endsWith("[Nothing.ini]"));
    // A null image has width 0, so this accepts no picture at all or one a single pixel wide.
    QVERIFY(form.Image1->Picture().size().width() <= 1);
    QVERIFY2(form.StatusText->text().contains("Nothing.ini"), qPrintable(form.StatusText->text()));
    QVERIFY(form.StatusIcon->isVisible());
    QVERIFY(form.StatusText->font().bold());
    // The label keeps its caption but has no number after it, as no element is selected.
    QCOMPARE(form.Label3->text(), QString("X="));
    // The next good open takes the warning away.
    QVERIFY(DropFiles(form, {fixture.SkinPath("Aozora.ini")}));
    QVERIFY(!form.StatusIcon->isVisible());
    QVERIFY(!form.StatusText->text().contains("Nothing.ini"));
}

O2T_REGISTER_TEST(Form1OpenUnitTest);
#include "Form1OpenUnitTest.moc"
