// Live reload: the open skin is opened again once its files have changed on
// disk and the writes have settled, keeping the row, the options, the zoom,
// the tab and the element boxes the user set; it follows the files as the
// skin's names find them, in any letter case; a failed reload keeps the last
// pictures and tells its error once; the status bar tells the newest news;
// the menu entry turns it off for good.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "AppFixture.h"
#include "TestRegistry.h"
#include "app/reload/LiveReload.h"
#include "app/window/QtConversions.h"
#include "app/reload/SkinWatcher.h"
#include "app/window/TForm1.h"
#include "app/window/TImageView.h"
#include "image/BmpDecoder.h"
#include "image/GraphicUnit.h"
#include "session/SkinSession.h"
#include "base/Version.h"

using namespace o2t;

namespace fs = std::filesystem;

namespace {

// Where the Parts skin's button lies in the pictures.
const QRect kButton(60, 10, 20, 30);
// Long enough for a reload on a busy machine; the reload itself follows the
// writes by half a second.
constexpr int kReloadTimeout = 10000;

// How an editor saves a file.
enum class TWrite { InPlace, RenamedOver };

void Save(const fs::path& file, const std::string& bytes, TWrite how)
{
    const fs::path written = how == TWrite::InPlace ? file : fs::path(file) += ".new";
    std::ofstream(written, std::ios::binary | std::ios::trunc) << bytes;
    if (how == TWrite::RenamedOver) fs::rename(written, file);
}

// The Parts skin's button image all in one colour.
std::string ButtonImage(TColor colour)
{
    TBitmap bitmap;
    SetBitmapSize(bitmap, 20, 61);
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 20; ++x)
            bitmap.SetPixel(x, y, colour);
    const std::vector<std::uint8_t> bytes = EncodeBmp(bitmap);
    return {bytes.begin(), bytes.end()};
}

fs::path ButtonFile(const TAppFixture& fixture)
{
    return fixture.SkinDir() / "parts" / "button.bmp";
}

int Shown(TImageView* view, QRgb colour)
{
    return CountColour(view->Picture(), kButton, colour);
}

} // namespace

Q_DECLARE_METATYPE(TWrite)

class Form1ReloadTest : public QObject {
    Q_OBJECT
  private slots:
    void AChangedImageIsShownWithTheViewKept_data();
    void AChangedImageIsShownWithTheViewKept();
    void ABrokenWriteKeepsTheLastPicturesUntilAGoodOne();
    void FilesBesideTheSkinChangeNothing();
    void AnArchiveIsOpenedAgainAsTheSameSkin();
    void AnImageBackUnderAnotherCaseIsSeen_data();
    void AnImageBackUnderAnotherCaseIsSeen();
    void TheElementBoxesSetAreKept();
    void TheStatusBarTellsTheNewestNews();
    void TheMenuEntryTurnsItOffForGood();
    void TurnedOnAgainItCatchesUp();
    void AChangeWaitsUntilTheWindowIsReady();
};

void Form1ReloadTest::AChangedImageIsShownWithTheViewKept_data()
{
    QTest::addColumn<TWrite>("how");
    QTest::newRow("written in place") << TWrite::InPlace;
    QTest::newRow("renamed over the old file") << TWrite::RenamedOver;
}

void Form1ReloadTest::AChangedImageIsShownWithTheViewKept()
{
    QFETCH(TWrite, how);
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.WritePartsSkin()}));
    ClickRow(form, 3); // the button
    ClickBox(form.CheckBox3);
    ClickBox(form.CheckBox4);
    form.SetZoom(2);
    form.Tab1->setCurrentIndex(1);
    QCOMPARE(form.Label3->text(), QString("X=60"));
    QVERIFY(Shown(form.Image2, qRgb(0, 0, 255)) > 0);
    QVERIFY(form.Watcher().Files().contains(PathToQString(ButtonFile(fixture))));
    QSignalSpy finished(&form, &TForm1::CommandFinished);

    Save(ButtonFile(fixture), ButtonImage(RGBColor(255, 0, 255 - 1)), how);
    QTRY_VERIFY_WITH_TIMEOUT(Shown(form.Image2, qRgb(255, 0, 254)) > 0, kReloadTimeout);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(Shown(form.Image2, qRgb(0, 0, 255)), 0);
    QVERIFY(fixture.Reports.empty());
    // The row, the options, the zoom and the tab are as they were.
    QCOMPARE(form.ListBox1->currentRow(), 3);
    QCOMPARE(fixture.Session().ItemIndex, 3);
    QCOMPARE(form.Label3->text(), QString("X=60"));
    QVERIFY(form.CheckBox3->isChecked() && form.CheckBox4->isChecked());
    QCOMPARE(CountColour(form.Image1->Picture(), QRect(10, 20, 20, 10), qRgb(0, 255, 0)), 200); // the analyzer
    QCOMPARE(form.Zoom(), 2);
    QCOMPARE(form.Image2->size(), QSize(400, 200));
    QCOMPARE(form.Tab1->currentIndex(), 1);
    QVERIFY(form.Image2->isVisible() && form.Image1->isHidden());
    // The focus rectangle marks the button again, and nothing else differs.
    const TBtn& button = fixture.Session().Document.Btns[3];
    const QRect marked(button.PosX, button.PosY, button.Width, button.StateHeight);
    const std::vector<QPoint> differences = Differences(form.Image2->Picture(), fixture.Session().States.Pressed);
    QVERIFY(!differences.empty());
    for (const QPoint& p : differences)
        QVERIFY(OnFrame(p, marked));
    QVERIFY2(form.StatusText->text().contains("Parts.ini"), qPrintable(form.StatusText->text()));
    // The file replaced is watched again: the next save is seen too.
    Save(ButtonFile(fixture), ButtonImage(RGBColor(0, 128, 0)), how);
    QTRY_VERIFY_WITH_TIMEOUT(Shown(form.Image2, qRgb(0, 128, 0)) > 0, kReloadTimeout);
}

void Form1ReloadTest::ABrokenWriteKeepsTheLastPicturesUntilAGoodOne()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.WritePartsSkin()}));
    const QImage before = form.Image1->Picture();
    QSignalSpy finished(&form, &TForm1::CommandFinished);

    // Twice the same mistake: one report.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        Save(ButtonFile(fixture), "BM not a bitmap " + std::to_string(attempt), TWrite::InPlace);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), attempt, kReloadTimeout);
        QCOMPARE(fixture.Reports.size(), std::size_t(1));
        QCOMPARE(fixture.Reports[0].Text, QString("ビットマップイメージが不正です."));
        QCOMPARE(form.Image1->Picture(), before);
        QVERIFY2(form.StatusText->text().contains("Parts.ini"), qPrintable(form.StatusText->text()));
    }

    Save(ButtonFile(fixture), ButtonImage(RGBColor(255, 0, 0)), TWrite::InPlace);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, kReloadTimeout);
    QCOMPARE(fixture.Reports.size(), std::size_t(1));
    QVERIFY(Shown(form.Image1, qRgb(255, 0, 0)) > 0);
    QVERIFY(Differences(form.Image1->Picture(), fixture.Session().States.Normal).empty());
}

void Form1ReloadTest::FilesBesideTheSkinChangeNothing()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.WritePartsSkin()}));
    QSignalSpy finished(&form, &TForm1::CommandFinished);
    // An editor's backup and a save beside the skin, then a change that counts.
    std::ofstream(fixture.SkinDir() / "parts" / "button.bmp~", std::ios::binary) << "backup";
    fixture.SaveChoice = fixture.SkinPath("Parts.ssf");
    form.S1->trigger();
    QVERIFY(WaitIdle(form));
    QCOMPARE(finished.count(), 1);
    Save(ButtonFile(fixture), ButtonImage(RGBColor(255, 0, 0)), TWrite::InPlace);
    QTRY_VERIFY_WITH_TIMEOUT(Shown(form.Image1, qRgb(255, 0, 0)) > 0, kReloadTimeout);
    QCOMPARE(finished.count(), 2);
    QVERIFY(fixture.Reports.empty());
}

void Form1ReloadTest::AnArchiveIsOpenedAgainAsTheSameSkin()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    fixture.SkinChoice = 1;
    const QString zip = fixture.WriteZip("Pack.zip", {"青空", "夕焼け/深い"});
    QVERIFY(DropFiles(form, {zip}));
    QCOMPARE(form.Watcher().Files(), QStringList({zip}));
    QSignalSpy finished(&form, &TForm1::CommandFinished);

    fixture.WriteZip("Pack.zip", {"青空", "夕焼け/深い"});
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kReloadTimeout);
    QVERIFY(fixture.Reports.empty());
    QCOMPARE(fixture.SkinsOffered.size(), std::size_t(1)); // not asked again
    QCOMPARE(form.windowTitle(), QString(kProgramTitle) + QString(" [Pack.zip: 夕焼け/深い/Aozora.ini]"));
    QVERIFY(form.StatusText->text().contains("Pack.zip"));
}

void Form1ReloadTest::AnImageBackUnderAnotherCaseIsSeen_data()
{
    // What goes away and comes back: the image, or the folder it lies in.
    QTest::addColumn<QString>("moved");
    QTest::newRow("the image") << "parts/button.bmp";
    QTest::newRow("its folder") << "parts";
}

void Form1ReloadTest::AnImageBackUnderAnotherCaseIsSeen()
{
    QFETCH(QString, moved);
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    fixture.WritePartsSkin();
    fixture.WriteBmp("window.bmp", 200, 100, [](int, int) { return RGBColor(128, 128, 128); });
    // The skin names its files in other letter cases than the disk's.
    const QString skin = fixture.WriteSkin("Cased.ini", "[Window]\n"
                                                        "Image=WINDOW.bmp\n"
                                                        "\n"
                                                        "[Button]\n"
                                                        "Image=PARTS\\Button.Bmp\n"
                                                        "PosX=60\nPosY=10\nWidth=20\n");
    QVERIFY(DropFiles(form, {skin}));
    QVERIFY(Shown(form.Image1, qRgb(0, 0, 255)) > 0);
    QSignalSpy finished(&form, &TForm1::CommandFinished);

    const fs::path from = fixture.SkinDir() / QStringToPath(moved);
    const fs::path away = fixture.SkinDir() / "away";
    fs::rename(from, away);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kReloadTimeout);
    QCOMPARE(Shown(form.Image1, qRgb(0, 0, 255)), 0);

    // Back where the names find it: the preview and the save have it again.
    fs::rename(away, from);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, kReloadTimeout);
    QVERIFY(Shown(form.Image1, qRgb(0, 0, 255)) > 0);
    QVERIFY(Differences(form.Image1->Picture(), fixture.Session().States.Normal).empty());
    QVERIFY(form.Watcher().Files().contains(PathToQString(ButtonFile(fixture))));
}

void Form1ReloadTest::TheElementBoxesSetAreKept()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    const QString skin = fixture.WritePartsSkin();
    QVERIFY(DropFiles(form, {skin}));
    const TSkinDocument& document = fixture.Session().Document;
    const auto boxes = [&document](int row) {
        const TBtn& e = document.Btns[static_cast<std::size_t>(row)];
        return std::tuple(e.ShowImage, e.ShowCaption, e.PushButton, e.StateHeight);
    };
    // The seek bar and the button hidden, the label's caption hidden, the
    // button's push-button box turned.
    const auto seekAsRead = boxes(1), labelAsRead = boxes(4), buttonAsRead = boxes(3);
    ClickRow(form, 1);
    ClickBox(form.CheckBox1);
    ClickRow(form, 4);
    ClickBox(form.CheckBox2);
    ClickRow(form, 3);
    ClickBox(form.CheckBox1);
    ClickBox(form.CheckBox8);
    const auto label = boxes(4), button = boxes(3);
    QVERIFY(boxes(1) != seekAsRead && label != labelAsRead && button != buttonAsRead);
    const bool pushButton = form.CheckBox8->isChecked();
    QSignalSpy finished(&form, &TForm1::CommandFinished);

    // The seek bar's section now names another image: it is shown as the
    // skin says; the others keep what the user set.
    std::ifstream in(QStringToPath(skin), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string seekImage = "Image=parts\\seek.bmp";
    QVERIFY(text.find(seekImage) != std::string::npos);
    text.replace(text.find(seekImage), seekImage.size(), "Image=parts\\analyzer.bmp");
    Save(QStringToPath(skin), text, TWrite::InPlace);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kReloadTimeout);
    QVERIFY(fixture.Reports.empty());
    QVERIFY(std::get<0>(boxes(1)));
    QCOMPARE(boxes(4), label);
    QCOMPARE(boxes(3), button);
    QCOMPARE(form.ListBox1->currentRow(), 3);
    QCOMPARE(form.CheckBox8->isChecked(), pushButton);
    QVERIFY(!form.CheckBox1->isChecked());
    // The hidden button is not drawn.
    QCOMPARE(Shown(form.Image1, qRgb(0, 0, 255)), 0);
}

void Form1ReloadTest::TheStatusBarTellsTheNewestNews()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.WritePartsSkin()}));
    QSignalSpy finished(&form, &TForm1::CommandFinished);
    fixture.SaveChoice = fixture.OutPath("Parts.ssf");
    form.S1->trigger();
    QVERIFY(WaitIdle(form));
    // Where it went, too.
    const QString folder = QDir::toNativeSeparators(QFileInfo(fixture.OutPath("Parts.ssf")).absolutePath());
    QCOMPARE(form.StatusText->text(), QString("%1 に Parts.ssf を保存しました").arg(folder));

    Save(ButtonFile(fixture), ButtonImage(RGBColor(255, 0, 0)), TWrite::InPlace);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, kReloadTimeout);
    QVERIFY2(form.StatusText->text().contains("Parts.ini"), qPrintable(form.StatusText->text()));
    const QString reloaded = form.StatusText->text();
    Save(ButtonFile(fixture), "BM not a bitmap", TWrite::InPlace);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, kReloadTimeout);
    QVERIFY2(form.StatusText->text() != reloaded && form.StatusText->text().contains("Parts.ini"),
             qPrintable(form.StatusText->text()));
    // The output folder stays a click away.
    QVERIFY(form.OpenFolderButton->isVisible());
}

void Form1ReloadTest::TheMenuEntryTurnsItOffForGood()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(form.LiveReload->isChecked());
    QVERIFY(form.ViewMenu->actions().contains(form.LiveReload));
    QVERIFY(DropFiles(form, {fixture.WritePartsSkin()}));
    QVERIFY(form.Watcher().Files().contains(fixture.SkinPath("Parts.ini")));

    form.LiveReload->trigger();
    QVERIFY(form.Watcher().Files().isEmpty());
    QCOMPARE(QSettings(fixture.SettingsFile(), QSettings::IniFormat).value(TForm1::kLiveReloadKey).toBool(), false);
    const std::unique_ptr<TForm1> next = fixture.NewForm();
    QVERIFY(!next->LiveReload->isChecked());
    QVERIFY(DropFiles(*next, {fixture.SkinPath("Parts.ini")}));
    QVERIFY(next->Watcher().Files().isEmpty());
    next->LiveReload->trigger();
    QVERIFY(next->Watcher().Files().contains(PathToQString(ButtonFile(fixture))));
}

void Form1ReloadTest::TurnedOnAgainItCatchesUp()
{
    TAppFixture fixture;
    TForm1& form = fixture.Form();
    QVERIFY(DropFiles(form, {fixture.WritePartsSkin()}));
    QSignalSpy finished(&form, &TForm1::CommandFinished);
    // Off and on with nothing changed: nothing to do.
    form.LiveReload->trigger();
    form.LiveReload->trigger();
    QTest::qWait(2 * TSkinWatcher::kSettleMs);
    QCOMPARE(finished.count(), 0);

    form.LiveReload->trigger();
    Save(ButtonFile(fixture), ButtonImage(RGBColor(255, 0, 0)), TWrite::InPlace);
    QTest::qWait(2 * TSkinWatcher::kSettleMs);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(Shown(form.Image1, qRgb(255, 0, 0)), 0);
    form.LiveReload->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kReloadTimeout);
    QVERIFY(Shown(form.Image1, qRgb(255, 0, 0)) > 0);
    QVERIFY(fixture.Reports.empty());
}

void Form1ReloadTest::AChangeWaitsUntilTheWindowIsReady()
{
    TAppFixture fixture;
    const QString skin = fixture.WritePartsSkin();
    bool ready = false;
    TLiveReload reload([&ready] { return ready; });
    QSignalSpy due(&reload, &TLiveReload::Due);
    reload.Opened(skin, "Inner/Parts.ini", false);
    reload.Watch({}); // nothing read: the file opened only
    QCOMPARE(reload.Watcher().Files(), QStringList({skin}));

    // A change while the window is busy waits for it, however long.
    Save(QStringToPath(skin), "[Window]\n", TWrite::InPlace);
    QTest::qWait(4 * TSkinWatcher::kSettleMs);
    QCOMPARE(due.count(), 0);
    ready = true;
    QTRY_COMPARE_WITH_TIMEOUT(due.count(), 1, kReloadTimeout);
    QCOMPARE(due.first(), QVariantList({skin, QString("Inner/Parts.ini")}));

    // The same failure is told once, until a good open.
    QVERIFY(reload.TellFailure("broken"));
    QVERIFY(!reload.TellFailure("broken"));
    QVERIFY(reload.TellFailure("broken otherwise"));
    reload.Opened(skin, {}, false);
    QVERIFY(reload.TellFailure("broken otherwise"));

    // Off, nothing is watched.
    reload.SetOn(false);
    reload.Watch({});
    QVERIFY(reload.Watcher().Files().isEmpty());
}

O2T_REGISTER_TEST(Form1ReloadTest);
#include "Form1ReloadTest.moc"
