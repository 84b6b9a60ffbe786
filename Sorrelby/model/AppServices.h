#pragma once
// The long-lived services of the app model, made once at start over the platform's
// stand-ins (the program's own, or the fakes of tests) in the order the model's
// start needs them: the calendar service, the notification service, the presence
// reporter, the state store (this computer's device id and the saved clock offset),
// the sync driver and the answers to the backup offer. They live as long as this object, longer than the model,
// and go in the reverse order. Main thread only.

#include <filesystem>
#include <memory>
#include <optional>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/services/NotificationService.h"
#include "Sorrelby/store/StateStore.h"
#include "platform/identity/DeviceIdentity.h"

namespace sorrelby {

class AppActivity;
class BackupOfferAnswers;
class CalendarStore;
class Clock;
class CloudSync;
class CredentialStore;
class HttpTransport;
class MainExecutor;
class NetworkMonitor;
class NotificationCenter;
class NotificationService;
class PresenceReporter;
class ResourceBundle;
class SyncStatus;
struct CloudAPI;
struct SyncTiming;
class UserDefaults;

class AppServices {
 public:
  // What the services are made over; every reference must outlive this object.
  struct Platform {
    CalendarStore& calendarStore;
    NotificationCenter& notificationCenter;
    UserDefaults& defaults;
    Clock& clock;
    MainExecutor& main;
    // Where presence reports go out.
    std::shared_ptr<HttpTransport> session;
    // The program's resources (slot rules, domains, the demonstration week...).
    std::shared_ptr<const ResourceBundle> bundle;
    AppActivity& activity;
    // The data folder; none: DataFolder::standardLocation().
    std::optional<std::filesystem::path> dataFolder = std::nullopt;
    DeviceIdentity::Sources identity = {};
    StateStore::Options store = {};
    // Sync driver: where the session token is kept, and whether the network is up;
    // none: kept in memory for the run, and the network taken as up.
    CredentialStore* credentials = nullptr;
    NetworkMonitor* network = nullptr;
  };

  // The user default that keeps the offset of this computer's clock, in seconds.
  static constexpr const char* clockOffsetKey = "clockOffset";

  // Throws StateStore::Unavailable when the book cannot be used in this run: no data
  // folder, the folder held by another running instance, or a book that cannot be
  // opened. A required resource that is missing stops the program.
  explicit AppServices(Platform platform);
  ~AppServices();
  AppServices(const AppServices&) = delete;
  AppServices& operator=(const AppServices&) = delete;

  // The services for the model; the sync status is the driver's own unless another
  // is given (tests set it by hand). The screens read the same one (syncStatus).
  AppModel::Services services(SyncStatus* syncStatus = nullptr);

  CalendarService& calendar() noexcept { return *calendar_; }
  NotificationService& notifications() noexcept { return *notifications_; }
  PresenceReporter& presence() noexcept { return *presence_; }
  StateStore& stateStore() noexcept { return *stateStore_; }
  CloudSync& cloud() noexcept { return *cloud_; }
  // What the screens read of the sync driver: the status last given to services(),
  // the driver's own before and without one.
  SyncStatus& syncStatus() noexcept { return *syncStatus_; }
  // The user's answers to the backup offer, which the model and the offer card read.
  BackupOfferAnswers& backupOffer() noexcept { return *backupOffer_; }
  // The platform's objects the services were made over, for the screens that need one.
  UserDefaults& defaults() noexcept { return platform_.defaults; }
  Clock& clock() noexcept { return platform_.clock; }
  MainExecutor& main() noexcept { return platform_.main; }
  AppActivity& activity() noexcept { return platform_.activity; }

 private:
  Platform platform_;
  std::unique_ptr<CalendarService> calendar_;
  std::unique_ptr<NotificationService> notifications_;
  std::unique_ptr<PresenceReporter> presence_;
  std::unique_ptr<StateStore> stateStore_;
  // Sync driver: the stand-ins used when the platform gives none.
  std::unique_ptr<CredentialStore> ownCredentials_;
  std::unique_ptr<NetworkMonitor> ownNetwork_;
  std::unique_ptr<const SyncTiming> syncTiming_;
  std::unique_ptr<const CloudAPI> cloudAPI_;
  std::unique_ptr<CloudSync> cloud_;
  SyncStatus* syncStatus_ = nullptr;
  std::unique_ptr<BackupOfferAnswers> backupOffer_;
};

}  // namespace sorrelby
