#pragma once
// Tells when the files an open skin is read from change on disk, once the
// writes have settled. Editors that save by writing a new file and renaming
// it over the old one are seen through the files' folders, and the files
// are watched anew after every change. The files are found again after
// every change too, so that a missing one that comes back where the skin's
// names find it (in another letter case, say) counts as a change.

#include <functional>
#include <map>

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace o2t {

class TSkinWatcher : public QObject {
    Q_OBJECT
  public:
    // How long the files must stay unchanged before a change is told.
    static constexpr int kSettleMs = 500;

    // The files to watch as the disk is when it is called; it must not
    // depend on anything a command on the worker thread changes.
    using TFind = std::function<QStringList()>;

    explicit TSkinWatcher(QObject* parent = nullptr);

    // Watches the files found (missing ones too) from now on, as they are
    // now, with their folders or, for a missing file, the nearest folder of
    // its path that exists; nothing watches nothing.
    void Watch(TFind find);
    // The same for a fixed list.
    void Watch(const QStringList& files);
    const QStringList& Files() const { return files_; }
    const TFind& Finder() const { return find_; }
    // The folders watched for the files.
    QStringList Folders() const;
    // How the files are on disk now, one line each, to compare with a later look.
    static QStringList StampsOf(const QStringList& files);

  signals:
    // A file has changed, appeared or gone, and nothing more has happened
    // for kSettleMs.
    void Changed();

  private:
    struct TStamp {
        bool Exists = false;
        qint64 Size = 0;
        QDateTime Modified;
        QDateTime MetadataChanged; // a file renamed over another has a new one

        friend bool operator==(const TStamp&, const TStamp&) = default;
    };
    static TStamp StampOf(const QString& file);

    void Settled();
    void WatchPaths();

    QFileSystemWatcher watcher_;
    QTimer settle_;
    TFind find_;
    QStringList files_;
    std::map<QString, TStamp> stamps_;
    bool fileSignalled_ = false;
};

} // namespace o2t
