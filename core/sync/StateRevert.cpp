#include "core/sync/StateRevert.h"

#include "core/journal/StateTables.h"

namespace sorrelby {

void revert(GlobalState& state, const GlobalState& to, const GlobalState& from, const std::string& at,
            const std::string& by, const std::set<std::string, std::less<>>& tables) {
  detail::forEachTableMember(
      [&](std::string_view name, auto member) { revertTable(member, name, state, to, from, at, by, tables); });
  if (!tables.contains("groups")) return;
  for (const std::string_view id : ContactGroup::originalIds) {
    const std::string key = GlobalState::tombstoneKey("groups", id);
    if (!from.tombstones.contains(key) || to.tombstones.contains(key) || state.groups.contains(id)) continue;
    state.groups.set(std::string(id), Stamped<ContactGroup>(ContactGroup{std::string(id), std::nullopt, 0}, at, by));
    state.tombstones.erase(key);
  }
}

}  // namespace sorrelby
