#include "app/reload/SkinWatcher.h"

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

QStringList TSkinWatcher::StampsOf(const QStringList& files)
{
    QStringList stamps;
    for (const QString& file : files) {
        const TStamp stamp = StampOf(file);
        stamps << QString("%1\n%2 %3 %4 %5")
                      .arg(file)
                      .arg(stamp.Exists)
                      .arg(stamp.Size)
                      .arg(stamp.Modified.toMSecsSinceEpoch())
                      .arg(stamp.MetadataChanged.toMSecsSinceEpoch());
    }
    return stamps;
}

namespace {

// The folder of a file, or for a missing one the nearest folder of its
// path that exists: where it would appear.
QString FolderToWatch(const QString& file)
{
    QFileInfo folder(QFileInfo(file).absolutePath());
    while (!folder.isDir() && !folder.isRoot() && folder.absoluteFilePath() != folder.absolutePath())
        folder = QFileInfo(folder.absolutePath());
    return folder.absoluteFilePath();
}

} // namespace

void TSkinWatcher::Watch(const QStringList& files)
{
    Watch(files.isEmpty() ? TFind() : TFind([files] { return files; }));
}

void TSkinWatcher::Watch(TFind find)
{
    settle_.stop();
    fileSignalled_ = false;
    find_ = std::move(find);
    files_ = find_ ? find_() : QStringList();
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
    QStringList paths = Folders();
    for (const QString& file : files_)
        if (QFileInfo::exists(file)) paths << file;
    paths.removeDuplicates();
    const QStringList watched = watcher_.files() + watcher_.directories();
    QStringList added;
    for (const QString& path : paths)
        if (!watched.contains(path) && QFileInfo::exists(path)) added << path;
    if (!added.isEmpty()) watcher_.addPaths(added);
}

QStringList TSkinWatcher::Folders() const
{
    QStringList folders;
    for (const QString& file : files_)
        folders << FolderToWatch(file);
    folders.removeDuplicates();
    return folders;
}

void TSkinWatcher::Settled()
{
    // A folder also changes for files the skin does not read (an editor's
    // backup, a save beside the skin): only the skin's own files count, and
    // the files its names now find.
    bool changed = fileSignalled_;
    if (find_) {
        QStringList found = find_();
        found.removeDuplicates();
        if (found != files_) {
            changed = true;
            files_ = found;
            std::map<QString, TStamp> stamps;
            for (const QString& file : files_)
                stamps[file] = stamps_.count(file) ? stamps_[file] : TStamp{};
            stamps_ = std::move(stamps);
        }
    }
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
