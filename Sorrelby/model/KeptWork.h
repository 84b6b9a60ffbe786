#pragma once
// What the model keeps from one state to the next beside its caches, so that a new
// state works out again only what its changes touched: the listing's things
// (ListingKeeper), the occurrences the derived record reads (DerivedKeeper),
// whether the agenda shows the demonstration week, and the buffers of the
// reminders' input.

#include <cstdint>
#include <optional>
#include <utility>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/ListingBuild.h"
#include "core/notifications/PlannerValues.h"

namespace sorrelby {

struct AppModel::KeptWork {
  ListingKeeper listing;
  DerivedKeeper derived;
  // showsDemoAgenda's walk of the events and occurrences, for one state revision.
  std::optional<std::pair<std::int64_t, bool>> demoAgenda;
  // The reminders' last input, given back after planning: the next one is written
  // over it, so that its things' texts reuse their buffers.
  NotificationPlanner::Input notificationInput;
};

}  // namespace sorrelby
