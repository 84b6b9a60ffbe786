#pragma once
// Undo and redo of a change to the user's data: the records that differ between
// two states are put back into a third as new local edits, stamped by the caller.
//
// revert(state, to, from, at, by, tables) changes `state` (the receiver, the
// app model's current state) for each table named in `tables`:
// - a record that `to` holds and `from` lacks or holds with another value comes
//   back as `to` holds it (its value and kept unknown members) stamped (at, by),
//   over whatever the receiver holds, and its tombstone is cleared;
// - a record that only `from` holds is removed from the receiver, leaving a
//   tombstone stamped (at, by) where the receiver still held it;
// - nothing else changes: records equal in value (whatever their stamps or
//   unknown members), records only the receiver holds, the carried tables, and
//   the receiver's tombstones of other records. Tombstones of `to` and `from`
//   are never copied.
// Then, when "groups" is named, a built-in group that `from` deleted and `to` did
// not comes back as a bare record unless the receiver holds one. Never fails.

#include <set>
#include <string>
#include <string_view>

#include "core/journal/TableDiff.h"
#include "core/state/GlobalState.h"

namespace sorrelby {

// The step for one table, the one named `name` that `table` points to in each state.
template <class T>
void revertTable(StampedTable<T> GlobalState::*table, std::string_view name, GlobalState& state,
                 const GlobalState& to, const GlobalState& from, const std::string& at, const std::string& by,
                 const std::set<std::string, std::less<>>& tables) {
  if (!tables.contains(name)) return;
  const StampedTable<T>& saved = to.*table;
  const StampedTable<T>& base = from.*table;
  StampedTable<T>& receiver = state.*table;
  // Rows the two states share, or hold equal with their stamps, are skipped by the diff.
  detail::diffTables(
      saved, base,
      [&](const std::string& key, const Stamped<T>& record) {
        if (const Stamped<T>* old = base.lookup(key); old != nullptr && old->value == record.value) return;
        Stamped<T> back(record.value, at, by);
        back.unknown = record.unknown;
        receiver.set(key, std::move(back));
        state.tombstones.erase(GlobalState::tombstoneKey(name, key));
      },
      [&](const std::string& key) {
        if (receiver.erase(key)) state.tombstones.set(GlobalState::tombstoneKey(name, key), Tombstone{at, by});
      });
}

// GlobalState.revert(to:from:at:by:tables:). A name in `tables` that is not one of
// GlobalState::tableNames changes nothing.
void revert(GlobalState& state, const GlobalState& to, const GlobalState& from, const std::string& at,
            const std::string& by, const std::set<std::string, std::less<>>& tables);

}  // namespace sorrelby
