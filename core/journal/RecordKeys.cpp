#include "core/journal/RecordKeys.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "core/journal/StateTables.h"
#include "core/journal/TableDiff.h"

namespace sorrelby {

namespace {

// Makes `state`'s row `id` of `table` what `from` holds there, or removes it.
template <class V>
void copyRow(CowTable<V>& table, const CowTable<V>& from, std::string_view id) {
  if (const V* row = from.lookup(id)) {
    table.set(std::string(id), *row);
  } else {
    table.erase(id);
  }
}

// The rows of `table` that `keep` accepts.
template <class V, class Keep>
CowTable<V> filtered(const CowTable<V>& table, Keep&& keep) {
  CowTable<V> kept;
  for (const auto& [id, row] : table) {
    if (keep(row)) kept.set(id, row);
  }
  return kept;
}

// The rows of `newer` that `older` lacks or holds unequal, as a table, telling
// gone(id) of each row only `older` holds. The walk meets the rows in key
// order, so the table is built at once from them rather than one row at a time.
template <class V, class Gone>
CowTable<V> differingRows(const CowTable<V>& newer, const CowTable<V>& older, Gone&& gone) {
  std::vector<typename CowTable<V>::PreparedRow> rows;
  detail::diffTables(
      newer, older, [&](const std::string& id, const V& row) { rows.emplace_back(id, row); }, gone);
  if (rows.empty()) return {};
  return CowTable<V>::fromPreparedRows(std::move(rows));
}

}  // namespace

std::optional<std::pair<std::string_view, std::string_view>> splitLineKey(std::string_view key) {
  const std::size_t start = key.find_first_not_of('/');
  if (start == std::string_view::npos) return std::nullopt;
  const std::size_t slash = key.find('/', start);
  if (slash == std::string_view::npos || slash + 1 == key.size()) return std::nullopt;
  return std::pair(key.substr(start, slash - start), key.substr(slash + 1));
}

int tableRank(std::string_view table) noexcept {
  const auto& names = GlobalState::tableNames;
  const auto it = std::find(names.begin(), names.end(), table);
  return static_cast<int>(it - names.begin());  // 9 when absent
}

GlobalState unsent(const GlobalState& state, const GlobalState& comparedTo) {
  return unsent(state, comparedTo, [](std::string_view, const std::string&) { return false; });
}

GlobalState unsent(const GlobalState& state, const GlobalState& comparedTo,
                   const std::function<bool(std::string_view table, const std::string& id)>& onlyCompared) {
  GlobalState result;
  bool telling = true;
  const auto gone = [&](std::string_view table) {
    return [&, table](const std::string& id) {
      if (telling) telling = onlyCompared(table, id);
    };
  };
  detail::forEachTableMember([&](std::string_view name, auto member) {
    result.*member = differingRows(state.*member, comparedTo.*member, gone(name));
  });
  result.tombstones = differingRows(state.tombstones, comparedTo.tombstones, gone(""));
  const auto ignoreGone = [](const std::string&) {};
  for (const auto& [name, table] : state.opaque) {
    static const OpaqueTable none;
    const OpaqueTable* older = comparedTo.opaque.lookup(name);
    OpaqueTable changed = differingRows(table, older != nullptr ? *older : none, ignoreGone);
    if (!changed.empty()) result.opaque.set(name, std::move(changed));
  }
  return result;
}

std::set<std::string> recordKeys(const GlobalState& state) {
  std::set<std::string> keys;
  state.forEachTable([&](std::string_view name, const auto& table) {
    for (const auto& row : table) keys.insert(keys.end(), GlobalState::tombstoneKey(name, row.first));
  });
  for (const auto& [name, table] : state.opaque) {
    for (const auto& row : table) keys.insert(GlobalState::tombstoneKey(name, row.first));
  }
  return keys;
}

std::vector<std::string> sortedLineKeys(const GlobalState& state) {
  std::set<std::string> keys = recordKeys(state);
  for (const auto& row : state.tombstones) keys.insert(row.first);
  // Each key is cut once: (rank, table part, id part, key).
  std::vector<std::tuple<int, std::string_view, std::string_view, const std::string*>> cut;
  cut.reserve(keys.size());
  for (const std::string& key : keys) {
    const std::string_view text(key);
    const std::size_t slash = text.find('/');
    const std::string_view table = text.substr(0, slash);
    const std::string_view id = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
    cut.emplace_back(tableRank(table), table, id, &key);
  }
  std::sort(cut.begin(), cut.end());
  std::vector<std::string> sorted;
  sorted.reserve(cut.size());
  for (const auto& entry : cut) sorted.push_back(*std::get<3>(entry));
  return sorted;
}

void copyLine(GlobalState& state, std::string_view key, const GlobalState& from) {
  const auto parts = splitLineKey(key);
  if (!parts) return;
  const std::string_view table = parts->first;
  const std::string_view id = parts->second;
  detail::forEachTableMember([&](std::string_view name, auto member) {
    if (name == table) copyRow(state.*member, from.*member, id);
  });

  const OpaqueTable* fromOpaque = from.opaque.lookup(table);
  const OpaqueRecord* fromRecord = fromOpaque != nullptr ? fromOpaque->lookup(id) : nullptr;
  if (const OpaqueTable* own = state.opaque.lookup(table)) {
    OpaqueTable edited = *own;
    if (fromRecord != nullptr) {
      edited.set(std::string(id), *fromRecord);
    } else {
      edited.erase(id);
    }
    if (edited.empty()) {
      state.opaque.erase(table);
    } else {
      state.opaque.set(std::string(table), std::move(edited));
    }
  } else if (fromRecord != nullptr) {
    OpaqueTable created;
    created.set(std::string(id), *fromRecord);
    state.opaque.set(std::string(table), std::move(created));
  }

  copyRow(state.tombstones, from.tombstones, key);
}

std::int64_t lineCount(const GlobalState& state) {
  std::int64_t count = 0;
  state.forEachTable([&](std::string_view, const auto& table) { count += static_cast<std::int64_t>(table.size()); });
  count += static_cast<std::int64_t>(state.tombstones.size());
  for (const auto& [name, table] : state.opaque) count += static_cast<std::int64_t>(table.size());
  return count;
}

GlobalState ownLines(const GlobalState& state, std::string_view deviceId) {
  GlobalState own;
  detail::forEachTableMember([&](std::string_view, auto member) {
    own.*member = filtered(state.*member, [&](const auto& record) { return record.updatedBy == deviceId; });
  });
  own.tombstones = filtered(state.tombstones, [&](const Tombstone& tombstone) { return tombstone.deletedBy == deviceId; });
  for (const auto& [name, table] : state.opaque) {
    OpaqueTable kept = filtered(table, [&](const OpaqueRecord& record) { return record.updatedBy() == deviceId; });
    if (!kept.empty()) own.opaque.set(name, std::move(kept));
  }
  return own;
}

}  // namespace sorrelby
