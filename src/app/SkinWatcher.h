#pragma once
// Tells when the files an open skin is read from change on disk, once the
// writes have settled. Editors that save by writing a new file and renaming
// it over the old one are seen through the files' folders, and the files
// are watched anew after every change.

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

    explicit TSkinWatcher(QObject* parent = nullptr);

    // Watches these files (missing ones too) and their folders from now on,
    // as they are now; an empty list watches nothing.
    void Watch(const QStringList& files);
    const QStringList& Files() const { return files_; }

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
    QStringList files_;
    std::map<QString, TStamp> stamps_;
    bool fileSignalled_ = false;
};

} // namespace o2t
