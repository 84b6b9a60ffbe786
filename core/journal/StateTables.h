#pragma once
// The nine tables of the synced state as member pointers, so that one walk can
// visit the same table of several states.

#include <string_view>

#include "core/state/GlobalState.h"

namespace sorrelby::detail {

// Calls f(name, member) for each of the nine tables, in the order of GlobalState::tableNames.
template <class F>
void forEachTableMember(F&& f) {
  f(GlobalState::tableNames[0], &GlobalState::contacts);
  f(GlobalState::tableNames[1], &GlobalState::groups);
  f(GlobalState::tableNames[2], &GlobalState::groupMembers);
  f(GlobalState::tableNames[3], &GlobalState::categories);
  f(GlobalState::tableNames[4], &GlobalState::trackers);
  f(GlobalState::tableNames[5], &GlobalState::occurrences);
  f(GlobalState::tableNames[6], &GlobalState::anchors);
  f(GlobalState::tableNames[7], &GlobalState::events);
  f(GlobalState::tableNames[8], &GlobalState::settings);
}

}  // namespace sorrelby::detail
