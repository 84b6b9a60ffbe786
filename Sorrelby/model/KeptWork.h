#pragma once
// What the model keeps from one state to the next beside its caches, so that a new
// state works out again only what its changes touched: the listing's things
// (ListingKeeper), the occurrences the derived record reads (DerivedKeeper), and
// whether the agenda shows the demonstration week.

#include <cstdint>
#include <optional>
#include <utility>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/ListingBuild.h"

namespace sorrelby {

struct AppModel::KeptWork {
  ListingKeeper listing;
  DerivedKeeper derived;
  // showsDemoAgenda's walk of the events and occurrences, for one state revision.
  std::optional<std::pair<std::int64_t, bool>> demoAgenda;
};

}  // namespace sorrelby
