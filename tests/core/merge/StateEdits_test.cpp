#include "core/merge/StateEdits.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/core/merge/MergeFixtures.h"

namespace sorrelby {
namespace state_edits_test {

using namespace sorrelby::testing;

const std::string me = "mac-m";

TEST(StateEdits, Settings) {
  GlobalState state;
  state.settings.set("k", setting("v", T(1), "mac-a"));
  const GlobalState before = state;
  setSetting(state, "k", std::string("v"), T(5), me);
  EXPECT_EQ(state, before);
  // Canonically equal texts are the same text.
  state.settings.set("k", setting("\xC3\xA9", T(1), "mac-a"));
  GlobalState composed = state;
  setSetting(state, "k", std::string("e\xCC\x81"), T(5), me);
  EXPECT_EQ(state, composed);

  state.tombstones.set("settings/k", Tombstone{T(0), "mac-a"});
  setSetting(state, "k", std::string("w"), T(5), me);
  EXPECT_EQ(state.settings.at("k"), setting("w", T(5), me));
  EXPECT_FALSE(state.tombstones.contains("settings/k"));

  setSetting(state, "missing", std::nullopt, T(6), me);
  EXPECT_FALSE(state.tombstones.contains("settings/missing"));
  setSetting(state, "k", std::nullopt, T(6), me);
  EXPECT_FALSE(state.settings.contains("k"));
  EXPECT_EQ(state.tombstones.at("settings/k"), (Tombstone{T(6), me}));
}

TEST(StateEdits, RecordsAreStampedOnlyWhenTheyChange) {
  GlobalState state;
  Event dentist = event("e", "Dentist");
  setEvent(state, dentist, T(1), me);
  EXPECT_EQ(state.events.at("e").updatedAt, T(1));
  setEvent(state, dentist, T(2), me);
  EXPECT_EQ(state.events.at("e").updatedAt, T(1));
  dentist.place = "Lyon";
  setEvent(state, dentist, T(3), me);
  EXPECT_EQ(state.events.at("e"), Stamped<Event>(dentist, T(3), me));

  // A stored record keeps its unknown keys when stamped anew.
  Stamped<Contact> stored(contact("c", "Ana"), T(1), "mac-a");
  stored.unknown = JSONValue(JSONObject{{"extra", JSONValue(1)}});
  state.contacts.set("c", stored);
  state.tombstones.set("contacts/c", Tombstone{T(0), "mac-a"});
  setContact(state, contact("c", "Anna"), T(4), me);
  EXPECT_EQ(state.contacts.at("c").unknown, stored.unknown);
  EXPECT_EQ(state.contacts.at("c").value.firstName, "Anna");
  EXPECT_FALSE(state.tombstones.contains("contacts/c"));

  removeEvent(state, "nope", T(5), me);
  EXPECT_FALSE(state.tombstones.contains("events/nope"));
  removeEvent(state, "e", T(5), me);
  EXPECT_FALSE(state.events.contains("e"));
  EXPECT_EQ(state.tombstones.at("events/e"), (Tombstone{T(5), me}));
}

TEST(StateEdits, MembershipsAndAnchors) {
  GlobalState state;
  state.tombstones.set("groupMembers/g.c", Tombstone{T(0), "mac-a"});
  setGroupMembers(state, true, "g", "c", T(1), me);
  EXPECT_EQ(state.groupMembers.at("g.c"), Stamped<GroupMember>(GroupMember{"g", "c"}, T(1), me));
  EXPECT_FALSE(state.tombstones.contains("groupMembers/g.c"));
  setGroupMembers(state, true, "g", "c", T(2), me);
  EXPECT_EQ(state.groupMembers.at("g.c").updatedAt, T(1));
  setGroupMembers(state, false, "g", "c", T(3), me);
  EXPECT_FALSE(state.groupMembers.contains("g.c"));
  EXPECT_EQ(state.tombstones.at("groupMembers/g.c"), (Tombstone{T(3), me}));

  const CalendarDate day(20000);
  setAnchor(state, day, "birth", "t", T(1), me);
  setAnchor(state, day, "birth", "t", T(2), me);  // restamped even when unchanged
  EXPECT_EQ(state.anchors.at("t.birth"), Stamped<AnchorRecord>(AnchorRecord{"t", "birth", day}, T(2), me));
  setAnchor(state, std::nullopt, "birth", "t", T(3), me);
  EXPECT_FALSE(state.anchors.contains("t.birth"));
  EXPECT_EQ(state.tombstones.at("anchors/t.birth"), (Tombstone{T(3), me}));
}

TEST(StateEdits, OccurrencesOfATracker) {
  GlobalState state;
  state.occurrences.set("o1", occurrenceRecord("t", openOccurrence("o1"), T(1), "mac-a"));
  state.occurrences.set("o2", occurrenceRecord("t", doneOccurrence("o2"), T(1), "mac-a"));
  state.occurrences.set("x", occurrenceRecord("u", openOccurrence("x"), T(1), "mac-a"));
  state.tombstones.set("occurrences/o3", Tombstone{T(0), "mac-a"});

  Occurrence changed = doneOccurrence("o1");
  setOccurrences(state, {changed, doneOccurrence("o2"), openOccurrence("o3")}, "t", T(5), me);
  EXPECT_EQ(state.occurrences.at("o1"), occurrenceRecord("t", changed, T(5), me));
  EXPECT_EQ(state.occurrences.at("o2").updatedAt, T(1));  // equal: untouched
  EXPECT_EQ(state.occurrences.at("o3"), occurrenceRecord("t", openOccurrence("o3"), T(5), me));
  EXPECT_FALSE(state.tombstones.contains("occurrences/o3"));

  setOccurrences(state, {}, "t", T(6), me);
  EXPECT_EQ(state.occurrences.size(), 1u);
  EXPECT_TRUE(state.occurrences.contains("x"));
  for (const char* id : {"o1", "o2", "o3"}) {
    EXPECT_EQ(state.tombstones.at(std::string("occurrences/") + id), (Tombstone{T(6), me})) << id;
  }

  const GlobalState before = state;
  setCalendarEventUid(state, std::string("uid"), "missing", T(7), me);
  setCalendarEventUid(state, std::nullopt, "x", T(7), me);
  EXPECT_EQ(state, before);
  setCalendarEventUid(state, std::string("uid"), "x", T(7), me);
  EXPECT_EQ(state.occurrences.at("x").value.occurrence.calendarEventUid, "uid");
  EXPECT_EQ(state.occurrences.at("x").updatedAt, T(7));
  EXPECT_EQ(state.tombstones, before.tombstones);
}

GlobalState household() {
  GlobalState state;
  state.contacts.set("c", Stamped<Contact>(contact("c", "Ana"), T(1), "mac-a"));
  state.groups.set("g", Stamped<ContactGroup>(group("g"), T(1), "mac-a"));
  state.groupMembers.set("g.c", Stamped<GroupMember>(GroupMember{"g", "c"}, T(1), "mac-a"));
  state.groupMembers.set("h.c", Stamped<GroupMember>(GroupMember{"h", "c"}, T(1), "mac-a"));
  state.groupMembers.set("g.d", Stamped<GroupMember>(GroupMember{"g", "d"}, T(1), "mac-a"));
  state.trackers.set("mine", Stamped<Tracker>(Tracker{.id = "mine", .contactId = "c"}, T(1), "mac-a"));
  state.trackers.set("ours", Stamped<Tracker>(Tracker{.id = "ours", .groupId = "g"}, T(1), "mac-a"));
  state.occurrences.set("o1", occurrenceRecord("mine", openOccurrence("o1"), T(1), "mac-a"));
  state.occurrences.set("o2", occurrenceRecord("ours", openOccurrence("o2"), T(1), "mac-a"));
  state.anchors.set("mine.birth", Stamped<AnchorRecord>(AnchorRecord{"mine", "birth", CalendarDate(1)}, T(1), "a"));
  return state;
}

TEST(StateEdits, RemovingATrackerRemovesItsRecords) {
  GlobalState state = household();
  removeTracker(state, "mine", T(5), me);
  EXPECT_FALSE(state.trackers.contains("mine"));
  EXPECT_FALSE(state.occurrences.contains("o1"));
  EXPECT_FALSE(state.anchors.contains("mine.birth"));
  EXPECT_TRUE(state.occurrences.contains("o2"));
  for (const char* key : {"trackers/mine", "occurrences/o1", "anchors/mine.birth"}) {
    EXPECT_EQ(state.tombstones.at(key), (Tombstone{T(5), me})) << key;
  }
  // A tracker that is not there still leaves its tombstone.
  removeTracker(state, "ghost", T(6), me);
  EXPECT_EQ(state.tombstones.at("trackers/ghost"), (Tombstone{T(6), me}));
}

TEST(StateEdits, RemovingAContact) {
  GlobalState state = household();
  removeContact(state, "c", T(5), me);
  EXPECT_FALSE(state.trackers.contains("mine"));
  EXPECT_TRUE(state.trackers.contains("ours"));  // the contact's groups keep their things
  EXPECT_FALSE(state.occurrences.contains("o1"));
  EXPECT_FALSE(state.groupMembers.contains("g.c"));
  EXPECT_FALSE(state.groupMembers.contains("h.c"));
  EXPECT_TRUE(state.groupMembers.contains("g.d"));
  EXPECT_FALSE(state.contacts.contains("c"));
  for (const char* key : {"trackers/mine", "occurrences/o1", "anchors/mine.birth", "groupMembers/g.c",
                          "groupMembers/h.c", "contacts/c"}) {
    EXPECT_TRUE(state.tombstones.contains(key)) << key;
  }
  EXPECT_EQ(state.tombstones.size(), 6u);
}

TEST(StateEdits, RemovingAGroup) {
  GlobalState state = household();
  removeGroup(state, "g", T(5), me);
  EXPECT_FALSE(state.trackers.contains("ours"));
  EXPECT_TRUE(state.trackers.contains("mine"));
  EXPECT_FALSE(state.occurrences.contains("o2"));
  EXPECT_FALSE(state.groupMembers.contains("g.c"));
  EXPECT_FALSE(state.groupMembers.contains("g.d"));
  EXPECT_TRUE(state.groupMembers.contains("h.c"));
  EXPECT_FALSE(state.groups.contains("g"));
  EXPECT_EQ(state.tombstones.size(), 5u);  // trackers/ours, occurrences/o2, two memberships, groups/g
  removeGroup(state, "work", T(6), me);     // a built-in group without a row
  EXPECT_EQ(state.tombstones.at("groups/work"), (Tombstone{T(6), me}));
}

}  // namespace state_edits_test
}  // namespace sorrelby
