#pragma once
// One piece of work at a time on a thread of its own, its end told on the
// owner's thread. The window opens, saves and converts through it, so that
// it keeps painting and answering meanwhile.

#include <exception>
#include <functional>
#include <memory>

#include <QObject>

class QThread;

namespace o2t {

class TWorker : public QObject {
    Q_OBJECT
  public:
    explicit TWorker(QObject* parent = nullptr);
    // Waits for the work under way: it may still use what its owner holds.
    ~TWorker() override;

    // True from Start until done is called.
    bool Running() const { return thread_ != nullptr; }
    // Runs work on the worker's thread; then done on this object's thread,
    // with the exception the work ended in (null when it succeeded). done
    // may start the next piece of work. Only one runs at a time.
    void Start(std::function<void()> work, std::function<void(std::exception_ptr)> done);
    // Blocks until the work under way has ended; done is not called then.
    void Wait();

  private:
    std::unique_ptr<QThread> thread_;
};

} // namespace o2t
