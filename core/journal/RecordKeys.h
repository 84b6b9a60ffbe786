#pragma once
// The synced state seen as lines, one per record key ("table/id"): a record, a
// carried row and the tombstone of a deleted record all stand under the key of
// the record. Pure operations on state values.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/state/GlobalState.h"

namespace sorrelby {

// The table part and the id part of a line key, cut as a reader of lines cuts
// it: leading "/" skipped, the table up to the next "/", the id all the rest
// (it may hold "/"). None when there is no such "/" or the id is empty.
std::optional<std::pair<std::string_view, std::string_view>> splitLineKey(std::string_view key);

// The position of a table name in GlobalState::tableNames; 9 for any other name.
int tableRank(std::string_view table) noexcept;

// What `state` holds that `comparedTo` does not hold equally: the records,
// tombstones and carried rows that are new or differ. What only `comparedTo`
// holds is not reported (a deletion shows through its tombstone).
GlobalState unsent(const GlobalState& state, const GlobalState& comparedTo);  // unsent(comparedTo:)

// The same, telling `onlyCompared` in the same walk of each record of a typed
// table (table, id) and each tombstone ("", key) that `comparedTo` holds and
// `state` does not; once it returns false it is told of nothing more.
GlobalState unsent(const GlobalState& state, const GlobalState& comparedTo,
                   const std::function<bool(std::string_view table, const std::string& id)>& onlyCompared);

// The keys of every record and carried row (not of tombstones).
std::set<std::string> recordKeys(const GlobalState& state);

// The keys of every record, carried row and tombstone, by table rank, then
// table name, then id (byte order, which is Unicode scalar order).
std::vector<std::string> sortedLineKeys(const GlobalState& state);

// Makes the line `key` of `state` what it is in `from`: the record (or carried
// row) and the tombstone under the key are copied, or removed where `from` has none.
void copyLine(GlobalState& state, std::string_view key, const GlobalState& from);

// Records, tombstones and carried rows.
std::int64_t lineCount(const GlobalState& state);

// The lines of the state that `deviceId` wrote: the records and carried rows it
// updated last and the tombstones it left. Carried tables left without rows are
// dropped.
GlobalState ownLines(const GlobalState& state, std::string_view deviceId);

}  // namespace sorrelby
