#include "Sorrelby/model/NotificationTask.h"

#include <utility>
#include <vector>

#include "platform/Cancellable.h"
#include "platform/time/Clock.h"

namespace sorrelby {

struct NotificationTask::State {
  enum class Phase { sleeping, waiting, running, finished };

  static void wake(const std::shared_ptr<State>& state) {
    if (state->phase != Phase::sleeping) return;
    state->phase = Phase::waiting;
    const std::shared_ptr<State> previous = state->previous;
    if (previous != nullptr && previous->phase != Phase::finished) {
      previous->waiters.push_back([state] { afterPrevious(state); });
    } else {
      afterPrevious(state);
    }
  }

  static void afterPrevious(const std::shared_ptr<State>& state) {
    state->previous.reset();
    if (state->stop.stop_requested()) return finish(state);
    state->phase = Phase::running;
    Work work = std::exchange(state->work, nullptr);
    work(state->stop.get_token(), [state] { finish(state); });
  }

  static void finish(const std::shared_ptr<State>& state) {
    if (state->phase == Phase::finished) return;
    state->phase = Phase::finished;
    state->work = nullptr;
    for (auto& waiter : std::exchange(state->waiters, {})) waiter();
  }

  Phase phase = Phase::sleeping;
  std::stop_source stop;
  Cancellable timer;
  std::shared_ptr<State> previous;
  std::vector<std::function<void()>> waiters;
  Work work;
};

NotificationTask NotificationTask::start(Clock& clock, double seconds, NotificationTask previous, Work work) {
  auto state = std::make_shared<State>();
  state->previous = std::move(previous.state_);
  state->work = std::move(work);
  state->timer = clock.after(seconds, [state] {
    const std::shared_ptr<State> keep = state;
    State::wake(keep);
  });
  return NotificationTask(std::move(state));
}

void NotificationTask::cancel() {
  if (state_ == nullptr || state_->stop.stop_requested()) return;
  state_->stop.request_stop();
  state_->timer.cancel();
  State::wake(state_);
}

bool NotificationTask::isCancelled() const { return state_ != nullptr && state_->stop.stop_requested(); }

bool NotificationTask::isFinished() const { return state_ == nullptr || state_->phase == State::Phase::finished; }

}  // namespace sorrelby
