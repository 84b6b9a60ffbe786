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
  // Whether the work was asked for and has not run since: queued, or missed while hidden.
  bool pending() const noexcept { return missed_ || queued_.isQueued(); }
  // Whether it changed. Shown again after a missed ask, or when `due` (what the work
  // reads changed in a way the owner tells), the work runs now; a missed ask the owner
  // tells may wait (`missedMayWait`, not due) is queued instead.
  bool setShown(bool shown, bool due = false, bool missedMayWait = false) {
    if (shown == shown_) return false;
    shown_ = shown;
    if (!shown_) return true;
    if (missed_ && missedMayWait && !due) {
      missed_ = false;
      queued_.ask();
    } else if (missed_ || due) {
      work_();
    }
    return true;
  }

 private:
  std::function<void()> work_;
  QueuedRun queued_;
  bool shown_ = true;
  bool missed_ = false;
};

}  // namespace sorrelby
