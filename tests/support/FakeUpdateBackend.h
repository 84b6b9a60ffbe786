#pragma once
// An update backend for tests: its values are set by the test, a new can-check value
// reaches the observers only when the test delivers it, and the writes and checks
// are logged.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/updates/Updater.h"

namespace sorrelby {

class FakeUpdateBackend final : public Updater {
 public:
  struct Values {
    bool available = true;
    bool canCheck = false;
    bool automaticallyChecks = false;
    bool automaticallyDownloads = false;
  };

  explicit FakeUpdateBackend(Values values);
  FakeUpdateBackend() : FakeUpdateBackend(Values{}) {}

  bool isAvailable() const override { return values_.available; }
  bool canCheckForUpdates() const override { return values_.canCheck; }
  Cancellable observeCanCheckForUpdates(std::function<void(bool)> observer) override;
  bool automaticallyChecks() const override { return values_.automaticallyChecks; }
  void setAutomaticallyChecks(bool value) override;
  bool automaticallyDownloads() const override { return values_.automaticallyDownloads; }
  void setAutomaticallyDownloads(bool value) override;
  void checkForUpdates() override;

  // The backend's can-check value changes: each observer subscribed now gets it at
  // the next deliver(), also when its subscription ends in between, as a value
  // already on its way to the main thread would.
  void setCanCheck(bool value);
  // Hands the values set so far to their observers, in order; returns how many.
  std::size_t deliver();

  // Subscriptions not cancelled.
  std::size_t observers() const { return observers_->size(); }
  // The writes and checks, in order: "automaticallyChecks=true",
  // "automaticallyDownloads=false", "checkForUpdates".
  const std::vector<std::string>& log() const noexcept { return log_; }

 private:
  using Observers = std::map<std::size_t, std::function<void(bool)>>;
  Values values_;
  std::shared_ptr<Observers> observers_ = std::make_shared<Observers>();
  std::size_t nextObserver_ = 0;
  std::vector<std::pair<std::function<void(bool)>, bool>> pending_;
  std::vector<std::string> log_;
};

}  // namespace sorrelby
