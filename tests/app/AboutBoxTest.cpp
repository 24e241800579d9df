// The About box and its link label.

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "TestRegistry.h"
#include "app/about/TForm2.h"
#include "app/about/TURLLabel.h"
#include "base/Version.h"

using namespace o2t;

namespace {

const QColor kAqua(0, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kBlack(0, 0, 0);

// Delivers the event directly, without moving a real pointer. sendEvent returns only after the
// label has handled it, so the colour can be checked on the next line.
void Enter(TURLLabel& label)
{
    const QPointF inside(2, 2);
    QEnterEvent event(inside, inside, label.mapToGlobal(inside));
    QCoreApplication::sendEvent(&label, &event);
}

void Leave(TURLLabel& label)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&label, &event);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in "_data" supplies the rows for the
// test it is named after. Each test builds its own widget, so none depends on what another left
// behind. The class is declared in a source file, which is why the moc output is included at the
// end.
class AboutBoxTest : public QObject {
    Q_OBJECT
  private slots:
    void Layout();
    void OkClosesWithOk();
    void LinkOfTheAboutBox();
    void LabelDefaults();
    void ColoursFollowThePointer_data();
    void ColoursFollowThePointer();
    void PressOpensTheAddress_data();
    void PressOpensTheAddress();
    void SettersStoreTheValue();
};

void AboutBoxTest::Layout()
{
    TForm2 box;
    QCOMPARE(box.objectName(), QString("Form2"));
    QCOMPARE(box.windowTitle(), QString("About"));
    QCOMPARE(box.size(), QSize(342, 123));
    // Equal minimum and maximum sizes keep the user from resizing the box.
    QCOMPARE(box.minimumSize(), box.maximumSize());
    // Qt::Tool is made of several bits and testFlag asks for them all, so a plain dialog window
    // would not pass.
    QVERIFY(box.windowFlags().testFlag(Qt::Tool));
    QCOMPARE(box.Label1->text(), QString(kProgramTitle));
    QCOMPARE(box.Label3->text(), QString(kProgramTitle));
    QCOMPARE(box.Label1->pos(), QPoint(24, 16));
    QCOMPARE(box.Label3->pos(), QPoint(26, 18));
    QVERIFY(box.Label1->font().bold());
    QCOMPARE(box.Label3->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(box.Label1->palette().color(QPalette::WindowText), kBlack);
    // The black title lies over its blue shadow, and both fit the box.
    QVERIFY(box.children().indexOf(box.Label1) > box.children().indexOf(box.Label3));
    // The room for a title runs from its left edge to the box's right edge: 342 - 24 = 318 pixels
    // for Label1 and 342 - 26 = 316 for Label3.
    for (QLabel* title : {box.Label1, box.Label3})
        QVERIFY(QFontMetrics(title->font()).horizontalAdvance(title->text()) <= box.width() - title->x());
    QCOMPARE(box.Label2->text(), QString("The Ombrix To Tavrin Converter project"));
    QCOMPARE(box.Button1->text(), QString("OK"));
    QCOMPARE(box.Button1->geometry(), QRect(124, 92, 69, 21));
    for (QWidget* line : {static_cast<QWidget*>(box.Label2), static_cast<QWidget*>(box.URLLabel1)}) {
        QVERIFY(line->x() >= 0);
        // right() is the last column inside the rectangle, so in a box 342 wide it may be 341 at
        // most.
        QVERIFY(line->geometry().right() < box.width());
    }
}

void AboutBoxTest::OkClosesWithOk()
{
    TForm2 box;
    // A window that was never shown already counts as hidden, so without this the check after the
    // click would prove nothing.
    box.show();
    QTest::mouseClick(box.Button1, Qt::LeftButton);
    QVERIFY(box.isHidden());
    QCOMPARE(box.result(), int(QDialog::Accepted));
}

void AboutBoxTest::LinkOfTheAboutBox()
{
    TForm2 box;
    TURLLabel& link = *box.URLLabel1;
    QCOMPARE(link.text(), QString("https://example.org/ombrix-to-tavrin"));
    QVERIFY(link.Executable());
    QVERIFY(link.HotTrack());
    QCOMPARE(link.HotColor(), kNavy);
    QCOMPARE(link.PushedColor(), kRed);
    QCOMPARE(link.FontColor(), kNavy);
    QCOMPARE(link.font().pixelSize(), 12);

    QStringList opened;
    // Collects the addresses in a local list, so the test can see what was opened and how often.
    link.Opener = [&opened](const QString& address) { opened << address; };
    Enter(link);
    // The hot colour and the resting colour are both navy here, so entering changes nothing to be
    // seen; only the press turns the link red.
    QCOMPARE(link.FontColor(), kNavy);
    QTest::mousePress(&link, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(link.FontColor(), kRed);
    QCOMPARE(opened, QStringList({"https://example.org/ombrix-to-tavrin"}));
    QTest::mouseRelease(&link, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(link.FontColor(), kNavy);
}

void AboutBoxTest::LabelDefaults()
{
    TURLLabel label;
    QVERIFY(!label.Executable());
    QVERIFY(label.HotTrack());
    QCOMPARE(label.HotColor(), kAqua);
    QCOMPARE(label.PushedColor(), kRed);
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
    // The published names reach the same values.
    QCOMPARE(label.property("HotColor").value<QColor>(), kAqua);
    QCOMPARE(label.property("Executable").toBool(), false);
}

// Each row gives the label's settings, then the colour expected after each of the four steps:
// enter, press, release, leave.
void AboutBoxTest::ColoursFollowThePointer_data()
{
    QTest::addColumn<bool>("hotTrack");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<QColor>("entered");
    QTest::addColumn<QColor>("pressed");
    QTest::addColumn<QColor>("released");
    QTest::addColumn<QColor>("left");
    QTest::newRow("released inside") << true << QPoint(3, 3) << kAqua << kRed << kAqua << kBlack;
    // With the label 120 by 12, this point lies left of it and below it. The release alone must
    // bring back black, before any leave event arrives.
    QTest::newRow("released outside") << true << QPoint(-5, 40) << kAqua << kRed << kBlack << kBlack;
    // Without hot tracking even the press leaves the colour alone.
    QTest::newRow("no hot tracking") << false << QPoint(3, 3) << kBlack << kBlack << kBlack << kBlack;
}

void AboutBoxTest::ColoursFollowThePointer()
{
    QFETCH(bool, hotTrack);
    QFETCH(QPoint, releaseAt);
    QFETCH(QColor, entered);
    QFETCH(QColor, pressed);
    QFETCH(QColor, released);
    QFETCH(QColor, left);
    TURLLabel label;
    label.setText("https://example.org/");
    label.resize(120, 12);
    // Sets the resting colour, the one the label must return to once the pointer has gone.
    label.SetFontColor(kBlack);
    label.SetHotTrack(hotTrack);
    Enter(label);
    QCOMPARE(label.FontColor(), entered);
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(label.FontColor(), pressed);
    QTest::mouseRelease(&label, Qt::LeftButton, {}, releaseAt);
    QCOMPARE(label.FontColor(), released);
    // After a release outside, the label is black already, and the leave event must keep it so.
    Leave(label);
    QCOMPARE(label.FontColor(), left);
}

// The last column is the number of addresses a press must open. Any of the three buttons opens
// one, with or without hot tracking; only a label that is not executable opens none.
void AboutBoxTest::PressOpensTheAddress_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("hotTrack");
    QTest::addColumn<int>("opens");
    QTest::newRow("left") << Qt::LeftButton << true << true << 1;
    QTest::newRow("right") << Qt::RightButton << true << true << 1;
    QTest::newRow("middle") << Qt::MiddleButton << true << true << 1;
    QTest::newRow("without hot tracking") << Qt::LeftButton << true << false << 1;
    QTest::newRow("not executable") << Qt::LeftButton << false << true << 0;
}

void AboutBoxTest::PressOpensTheAddress()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, executable);
    QFETCH(bool, hotTrack);
    QFETCH(int, opens);
    TURLLabel label;
    label.setText("https://example.org/page");
    label.resize(120, 12);
    label.SetExecutable(executable);
    label.SetHotTrack(hotTrack);
    QStringList opened;
    label.Opener = [&opened](const QString& address) { opened << address; };
    QTest::mousePress(&label, button, {}, QPoint(3, 3));
    // Opened at the press; the release adds nothing.
    QCOMPARE(opened.size(), opens);
    QTest::mouseRelease(&label, button, {}, QPoint(3, 3));
    QCOMPARE(opened.size(), opens);
    // first() needs a list that is not empty, so the row expecting no address skips this check.
    if (opens) QCOMPARE(opened.first(), QString("https://example.org/page"));
}

// Each value set differs from the one LabelDefaults finds, for example navy instead of aqua for
// the hot colour, so a setter that did nothing would fail here.
void AboutBoxTest::SettersStoreTheValue()
{
    TURLLabel label;
    label.SetHotColor(kNavy);
    label.SetPushedColor(kBlack);
    label.SetHotTrack(false);
    label.SetExecutable(true);
    QCOMPARE(label.HotColor(), kNavy);
    QCOMPARE(label.PushedColor(), kBlack);
    QVERIFY(!label.HotTrack());
    QVERIFY(label.Executable());
    // setProperty returns true only for a property the class declares; for an unknown name it
    // would add a dynamic one and return false.
    QVERIFY(label.setProperty("PushedColor", QColor(kAqua)));
    QCOMPARE(label.PushedColor(), kAqua);
}

O2T_REGISTER_TEST(AboutBoxTest);
#include "AboutBoxTest.moc"
