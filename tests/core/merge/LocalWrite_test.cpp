#include "core/merge/LocalWrite.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/core/merge/MergeFixtures.h"

namespace sorrelby {
namespace local_write_test {

using namespace sorrelby::testing;

const std::string me = "mac-m";

// The stamp a record or tombstone written by a save at T(5) by "mac-m" ends
// with, given what the key held before the save.
TEST(LocalWriteSettle, StepsAfterTheEarlierVersionOfTheKey) {
  struct Case {
    const char* what;
    std::optional<std::pair<std::string, std::string>> previousRecord;
    std::optional<std::pair<std::string, std::string>> previousTombstone;
    std::string expected;
  };
  const Case cases[] = {
      {"nothing before", std::nullopt, std::nullopt, T(5)},
      {"a record a second earlier", std::pair{"2025-03-01T09:59:59.005Z", "mac-z"}, std::nullopt, T(5)},
      {"a record from a clock ahead", std::pair{T(40), "mac-a"}, std::nullopt, T(41)},
      {"same stamp, device after", std::pair{T(5), "mac-z"}, std::nullopt, T(6)},
      {"same stamp, same device", std::pair{T(5), me}, std::nullopt, T(6)},
      {"same stamp, device before", std::pair{T(5), "mac-a"}, std::nullopt, T(5)},
      {"a later tombstone", std::nullopt, std::pair{T(7), "mac-a"}, T(8)},
      {"record and tombstone: the later counts", std::pair{T(7), "mac-a"}, std::pair{T(9), "mac-a"}, T(10)},
      {"record and tombstone: the later counts, other way", std::pair{T(9), "mac-a"}, std::pair{T(7), "mac-a"},
       T(10)},
      {"999 carries into the next second", std::pair{T(999), "mac-a"}, std::nullopt, "2025-03-01T10:00:01.000Z"},
      {"a later stamp without milliseconds stays behind", std::pair{"2025-03-01T10:00:01Z", "mac-a"}, std::nullopt,
       T(5)},
  };
  for (const auto& c : cases) {
    // As a record written by the save.
    GlobalState previous;
    if (c.previousRecord) previous.settings.set("k", setting("old", c.previousRecord->first, c.previousRecord->second));
    if (c.previousTombstone) {
      previous.tombstones.set("settings/k", Tombstone{c.previousTombstone->first, c.previousTombstone->second});
    }
    GlobalState edited = previous;
    edited.settings.set("k", setting("new", T(5), me));
    edited.tombstones.erase("settings/k");
    const GlobalState settled = LocalWrite::settle(edited, previous, T(5), me);
    EXPECT_EQ(settled.settings.at("k"), setting("new", c.expected, me)) << c.what;

    // As the tombstone of a deletion made by the save.
    GlobalState deleted = previous;
    deleted.settings.erase("k");
    deleted.tombstones.set("settings/k", Tombstone{T(5), me});
    const GlobalState settledDeletion = LocalWrite::settle(deleted, previous, T(5), me);
    EXPECT_EQ(settledDeletion.tombstones.at("settings/k"), (Tombstone{c.expected, me})) << c.what;
  }
}

TEST(LocalWriteSettle, LooksOnlyAtWhatTheSaveWrote) {
  GlobalState previous;
  previous.settings.set("same", setting("v", T(5), me));
  previous.settings.set("other", setting("v", T(50), "mac-a"));
  previous.tombstones.set("events/e", Tombstone{T(5), me});
  previous.tombstones.set("future/x", Tombstone{T(50), "mac-a"});
  putOpaque(previous, "settings", "carried", opaqueRecord(JSONValue(1), T(50), "mac-a"));

  GlobalState edited = previous;
  // Written by another writer, or with another stamp: not this save's.
  edited.settings.set("other", setting("changed", T(4), me));
  edited.settings.set("foreign", setting("v", T(5), "mac-a"));
  // Tables of other names are not this function's.
  edited.tombstones.set("future/x", Tombstone{T(5), me});
  EXPECT_EQ(LocalWrite::settle(edited, previous, T(5), me), edited);
}

TEST(LocalWriteSettle, UnchangedAndRestampedRecords) {
  GlobalState previous;
  previous.settings.set("k", setting("v", T(5), me));
  // Equal in every field, stamps included: left alone.
  EXPECT_EQ(LocalWrite::settle(previous, previous, T(5), me), previous);

  // Same value restamped by the save: counts as changed.
  previous.settings.set("k", setting("v", T(5), "mac-z"));
  GlobalState edited = previous;
  edited.settings.set("k", setting("v", T(5), me));
  EXPECT_EQ(LocalWrite::settle(edited, previous, T(5), me).settings.at("k"), setting("v", T(6), me));

  // Differing only in the kept unknown keys, with the save's stamp: changed too.
  previous.settings.set("k", setting("v", T(5), me));
  edited = previous;
  Stamped<std::string> withUnknown = setting("v", T(5), me);
  withUnknown.unknown = JSONValue(JSONObject{{"x", JSONValue(1)}});
  edited.settings.set("k", withUnknown);
  Stamped<std::string> expected = withUnknown;
  expected.updatedAt = T(6);
  EXPECT_EQ(LocalWrite::settle(edited, previous, T(5), me).settings.at("k"), expected);
}

TEST(LocalWriteSettle, TombstoneKeysMatchTheirTables) {
  GlobalState previous;
  previous.groupMembers.set("g.c", Stamped<GroupMember>(GroupMember{"g", "c"}, T(9), "mac-a"));
  previous.tombstones.set("anchors/t.k", Tombstone{T(5), me});  // already there: left alone
  GlobalState edited = previous;
  edited.groupMembers.erase("g.c");
  edited.tombstones.set("groupMembers/g.c", Tombstone{T(5), me});
  const GlobalState settled = LocalWrite::settle(edited, previous, T(5), me);
  EXPECT_EQ(settled.tombstones.at("groupMembers/g.c"), (Tombstone{T(10), me}));
  EXPECT_EQ(settled.tombstones.at("anchors/t.k"), (Tombstone{T(5), me}));
}

TEST(LocalWriteSettle, EverySettledEntrySortsAfterItsPreviousVersion) {
  // Previous versions stamped around the save's stamp, by devices on both sides of "mac-m".
  GlobalState previous;
  const std::string devices[] = {"mac-a", me, "mac-z"};
  const int stamps[] = {3, 5, 7, 999};
  int n = 0;
  for (const int s : stamps) {
    for (const auto& device : devices) {
      const std::string id = "k" + std::to_string(n++);
      previous.events.set(id, Stamped<Event>(event(id, "old"), T(s), device));
      previous.tombstones.set("settings/" + id, Tombstone{T(s), device});
    }
  }
  GlobalState edited = previous;
  for (const auto& [id, record] : previous.events) {
    edited.events.set(id, Stamped<Event>(event(id, "new"), T(5), me));
    edited.settings.set(id, setting("v", T(5), me));
  }
  const GlobalState settled = LocalWrite::settle(edited, previous, T(5), me);
  for (const auto& [id, record] : settled.events) {
    const auto& before = previous.events.at(id);
    EXPECT_TRUE(RecordStamp::precedes(RecordStamp::Pair{before.updatedAt, before.updatedBy},
                                      RecordStamp::Pair{record.updatedAt, record.updatedBy}))
        << id;
    EXPECT_EQ(record.updatedBy, me);
    const auto& tombstone = previous.tombstones.at("settings/" + id);
    const auto& setting = settled.settings.at(id);
    EXPECT_TRUE(RecordStamp::precedes(RecordStamp::Pair{tombstone.deletedAt, tombstone.deletedBy},
                                      RecordStamp::Pair{setting.updatedAt, setting.updatedBy}))
        << id;
  }
}

}  // namespace local_write_test
}  // namespace sorrelby
