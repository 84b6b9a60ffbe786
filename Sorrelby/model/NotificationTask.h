#pragma once
// The reminders' planning task: it sleeps a quiet time, then waits for the task
// before it to end, then runs its work unless it was cancelled meanwhile. Each new
// planning cancels the one before and waits for it, so at most one plan runs at a
// time and plans run in the order they were asked for, while a burst of changes
// costs one plan. A cancelled task that sleeps wakes at once and still waits for
// its predecessor before it ends, so its successor never overtakes a running plan.
// The work receives a stop token, requested by a cancellation, and a completion
// that it calls once when it is done. Main thread only.

#include <functional>
#include <memory>
#include <stop_token>

namespace sorrelby {

class Clock;

class NotificationTask {
 public:
  using Work = std::function<void(std::stop_token stop, std::function<void()> done)>;

  // No task: cancelling it does nothing and it counts as finished.
  NotificationTask() = default;

  // Starts a task that sleeps `seconds` on `clock`, then waits for `previous` (held
  // until it ends), then runs `work` unless cancelled.
  static NotificationTask start(Clock& clock, double seconds, NotificationTask previous, Work work);

  // Requests the stop: a sleeping task wakes, a waiting one will not run its work,
  // a running one sees its stop token requested. A second call does nothing.
  void cancel();
  bool isCancelled() const;
  // The task has ended: its work completed, or it was cancelled before running it.
  bool isFinished() const;
  // Whether there is a task at all.
  explicit operator bool() const noexcept { return state_ != nullptr; }

 private:
  struct State;
  explicit NotificationTask(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

}  // namespace sorrelby
