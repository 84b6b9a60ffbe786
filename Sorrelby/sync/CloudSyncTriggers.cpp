// When the sync driver runs: the triggers, the gate, syncing now, and the change,
// retry, stall and background timers. Every timer counts on the continuous clock.

#include <algorithm>

#include "Sorrelby/resources/SyncTiming.h"
#include "Sorrelby/sync/CloudSyncWork.h"
#include "platform/activity/AppActivity.h"
#include "platform/network/NetworkMonitor.h"
#include "platform/time/Clock.h"

namespace sorrelby {

void CloudSync::start(AppActivity& activity) {
  if (started_) return;
  started_ = true;
  std::weak_ptr<int> alive = alive_;
  activityConnection_ = connect(&activity, &AppActivity::activated, this, [this] { foregroundRule(); });
  wakeObserver_ = clock_.observe(Clock::Event::woke, [this, alive] {
    if (alive.lock()) requestSync(Reason::wake);
  });
  network_.start([this, alive](bool satisfied) {
    if (alive.lock()) networkChanged(satisfied);
  });
  armBackgroundTimer();
  requestSync(Reason::launch);
}

void CloudSync::armBackgroundTimer() {
  std::weak_ptr<int> alive = alive_;
  backgroundTimer_ = clock_.after(static_cast<double>(timing_.backgroundEverySeconds), [this, alive] {
    if (!alive.lock()) return;
    armBackgroundTimer();
    requestSync(Reason::background);
  });
}

void CloudSync::foregroundRule() {
  const auto oldEnough = [&](const std::optional<Instant>& last) {
    return !last || last->secondsUntil(now()) >= static_cast<double>(timing_.foregroundAfterSeconds);
  };
  if (phase_ == Phase::on && oldEnough(accountReadAt_)) refreshAccount();
  if (oldEnough(saved_.lastSuccess)) requestSync(Reason::foreground);
}

void CloudSync::networkChanged(bool satisfied) {
  const bool was = std::exchange(networkUp_, satisfied);
  if (satisfied && !was && (dueOnNetwork_ || failures_ > 0 || sentCount_ < changeCount_)) {
    dueOnNetwork_ = false;
    failures_ = 0;
    requestSync(Reason::network);
  }
}

void CloudSync::noteChange() {
  ++changeCount_;
  if (phase_ != Phase::on) return;
  const Instant at = now();
  if (!firstUnsent_) firstUnsent_ = at;
  const Instant quiet = at.adding(static_cast<double>(timing_.afterChange.quietSeconds));
  const Instant longest = firstUnsent_->adding(static_cast<double>(timing_.afterChange.maxSeconds));
  const Instant fire = std::min(quiet, longest);
  std::weak_ptr<int> alive = alive_;
  changeTimer_ = clock_.after(at.secondsUntil(fire), [this, alive] {
    if (alive.lock()) onChangeTimer();
  });
}

void CloudSync::onChangeTimer() {
  firstUnsent_.reset();
  requestSync(Reason::change);
}

void CloudSync::requestSync(Reason reason) {
  if (phase_ != Phase::on) return;
  if (blockedUntil_ && *blockedUntil_ > now()) return;
  if (!networkUp_) {
    dueOnNetwork_ = true;
    return;
  }
  if (quit_) return;  // the last pass owns the journal from now on
  if (running_) {
    again_ = true;
    return;
  }
  setLastReason(reason);
  running_ = std::make_shared<Run>();
  run(running_);
}

void CloudSync::syncNow(std::function<void(bool)> done) {
  if (phase_ != Phase::on) {
    main_.post([done = std::move(done)] { done(false); });
    return;
  }
  changeTimer_.cancel();
  firstUnsent_.reset();
  const std::int64_t before = passCount_;
  requestSync(Reason::manual);
  syncNowWaiters_.emplace_back(before, std::move(done));
  if (!running_) {
    std::weak_ptr<int> alive = alive_;
    main_.post([this, alive] {
      if (alive.lock() && !running_) answerWaiters();
    });
  }
}

void CloudSync::answerWaiters() {
  auto waiters = std::exchange(syncNowWaiters_, {});
  for (auto& [before, done] : waiters) {
    done(phase_ == Phase::on && passCount_ > before && changeCount_ <= sentCount_);
  }
}

void CloudSync::scheduleRetry(std::int64_t delaySeconds) {
  std::weak_ptr<int> alive = alive_;
  retryTimer_ = clock_.after(static_cast<double>(delaySeconds), [this, alive] {
    if (!alive.lock()) return;
    blockedUntil_.reset();
    requestSync(Reason::retry);
  });
}

void CloudSync::armStallTimer() {
  stallTimer_.cancel();
  if (!saved_.failingSince) return;
  const double remaining =
      now().secondsUntil(saved_.failingSince->adding(static_cast<double>(timing_.stalledAfterSeconds)));
  if (remaining <= 0) return;
  std::weak_ptr<int> alive = alive_;
  stallTimer_ = clock_.after(remaining, [this, alive] {
    if (alive.lock()) setStallCheck(stallCheck_ + 1);
  });
}

}  // namespace sorrelby
