#pragma once
// A view model's rebuild that waits while its view is hidden: asked for while the view
// shows, it runs once on a later turn of the event loop (a QueuedRun); asked for while
// hidden, it is only noted, and the view shown again runs it at once, before the view
// is drawn with what it missed.

#include <functional>
#include <utility>

#include <QObject>

#include "Sorrelby/common/QueuedRun.h"

namespace sorrelby {

class ShownRun {
 public:
  // `owner` holds this object; its end drops a run still queued. Shown at first.
  ShownRun(QObject* owner, std::function<void()> work)
      : work_(std::move(work)), queued_(owner, [this] {
          if (shown_) return work_();
          queued_.running();
          missed_ = true;
        }) {}
  ShownRun(const ShownRun&) = delete;
  ShownRun& operator=(const ShownRun&) = delete;

  void ask() {
    if (shown_) {
      queued_.ask();
    } else {
      missed_ = true;
    }
  }
  // Tells that the work runs now; the work calls it first.
  void running() noexcept {
    queued_.running();
    missed_ = false;
  }
  bool shown() const noexcept { return shown_; }
  // Whether it changed. Shown again after a missed ask, or when `due` (what the work
  // reads changed in a way the owner tells), the work runs now.
  bool setShown(bool shown, bool due = false) {
    if (shown == shown_) return false;
    shown_ = shown;
    if (shown_ && (missed_ || due)) work_();
    return true;
  }

 private:
  std::function<void()> work_;
  QueuedRun queued_;
  bool shown_ = true;
  bool missed_ = false;
};

}  // namespace sorrelby
