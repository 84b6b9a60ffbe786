#pragma once
// A model over fakes: a calendar store and a notification centre in memory, a fake
// clock and main queue, user defaults in memory, the sync status set by hand, the
// shipped resources, and a book in a temporary data folder. Today is Monday
// 2026-01-05 in UTC (the current calendar pinned there).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/AppServices.h"
#include "platform/credentials/MemoryCredentialStore.h"
#include "Sorrelby/services/PresenceReporter.h"
#include "Sorrelby/store/StateStore.h"
#include "tests/support/FakeCalendarStore.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSyncStatus.h"
#include "tests/support/MemoryUserDefaults.h"
#include "tests/support/QtEvents.h"
#include "tests/support/RecordingNotificationCenter.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/SettableAppActivity.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {

// A thing of the book, and a state holding it stamped by another device.
inline Tracker sampleThing(std::string id = "t1", std::optional<std::string> forWhom = std::nullopt) {
  Tracker tracker;
  tracker.id = std::move(id);
  tracker.title = "Dentist";
  tracker.category = "health";
  tracker.forWhom = std::move(forWhom);
  return tracker;
}

inline GlobalState stateWith(Tracker tracker) {
  GlobalState state;
  const std::string id = tracker.id;
  state.trackers.set(id, Stamped<Tracker>(std::move(tracker), "2026-01-02T10:00:00.000Z", "device-a"));
  return state;
}

inline std::shared_ptr<const ResourceBundle> shippedResources() {
  return std::make_shared<FolderBundle>(std::filesystem::path(SORRELBY_SOURCE_DIR) / "resources");
}

// One run of the program over fakes; a second run over the same data folder and
// defaults reads what the first left (`restart`).
class ModelWorld {
 public:
  explicit ModelWorld(std::vector<std::string> launchArguments = {}) : defaults_(std::make_unique<MemoryUserDefaults>(launchArguments)) {
    coreApplication();
    Calendar::setCurrent(Calendar::utc());
    defaults_->set(PresenceReporter::enabledKey, false);  // nothing goes out
  }
  ~ModelWorld() {
    model_.reset();
    services_.reset();
    Calendar::setCurrent(std::nullopt);
  }
  ModelWorld(const ModelWorld&) = delete;
  ModelWorld& operator=(const ModelWorld&) = delete;

  // Makes the services (when not yet made) and the model; throws what they throw.
  AppModel& start() {
    if (!services_) services_ = std::make_unique<AppServices>(platform());
    model_.reset();
    model_ = std::make_unique<AppModel>(services_->services(&syncStatus));
    return *model_;
  }
  // The model goes, then the services; the data folder and the defaults stay.
  void stop() {
    model_.reset();
    services_.reset();
  }
  // Another run over the same folder and defaults, with these launch arguments.
  AppModel& restart(std::vector<std::string> launchArguments = {}) {
    stop();
    auto next = std::make_unique<MemoryUserDefaults>(launchArguments);
    for (const auto& [key, value] : defaults_->stored()) next->set(key, value);
    defaults_ = std::move(next);
    return start();
  }

  AppModel& model() { return *model_; }
  bool hasModel() const { return model_ != nullptr; }
  void dropModel() { model_.reset(); }
  AppServices& services() { return *services_; }
  StateStore& store() { return services_->stateStore(); }
  MemoryUserDefaults& defaults() { return *defaults_; }
  const std::filesystem::path& dataFolder() const { return folder_.path(); }

  AppServices::Platform platform() {
    return AppServices::Platform{
        .calendarStore = calendarStore,
        .notificationCenter = notificationCenter,
        .defaults = *defaults_,
        .clock = clock,
        .main = main,
        .session = transport,
        .bundle = bundle,
        .activity = activity,
        .dataFolder = folder_.path(),
        .identity = identity(),
        .credentials = &credentials,
    };
  }

  FakeMainExecutor main;
  FakeClock clock{FakeClock::defaultStart, "UTC", &main};
  FakeCalendarStore calendarStore{main};
  RecordingNotificationCenter notificationCenter{main};
  SettableAppActivity activity;
  FakeSyncStatus syncStatus;
  // The keyring the sync driver reads its token from: a stored token signs it in.
  MemoryCredentialStore credentials;
  std::shared_ptr<testing::RecordingTransport> transport = std::make_shared<testing::RecordingTransport>();
  // The program's resources the services and the model are made with.
  std::shared_ptr<const ResourceBundle> bundle = shippedResources();

 private:
  DeviceIdentity::Sources identity() {
    DeviceIdentity::Sources sources;
    sources.machineIdFiles = {};
    sources.machineInfoFile = folder_.path() / "no-machine-info";
    sources.hostName = [] { return std::optional<std::string>("test-host"); };
    return sources;
  }

  TempFolder folder_;
  std::unique_ptr<MemoryUserDefaults> defaults_;
  std::unique_ptr<AppServices> services_;
  std::unique_ptr<AppModel> model_;
};

}  // namespace sorrelby
