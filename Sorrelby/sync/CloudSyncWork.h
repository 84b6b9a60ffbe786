#pragma once
// The sync driver's own machinery, shared by its source files: the record of a run
// under way, the quit race, and the way work leaves the main thread and comes back.

#include <utility>

#include "Sorrelby/store/StateStore.h"
#include "Sorrelby/sync/CloudSync.h"
#include "core/journal/JournalPass.h"
#include "core/values/CloudError.h"
#include "platform/time/MainExecutor.h"

namespace sorrelby {

struct CloudSync::Run {
  // The token and change count when the run began.
  std::string startToken;
  std::int64_t startCount = 0;
  std::string owner;
  // The worker of the step under way, when it is one.
  std::stop_source worker;
  // The quit took over: the run ends at its next step, its outcome dropped.
  bool abandoned = false;
};

struct CloudSync::QuitRace {
  std::function<void(std::optional<JournalReport>)> done;
  Cancellable timer;
  bool timerFired = false;
  // The last pass's worker, once started.
  std::optional<std::stop_source> worker;
  // Prepared on the main thread when the pass was asked for.
  std::shared_ptr<const JournalPass> pass;
  GlobalState state;
  std::string stamp;
  std::string owner;
};

// The code a failure is handled under: a CloudError's own, else "unexpected".
inline std::pair<std::string, std::optional<std::int64_t>> failureOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const CloudError& cloud) {
    return {cloud.code(), cloud.retryAfter()};
  } catch (...) {
    return {std::string(CloudError::unexpected), std::nullopt};
  }
}

// The error a completion gets for what a worker threw: a CloudError as it is, else
// "unexpected" with no status.
inline CloudError cloudErrorOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const CloudError& cloud) {
    return cloud;
  } catch (...) {
    return CloudError(std::string(CloudError::unexpected), 0);
  }
}

template <class R>
std::stop_source CloudSync::onWorker(std::function<R(std::stop_token)> work, std::function<void(Outcome<R>)> done) {
  reapWorkers();
  auto finished = std::make_shared<std::atomic<bool>>(false);
  MainExecutor& main = main_;
  std::weak_ptr<int> alive = alive_;
  workers_.push_back(Worker{
      std::jthread([work = std::move(work), done = std::move(done), &main, alive, finished](std::stop_token stop) {
        auto outcome = std::make_shared<Outcome<R>>();
        try {
          outcome->value.emplace(work(stop));
        } catch (...) {
          outcome->error = std::current_exception();
        }
        main.post([done, outcome, alive] {
          if (alive.lock()) done(std::move(*outcome));
        });
        finished->store(true);
      }),
      finished});
  return workers_.back().thread.get_stop_source();
}

template <class R>
void CloudSync::onDatabaseQueue(std::function<R(BookDatabase&)> work, std::function<void(Outcome<R>)> done) {
  BookDatabase& database = store_.database();
  MainExecutor& main = main_;
  std::weak_ptr<int> alive = alive_;
  (void)database.async([work = std::move(work), done = std::move(done), &database, &main, alive] {
    auto outcome = std::make_shared<Outcome<R>>();
    try {
      outcome->value.emplace(work(database));
    } catch (...) {
      outcome->error = std::current_exception();
    }
    main.post([done, outcome, alive] {
      if (alive.lock()) done(std::move(*outcome));
    });
  });
}

}  // namespace sorrelby
