#pragma once
// The skins File > Open Recent lists, kept in the settings between runs:
// most recent first, each once, at most kMax, and skins that are gone
// leave the list for good.

#include <functional>
#include <memory>

#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QSettings;

namespace o2t {

class TRecentSkins {
  public:
    static constexpr int kMax = 10;
    static constexpr const char* kKey = "Files/Recent";

    explicit TRecentSkins(std::shared_ptr<QSettings> settings);

    // The skins still there, most recent first.
    QStringList List() const;
    // The skin opened heads the list.
    void Add(const QString& path);
    void Clear();
    // Lists the skins in the menu, each opened through open, then the
    // clear command; the settings forget the skins that are gone.
    void FillMenu(QMenu& menu, QAction& clear, const std::function<void(const QString&)>& open);

  private:
    std::shared_ptr<QSettings> settings_;
};

} // namespace o2t
