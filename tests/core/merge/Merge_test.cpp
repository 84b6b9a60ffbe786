#include "core/merge/Merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/values/JSONCoding.h"
#include "tests/core/merge/MergeFixtures.h"

namespace sorrelby {
namespace merge_test {

using namespace sorrelby::testing;
using Setting = Stamped<std::string>;

// ---------------------------------------------------------------------------
// Precedence of copies, tombstones against tombstones and records against tombstones.

TEST(MergePrecedence, EachTieBreakLevel) {
  struct Case {
    const char* what;
    Setting holder;
    Setting newcomer;
    bool supersedes;
  };
  const Case cases[] = {
      {"a later stamp wins whatever device and content", setting("zzz", T(1), "mac-z"), setting("a", T(2), "mac-a"),
       true},
      {"an earlier stamp loses whatever device and content", setting("a", T(2), "mac-a"),
       setting("zzz", T(1), "mac-z"), false},
      {"equal stamps: the greater device wins", setting("z", T(1), "mac-A"), setting("a", T(1), "mac-B"), true},
      {"equal stamps: the smaller device loses", setting("a", T(1), "mac-B"), setting("z", T(1), "mac-A"), false},
      {"equal pairs: the greater canonical text wins", setting("a", T(1), "mac-a"), setting("b", T(1), "mac-a"),
       true},
      {"equal pairs: the smaller canonical text loses", setting("b", T(1), "mac-a"), setting("a", T(1), "mac-a"),
       false},
      // {"...","value":"a"} against {"...","value":"ab"}: '"' (22) sorts before 'b'.
      {"equal pairs: bytes, not lengths", setting("a", T(1), "mac-a"), setting("ab", T(1), "mac-a"), true},
      {"equal in all three keys: the holder stays", setting("a", T(1), "mac-a"), setting("a", T(1), "mac-a"), false},
      {"stamps are texts: no fraction sorts after .999", setting("a", "2025-03-01T10:00:00.999Z", "mac-a"),
       setting("a", "2025-03-01T10:00:00Z", "mac-a"), true},
      {"an empty stamp sorts first", setting("a", "", "mac-z"), setting("a", T(0), "mac-a"), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Merge::Copy<std::string>::typed(c.newcomer).supersedes(Merge::Copy<std::string>::typed(c.holder)),
              c.supersedes)
        << c.what;
  }
}

TEST(MergePrecedence, TypedAndOpaqueCopiesCompareByTheSameKeys) {
  using Copy = Merge::Copy<std::string>;
  const Setting typed = setting("b", T(1), "mac-a");
  // The very JSON the typed record writes: the same canonical text.
  const OpaqueRecord same = opaqueRecord(JSONValue("b"), T(1), "mac-a");
  const OpaqueRecord smaller = opaqueRecord(JSONValue("a"), T(1), "mac-a");
  const OpaqueRecord later = opaqueRecord(JSONValue("a"), T(2), "mac-a");

  EXPECT_EQ(Copy::typed(typed).canonicalBytes(), Copy::opaque(same).canonicalBytes());
  EXPECT_FALSE(Copy::opaque(same).supersedes(Copy::typed(typed)));
  EXPECT_FALSE(Copy::typed(typed).supersedes(Copy::opaque(same)));
  EXPECT_TRUE(Copy::typed(typed).supersedes(Copy::opaque(smaller)));
  EXPECT_FALSE(Copy::opaque(smaller).supersedes(Copy::typed(typed)));
  EXPECT_TRUE(Copy::opaque(later).supersedes(Copy::typed(typed)));

  // Unknown keys kept by a typed record are part of its canonical text:
  // {...,"value":"b","zz":1} against {...,"value":"b"}: "," sorts before "}".
  Setting withUnknown = typed;
  withUnknown.unknown = JSONValue(JSONObject{{"zz", JSONValue(1)}});
  EXPECT_TRUE(Copy::typed(typed).supersedes(Copy::typed(withUnknown)));
  EXPECT_FALSE(Copy::typed(withUnknown).supersedes(Copy::typed(typed)));
}

TEST(MergePrecedence, OfOccurrenceCopiesWithEqualStampsTheTypedOneWins) {
  using Copy = Merge::Copy<OccurrenceRecord>;
  const Stamped<OccurrenceRecord> typed = occurrenceRecord("t", openOccurrence("o1"), T(1), "mac-a");
  // The same write as a device carries it that cannot read it, its bytes sorting
  // before the typed copy's ({"aaa":...,"bookedAtExit":...} against {"bookedAtExit":...})
  // or after them ({"dueDate":"x","id":...}, without the member the typed copy writes).
  const auto carried = [&](bool after) {
    JSONValue json = toJSON(typed);
    JSONObject& occurrence = json.asObject().find("value")->asObject().find("occurrence")->asObject();
    if (after) {
      occurrence.erase("bookedAtExit");
      occurrence.set("dueDate", JSONValue("x"));
    } else {
      occurrence.set("aaa", JSONValue("x"));
    }
    return OpaqueRecord(json);
  };
  for (const bool after : {false, true}) {
    EXPECT_EQ(Copy::typed(typed).canonicalBytes() < Copy::opaque(carried(after)).canonicalBytes(), after);
    EXPECT_TRUE(Copy::typed(typed).supersedes(Copy::opaque(carried(after)))) << after;
    EXPECT_FALSE(Copy::opaque(carried(after)).supersedes(Copy::typed(typed))) << after;
  }
  // A later stamp still wins, typed or not.
  EXPECT_TRUE(Copy::opaque(opaqueRecord(JSONValue("x"), T(2), "mac-a")).supersedes(Copy::typed(typed)));
}

TEST(MergePrecedence, TombstonesAgainstTombstonesAndRecords) {
  struct Case {
    const char* what;
    Tombstone holder;
    Tombstone newcomer;
    bool replaces;
  };
  const Case tombstones[] = {
      {"later deletion replaces", {T(1), "mac-z"}, {T(2), "mac-a"}, true},
      {"earlier deletion stays out", {T(2), "mac-a"}, {T(1), "mac-z"}, false},
      {"equal stamps: the greater device", {T(1), "mac-a"}, {T(1), "mac-b"}, true},
      {"equal stamps: the smaller device", {T(1), "mac-b"}, {T(1), "mac-a"}, false},
      {"both fields equal: the holder stays", {T(1), "mac-a"}, {T(1), "mac-a"}, false},
  };
  for (const auto& c : tombstones) EXPECT_EQ(Merge::tombstoneSupersedes(c.newcomer, c.holder), c.replaces) << c.what;

  struct RecordCase {
    const char* what;
    std::string updatedAt;
    std::string updatedBy;
    Tombstone tombstone;
    bool survives;
  };
  const RecordCase records[] = {
      {"same stamp and device: the deletion wins", T(5), "mac-a", {T(5), "mac-a"}, false},
      {"one millisecond after the deletion: the record stays", T(6), "mac-a", {T(5), "mac-a"}, true},
      {"deleted later", T(4), "mac-z", {T(5), "mac-a"}, false},
      {"same stamp, record's device after", T(5), "mac-b", {T(5), "mac-a"}, true},
      {"same stamp, record's device before", T(5), "mac-a", {T(5), "mac-b"}, false},
  };
  for (const auto& c : records) {
    EXPECT_EQ(Merge::survives(c.updatedAt, c.updatedBy, c.tombstone), c.survives) << c.what;
  }
}

TEST(MergeKeyOrder, UTF16CodeUnits) {
  EXPECT_TRUE(Merge::utf16Follows("a", "B"));   // 0042 before 0061
  EXPECT_FALSE(Merge::utf16Follows("B", "a"));
  EXPECT_TRUE(Merge::utf16Follows("ab", "a"));  // a prefix first
  EXPECT_FALSE(Merge::utf16Follows("a", "ab"));
  EXPECT_FALSE(Merge::utf16Follows("a", "a"));
  // U+1F600 (D83D DE00) before U+FF01, unlike scalar order.
  EXPECT_TRUE(Merge::utf16Follows("\xEF\xBC\x81", "\xF0\x9F\x98\x80"));
  EXPECT_FALSE(Merge::utf16Follows("\xF0\x9F\x98\x80", "\xEF\xBC\x81"));
}

// ---------------------------------------------------------------------------
// Merge of device states.

GlobalState withSetting(const std::string& key, Setting record) {
  GlobalState state;
  state.settings.set(key, std::move(record));
  return state;
}

TEST(MergeStates, EmptyListGivesEmptyState) {
  const GlobalState merged = Merge::merge({});
  EXPECT_EQ(merged, GlobalState{});
  EXPECT_TRUE(merged.opaque.empty());
}

TEST(MergeStates, OneStateIsSettledAgainstItself) {
  GlobalState state;
  state.settings.set("deleted", setting("x", T(5), "mac-a"));
  state.tombstones.set("settings/deleted", Tombstone{T(5), "mac-a"});
  state.settings.set("rewritten", setting("y", T(6), "mac-a"));
  state.tombstones.set("settings/rewritten", Tombstone{T(5), "mac-b"});
  state.tombstones.set("events/gone", Tombstone{T(1), "mac-a"});
  state.occurrences.set("o1", occurrenceRecord("t", openOccurrence("o1"), T(1), "mac-a"));
  state.occurrences.set("o2", occurrenceRecord("t", openOccurrence("o2"), T(2), "mac-a"));

  const GlobalState merged = Merge::merge({state});
  EXPECT_FALSE(merged.settings.contains("deleted"));
  EXPECT_TRUE(merged.tombstones.contains("settings/deleted"));
  EXPECT_TRUE(merged.settings.contains("rewritten"));
  EXPECT_FALSE(merged.tombstones.contains("settings/rewritten"));
  EXPECT_TRUE(merged.tombstones.contains("events/gone"));  // a tombstone without a record stays
  EXPECT_TRUE(merged.occurrences.contains("o2"));
  EXPECT_FALSE(merged.occurrences.contains("o1"));
  EXPECT_EQ(merged.tombstones.at("occurrences/o1"), (Tombstone{T(1), "mac-a"}));
}

TEST(MergeStates, DeletionAgainstAnEqualAndALaterRecord) {
  struct Case {
    const char* what;
    Setting record;
    bool kept;
  };
  const Tombstone deletion{T(5), "mac-b"};
  const Case cases[] = {
      {"changed later on another device", setting("new", T(6), "mac-a"), true},
      {"same stamp, device after the deleter", setting("new", T(5), "mac-c"), true},
      {"the very pair of the deletion", setting("new", T(5), "mac-b"), false},
      {"same stamp, device before the deleter", setting("new", T(5), "mac-a"), false},
      {"changed earlier", setting("new", T(4), "mac-z"), false},
  };
  for (const auto& c : cases) {
    GlobalState deleted;
    deleted.tombstones.set("settings/k", deletion);
    const GlobalState changed = withSetting("k", c.record);
    for (const auto& merged : {Merge::merge({deleted, changed}), Merge::merge({changed, deleted})}) {
      EXPECT_EQ(merged.settings.contains("k"), c.kept) << c.what;
      EXPECT_EQ(merged.tombstones.contains("settings/k"), !c.kept) << c.what;
      if (c.kept) {
        EXPECT_EQ(merged.settings.at("k"), c.record) << c.what;
      }
    }
  }
}

TEST(MergeStates, LaterRecordWinsWithItsStampsUnchanged) {
  const Setting older = setting("old", T(1), "mac-z");
  const Setting newer = setting("new", T(2), "mac-a");
  for (const auto& merged : {Merge::merge({withSetting("k", older), withSetting("k", newer)}),
                             Merge::merge({withSetting("k", newer), withSetting("k", older)})}) {
    EXPECT_EQ(merged.settings.at("k"), newer);
  }
}

TEST(MergeStates, TypedAndOpaqueCopiesOfOneRecord) {
  // A typed copy and an opaque copy with the same canonical text: the typed one, in any order.
  GlobalState typed = withSetting("k", setting("b", T(1), "mac-a"));
  GlobalState carried;
  putOpaque(carried, "settings", "k", opaqueRecord(JSONValue("b"), T(1), "mac-a"));
  for (const auto& merged : {Merge::merge({typed, carried}), Merge::merge({carried, typed})}) {
    EXPECT_TRUE(merged.settings.contains("k"));
    EXPECT_EQ(findOpaque(merged, "settings", "k"), nullptr);
    EXPECT_TRUE(merged.opaque.empty());
  }
  // A later opaque copy wins and stays opaque; the typed table loses the id.
  GlobalState later;
  putOpaque(later, "settings", "k", opaqueRecord(JSONValue(JSONObject{{"new", JSONValue(true)}}), T(2), "mac-a"));
  for (const auto& merged : {Merge::merge({typed, later}), Merge::merge({later, typed})}) {
    EXPECT_FALSE(merged.settings.contains("k"));
    ASSERT_NE(findOpaque(merged, "settings", "k"), nullptr);
    EXPECT_EQ(findOpaque(merged, "settings", "k")->updatedAt(), T(2));
  }
}

TEST(MergeStates, TablesOfOtherNamesAreCarried) {
  GlobalState one;
  putOpaque(one, "future", "a", opaqueRecord(JSONValue(1), T(1), "mac-a"));
  putOpaque(one, "future", "b", opaqueRecord(JSONValue(2), T(1), "mac-a"));
  const GlobalState merged = Merge::merge({one, GlobalState{}});
  EXPECT_EQ(merged.opaque, one.opaque);

  GlobalState deletions;
  deletions.tombstones.set("future/a", Tombstone{T(1), "mac-a"});
  deletions.tombstones.set("future/b", Tombstone{T(3), "mac-a"});
  const GlobalState emptied = Merge::merge({one, deletions});
  EXPECT_TRUE(emptied.opaque.empty());
  EXPECT_EQ(emptied.tombstones.size(), 2u);

  // A carried table whose name holds "/" meets the tombstones under its name and "/".
  GlobalState slashed;
  putOpaque(slashed, "a/b", "x", opaqueRecord(JSONValue(1), T(1), "mac-a"));
  GlobalState slashedDeletion;
  slashedDeletion.tombstones.set("a/b/x", Tombstone{T(2), "mac-a"});
  EXPECT_TRUE(Merge::merge({slashed, slashedDeletion}).opaque.empty());

  // A carried table without rows does not come through.
  GlobalState bare;
  bare.opaque.set("future", OpaqueTable{});
  EXPECT_TRUE(Merge::merge({bare}).opaque.empty());
}

TEST(MergeStates, CanonicallyEquivalentIdsAreOneKey) {
  // "é" composed in one state, decomposed in the other: one record, the later.
  const GlobalState composed = withSetting("caf\xC3\xA9", setting("old", T(1), "mac-a"));
  const GlobalState decomposed = withSetting("cafe\xCC\x81", setting("new", T(2), "mac-a"));
  for (const auto& merged : {Merge::merge({composed, decomposed}), Merge::merge({decomposed, composed}),
                             Merge::apply(decomposed, Merge::merge({composed}))}) {
    ASSERT_EQ(merged.settings.size(), 1u);
    EXPECT_EQ(merged.settings.begin()->second.value, "new");
  }
  GlobalState deleted;
  deleted.tombstones.set("settings/cafe\xCC\x81", Tombstone{T(3), "mac-a"});
  EXPECT_TRUE(Merge::merge({composed, deleted}).settings.empty());
  EXPECT_TRUE(Merge::apply(deleted, composed).settings.empty());
}

TEST(MergeStates, ContactDeletedOnOneDeviceIsNotMadeAgainFromAnother) {
  // Device A moved the for-whom "Bo" into a contact, then deleted the contact.
  GlobalState a;
  a.trackers.set("t", Stamped<Tracker>(Tracker{.id = "t", .title = "Dentist", .contactId = "contact-bo"}, T(1),
                                       "mac-a"));
  a.tombstones.set("contacts/contact-bo", Tombstone{T(5), "mac-a"});
  // Device B, on an older version, still names Bo by the text, and edits the thing after the deletion.
  GlobalState b;
  b.trackers.set("t", Stamped<Tracker>(Tracker{.id = "t", .title = "Dentist!", .forWhom = "Bo"}, T(9), "mac-b"));
  for (const GlobalState& merged : {Merge::merge({a, b}), Merge::merge({b, a}), Merge::apply(a, b), Merge::apply(b, a)}) {
    EXPECT_TRUE(merged.contacts.empty());
    EXPECT_TRUE(merged.groupMembers.empty());
    EXPECT_EQ(merged.tombstones.at("contacts/contact-bo"), (Tombstone{T(5), "mac-a"}));
    EXPECT_EQ(merged.trackers.at("t").value.title, "Dentist!");
    EXPECT_EQ(merged.trackers.at("t").value.contactId, "contact-bo");
    EXPECT_EQ(merged.trackers.at("t").value.forWhom, std::nullopt);
  }
}

TEST(MergeStates, LargeStatesThatShareMostRecords) {
  GlobalState a;
  for (int i = 0; i < 200; ++i) a.settings.set("k" + std::to_string(1000 + i), setting("v", T(1), "mac-a"));
  GlobalState b = a;
  for (int i = 0; i < 5; ++i) b.settings.set("k" + std::to_string(1000 + i), setting("w", T(2), "mac-b"));
  for (int i = 5; i < 8; ++i) {
    b.settings.erase("k" + std::to_string(1000 + i));
    b.tombstones.set("settings/k" + std::to_string(1000 + i), Tombstone{T(2), "mac-b"});
  }
  b.settings.set("k0", setting("x", T(2), "mac-b"));
  // An older copy in a: b's newer copy wins although a's table is the larger.
  a.settings.set("k1199", setting("z", T(0), "mac-a"));
  a.settings.set("k1300", setting("only a", T(1), "mac-a"));

  const GlobalState merged = Merge::merge({a, b});
  EXPECT_EQ(merged.settings.size(), 200u - 3u + 2u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(merged.settings.at("k" + std::to_string(1000 + i)).value, "w");
  for (int i = 5; i < 8; ++i) EXPECT_FALSE(merged.settings.contains("k" + std::to_string(1000 + i)));
  EXPECT_EQ(merged.settings.at("k1199").value, "v");
  EXPECT_EQ(merged.settings.at("k1300").value, "only a");
  EXPECT_EQ(merged.settings.at("k0").value, "x");
  EXPECT_EQ(merged.tombstones.size(), 3u);
  EXPECT_EQ(Merge::merge({b, a}), merged);
  EXPECT_EQ(Merge::apply(b, Merge::merge({a})), merged);
}

// ---------------------------------------------------------------------------
// One open occurrence per tracker.

TEST(MergeOccurrences, OneOpenOccurrencePerTracker) {
  struct Case {
    const char* what;
    Stamped<OccurrenceRecord> first;
    Stamped<OccurrenceRecord> second;
    std::vector<std::string> kept;
    std::vector<std::string> tombstoned;
  };
  const Case cases[] = {
      {"the later open occurrence stays", occurrenceRecord("t", openOccurrence("o1"), T(2), "mac-a"),
       occurrenceRecord("t", openOccurrence("o2"), T(1), "mac-z"), {"o1"}, {"o2"}},
      {"equal stamps: the greater device", occurrenceRecord("t", openOccurrence("o1"), T(1), "mac-b"),
       occurrenceRecord("t", openOccurrence("o2"), T(1), "mac-a"), {"o1"}, {"o2"}},
      {"equal pairs: the greater id", occurrenceRecord("t", openOccurrence("o1"), T(1), "mac-a"),
       occurrenceRecord("t", openOccurrence("o2"), T(1), "mac-a"), {"o2"}, {"o1"}},
      {"an open and a done occurrence both stay", occurrenceRecord("t", openOccurrence("o1"), T(1), "mac-a"),
       occurrenceRecord("t", doneOccurrence("o2"), T(2), "mac-a"), {"o1", "o2"}, {}},
      {"open occurrences of two trackers both stay", occurrenceRecord("t", openOccurrence("o1"), T(1), "mac-a"),
       occurrenceRecord("u", openOccurrence("o2"), T(2), "mac-a"), {"o1", "o2"}, {}},
  };
  for (const auto& c : cases) {
    GlobalState a, b;
    a.occurrences.set(c.first.value.occurrence.id, c.first);
    b.occurrences.set(c.second.value.occurrence.id, c.second);
    GlobalState settled = a;
    settled.occurrences.set(c.second.value.occurrence.id, c.second);
    Merge::keepOneOpenOccurrence(settled);
    for (const auto& merged : {Merge::merge({a, b}), Merge::merge({b, a}), Merge::apply(b, a), Merge::apply(a, b),
                               settled}) {
      EXPECT_EQ(merged.occurrences.size(), c.kept.size()) << c.what;
      for (const auto& id : c.kept) EXPECT_TRUE(merged.occurrences.contains(id)) << c.what << " " << id;
      for (const auto& id : c.tombstoned) {
        const Stamped<OccurrenceRecord>& removed = c.first.value.occurrence.id == id ? c.first : c.second;
        const Tombstone* tombstone = merged.tombstones.lookup("occurrences/" + id);
        ASSERT_NE(tombstone, nullptr) << c.what;
        EXPECT_EQ(*tombstone, (Tombstone{removed.updatedAt, removed.updatedBy})) << c.what;
      }
    }
  }
}

TEST(MergeOccurrences, RemovedCopyMetAgainStaysOut) {
  GlobalState a, b;
  a.occurrences.set("o1", occurrenceRecord("t", openOccurrence("o1"), T(1), "mac-a"));
  b.occurrences.set("o2", occurrenceRecord("t", openOccurrence("o2"), T(2), "mac-b"));
  const GlobalState merged = Merge::merge({a, b});
  // The device that still holds o1 sends it again: the tombstone of its own pair keeps it out.
  EXPECT_EQ(Merge::merge({merged, a}), merged);
  EXPECT_EQ(Merge::apply(a, merged), merged);
}

TEST(MergeOccurrences, CopiesOfOneWriteReadAndCarriedSettleAlikeInEveryGrouping) {
  // o1 written once: carried unread by one device (its due day does not read),
  // read by another, which also holds a later open occurrence of the same thing.
  const auto state = [](const char* text) { return decodeAs<GlobalState>(JSONValue::parse(text)); };
  const GlobalState a = state(R"({"occurrences":{"o1":{"updatedAt":"1","updatedBy":"d",)"
                              R"("value":{"trackerId":"t","occurrence":{"id":"o1","dueDate":"x"}}}}})");
  const GlobalState b = state(R"({"occurrences":{"o1":{"updatedAt":"1","updatedBy":"d",)"
                              R"("value":{"trackerId":"t","occurrence":{"id":"o1"}}},)"
                              R"("o2":{"updatedAt":"2","updatedBy":"d",)"
                              R"("value":{"trackerId":"t","occurrence":{"id":"o2"}}}}})");
  ASSERT_NE(findOpaque(a, "occurrences", "o1"), nullptr);
  const GlobalState merged = Merge::merge({a, b});
  EXPECT_EQ(merged.occurrences.size(), 1u);
  EXPECT_TRUE(merged.occurrences.contains("o2"));
  EXPECT_TRUE(merged.opaque.empty());
  EXPECT_EQ(merged.tombstones.at("occurrences/o1"), (Tombstone{"1", "d"}));
  for (const GlobalState& other : {Merge::merge({b, a}), Merge::merge({Merge::merge({a}), Merge::merge({b})}),
                                   Merge::apply(b, Merge::merge({a})), Merge::apply(a, Merge::merge({b}))}) {
    EXPECT_EQ(other, merged);
  }
}

TEST(MergeOccurrences, PairwiseSettlesTrackersItDoesNotVisit) {
  // A base that is no merge result may hold two open occurrences of one tracker.
  GlobalState base;
  base.occurrences.set("o1", occurrenceRecord("t", openOccurrence("o1"), T(1), "mac-a"));
  base.occurrences.set("o2", occurrenceRecord("t", openOccurrence("o2"), T(2), "mac-a"));
  const GlobalState merged = Merge::apply(GlobalState{}, base);
  EXPECT_FALSE(merged.occurrences.contains("o1"));
  EXPECT_TRUE(merged.occurrences.contains("o2"));
  EXPECT_TRUE(merged.tombstones.contains("occurrences/o1"));
}

TEST(MergeOccurrences, PairwiseFollowsOccurrencesMovingBetweenTrackers) {
  GlobalState base;
  base.occurrences.set("o1", occurrenceRecord("t", openOccurrence("o1"), T(1), "mac-a"));
  base.occurrences.set("o2", occurrenceRecord("u", openOccurrence("o2"), T(1), "mac-a"));
  base = Merge::merge({base});
  // o2 is rewritten as an occurrence of t, o1 closed: t still has one open occurrence.
  GlobalState batch;
  batch.occurrences.set("o2", occurrenceRecord("t", openOccurrence("o2"), T(2), "mac-a"));
  batch.occurrences.set("o1", occurrenceRecord("t", doneOccurrence("o1"), T(2), "mac-a"));
  GlobalState merged = Merge::apply(batch, base);
  EXPECT_EQ(merged.occurrences.size(), 2u);
  EXPECT_TRUE(merged.tombstones.empty());
  // Then u gets a new open occurrence while t gets a second one.
  GlobalState next;
  next.occurrences.set("o3", occurrenceRecord("t", openOccurrence("o3"), T(3), "mac-a"));
  next.occurrences.set("o4", occurrenceRecord("u", openOccurrence("o4"), T(3), "mac-a"));
  merged = Merge::apply(next, merged);
  EXPECT_FALSE(merged.occurrences.contains("o2"));
  EXPECT_TRUE(merged.occurrences.contains("o3"));
  EXPECT_TRUE(merged.occurrences.contains("o4"));
  EXPECT_EQ(merged.tombstones.at("occurrences/o2"), (Tombstone{T(2), "mac-a"}));
}

// ---------------------------------------------------------------------------
// Pairwise merge.

TEST(MergeApply, EmptyIncomingGivesTheBase) {
  GlobalState base = withSetting("k", setting("v", T(1), "mac-a"));
  base.tombstones.set("settings/k", Tombstone{T(2), "mac-a"});  // not visited: both stay
  putOpaque(base, "future", "x", opaqueRecord(JSONValue(1), T(1), "mac-a"));
  EXPECT_EQ(Merge::apply(GlobalState{}, base), base);
}

TEST(MergeApply, IncomingTombstoneAgainstBaseRecord) {
  struct Case {
    const char* what;
    Tombstone tombstone;
    bool recordKept;
  };
  const Case cases[] = {
      {"a later deletion removes the record", {T(2), "mac-a"}, false},
      {"an equal pair removes the record", {T(1), "mac-a"}, false},
      {"an earlier deletion is dropped", {T(0), "mac-z"}, true},
  };
  for (const auto& c : cases) {
    const GlobalState base = withSetting("k", setting("v", T(1), "mac-a"));
    GlobalState incoming;
    incoming.tombstones.set("settings/k", c.tombstone);
    const GlobalState merged = Merge::apply(incoming, base);
    EXPECT_EQ(merged.settings.contains("k"), c.recordKept) << c.what;
    EXPECT_EQ(merged.tombstones.contains("settings/k"), !c.recordKept) << c.what;
  }
}

TEST(MergeApply, IncomingRecordAgainstBaseTombstone) {
  struct Case {
    const char* what;
    Setting record;
    bool kept;
  };
  const Case cases[] = {
      {"strictly later", setting("v", T(2), "mac-a"), true},
      {"same stamp, greater device", setting("v", T(1), "mac-b"), true},
      {"equal pair", setting("v", T(1), "mac-a"), false},
      {"earlier", setting("v", T(0), "mac-z"), false},
  };
  for (const auto& c : cases) {
    GlobalState base;
    base.tombstones.set("settings/k", Tombstone{T(1), "mac-a"});
    const GlobalState merged = Merge::apply(withSetting("k", c.record), base);
    EXPECT_EQ(merged.settings.contains("k"), c.kept) << c.what;
    EXPECT_EQ(merged.tombstones.contains("settings/k"), !c.kept) << c.what;
  }
}

TEST(MergeApply, TwoTombstonesOfOneKey) {
  GlobalState base;
  base.tombstones.set("events/e", Tombstone{T(1), "mac-a"});
  GlobalState later;
  later.tombstones.set("events/e", Tombstone{T(1), "mac-b"});
  EXPECT_EQ(Merge::apply(later, base).tombstones.at("events/e"), (Tombstone{T(1), "mac-b"}));
  EXPECT_EQ(Merge::apply(base, later).tombstones.at("events/e"), (Tombstone{T(1), "mac-b"}));
  GlobalState same;
  same.tombstones.set("events/e", Tombstone{T(1), "mac-a"});
  EXPECT_EQ(Merge::apply(same, base), base);
}

TEST(MergeApply, StateOfTombstonesOnlyDeletesWhatItNames) {
  GlobalState base;
  base.settings.set("old", setting("v", T(1), "mac-a"));
  base.settings.set("rewritten", setting("v", T(5), "mac-a"));
  base.settings.set("untouched", setting("v", T(1), "mac-a"));
  GroupMember member{"g", "c"};
  base.groupMembers.set("g.c", Stamped<GroupMember>(member, T(1), "mac-a"));
  GlobalState deletions;
  deletions.tombstones.set("settings/old", Tombstone{T(2), "mac-a"});
  deletions.tombstones.set("settings/rewritten", Tombstone{T(2), "mac-a"});
  deletions.tombstones.set("groupMembers/g.c", Tombstone{T(1), "mac-a"});

  const GlobalState merged = Merge::apply(deletions, base);
  EXPECT_FALSE(merged.settings.contains("old"));
  EXPECT_TRUE(merged.tombstones.contains("settings/old"));
  EXPECT_TRUE(merged.settings.contains("rewritten"));
  EXPECT_FALSE(merged.tombstones.contains("settings/rewritten"));
  EXPECT_TRUE(merged.settings.contains("untouched"));
  EXPECT_FALSE(merged.groupMembers.contains("g.c"));
}

TEST(MergeApply, TombstoneKeysThatNameNoRecord) {
  GlobalState base;
  base.settings.set("k", setting("v", T(1), "mac-a"));
  base.settings.set("a/b", setting("v", T(1), "mac-a"));
  GlobalState incoming;
  for (const char* key : {"settings", "settings/", "k", "", "/"}) incoming.tombstones.set(key, Tombstone{T(9), "z"});
  // The id runs to the end, slashes included.
  incoming.tombstones.set("settings/a/b", Tombstone{T(9), "z"});
  const GlobalState merged = Merge::apply(incoming, base);
  EXPECT_TRUE(merged.settings.contains("k"));
  EXPECT_FALSE(merged.settings.contains("a/b"));
  EXPECT_EQ(merged.tombstones.size(), 6u);
}

TEST(MergeApply, CarriedRowsOfOtherTables) {
  GlobalState base;
  putOpaque(base, "future", "x", opaqueRecord(JSONValue(1), T(2), "mac-a"));
  struct Case {
    const char* what;
    Tombstone tombstone;
    bool kept;
  };
  const Case cases[] = {
      {"older deletion", {T(1), "mac-a"}, true},
      {"equal deletion", {T(2), "mac-a"}, false},
  };
  for (const auto& c : cases) {
    GlobalState incoming;
    incoming.tombstones.set("future/x", c.tombstone);
    const GlobalState merged = Merge::apply(incoming, base);
    EXPECT_EQ(findOpaque(merged, "future", "x") != nullptr, c.kept) << c.what;
    // A carried table left without rows is removed.
    EXPECT_EQ(merged.opaque.contains("future"), c.kept) << c.what;
  }
}

TEST(MergeApply, TypedAndOpaqueCopiesAcrossTheTwoStates) {
  GlobalState base = withSetting("k", setting("v", T(1), "mac-a"));
  GlobalState incoming;
  putOpaque(incoming, "settings", "k", opaqueRecord(JSONValue(JSONObject{}), T(2), "mac-a"));
  GlobalState merged = Merge::apply(incoming, base);
  EXPECT_FALSE(merged.settings.contains("k"));
  EXPECT_NE(findOpaque(merged, "settings", "k"), nullptr);

  // And back: a later typed copy moves the id out of the carried table.
  merged = Merge::apply(withSetting("k", setting("w", T(3), "mac-a")), merged);
  EXPECT_TRUE(merged.settings.contains("k"));
  EXPECT_TRUE(merged.opaque.empty());
}

TEST(MergeApply, LeavesItsInputsAlone) {
  GlobalState base = withSetting("k", setting("v", T(1), "mac-a"));
  GlobalState incoming = withSetting("k", setting("w", T(2), "mac-a"));
  incoming.tombstones.set("settings/j", Tombstone{T(2), "mac-a"});
  const GlobalState baseBefore = base;
  const GlobalState incomingBefore = incoming;
  const GlobalState merged = Merge::apply(incoming, base);
  EXPECT_EQ(merged.settings.at("k").value, "w");
  EXPECT_EQ(base, baseBefore);
  EXPECT_EQ(incoming, incomingBefore);
}

}  // namespace merge_test
}  // namespace sorrelby
