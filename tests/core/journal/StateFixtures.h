#pragma once
// Small synced states for tests of lines, keys and the book database.

#include <string>

#include "core/state/GlobalState.h"
#include "core/values/JSONValue.h"

namespace sorrelby::fixtures {

inline const std::string t1 = "2026-01-10T08:00:00.000Z";
inline const std::string t2 = "2026-01-11T08:00:00.000Z";
inline const std::string t3 = "2026-01-12T08:00:00.000Z";

inline Stamped<std::string> setting(std::string value, std::string at = t1, std::string by = "mac-a") {
  return Stamped<std::string>(std::move(value), std::move(at), std::move(by));
}

inline Stamped<Contact> contact(std::string id, std::string firstName, std::string at = t1,
                                std::string by = "mac-a") {
  Contact value;
  value.id = std::move(id);
  value.firstName = std::move(firstName);
  return Stamped<Contact>(std::move(value), std::move(at), std::move(by));
}

inline Stamped<OccurrenceRecord> occurrence(std::string id, std::string trackerId, std::string at = t1) {
  OccurrenceRecord record;
  record.trackerId = std::move(trackerId);
  record.occurrence.id = std::move(id);
  return Stamped<OccurrenceRecord>(std::move(record), std::move(at), "mac-a");
}

inline OpaqueRecord opaque(const std::string& jsonText) { return OpaqueRecord(JSONValue::parse(jsonText)); }

inline void carry(GlobalState& state, const std::string& table, const std::string& id, const std::string& jsonText) {
  OpaqueTable rows = state.opaque.contains(table) ? state.opaque.at(table) : OpaqueTable();
  rows.set(id, opaque(jsonText));
  state.opaque.set(table, std::move(rows));
}

// One of everything: records of several tables (ids holding "/" and "."), a
// record with unknown members, tombstones, a carried table and a carried row
// of a known table.
inline GlobalState sample() {
  GlobalState state;
  state.contacts.set("c1", contact("c1", "Ada"));
  state.contacts.set("c/2", contact("c/2", "Bea", t2, "mac-b"));
  auto withUnknown = contact("c3", "Cy");
  withUnknown.unknown = JSONValue::parse(R"({"future":{"a":1}})");
  state.contacts.set("c3", withUnknown);
  GroupMember member{"g1", "c1"};
  state.groupMembers.set("g1.c1", Stamped<GroupMember>(member, t1, "mac-a"));
  state.occurrences.set("o1", occurrence("o1", "tr1"));
  state.settings.set("agenda.weekHours", setting(R"({"end":20,"start":8})"));
  state.tombstones.set("trackers/tr9", Tombstone{t2, "mac-a"});
  state.tombstones.set("settings/old", Tombstone{t3, "mac-b"});
  carry(state, "gadgets", "x1", R"({"updatedAt":"2026-01-10T08:00:00.000Z","updatedBy":"mac-z","value":{"n":1}})");
  carry(state, "events", "e1", R"({"updatedAt":"2026-01-10T08:00:00.000Z","updatedBy":"mac-z","value":7})");
  return state;
}

}  // namespace sorrelby::fixtures
