#include "app/SkinWatcher.h"

#include <QDir>
#include <QFileInfo>

namespace o2t {

TSkinWatcher::TSkinWatcher(QObject* parent) : QObject(parent)
{
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &TSkinWatcher::Settled);
    // Every write restarts the wait, so a save in several writes is one change.
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] {
        fileSignalled_ = true;
        settle_.start();
    });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { settle_.start(); });
}

TSkinWatcher::TStamp TSkinWatcher::StampOf(const QString& file)
{
    const QFileInfo info(file);
    if (!info.exists()) return {};
    return {true, info.size(), info.lastModified(), info.metadataChangeTime()};
}

void TSkinWatcher::Watch(const QStringList& files)
{
    settle_.stop();
    fileSignalled_ = false;
    files_ = files;
    files_.removeDuplicates();
    stamps_.clear();
    for (const QString& file : files_)
        stamps_[file] = StampOf(file);
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    WatchPaths();
}

void TSkinWatcher::WatchPaths()
{
    // A file that was replaced or removed has left the watch; it is taken
    // up again where it is back.
    QStringList paths;
    for (const QString& file : files_) {
        paths << QFileInfo(file).absolutePath();
        if (QFileInfo::exists(file)) paths << file;
    }
    paths.removeDuplicates();
    const QStringList watched = watcher_.files() + watcher_.directories();
    QStringList added;
    for (const QString& path : paths)
        if (!watched.contains(path) && QFileInfo::exists(path)) added << path;
    if (!added.isEmpty()) watcher_.addPaths(added);
}

void TSkinWatcher::Settled()
{
    // A folder also changes for files the skin does not read (an editor's
    // backup, a save beside the skin): only the skin's own files count.
    bool changed = fileSignalled_;
    for (auto& [file, stamp] : stamps_) {
        TStamp now = StampOf(file);
        if (now != stamp) changed = true;
        stamp = now;
    }
    fileSignalled_ = false;
    WatchPaths();
    if (changed) emit Changed();
}

} // namespace o2t
