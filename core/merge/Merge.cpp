#include "core/merge/Merge.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace sorrelby::Merge {

namespace {

// ---------------------------------------------------------------------------
// Facts remembered about the tables that merges give back.
//
// A pairwise merge must not walk its base: yet it has to know whether the base
// still holds a free-text for-whom, and whether some tracker of the base has
// more than one open occurrence. Both facts are derived once from a table and
// remembered under that table's identity (copy-on-write tables share their rows
// until edited), and every merge remembers them for the tables it gives back.
// A run of pairwise merges, each on the result of the last, thus never walks the
// state. A table that is not remembered is walked once. The open occurrences of
// the trackers a merge touches are read off the occurrences' own index.
// Results never depend on what is remembered.

template <class Table, class Fact>
class Memo {
 public:
  // The fact of `table`, which then counts as the most recently used.
  std::optional<Fact> find(const Table& table) {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].first.matches(table)) {
        std::rotate(entries_.begin() + static_cast<std::ptrdiff_t>(i),
                    entries_.begin() + static_cast<std::ptrdiff_t>(i) + 1, entries_.end());
        return entries_.back().second;
      }
    }
    return std::nullopt;
  }

  // Remembers the fact of `table`, forgetting tables that no state holds any
  // more and, beyond capacity, the least recently used one. Only the identity
  // of a table is kept, not its rows: a result that its caller lets go is freed
  // at once, not when the memo forgets it.
  void remember(const Table& table, Fact fact) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const auto& e) { return e.first.expired() || e.first.matches(table); });
    if (entries_.size() == capacity) entries_.erase(entries_.begin());
    entries_.emplace_back(table.identity(), std::move(fact));
  }

 private:
  static constexpr std::size_t capacity = 4;
  std::mutex mutex_;
  // Least recently used first.
  std::vector<std::pair<typename Table::Identity, Fact>> entries_;
};

struct Unit {};

// The order of the rows of a table (CowTable's): by the Unicode scalars of the
// composed forms of the keys, canonically equivalent keys being one key.
int compareKeys(std::string_view a, std::string_view b) { return RecordStamp::compare(a, b); }

struct KeyLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return compareKeys(a, b) < 0; }
};

// Trackers to settle, each once: ids that are canonically equivalent name one tracker.
using Crowded = std::set<std::string, KeyLess>;

// The open occurrence records of the tracker `trackerId` and of every tracker id
// canonically equivalent to it, read off the table's index: their row ids.
std::vector<std::string> openRecordIds(const StampedTable<OccurrenceRecord>& occurrences,
                                       std::string_view trackerId) {
  std::vector<std::string> ids;
  for (const auto& entry : occurrences.index().ofEquivalent(trackerId).entries()) {
    if (entry.item().isOpen()) ids.push_back(entry.rowId());
  }
  return ids;
}

bool holdsTwoOpen(const StampedTable<OccurrenceRecord>& occurrences, std::string_view trackerId) {
  std::size_t open = 0;
  for (const auto& entry : occurrences.index().ofEquivalent(trackerId).entries()) {
    if (entry.item().isOpen() && ++open == 2) return true;
  }
  return false;
}

// Every tracker of the table with two or more open occurrences, into `crowded`.
void crowdedTrackers(const StampedTable<OccurrenceRecord>& occurrences, Crowded& crowded) {
  occurrences.index().forEachTracker([&](std::string_view trackerId, const OccurrenceIndex::Range&) {
    if (holdsTwoOpen(occurrences, trackerId)) crowded.emplace(trackerId);
  });
}

Memo<StampedTable<Tracker>, Unit>& migratedTrackers() {
  static Memo<StampedTable<Tracker>, Unit> memo;
  return memo;
}

// Occurrence tables known to hold at most one open occurrence per tracker.
Memo<StampedTable<OccurrenceRecord>, Unit>& settledOccurrences() {
  static Memo<StampedTable<OccurrenceRecord>, Unit> memo;
  return memo;
}

// Whether the base of a pairwise merge needs the migration; a base that does not is remembered.
bool baseNeedsMigration(const GlobalState& state) {
  if (migratedTrackers().find(state.trackers)) return false;
  if (state.needsMigration()) return true;
  migratedTrackers().remember(state.trackers, Unit{});
  return false;
}

// The trackers of `occurrences` with more than one open occurrence, into `crowded`;
// a table without any is remembered.
void crowdedTrackersOfBase(const StampedTable<OccurrenceRecord>& occurrences, Crowded& crowded) {
  if (settledOccurrences().find(occurrences)) return;
  crowdedTrackers(occurrences, crowded);
  if (crowded.empty()) settledOccurrences().remember(occurrences, Unit{});
}

// Facts of a merge's result: its trackers need no migration (every tracker came
// from a state that needed none), and it holds at most one open occurrence per tracker.
void rememberResult(const GlobalState& result) {
  migratedTrackers().remember(result.trackers, Unit{});
  settledOccurrences().remember(result.occurrences, Unit{});
}

// ---------------------------------------------------------------------------
// One open occurrence per tracker.

std::string recordKey(std::string_view table, std::string_view id) {
  std::string key;
  key.reserve(table.size() + 1 + id.size());
  key.append(table).append(1, '/').append(id);
  return key;
}

// Of the open occurrences of one tracker, the greatest by (updatedAt, updatedBy,
// record id) stays; every other is removed and tombstoned with its own stamp
// pair. Record ids differ, so the keeper does not depend on the order they come in.
void settleOpenOccurrences(GlobalState& state, std::string_view trackerId) {
  const std::vector<std::string> ids = openRecordIds(state.occurrences, trackerId);
  struct Candidate {
    const std::string* id;
    const Stamped<OccurrenceRecord>* record;
  };
  std::vector<Candidate> group;
  group.reserve(ids.size());
  for (const auto& id : ids) {
    if (const auto* record = state.occurrences.lookup(id)) group.push_back({&id, record});
  }
  if (group.size() < 2) return;
  std::size_t keeper = 0;
  for (std::size_t i = 1; i < group.size(); ++i) {
    const Candidate& a = group[keeper];
    const Candidate& b = group[i];
    int order = RecordStamp::compare(RecordStamp::Pair{a.record->updatedAt, a.record->updatedBy},
                                     RecordStamp::Pair{b.record->updatedAt, b.record->updatedBy});
    if (order == 0) order = RecordStamp::compare(*a.id, *b.id);
    if (order < 0) keeper = i;
  }
  // Decide first, then edit: the rows of the group live in the table being edited.
  std::vector<std::pair<std::string, Tombstone>> removals;
  for (std::size_t i = 0; i < group.size(); ++i) {
    if (i == keeper) continue;
    removals.emplace_back(*group[i].id, Tombstone{group[i].record->updatedAt, group[i].record->updatedBy});
  }
  for (auto& [id, tombstone] : removals) {
    state.occurrences.erase(id);
    state.tombstones.set(recordKey("occurrences", id), std::move(tombstone));
  }
}

// Settles every tracker of `crowded`.
void keepOneOpenOccurrence(GlobalState& state, const Crowded& crowded) {
  for (const auto& trackerId : crowded) settleOpenOccurrences(state, trackerId);
}

// ---------------------------------------------------------------------------
// The merge of device states.

bool isKnownTable(std::string_view name) {
  return std::find(GlobalState::tableNames.begin(), GlobalState::tableNames.end(), name) !=
         GlobalState::tableNames.end();
}

template <class T>
using Field = StampedTable<T> GlobalState::*;

// The typed table made of `winners` (ids in key order with their records).
// When the winners are mostly the rows of one input table, as when states that
// share most of their records meet, that table is copied and edited where they
// differ; otherwise the table is built from copies of the winners.
template <class T>
StampedTable<T> tableOfWinners(const std::vector<std::pair<const std::string*, const Stamped<T>*>>& winners,
                               const StampedTable<T>* largest) {
  if (largest != nullptr) {
    std::vector<std::pair<const std::string*, const Stamped<T>*>> edits;  // a null record erases
    const std::size_t most = largest->size() / 8;
    auto row = largest->begin();
    auto winner = winners.begin();
    while ((row != largest->end() || winner != winners.end()) && edits.size() <= most) {
      const int order = row == largest->end()      ? 1
                        : winner == winners.end() ? -1
                                                  : compareKeys(row->first, *winner->first);
      if (order < 0) {
        edits.emplace_back(&row->first, nullptr);
        ++row;
        continue;
      }
      if (order > 0 || !Copy<T>::typed(row->second).writesSameBytesAs(Copy<T>::typed(*winner->second))) {
        edits.push_back(*winner);
      }
      if (order == 0) ++row;
      ++winner;
    }
    if (edits.size() <= most) {
      typename StampedTable<T>::Edits writes;
      for (const auto& [id, record] : edits) {
        if (record != nullptr) {
          writes.set(*id, *record);
        } else {
          writes.erase(*id);
        }
      }
      StampedTable<T> table = *largest;
      table.edit(std::move(writes));
      return table;
    }
  }
  std::vector<std::pair<std::string, Stamped<T>>> rows;
  rows.reserve(winners.size());
  for (const auto& [id, record] : winners) rows.emplace_back(*id, *record);
  return StampedTable<T>::fromRows(std::move(rows));
}

// A merged tombstone of the table being merged, under "table/id".
struct Deletion {
  const std::string* id;  // the part of the key after the table's name and "/"
  const std::string* key;
  Tombstone tombstone;
};

// The merged tombstones by the table their key names (everything before the
// first "/"), each table's in the order of their ids.
std::map<std::string, std::vector<Deletion>, KeyLess> deletionsByTable(const CowTable<Tombstone>& tombstones,
                                                                     std::vector<std::string>& idStore) {
  std::map<std::string, std::vector<Deletion>, KeyLess> byTable;
  idStore.reserve(tombstones.size());
  for (const auto& [key, tombstone] : tombstones) {
    const std::size_t slash = key.find('/');
    if (slash == std::string::npos) continue;
    idStore.push_back(key.substr(slash + 1));
    byTable[key.substr(0, slash)].push_back({&idStore.back(), &key, tombstone});
  }
  return byTable;
}

// Merges the table `name` over all states: every typed copy of every state is
// met before any opaque one, each in the order of the states; the winner of a
// key meets the merged tombstone of that key (`deletions`, the table's). The
// tables and the tombstones are walked side by side in key order, so the work
// is one pass over all copies.
template <class T>
StampedTable<T> mergeTable(std::string_view name, Field<T> field, const std::vector<GlobalState>& states,
                           const std::vector<Deletion>& deletions, CowTable<Tombstone>& tombstones,
                           CowTable<OpaqueTable>& opaque) {
  using TypedIterator = typename StampedTable<T>::const_iterator;
  using OpaqueIterator = OpaqueTable::const_iterator;

  // Sources 0..typed.size()-1 are typed tables, the rest opaque ones.
  std::vector<std::pair<TypedIterator, TypedIterator>> typed;
  std::vector<std::pair<OpaqueIterator, OpaqueIterator>> carried;
  const StampedTable<T>* largest = nullptr;
  if (field != nullptr) {
    for (const auto& state : states) {
      const auto& table = state.*field;
      if (table.empty()) continue;
      typed.emplace_back(table.begin(), table.end());
      if (largest == nullptr || table.size() > largest->size()) largest = &table;
    }
  }
  for (const auto& state : states) {
    if (const OpaqueTable* table = state.opaque.lookup(name); table != nullptr && !table->empty()) {
      carried.emplace_back(table->begin(), table->end());
    }
  }

  // The key each source is at; none once it is walked through.
  const std::size_t sources = typed.size() + carried.size();
  std::vector<const std::string*> at(sources);
  const auto advance = [&](std::size_t source) {
    if (source < typed.size()) {
      auto& [row, end] = typed[source];
      at[source] = row != end ? &row->first : nullptr;
    } else {
      auto& [row, end] = carried[source - typed.size()];
      at[source] = row != end ? &row->first : nullptr;
    }
  };
  for (std::size_t source = 0; source < sources; ++source) advance(source);

  std::vector<std::pair<const std::string*, const Stamped<T>*>> typedWinners;
  std::vector<std::pair<std::string, OpaqueRecord>> carriedRows;
  if (largest != nullptr) typedWinners.reserve(largest->size());
  auto deletion = deletions.begin();
  while (true) {
    // The smallest key still to come; a handful of states are merged at a time,
    // so the sources are simply scanned.
    const std::string* key = nullptr;
    for (const std::string* k : at) {
      if (k != nullptr && (key == nullptr || compareKeys(*k, *key) < 0)) key = k;
    }
    if (key == nullptr) break;
    const std::string& id = *key;

    // Its copies, typed ones first, each in the order of the states.
    std::optional<Copy<T>> holder;
    for (std::size_t source = 0; source < sources; ++source) {
      if (at[source] == nullptr || (at[source] != key && compareKeys(*at[source], id) != 0)) continue;
      const Copy<T> copy = source < typed.size() ? Copy<T>::typed(typed[source].first->second)
                                                 : Copy<T>::opaque(carried[source - typed.size()].first->second);
      if (!holder || copy.supersedes(*holder)) holder = copy;
      if (source < typed.size()) {
        ++typed[source].first;
      } else {
        ++carried[source - typed.size()].first;
      }
      advance(source);
    }

    while (deletion != deletions.end() && compareKeys(*deletion->id, id) < 0) ++deletion;
    if (deletion != deletions.end() && compareKeys(*deletion->id, id) == 0) {
      if (!survives(holder->updatedAt(), holder->updatedBy(), deletion->tombstone)) continue;
      tombstones.erase(*deletion->key);
    }
    if (holder->isTyped()) {
      typedWinners.emplace_back(&id, &holder->typedRecord());
    } else {
      carriedRows.emplace_back(id, holder->opaqueRecord());
    }
  }

  if (!carriedRows.empty()) opaque.set(std::string(name), OpaqueTable::fromRows(std::move(carriedRows)));
  return tableOfWinners(typedWinners, largest);
}

// ---------------------------------------------------------------------------
// The pairwise merge.

using IdNames = std::set<std::string, KeyLess>;
using MentionedIds = std::map<std::string, IdNames, KeyLess>;

// The table name and record id of a tombstone key: leading "/" skipped, the
// name up to the next "/", the id everything after it. None unless both are non-empty.
std::optional<std::pair<std::string_view, std::string_view>> splitRecordKey(std::string_view key) {
  const std::size_t start = key.find_first_not_of('/');
  if (start == std::string_view::npos) return std::nullopt;
  const std::size_t slash = key.find('/', start);
  if (slash == std::string_view::npos || slash + 1 == key.size()) return std::nullopt;
  return std::pair{key.substr(start, slash - start), key.substr(slash + 1)};
}

// One pairwise merge under way: `result` starts as a copy of `base` and is
// edited at the keys that `incoming` names; `crowded` gathers the trackers
// left with more than one open occurrence.
struct PairMerge {
  const GlobalState& incoming;
  const GlobalState& base;
  MentionedIds mentioned;
  GlobalState result;
  Crowded crowded;
};

// Settles, in the result, each id of the table `name` that `incoming` names:
// its typed records (through `field`, none for a table this version does not
// know) and the ids mentioned by its tombstones and carried rows. Only those
// keys are looked at.
template <class T>
void mergePairTable(std::string_view name, Field<T> field, PairMerge& merge) {
  const GlobalState& incoming = merge.incoming;
  const GlobalState& base = merge.base;
  const MentionedIds& mentioned = merge.mentioned;
  GlobalState& result = merge.result;
  static const StampedTable<T> none;
  const StampedTable<T>& incomingTable = field != nullptr ? incoming.*field : none;
  const StampedTable<T>& baseTable = field != nullptr ? base.*field : none;
  const OpaqueTable* baseCarried = base.opaque.lookup(name);
  const OpaqueTable* incomingCarried = incoming.opaque.lookup(name);
  static const IdNames noIds;
  const auto named = mentioned.find(name);
  const IdNames& namedIds = named != mentioned.end() ? named->second : noIds;

  // The writes to the typed table and to the tombstones, made together once
  // every id is settled: the ids are distinct, so no visit reads what another writes.
  typename StampedTable<T>::Edits edits;
  CowTable<Tombstone>::Edits tombstoneEdits;
  // The open occurrences kept from incoming or the carried rows: only these can leave a tracker with two.
  std::vector<const Stamped<T>*> keptOpen;
  std::string tombstoneKey;
  // `arriving` is incoming's typed row under `id`, if any.
  using RowPtr = typename StampedTable<T>::RowPtr;
  const auto visit = [&](const std::string& id, const RowPtr* arrivingRow) {
    const Stamped<T>* arriving = arrivingRow != nullptr ? &(*arrivingRow)->row.second : nullptr;
    std::optional<Copy<T>> holder;
    const auto meet = [&](Copy<T> copy) {
      if (!holder || copy.supersedes(*holder)) holder = copy;
    };
    // Each id is visited once, so the result still holds the base's row here.
    const Stamped<T>* held = baseTable.lookup(id);
    if (held != nullptr) meet(Copy<T>::typed(*held));
    if (arriving != nullptr) meet(Copy<T>::typed(*arriving));
    if (baseCarried != nullptr) {
      if (const auto* record = baseCarried->lookup(id)) meet(Copy<T>::opaque(*record));
    }
    if (incomingCarried != nullptr) {
      if (const auto* record = incomingCarried->lookup(id)) meet(Copy<T>::opaque(*record));
    }

    const Stamped<T>* keepTyped = nullptr;
    const OpaqueRecord* keepCarried = nullptr;
    if (holder) {
      bool kept = true;
      tombstoneKey.assign(name).append(1, '/').append(id);
      if (const Tombstone* tombstone = result.tombstones.lookup(tombstoneKey)) {
        kept = survives(holder->updatedAt(), holder->updatedBy(), *tombstone);
        if (kept) tombstoneEdits.erase(tombstoneKey);
      }
      if (kept) {
        if (holder->isTyped()) {
          keepTyped = &holder->typedRecord();
        } else {
          keepCarried = &holder->opaqueRecord();
        }
      }
    }

    // Rows that stay what they were in the base are not written again.
    if (field != nullptr) {
      if (held != keepTyped) {
        if (keepTyped != nullptr && keepTyped == arriving) {
          // The incoming row itself, under its own key: shared, not copied.
          edits.share(*arrivingRow);
        } else if (keepTyped != nullptr) {
          edits.set(id, *keepTyped);
        } else {
          edits.erase(id);
        }
        if constexpr (std::is_same_v<T, OccurrenceRecord>) {
          if (keepTyped != nullptr && keepTyped->value.occurrence.isOpen()) keptOpen.push_back(keepTyped);
        }
      }
    }
    if (const OpaqueTable* resultCarried = result.opaque.lookup(name)) {
      OpaqueTable edited = *resultCarried;
      const OpaqueRecord* carried = edited.lookup(id);
      if (keepCarried != nullptr) {
        if (carried != keepCarried) {
          edited.set(id, *keepCarried);
          result.opaque.set(std::string(name), std::move(edited));
        }
      } else if (carried != nullptr || edited.empty()) {
        edited.erase(id);
        if (edited.empty()) {
          result.opaque.erase(name);
        } else {
          result.opaque.set(std::string(name), std::move(edited));
        }
      }
    } else if (keepCarried != nullptr) {
      OpaqueTable created;
      created.set(id, *keepCarried);
      result.opaque.set(std::string(name), std::move(created));
    }
  };

  // The ids of the incoming table and the named ids, each once, in key order.
  auto row = incomingTable.begin();
  auto other = namedIds.begin();
  while (row != incomingTable.end() || other != namedIds.end()) {
    const int order = other == namedIds.end()    ? -1
                      : row == incomingTable.end() ? 1
                                                   : compareKeys(row->first, *other);
    if (order > 0) {
      visit(*other, nullptr);
      ++other;
      continue;
    }
    visit(row->first, &row.shared());
    ++row;
    if (order == 0) ++other;
  }
  result.tombstones.edit(std::move(tombstoneEdits));
  if (field != nullptr) {
    StampedTable<T>& table = result.*field;
    table.edit(std::move(edits));
    // Only an open occurrence that comes in can leave its tracker with two.
    if constexpr (std::is_same_v<T, OccurrenceRecord>) {
      for (const Stamped<T>* record : keptOpen) {
        if (holdsTwoOpen(table, record->value.trackerId)) merge.crowded.emplace(record->value.trackerId);
      }
    }
  }
}

}  // namespace

// The tombstones of all the states, the greatest of each key by tombstoneSupersedes.
CowTable<Tombstone> mergeTombstones(const std::vector<GlobalState>& states) {
  CowTable<Tombstone> merged;
  for (const auto& state : states) {
    if (merged.sharesRowsWith(state.tombstones)) continue;
    if (merged.empty()) {
      merged = state.tombstones;
      continue;
    }
    for (const auto& [key, tombstone] : state.tombstones) {
      const Tombstone* held = merged.lookup(key);
      if (held == nullptr || tombstoneSupersedes(tombstone, *held)) merged.set(key, tombstone);
    }
  }
  return merged;
}

GlobalState merge(const std::vector<GlobalState>& states) {
  // A state migrated on its own would make again a contact (or membership)
  // whose deletion only another state holds, stamped with the tracker's time,
  // which can be later than the deletion. Each state is therefore migrated
  // with the tombstones of all: the merged tombstones are the same either way.
  std::vector<GlobalState> migrated;
  migrated.reserve(states.size());
  std::optional<CowTable<Tombstone>> allTombstones;
  for (const auto& state : states) {
    if (!state.needsMigration()) {
      migrated.push_back(state);
      continue;
    }
    if (!allTombstones) allTombstones = mergeTombstones(states);
    GlobalState seeingAllDeletions = state;
    seeingAllDeletions.tombstones = *allTombstones;
    migrated.push_back(seeingAllDeletions.migrated());
  }

  GlobalState result;
  result.tombstones = mergeTombstones(migrated);

  // The merged tombstones as they stand before any record meets them; the
  // snapshot keeps the rows that `deletions` points into alive.
  const CowTable<Tombstone> merged = result.tombstones;
  std::vector<std::string> ids;
  const auto deletions = deletionsByTable(merged, ids);
  const auto table = [&]<class T>(std::string_view name, Field<T> field) {
    static const std::vector<Deletion> none;
    if (name.find('/') == std::string_view::npos) {
      const auto found = deletions.find(name);
      return mergeTable<T>(name, field, migrated, found != deletions.end() ? found->second : none,
                           result.tombstones, result.opaque);
    }
    // A carried table whose name holds "/" itself: its tombstones are those under its name and "/".
    std::vector<std::string> ownIds;
    std::vector<Deletion> own;
    ownIds.reserve(merged.size());
    for (const auto& [key, tombstone] : merged) {
      if (key.size() > name.size() && key.starts_with(name) && key[name.size()] == '/') {
        ownIds.push_back(key.substr(name.size() + 1));
        own.push_back({&ownIds.back(), &key, tombstone});
      }
    }
    return mergeTable<T>(name, field, migrated, own, result.tombstones, result.opaque);
  };
  result.contacts = table("contacts", &GlobalState::contacts);
  result.groups = table("groups", &GlobalState::groups);
  result.groupMembers = table("groupMembers", &GlobalState::groupMembers);
  result.categories = table("categories", &GlobalState::categories);
  result.trackers = table("trackers", &GlobalState::trackers);
  result.occurrences = table("occurrences", &GlobalState::occurrences);
  result.anchors = table("anchors", &GlobalState::anchors);
  result.events = table("events", &GlobalState::events);
  result.settings = table("settings", &GlobalState::settings);

  std::set<std::string, KeyLess> otherNames;
  for (const auto& state : migrated) {
    for (const auto& [name, rows] : state.opaque) {
      if (!isKnownTable(name)) otherNames.insert(name);
    }
  }
  // Tables known only as carried rows: their winners land in the opaque map.
  for (const auto& name : otherNames) table(name, Field<std::string>{nullptr});

  Crowded crowded;
  crowdedTrackers(result.occurrences, crowded);
  keepOneOpenOccurrence(result, crowded);
  rememberResult(result);
  return result;
}

GlobalState apply(const GlobalState& incoming, const GlobalState& base) {
  if (incoming.needsMigration() || baseNeedsMigration(base)) return merge({base, incoming});

  PairMerge merge{incoming, base, {}, base, {}};
  GlobalState& result = merge.result;
  CowTable<Tombstone>::Edits tombstones;
  for (const auto& [key, tombstone] : incoming.tombstones) {
    const Tombstone* held = result.tombstones.lookup(key);
    if (held == nullptr || tombstoneSupersedes(tombstone, *held)) tombstones.set(key, tombstone);
  }
  result.tombstones.edit(std::move(tombstones));

  for (const auto& [key, tombstone] : incoming.tombstones) {
    if (const auto parts = splitRecordKey(key)) {
      auto named = merge.mentioned.find(parts->first);
      if (named == merge.mentioned.end()) named = merge.mentioned.emplace(std::string(parts->first), IdNames{}).first;
      named->second.emplace(parts->second);
    }
  }
  for (const auto& [name, table] : incoming.opaque) {
    auto& ids = merge.mentioned[name];
    for (const auto& [id, record] : table) ids.insert(id);
  }

  crowdedTrackersOfBase(base.occurrences, merge.crowded);
  mergePairTable<Contact>("contacts", &GlobalState::contacts, merge);
  mergePairTable<ContactGroup>("groups", &GlobalState::groups, merge);
  mergePairTable<GroupMember>("groupMembers", &GlobalState::groupMembers, merge);
  mergePairTable<Category>("categories", &GlobalState::categories, merge);
  mergePairTable<Tracker>("trackers", &GlobalState::trackers, merge);
  mergePairTable<OccurrenceRecord>("occurrences", &GlobalState::occurrences, merge);
  mergePairTable<AnchorRecord>("anchors", &GlobalState::anchors, merge);
  mergePairTable<Event>("events", &GlobalState::events, merge);
  mergePairTable<std::string>("settings", &GlobalState::settings, merge);
  for (const auto& [name, ids] : merge.mentioned) {
    if (!isKnownTable(name)) mergePairTable<std::string>(name, nullptr, merge);
  }

  keepOneOpenOccurrence(result, merge.crowded);
  rememberResult(result);
  return std::move(result);
}

void keepOneOpenOccurrence(GlobalState& state) {
  Crowded crowded;
  crowdedTrackers(state.occurrences, crowded);
  keepOneOpenOccurrence(state, crowded);
}

}  // namespace sorrelby::Merge
