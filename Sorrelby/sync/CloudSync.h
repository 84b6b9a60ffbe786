#pragma once
// The sync driver: one object, created with the app model's services and kept for
// the whole run. It decides when to back up and sync the user's book, keeps its saved
// state and session, runs the journal and share passes, and answers the backup
// screens. Main thread only.
//
// This is the driver's first form: backup is off (no session is ever held), nothing
// has stopped it, no device list is saved, and start() schedules nothing. What it
// holds already is its side of the app model's wiring: the callbacks through which
// it reads and hands back the user's state, and the count of local changes.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Sorrelby/sync/SyncStatus.h"
#include "core/sharing/ShareCard.h"
#include "core/sharing/ShareCompletion.h"
#include "core/state/GlobalState.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

class Clock;
class StateStore;

class CloudSync final : public SyncStatus {
  Q_OBJECT

 public:
  // What the driver asks of the app model, set by the model before start(). Each
  // closure the model sets holds it weakly and answers the default once it is gone.
  struct Callbacks {
    // The model's state; the empty state by default.
    std::function<GlobalState()> currentState;
    // A merged state received from the backup journal.
    std::function<void(const GlobalState&)> receive;
    // A held mass deletion given back: the record keys and the state that holds them.
    std::function<void(const std::set<std::string>&, const GlobalState&)> putBack;
    // The saved device list changed.
    std::function<void()> onDevices;
    // The labels of a thing's share card; none by default.
    std::function<std::optional<ShareCardLabels>(const Tracker&)> shareLabels;
    // The model's today; by default the clock's day in the current calendar.
    std::function<CalendarDate()> currentDay;
    // Completions recorded on shared cards.
    std::function<void(const std::vector<ShareCompletion>&)> onShareNews;
  };

  // Over the app model's state store. Every reference must outlive the driver.
  CloudSync(StateStore& store, Clock& clock, QObject* parent = nullptr);
  ~CloudSync() override;
  CloudSync(const CloudSync&) = delete;
  CloudSync& operator=(const CloudSync&) = delete;

  Phase phase() const override { return Phase::off; }
  std::optional<Stop> stop() const override { return std::nullopt; }
  std::optional<std::vector<AccountDevice>> devices() const override { return std::nullopt; }

  // The callbacks, with their defaults until the model sets them.
  Callbacks& callbacks() noexcept { return callbacks_; }
  const Callbacks& callbacks() const noexcept { return callbacks_; }

  StateStore& store() noexcept { return store_; }

  // True when creating the driver found, and removed, what an earlier form of backup
  // left on this computer.
  bool leftTheVault() const noexcept { return leftTheVault_; }

  // Starts the driver's own observers and timers, then asks for a run at launch.
  void start();
  // Counts one local change of the state; returns at once.
  void noteChange();
  // The last push of unsent changes before the program quits: true when one started,
  // `done` then being called once on the main thread when it is over. This driver
  // never has anything to push: false, and `done` is not called.
  bool pushBeforeQuit(std::function<void()> done);
  // Local changes counted since start.
  std::int64_t changeCount() const noexcept { return changeCount_; }

 private:
  StateStore& store_;
  Callbacks callbacks_;
  bool leftTheVault_ = false;
  std::int64_t changeCount_ = 0;
};

}  // namespace sorrelby
