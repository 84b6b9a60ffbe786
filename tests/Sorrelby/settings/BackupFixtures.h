#pragma once
// The backup screens' world: the app model over fakes with the real sync driver, which
// talks to the fake backup service in process (hooks hold its answers or cut it off)
// at the service address set in the settings, "https://backup.test",
// the shipped resources as the main bundle in English (en_GB), and the current
// calendar in UTC. A user "ann@example.com" with the password "correct horse".

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/AppServices.h"
#include "Sorrelby/resources/BackupServiceAddress.h"
#include "Sorrelby/resources/Domains.h"
#include "Sorrelby/services/PresenceReporter.h"
#include "Sorrelby/settings/BackupTab.h"
#include "Sorrelby/settings/SettingsNavigation.h"
#include "Sorrelby/sync/CloudSync.h"
#include "platform/credentials/MemoryCredentialStore.h"
#include "tests/support/FakeBackupService.h"
#include "tests/support/FakeCalendarStore.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MemoryUserDefaults.h"
#include "tests/support/QtEvents.h"
#include "tests/support/RecordingNotificationCenter.h"
#include "tests/support/SettableAppActivity.h"
#include "tests/support/SyncTestHost.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {

inline constexpr const char* annEmail = "ann@example.com";
inline constexpr const char* annPassword = "correct horse";
// The address of the backup service the world's settings name.
inline constexpr const char* serviceAddress = "https://backup.test";

// A credential store that refuses every write but says it keeps secrets.
class RefusingCredentialStore final : public CredentialStore {
 public:
  std::optional<std::string> read(const std::string&) override { return std::nullopt; }
  bool write(const std::string&, const std::string&) override { return false; }
  void remove(const std::string&) override {}
  std::optional<NotPersistent> whyNotPersistent() const override { return std::nullopt; }
};

class BackupWorld {
 public:
  // `credentials`: where the driver keeps its token (none: a persistent one in memory).
  explicit BackupWorld(CredentialStore* credentials = nullptr, StateStore::Options store = {}) {
    coreApplication();
    Calendar::setCurrent(Calendar::utc());
    ResourceBundle::setMain(bundle, "en");
    setFormattingLocale("en_GB");
    defaults.set(PresenceReporter::enabledKey, false);
    defaults.set(BackupServiceAddress::defaultsKey, std::string(serviceAddress));
    service.addAccount(annEmail, annPassword);
    services = std::make_unique<AppServices>(AppServices::Platform{
        .calendarStore = calendarStore,
        .notificationCenter = notificationCenter,
        .defaults = defaults,
        .clock = clock,
        .main = main,
        .session = service.transport(),
        .bundle = bundle,
        .activity = activity,
        .dataFolder = folder.path(),
        .identity = identity(),
        .store = store,
        .credentials = credentials ? credentials : &memory,
    });
    model = std::make_unique<AppModel>(services->services());
    navigation = std::make_unique<SettingsNavigation>(*model);
    settle();
  }
  ~BackupWorld() {
    navigation.reset();
    model.reset();
    services.reset();
    ResourceBundle::setMain(nullptr);
    setFormattingLocale(std::nullopt);
    Calendar::setCurrent(std::nullopt);
  }
  BackupWorld(const BackupWorld&) = delete;
  BackupWorld& operator=(const BackupWorld&) = delete;

  CloudSync& cloud() { return services->cloud(); }
  // What the program hands the backup tab.
  BackupTab::Services tabServices() {
    return {&services->cloud(), &services->clock(), &services->defaults(), navigation.get()};
  }

  // Runs the main queue until `done` holds (a guard, never a timing).
  bool runUntil(const std::function<bool()>& done) { return testing::runUntil(main, done); }
  // Until no sync run is under way.
  void settle() {
    ASSERT_TRUE(runUntil([&] { return !cloud().isRunning(); }));
  }
  // Signs Ann in and lets the first run and the device list come back.
  void signIn() {
    std::optional<std::optional<CloudError>> result;
    cloud().login(annEmail, annPassword, [&](std::optional<CloudError> error) { result = error; });
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
    ASSERT_EQ(*result, std::nullopt);
    ASSERT_TRUE(runUntil([&] { return !cloud().isRunning() && cloud().saved().devices.has_value(); }));
  }

  // Given first so that it outlives the services, which hold its transport.
  testing::FakeBackupService service{testing::FakeBackupService::Settings{
      .baseURL = serviceAddress, .now = FakeClock::defaultStart}};
  std::shared_ptr<const ResourceBundle> bundle =
      std::make_shared<FolderBundle>(std::filesystem::path(SORRELBY_SOURCE_DIR) / "resources");
  FakeMainExecutor main;
  FakeClock clock{FakeClock::defaultStart, "UTC", &main};
  FakeCalendarStore calendarStore{main};
  RecordingNotificationCenter notificationCenter{main};
  SettableAppActivity activity;
  MemoryUserDefaults defaults;
  MemoryCredentialStore memory;
  TempFolder folder;
  std::unique_ptr<AppServices> services;
  std::unique_ptr<AppModel> model;
  std::unique_ptr<SettingsNavigation> navigation;

 private:
  DeviceIdentity::Sources identity() {
    DeviceIdentity::Sources sources;
    sources.machineIdFiles = {};
    sources.machineInfoFile = folder.path() / "no-machine-info";
    sources.hostName = [] { return std::optional<std::string>("test-host"); };
    return sources;
  }
};

}  // namespace sorrelby
