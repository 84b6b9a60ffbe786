#include "Sorrelby/model/AppServices.h"

#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/resources/BackupServiceAddress.h"
#include "Sorrelby/resources/Domains.h"
#include "Sorrelby/resources/ResourceFault.h"
#include "Sorrelby/resources/SlotRules.h"
#include "Sorrelby/services/CalendarService.h"
#include "Sorrelby/services/NotificationService.h"
#include "Sorrelby/services/PresenceReporter.h"
#include "Sorrelby/store/DataFolder.h"
#include "Sorrelby/sync/BackupOfferAnswers.h"
#include "Sorrelby/sync/CloudSync.h"
#include "Sorrelby/resources/CloudAPI.h"
#include "Sorrelby/resources/SyncTiming.h"
#include "platform/credentials/MemoryCredentialStore.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/network/NetworkMonitor.h"
#include "platform/time/MainExecutor.h"

namespace sorrelby {
namespace {

// The network as always up, told once on the main thread's next turn.
class AlwaysUpNetwork final : public NetworkMonitor {
 public:
  explicit AlwaysUpNetwork(MainExecutor& main) : main_(main) {}
  void start(std::function<void(bool)> handler) override {
    main_.post([handler = std::move(handler)] { handler(true); });
  }

 private:
  MainExecutor& main_;
};

}  // namespace

AppServices::AppServices(Platform platform) : platform_(std::move(platform)) {
  const ResourceBundle& bundle = *platform_.bundle;
  const SlotRules slotRules = loadingOrStopping("AppServices", [&] { return SlotRules::load(bundle); });
  const Domains shipped = loadingOrStopping("AppServices", [&] { return Domains::load(bundle); });
  // The resources name no service of their own (their hosts are placeholders): the
  // one the user set in the settings, if any, takes their place.
  const Domains domains =
      shipped.hasService() ? shipped
                           : BackupServiceAddress::applied(shipped, BackupServiceAddress::stored(platform_.defaults));

  calendar_ = std::make_unique<CalendarService>(platform_.calendarStore, platform_.main, slotRules);
  notifications_ = std::make_unique<NotificationService>(platform_.notificationCenter, platform_.main);
  presence_ = std::make_unique<PresenceReporter>(platform_.defaults, platform_.clock, platform_.main,
                                                 platform_.session, domains);

  const auto folder = platform_.dataFolder ? platform_.dataFolder : DataFolder::standardLocation();
  if (!folder) {
    throw StateStore::Unavailable(StateStore::Unavailable::Reason::folderUnusable,
                                  "StateStore: there is no data folder (neither XDG_DATA_HOME nor HOME is set)");
  }
  const DeviceIdentity::Resolved identity = DeviceIdentity::resolve(platform_.defaults, platform_.identity);
  const double clockOffset = platform_.defaults.doubleValue(clockOffsetKey).value_or(0);
  stateStore_ = std::make_unique<StateStore>(*folder, identity.deviceId, identity.replacedId, clockOffset,
                                             platform_.store);

  CredentialStore* credentials = platform_.credentials;
  if (credentials == nullptr) {
    ownCredentials_ = std::make_unique<MemoryCredentialStore>();
    credentials = ownCredentials_.get();
  }
  NetworkMonitor* network = platform_.network;
  if (network == nullptr) {
    ownNetwork_ = std::make_unique<AlwaysUpNetwork>(platform_.main);
    network = ownNetwork_.get();
  }
  syncTiming_ = std::make_unique<const SyncTiming>(
      loadingOrStopping("AppServices", [&] { return SyncTiming::load(bundle); }));
  cloudAPI_ = std::make_unique<const CloudAPI>(loadingOrStopping("AppServices", [&] { return CloudAPI::load(bundle); }));
  cloud_ = std::make_unique<CloudSync>(CloudSync::Environment{
      .store = *stateStore_,
      .clock = platform_.clock,
      .main = platform_.main,
      .defaults = platform_.defaults,
      .credentials = *credentials,
      .network = *network,
      .identity = platform_.identity,
      .session = platform_.session,
      .timing = *syncTiming_,
      .api = *cloudAPI_,
      .domains = domains,
  });
  // The presence reports follow the service the user sets.
  QObject::connect(cloud_.get(), &CloudSync::serviceChanged, presence_.get(),
                   [cloud = cloud_.get(), presence = presence_.get()] { presence->setService(cloud->domains()); });
  syncStatus_ = cloud_.get();
  backupOffer_ = std::make_unique<BackupOfferAnswers>(platform_.defaults);
}

AppServices::~AppServices() {
  // The reverse of the order of making.
  backupOffer_.reset();
  cloud_.reset();
  stateStore_.reset();
  presence_.reset();
  notifications_.reset();
  calendar_.reset();
}

AppModel::Services AppServices::services(SyncStatus* syncStatus) {
  syncStatus_ = syncStatus != nullptr ? syncStatus : cloud_.get();
  return AppModel::Services{
      .calendar = *calendar_,
      .notifications = *notifications_,
      .cloud = *cloud_,
      .syncStatus = *syncStatus_,
      .backupOffer = *backupOffer_,
      .presence = *presence_,
      .stateStore = *stateStore_,
      .defaults = platform_.defaults,
      .clock = platform_.clock,
      .main = platform_.main,
      .bundle = platform_.bundle,
      .activity = platform_.activity,
  };
}

}  // namespace sorrelby
