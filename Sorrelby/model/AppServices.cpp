#include "Sorrelby/model/AppServices.h"

#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/resources/Domains.h"
#include "Sorrelby/resources/ResourceFault.h"
#include "Sorrelby/resources/SlotRules.h"
#include "Sorrelby/services/CalendarService.h"
#include "Sorrelby/services/NotificationService.h"
#include "Sorrelby/shell/PresenceReporter.h"
#include "Sorrelby/store/DataFolder.h"
#include "Sorrelby/sync/CloudSync.h"
#include "platform/defaults/UserDefaults.h"

namespace sorrelby {

AppServices::AppServices(Platform platform) : platform_(std::move(platform)) {
  const ResourceBundle& bundle = *platform_.bundle;
  const SlotRules slotRules = loadingOrStopping("AppServices", [&] { return SlotRules::load(bundle); });
  const Domains domains = loadingOrStopping("AppServices", [&] { return Domains::load(bundle); });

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

  cloud_ = std::make_unique<CloudSync>(*stateStore_, platform_.clock);
}

AppServices::~AppServices() {
  // The reverse of the order of making.
  cloud_.reset();
  stateStore_.reset();
  presence_.reset();
  notifications_.reset();
  calendar_.reset();
}

AppModel::Services AppServices::services(SyncStatus* syncStatus) {
  return AppModel::Services{
      .calendar = *calendar_,
      .notifications = *notifications_,
      .cloud = *cloud_,
      .syncStatus = syncStatus != nullptr ? *syncStatus : *cloud_,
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
