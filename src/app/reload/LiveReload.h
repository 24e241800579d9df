#pragma once
// View > Reload on Changes: what is open and the files it is read from, so
// that a change on disk opens it again. A change that comes while the window
// cannot open (a command or a dialog under way) waits for it; an editor that
// saves the same mistake again is told once.

#include <filesystem>
#include <functional>
#include <vector>

#include <QObject>
#include <QString>
#include <QTimer>

#include "app/reload/SkinWatcher.h"

namespace o2t {

class TLiveReload : public QObject {
    Q_OBJECT
  public:
    // Whether the window can open a skin now.
    using TReady = std::function<bool()>;

    explicit TLiveReload(TReady ready, QObject* parent = nullptr);

    // On or off; Watch follows. Turned on again, it catches up: when the
    // files watched before it was turned off have changed since, the skin
    // is due at once.
    void SetOn(bool on);
    bool On() const { return on_; }
    // After an open, or a failed one: what it opened, to open again.
    void Opened(const QString& path, const QString& skinName, bool failed);
    // The files of a skin, looked up anew at each call (a document's
    // SourceFileFinder, or the session's FailedOpenSources).
    using TSourceFinder = std::function<std::vector<std::filesystem::path>()>;
    // Watches the files the finder finds and the file opened; with keep,
    // also those watched so far (after a failed open, so that a change to
    // either opens it again). Off, watches nothing.
    void Watch(const TSourceFinder& sources, bool keep = false);
    const QString& Path() const { return path_; }
    const QString& SkinName() const { return skinName_; }
    // After a failed reload: whether to tell its error, not when the last
    // one failed the same way. A good open forgets it.
    bool TellFailure(const QString& error);
    const TSkinWatcher& Watcher() const { return *watcher_; }

  signals:
    // The open skin is due to be opened again.
    void Due(const QString& path, const QString& skinName);

  private:
    void Changed();

    TReady ready_;
    TSkinWatcher* watcher_ = nullptr;
    QTimer* retry_ = nullptr; // a change that came while the window was not ready
    bool on_ = true;
    QString path_;
    QString skinName_;
    QString lastError_;
    TSkinWatcher::TFind offFind_; // what was watched when it was turned off
    QStringList offStamps_;       // and how those files were then
};

} // namespace o2t
