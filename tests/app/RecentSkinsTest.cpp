// The recent-skins list itself, over settings of its own: at most ten
// entries, whether they come from Add or from settings written before.

#include <memory>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "TestRegistry.h"
#include "app/window/RecentSkins.h"

using namespace o2t;

namespace {

// Twelve skin files, Skin0.ini to Skin11.ini.
QStringList WriteSkins(const QTemporaryDir& dir)
{
    QStringList paths;
    for (int i = 0; i < 12; ++i) {
        const QString path = QDir::cleanPath(dir.filePath(QString("Skin%1.ini").arg(i)));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("[Window]\r\n") < 0) return {};
        paths << path;
    }
    return paths;
}

} // namespace

class RecentSkinsTest : public QObject {
    Q_OBJECT
  private slots:
    void AddKeepsTheTenMostRecent();
    void ListShowsTenOfALongerStoredList();
};

void RecentSkinsTest::AddKeepsTheTenMostRecent()
{
    const QTemporaryDir dir;
    const QStringList skins = WriteSkins(dir);
    QCOMPARE(skins.size(), 12);
    auto settings = std::make_shared<QSettings>(dir.filePath("settings.ini"), QSettings::IniFormat);
    TRecentSkins recent(settings);
    QStringList expected;
    for (int i = 0; i < 11; ++i) {
        recent.Add(skins[i]);
        expected.prepend(skins[i]);
    }
    expected.removeLast(); // the eleventh Add pushed out the first skin
    QCOMPARE(expected.size(), 10);
    QCOMPARE(recent.List(), expected);
    QCOMPARE(settings->value("Files/Recent").toStringList(), expected);
    // One added again moves to the top; the list does not grow.
    recent.Add(skins[5]);
    QCOMPARE(recent.List().size(), 10);
    QCOMPARE(recent.List().first(), skins[5]);
}

void RecentSkinsTest::ListShowsTenOfALongerStoredList()
{
    const QTemporaryDir dir;
    const QStringList skins = WriteSkins(dir);
    QCOMPARE(skins.size(), 12);
    auto settings = std::make_shared<QSettings>(dir.filePath("settings.ini"), QSettings::IniFormat);
    settings->setValue("Files/Recent", skins);
    const TRecentSkins recent(settings);
    QCOMPARE(recent.List(), skins.mid(0, 10));
    // Skins that are gone leave room for the ones after them.
    QFile::remove(skins[0]);
    QCOMPARE(recent.List(), skins.mid(1, 10));
}

O2T_REGISTER_TEST(RecentSkinsTest);
#include "RecentSkinsTest.moc"
