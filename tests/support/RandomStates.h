#pragma once
// Seeded random synced states: small states drawn from tiny pools of ids,
// stamps, devices and values, so that copies of one record meet often, tie at
// every level of the precedence, and meet tombstones; now and then a tracker
// of an older version, a carried row, or a tombstone under an odd key.

#include <initializer_list>
#include <random>
#include <string>

#include "core/state/TrackerRecords.h"
#include "tests/core/merge/MergeFixtures.h"

namespace sorrelby::testing {

// The occurrence record as a device that cannot read it carries it: the same
// write with a due day that is no day, its bytes sorting before the typed
// copy's, or after them when it also lacks a member the typed copy writes.
inline OpaqueRecord carriedUnread(const Stamped<OccurrenceRecord>& record, bool after) {
  JSONValue json = toJSON(record);
  JSONObject& occurrence = json.asObject().find("value")->asObject().find("occurrence")->asObject();
  occurrence.set("dueDate", JSONValue("x"));
  if (after) occurrence.erase("bookedAtExit");
  return OpaqueRecord(std::move(json));
}

class RandomStates {
 public:
  explicit RandomStates(unsigned seed) : rng_(seed) {}

  GlobalState next() {
    GlobalState state;
    for (int i = 0; i < 4; ++i) {
      const std::string id = "s" + std::to_string(i);
      if (chance(40)) {
        Stamped<std::string> record(pick({"a", "b"}), stamp(), device());
        if (chance(15)) record.unknown = JSONValue(JSONObject{{"x", JSONValue(pick({"1", "2"}))}});
        state.settings.set(id, record);
      }
      if (chance(15)) putOpaque(state, "settings", id, opaqueRecord(JSONValue(pick({"a", "b"})), stamp(), device()));
      if (chance(25)) tombstone(state, "settings/" + id);
    }
    for (int i = 0; i < 3; ++i) {
      const std::string id = "c" + std::to_string(i);
      if (chance(35)) {
        state.contacts.set(id, Stamped<Contact>(contact(id, pick({"Ana", "Bo"})), stamp(), device()));
      }
      if (chance(10)) {
        putOpaque(state, "contacts", id, opaqueRecord(JSONValue(JSONObject{{"id", JSONValue(id)}}), stamp(), device()));
      }
      if (chance(20)) tombstone(state, "contacts/" + id);
    }
    for (int i = 0; i < 5; ++i) {
      const std::string id = "o" + std::to_string(i);
      if (chance(45)) {
        Occurrence occurrence = chance(65) ? openOccurrence(id) : doneOccurrence(id);
        if (chance(30)) occurrence.note = pick({"x", "y"});
        const auto record = occurrenceRecord(pick({"t0", "t1"}), occurrence, stamp(), device());
        if (chance(20)) {
          // Carried unread, as a device of another version holds it.
          putOpaque(state, "occurrences", id, carriedUnread(record, chance(50)));
        } else {
          state.occurrences.set(id, record);
        }
      }
      if (chance(20)) tombstone(state, "occurrences/" + id);
    }
    for (int i = 0; i < 2; ++i) {
      const std::string id = "t" + std::to_string(i);
      if (chance(30)) {
        Tracker tracker{.id = id, .title = pick({"Dentist", "Eyes"})};
        // Now and then one of an older version, naming its person by a free text.
        if (chance(15)) {
          tracker.forWhom = pick({"Bo", " bo "});
        } else if (chance(50)) {
          tracker.contactId = "contact-bo";
        }
        state.trackers.set(id, Stamped<Tracker>(tracker, stamp(), device()));
      }
      if (chance(15)) tombstone(state, "trackers/" + id);
    }
    if (chance(15)) tombstone(state, "contacts/contact-bo");
    for (int i = 0; i < 3; ++i) {
      const std::string id = "f" + std::to_string(i);
      if (chance(30)) putOpaque(state, "future", id, opaqueRecord(JSONValue(pick({"1", "2"})), stamp(), device()));
      if (chance(20)) tombstone(state, "future/" + id);
    }
    if (chance(10)) tombstone(state, pick({"settings", "nowhere/", "/settings/s0", "occurrences/o9"}));
    if (chance(5)) state.opaque.set("empty", OpaqueTable{});
    return state;
  }

 private:
  bool chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(rng_) < percent; }
  std::string pick(std::initializer_list<const char*> choices) {
    const auto i = std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(rng_);
    return *(choices.begin() + i);
  }
  std::string stamp() { return T(std::uniform_int_distribution<int>(1, 3)(rng_)); }
  std::string device() { return pick({"mac-a", "mac-b"}); }
  void tombstone(GlobalState& state, const std::string& key) { state.tombstones.set(key, Tombstone{stamp(), device()}); }

  std::mt19937 rng_;
};

}  // namespace sorrelby::testing
