#include "core/state/GlobalState.h"

#include <algorithm>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>

#include "core/text/Text.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

namespace {

AnchorDays anchorDaysOf(const AnchorIndex::Range& anchors) {
  AnchorDays days;
  for (const AnchorRecord& anchor : anchors) days.insert_or_assign(anchor.key, anchor.date);
  return days;
}

}  // namespace

std::vector<Occurrence> GlobalState::occurrencesOf(std::string_view trackerId) const {
  return occurrenceRangeOf(trackerId).copies();
}

std::unordered_map<std::string_view, std::vector<const Occurrence*>> GlobalState::occurrencesByTracker() const {
  std::unordered_map<std::string_view, std::vector<const Occurrence*>> result;
  occurrences.index().forEachTracker([&](std::string_view trackerId, const OccurrenceIndex::Range& range) {
    std::vector<const Occurrence*>& list = result[trackerId];
    list.reserve(range.size());
    for (const Occurrence& occurrence : range) list.push_back(&occurrence);
  });
  return result;
}

std::map<std::string, AnchorDays, std::less<>> GlobalState::anchorsByTracker() const {
  std::map<std::string, AnchorDays, std::less<>> result;
  anchors.index().forEachTracker([&](std::string_view trackerId, const AnchorIndex::Range& range) {
    result.emplace(trackerId, anchorDaysOf(range));
  });
  return result;
}

AnchorDays GlobalState::anchorsOf(std::string_view trackerId) const { return anchorDaysOf(anchors.index().of(trackerId)); }

bool GlobalState::isEmpty() const {
  bool empty = tombstones.empty();
  forEachTable([&](std::string_view, const auto& table) { empty = empty && table.empty(); });
  if (!empty) return false;
  return std::all_of(opaque.begin(), opaque.end(), [](const auto& carried) { return carried.second.empty(); });
}

ReaderProfile GlobalState::readerProfile() const {
  std::map<std::string, std::string> values;
  for (const auto& [key, row] : settings) values.emplace(key, row.value);
  return ReaderProfile(values);
}

std::string GlobalState::tombstoneKey(std::string_view table, std::string_view id) {
  std::string key;
  key.reserve(table.size() + 1 + id.size());
  key.append(table).append("/").append(id);
  return key;
}

// Writing ---------------------------------------------------------------------------------------

namespace {

constexpr std::string_view tombstonesName = "tombstones";

bool isTableName(std::string_view name) {
  return std::find(GlobalState::tableNames.begin(), GlobalState::tableNames.end(), name) !=
         GlobalState::tableNames.end();
}

void appendQuoted(std::string& out, std::string_view text) { JSONValue(text).appendCanonicalText(out); }

// Writes one JSON object with the members in the order of the canonical text
// (UTF-16 code units of the keys). Tables walk in composed-scalar order, which is
// already that order unless a key mixes characters beyond U+FFFF with U+E000-U+FFFF.
template <class Member, class Write>
void appendObject(std::string& out, std::vector<Member>& members, Write&& write) {
  const auto keyLess = [](const Member& a, const Member& b) { return Text::utf16Less(a.key, b.key); };
  if (!std::is_sorted(members.begin(), members.end(), keyLess)) {
    std::sort(members.begin(), members.end(), keyLess);
  }
  out += '{';
  bool first = true;
  for (const Member& member : members) {
    if (!first) out += ',';
    first = false;
    appendQuoted(out, member.key);
    out += ':';
    write(member);
  }
  out += '}';
}

// A table with its carried rows: the carried rows first, each typed row over the
// carried row of the same id.
template <class T>
void appendTable(std::string& out, const StampedTable<T>& table, const OpaqueTable* carried) {
  struct Member {
    std::string_view key;
    const Stamped<T>* typed;
    const OpaqueRecord* carried;
  };
  std::vector<Member> members;
  members.reserve(table.size() + (carried ? carried->size() : 0));
  if (carried != nullptr) {
    for (const auto& [id, row] : *carried) {
      if (!table.contains(id)) members.push_back({id, nullptr, &row});
    }
  }
  for (const auto& [id, row] : table) members.push_back({id, &row, nullptr});
  appendObject(out, members, [&](const Member& member) {
    if (member.typed != nullptr) {
      appendCanonicalText(out, *member.typed);
    } else {
      member.carried->json().appendCanonicalText(out);
    }
  });
}

void appendCarried(std::string& out, const OpaqueTable& table) {
  struct Member {
    std::string_view key;
    const OpaqueRecord* row;
  };
  std::vector<Member> members;
  members.reserve(table.size());
  for (const auto& [id, row] : table) members.push_back({id, &row});
  appendObject(out, members, [&](const Member& member) { member.row->json().appendCanonicalText(out); });
}

void appendTombstones(std::string& out, const CowTable<Tombstone>& tombstones) {
  struct Member {
    std::string_view key;
    const Tombstone* tombstone;
  };
  std::vector<Member> members;
  members.reserve(tombstones.size());
  for (const auto& [key, tombstone] : tombstones) members.push_back({key, &tombstone});
  appendObject(out, members, [&](const Member& member) { toJSON(*member.tombstone).appendCanonicalText(out); });
}

}  // namespace

void appendJSONText(std::string& out, const GlobalState& state) {
  struct Member {
    std::string_view key;
    std::function<void()> write;
  };
  std::vector<Member> members;
  state.forEachTable([&](std::string_view name, const auto& table) {
    members.push_back({name, [&out, &state, &table, name] { appendTable(out, table, state.opaque.lookup(name)); }});
  });
  members.push_back({tombstonesName, [&out, &state] { appendTombstones(out, state.tombstones); }});
  for (const auto& [name, rows] : state.opaque) {
    // Rows carried under one of the nine names are written inside that table above.
    // No reader files carried rows under "tombstones"; a second member of that name
    // would make the document unreadable, so such rows are not written.
    if (isTableName(name) || name == tombstonesName) continue;
    members.push_back({name, [&out, table = &rows] { appendCarried(out, *table); }});
  }
  appendObject(out, members, [](const Member& member) { member.write(); });
}

// Reading ---------------------------------------------------------------------------------------

namespace {

using CarriedRows = std::vector<std::pair<std::string, OpaqueRecord>>;

[[noreturn]] void notAnObject(std::string_view name) {
  throw DecodingError(DecodingError::Kind::typeMismatch,
                      "state member \"" + std::string(name) + "\" is not an object");
}

// The rows of one of the nine tables: typed rows into the table, carried rows into
// `carried`, unusable rows dropped.
template <class T>
void readTable(const JSONObject& state, std::string_view name, StampedTable<T>& table, CarriedRows& carried) {
  const JSONValue* member = state.find(name);
  if (member == nullptr || member->isNull()) return;
  if (!member->isObject()) notAnObject(name);
  std::vector<std::pair<std::string, Stamped<T>>> typed;
  typed.reserve(member->asObject().size());
  for (const auto& [id, row] : member->asObject()) {
    ReadRecord<T> read = ReadRecord<T>::reading(row);
    switch (read.kind()) {
      case ReadRecord<T>::Case::typed:
        typed.emplace_back(id, std::get<Stamped<T>>(std::move(read.record)));
        break;
      case ReadRecord<T>::Case::opaque:
        carried.emplace_back(id, std::get<OpaqueRecord>(std::move(read.record)));
        break;
      case ReadRecord<T>::Case::unusable:
        break;
    }
  }
  table = StampedTable<T>::fromRows(std::move(typed));
}

CowTable<Tombstone> readTombstones(const JSONObject& state) {
  const JSONValue* member = state.find(tombstonesName);
  if (member == nullptr || member->isNull()) return {};
  if (!member->isObject()) notAnObject(tombstonesName);
  std::vector<std::pair<std::string, Tombstone>> tombstones;
  tombstones.reserve(member->asObject().size());
  for (const auto& [key, tombstone] : member->asObject()) {
    try {
      tombstones.emplace_back(key, decodeAs<Tombstone>(tombstone));
    } catch (const DecodingError& error) {
      throw DecodingError(error.kind(), "tombstone \"" + key + "\": " + error.message());
    }
  }
  return CowTable<Tombstone>::fromRows(std::move(tombstones));
}

bool hasTextStamps(const JSONValue& row) {
  if (!row.isObject()) return false;
  const JSONValue* at = row.asObject().find("updatedAt");
  const JSONValue* by = row.asObject().find("updatedBy");
  return at != nullptr && at->isString() && by != nullptr && by->isString();
}

}  // namespace

void fromJSON(const JSONValue& json, GlobalState& out) {
  if (!json.isObject()) throw DecodingError(DecodingError::Kind::typeMismatch, "the state is not an object");
  const JSONObject& object = json.asObject();
  GlobalState state;
  std::vector<std::pair<std::string, OpaqueTable>> opaque;

  state.forEachTable([&](std::string_view name, auto& table) {
    CarriedRows carried;
    readTable(object, name, table, carried);
    if (!carried.empty()) opaque.emplace_back(std::string(name), OpaqueTable::fromRows(std::move(carried)));
  });
  state.tombstones = readTombstones(object);

  // Every other member is a table of a newer version: kept when it is an object,
  // with the rows that carry text stamps.
  for (const auto& [name, member] : object) {
    if (isTableName(name) || name == tombstonesName || !member.isObject()) continue;
    CarriedRows carried;
    for (const auto& [id, row] : member.asObject()) {
      if (hasTextStamps(row)) carried.emplace_back(id, OpaqueRecord(row));
    }
    if (!carried.empty()) opaque.emplace_back(name, OpaqueTable::fromRows(std::move(carried)));
  }
  state.opaque = CowTable<OpaqueTable>::fromRows(std::move(opaque));
  out = std::move(state);
}

}  // namespace sorrelby
