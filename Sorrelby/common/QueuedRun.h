#pragma once
// A piece of work run once on a later turn of the event loop, however many times it
// is asked for before then: a view model asks at each change it follows and works
// once for the lot. A run made directly in the meantime takes the queued one's place.

#include <functional>
#include <utility>

#include <QMetaObject>
#include <QObject>

namespace sorrelby {

class QueuedRun {
 public:
  // `owner` holds this object; its end drops a run still queued.
  QueuedRun(QObject* owner, std::function<void()> work) : owner_(owner), work_(std::move(work)) {}
  QueuedRun(const QueuedRun&) = delete;
  QueuedRun& operator=(const QueuedRun&) = delete;

  // Queues the work unless it is queued already.
  void ask() {
    if (queued_) return;
    queued_ = true;
    QMetaObject::invokeMethod(
        owner_,
        [this] {
          if (queued_) work_();
        },
        Qt::QueuedConnection);
  }
  // Tells that the work runs now: the queued run, if any, is not needed any more.
  // The work calls it first.
  void running() noexcept { queued_ = false; }
  bool isQueued() const noexcept { return queued_; }

 private:
  QObject* owner_;
  std::function<void()> work_;
  bool queued_ = false;
};

}  // namespace sorrelby
