/*
 * Keeps the list of recent skins in the settings and builds its menu. Nothing is cached: each call
 * reads the settings anew, so separate objects over the same settings agree. List only filters out
 * missing files; FillMenu also writes the filtered list back.
 */
#include "app/window/RecentSkins.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QSettings>

namespace o2t {

TRecentSkins::TRecentSkins(std::shared_ptr<QSettings> settings) : settings_(std::move(settings)) {}

QStringList TRecentSkins::List() const
{
    QStringList recent;
    for (const QString& path : settings_->value(kKey).toStringList())
        if (QFileInfo(path).isFile() && recent.size() < kMax) recent << path;
    return recent;
}

void TRecentSkins::Add(const QString& path)
{
    QStringList recent = settings_->value(kKey).toStringList();
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Removed before it is put in front, so a skin opened again moves up instead of appearing
    // twice. The comparison is of the cleaned absolute path, letter for letter.
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > kMax)
        recent.removeLast();
    settings_->setValue(kKey, recent);
}

void TRecentSkins::Clear()
{
    settings_->remove(kKey);
}

void TRecentSkins::FillMenu(QMenu& menu, QAction& clear, const std::function<void(const QString&)>& open)
{
    // Skins that are gone leave the list for good.
    const QStringList recent = List();
    if (recent != settings_->value(kKey).toStringList()) {
        if (recent.isEmpty())
            settings_->remove(kKey);
        else
            settings_->setValue(kKey, recent);
    }
    menu.clear();
    const QFontMetrics metrics(menu.font());
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        QString shown = metrics.elidedText(QDir::toNativeSeparators(path), Qt::ElideMiddle, 480);
        // Doubled so that Qt shows an ampersand instead of taking it for a mnemonic; done after
        // the cut, which could split a pair.
        shown.replace('&', "&&");
        // Only the first nine get a digit as mnemonic.
        QAction* action = menu.addAction(i < 9 ? QString("&%1 %2").arg(i + 1).arg(shown) : shown);
        action->setData(path);
        action->setToolTip(path);
        QObject::connect(action, &QAction::triggered, &menu, [open, path] { open(path); });
    }
    menu.addSeparator();
    menu.addAction(&clear);
    clear.setEnabled(!recent.isEmpty());
}

} // namespace o2t
