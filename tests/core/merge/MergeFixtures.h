#pragma once
// Small builders of synced states for the store's tests.

#include <optional>
#include <string>
#include <utility>

#include "core/engine/Occurrence.h"
#include "core/state/Contact.h"
#include "core/state/Event.h"
#include "core/state/GlobalState.h"
#include "core/state/Stamped.h"
#include "core/values/JSONValue.h"

namespace sorrelby::testing {

// Stamps of one minute, by millisecond: T(5) is "2025-03-01T10:00:00.005Z".
inline std::string T(int millisecond) {
  std::string text = "2025-03-01T10:00:00.000Z";
  const std::string digits = std::to_string(1000 + millisecond).substr(1);
  text.replace(20, 3, digits);
  return text;
}

inline Stamped<std::string> setting(std::string value, std::string at, std::string by) {
  return Stamped<std::string>(std::move(value), std::move(at), std::move(by));
}

inline Occurrence openOccurrence(std::string id) {
  Occurrence occurrence;
  occurrence.id = std::move(id);
  return occurrence;
}

inline Occurrence doneOccurrence(std::string id) {
  Occurrence occurrence = openOccurrence(std::move(id));
  occurrence.outcome = Outcome::done;
  return occurrence;
}

inline Stamped<OccurrenceRecord> occurrenceRecord(std::string trackerId, Occurrence occurrence, std::string at,
                                                  std::string by) {
  return Stamped<OccurrenceRecord>(OccurrenceRecord{std::move(trackerId), std::move(occurrence)}, std::move(at),
                                   std::move(by));
}

// Records with the fields a test cares about; the others keep their defaults.
inline Event event(std::string id, std::string title) {
  Event e;
  e.id = std::move(id);
  e.title = std::move(title);
  return e;
}

inline Contact contact(std::string id, std::string firstName) {
  Contact c;
  c.id = std::move(id);
  c.firstName = std::move(firstName);
  return c;
}

inline ContactGroup group(std::string id) {
  ContactGroup g;
  g.id = std::move(id);
  return g;
}

// A carried row: {"value": value, "updatedAt": at, "updatedBy": by}.
inline OpaqueRecord opaqueRecord(JSONValue value, const std::string& at, const std::string& by) {
  JSONObject object;
  object.set("value", std::move(value));
  object.set("updatedAt", JSONValue(at));
  object.set("updatedBy", JSONValue(by));
  return OpaqueRecord(JSONValue(std::move(object)));
}

inline void putOpaque(GlobalState& state, const std::string& table, const std::string& id, OpaqueRecord record) {
  OpaqueTable rows;
  if (const OpaqueTable* held = state.opaque.lookup(table)) rows = *held;
  rows.set(id, std::move(record));
  state.opaque.set(table, std::move(rows));
}

inline const OpaqueRecord* findOpaque(const GlobalState& state, const std::string& table, const std::string& id) {
  const OpaqueTable* rows = state.opaque.lookup(table);
  return rows != nullptr ? rows->lookup(id) : nullptr;
}

}  // namespace sorrelby::testing
