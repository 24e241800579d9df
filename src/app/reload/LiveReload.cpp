#include "app/reload/LiveReload.h"

#include "app/window/QtConversions.h"

namespace o2t {

TLiveReload::TLiveReload(TReady ready, QObject* parent) : QObject(parent), ready_(std::move(ready))
{
    watcher_ = new TSkinWatcher(this);
    retry_ = new QTimer(this);
    retry_->setSingleShot(true);
    retry_->setInterval(TSkinWatcher::kSettleMs);
    connect(watcher_, &TSkinWatcher::Changed, this, &TLiveReload::Changed);
    connect(retry_, &QTimer::timeout, this, &TLiveReload::Changed);
}

void TLiveReload::SetOn(bool on)
{
    if (on == on_) return;
    on_ = on;
    if (!on) {
        offFind_ = watcher_->Finder();
        offStamps_ = TSkinWatcher::StampsOf(offFind_ ? offFind_() : QStringList());
        return;
    }
    const bool changed = offFind_ && TSkinWatcher::StampsOf(offFind_()) != offStamps_;
    offFind_ = {};
    offStamps_.clear();
    // After the command that turned it on has ended.
    if (changed) QMetaObject::invokeMethod(this, &TLiveReload::Changed, Qt::QueuedConnection);
}

void TLiveReload::Opened(const QString& path, const QString& skinName, bool failed)
{
    path_ = path;
    skinName_ = skinName;
    if (!failed) lastError_.clear();
}

void TLiveReload::Watch(const TSourceFinder& sources, bool keep)
{
    if (!on_) {
        watcher_->Watch(TSkinWatcher::TFind());
        return;
    }
    // The files as the skin's names find them at each look, so that an image
    // that comes back in another letter case is seen.
    const TSkinWatcher::TFind kept = keep ? watcher_->Finder() : TSkinWatcher::TFind();
    watcher_->Watch([kept, find = sources, path = path_] {
        QStringList files = kept ? kept() : QStringList();
        if (find)
            for (const std::filesystem::path& file : find())
                files << PathToQString(file);
        if (!path.isEmpty()) files << path;
        return files;
    });
}

bool TLiveReload::TellFailure(const QString& error)
{
    const bool repeated = error == lastError_;
    lastError_ = error;
    return !repeated;
}

void TLiveReload::Changed()
{
    if (path_.isEmpty() || !on_) return;
    // Not under a dialog or another command: the change waits for them.
    if (!ready_()) {
        retry_->start();
        return;
    }
    emit Due(path_, skinName_);
}

} // namespace o2t
