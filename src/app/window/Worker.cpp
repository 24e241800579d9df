#include "app/window/Worker.h"

#include <QThread>

namespace o2t {

TWorker::TWorker(QObject* parent) : QObject(parent) {}

TWorker::~TWorker()
{
    Wait();
}

void TWorker::Start(std::function<void()> work, std::function<void(std::exception_ptr)> done)
{
    Q_ASSERT(!thread_);
    auto failure = std::make_shared<std::exception_ptr>();
    thread_.reset(QThread::create([work = std::move(work), failure] {
        try {
            work();
        } catch (...) {
            *failure = std::current_exception();
        }
    }));
    thread_->setParent(this);
    // Queued: done runs on this object's thread once the work has returned.
    connect(
        thread_.get(), &QThread::finished, this,
        [this, failure, done = std::move(done)] {
            // The thread object goes later: this call belongs to its signal.
            thread_->wait();
            thread_.release()->deleteLater();
            done(*failure);
        },
        Qt::QueuedConnection);
    thread_->start();
}

void TWorker::Wait()
{
    if (thread_) thread_->wait();
}

} // namespace o2t
