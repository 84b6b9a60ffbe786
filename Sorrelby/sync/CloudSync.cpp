#include "Sorrelby/sync/CloudSync.h"

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "platform/time/Clock.h"

namespace sorrelby {

CloudSync::CloudSync(StateStore& store, Clock& clock, QObject* parent) : SyncStatus(parent), store_(store) {
  callbacks_.currentState = [] { return GlobalState{}; };
  callbacks_.receive = [](const GlobalState&) {};
  callbacks_.putBack = [](const std::set<std::string>&, const GlobalState&) {};
  callbacks_.onDevices = [] {};
  callbacks_.shareLabels = [](const Tracker&) { return std::optional<ShareCardLabels>(); };
  callbacks_.currentDay = [&clock] { return calendarDateOf(clock.now(), Calendar::current()); };
  callbacks_.onShareNews = [](const std::vector<ShareCompletion>&) {};
}

CloudSync::~CloudSync() = default;

void CloudSync::start() {}

void CloudSync::noteChange() { ++changeCount_; }

bool CloudSync::pushBeforeQuit(std::function<void()>) { return false; }

}  // namespace sorrelby
