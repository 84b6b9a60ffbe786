#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "core/journal/BookLines.h"
#include "core/journal/LineBounds.h"
#include "core/journal/RecordKeys.h"
#include "core/merge/Merge.h"
#include "tests/core/journal/StateFixtures.h"
#include "tests/support/RandomStates.h"

namespace sorrelby {
namespace book_lines_test {

using namespace fixtures;

std::map<std::string, std::string> textsOf(const std::map<std::string, BookLine>& lines) {
  std::map<std::string, std::string> texts;
  for (const auto& [key, line] : lines) texts.emplace(key, line.text);
  return texts;
}

std::set<std::string> keys(std::initializer_list<const char*> list) { return {list.begin(), list.end()}; }

// MARK: - Lines

TEST(BookLines, StateWrittenAsLinesReadsBackEqual) {
  const GlobalState state = sample();
  const auto lines = bookLines(state);
  EXPECT_EQ(lines.size(), 10u);
  const BookRead read = readBookLines(textsOf(lines));
  EXPECT_TRUE(read.unreadable.empty());
  EXPECT_EQ(read.state, state);
  EXPECT_EQ(readBookLines({}).state, GlobalState());
}

// A reader holds the texts its rows repeat once: equal stamps, and the tracker
// id of the occurrences of one tracker, whatever other lines come between.
TEST(BookLines, ReadRowsShareTheirRepeatedStampsAndTrackerIds) {
  const auto line = [](const char* tracker, const char* at) {
    return std::string(R"({"updatedAt":")") + at + R"(","updatedBy":"mac-a","value":{"occurrence":{"id":"o"},)" +
           R"("trackerId":")" + tracker + R"("}})";
  };
  const BookRead read = readBookLines({{"occurrences/o1", line("tr1", "2026-01-10T08:00:00.000Z")},
                                       {"occurrences/o2", line("tr2", "2026-01-10T08:00:00.000Z")},
                                       {"occurrences/o3", line("tr1", "2026-01-11T08:00:00.000Z")}});
  ASSERT_TRUE(read.unreadable.empty());
  const auto& o1 = *read.state.occurrences.lookup("o1");
  const auto& o2 = *read.state.occurrences.lookup("o2");
  const auto& o3 = *read.state.occurrences.lookup("o3");
  EXPECT_TRUE(o3.value.trackerId.sharesWith(o1.value.trackerId));
  EXPECT_FALSE(o2.value.trackerId.sharesWith(o1.value.trackerId));
  EXPECT_TRUE(o2.updatedAt.sharesWith(o1.updatedAt));
  EXPECT_FALSE(o3.updatedAt.sharesWith(o1.updatedAt));
  EXPECT_TRUE(o3.updatedBy.sharesWith(o1.updatedBy));
  EXPECT_EQ(o3.updatedAt, "2026-01-11T08:00:00.000Z");
}

// Random states with records of every kind and shape, unknown members, carried
// rows, tombstones and non-ASCII ids (composed and not): one reader reads all
// the lines of a state, the state it gives writes the very same lines back, and
// is the state that readers of one line each give.
TEST(BookLines, LinesReadBackIntoTheStateThatWritesThemByteForByte) {
  testing::RandomStates states(20261215);
  for (int round = 0; round < 300; ++round) {
    GlobalState state = states.next();
    const std::string n = std::to_string(round % 3);
    Stamped<Contact> named = fixtures::contact("\u00e9" + n, "\u00c9lo\u00efse", t1, "mac-\u00e9");
    named.unknown = JSONValue(JSONObject{{"\u00fcber", JSONValue("x")}, {"value", JSONObject{{"z", JSONValue(1)}}}});
    if (round % 2 == 0) state.contacts.set("\u00e9" + n, named);
    if (round % 5 == 0) state.contacts.set("e\u0301" + n + "x", named);
    if (round % 7 == 0) state.tombstones.set("events/\u00e9v" + n, Tombstone{t2, "mac-a"});

    std::map<std::string, std::string> lines;
    for (auto& [key, line] : bookLines(state)) {
      // Odd keys ("nowhere/", "/settings/x") are passed over or read under another key.
      const auto parts = splitLineKey(key);
      if (parts && parts->first.data() == key.data()) lines.emplace(key, std::move(line.text));
    }
    const BookRead read = readBookLines(lines);
    ASSERT_TRUE(read.unreadable.empty()) << round;
    ASSERT_EQ(textsOf(bookLines(read.state)), lines) << round;
    // Each line read by a reader of its own gives the same state.
    std::vector<BookLineReader> alone(lines.size());
    std::size_t line = 0;
    for (const auto& [key, text] : lines) alone[line++].add(key, text);
    ASSERT_EQ(BookLineReader::finish(std::move(alone)).state, read.state) << round;
  }
}

TEST(BookLines, LineTextsAreCanonicalAndCarryTheTrackerOfOccurrencesOnly) {
  const auto lines = bookLines(sample());
  EXPECT_EQ(lines.at("contacts/c1").text,
            R"({"updatedAt":"2026-01-10T08:00:00.000Z","updatedBy":"mac-a","value":{"firstName":"Ada","id":"c1"}})");
  EXPECT_EQ(lines.at("contacts/c3").text,
            R"({"future":{"a":1},"updatedAt":"2026-01-10T08:00:00.000Z","updatedBy":"mac-a",)"
            R"("value":{"firstName":"Cy","id":"c3"}})");
  EXPECT_EQ(lines.at("trackers/tr9").text, R"({"deletedAt":"2026-01-11T08:00:00.000Z","deletedBy":"mac-a"})");
  EXPECT_EQ(lines.at("occurrences/o1").tracker, "tr1");
  EXPECT_EQ(lines.at("contacts/c1").tracker, std::nullopt);
  EXPECT_EQ(lines.at("settings/agenda.weekHours").tracker, std::nullopt);
  EXPECT_EQ(lines.at("trackers/tr9").tracker, std::nullopt);
  EXPECT_TRUE(lines.at("gadgets/x1").text.starts_with(R"({"updatedAt":)"));

  GlobalState carried;
  carry(carried, "occurrences", "o2",
        R"({"updatedAt":"2026-01-10T08:00:00.000Z","updatedBy":"x","value":{"trackerId":5}})");
  carry(carried, "occurrences", "o3",
        R"({"updatedAt":"2026-01-10T08:00:00.000Z","updatedBy":"x","value":{"trackerId":"tr3","bad":[]}})");
  const auto carriedLines = bookLines(carried);
  EXPECT_EQ(carriedLines.at("occurrences/o2").tracker, std::nullopt);  // not a string
  EXPECT_EQ(carriedLines.at("occurrences/o3").tracker, "tr3");
}

TEST(BookLines, RecordAndTombstoneUnderOneKeyGiveTheLaterOne) {
  struct Case {
    std::string updatedAt, updatedBy, deletedAt, deletedBy;
    bool recordStands;
  };
  const Case cases[] = {
      {t2, "mac-a", t1, "mac-z", true},   // record later
      {t1, "mac-z", t2, "mac-a", false},  // tombstone later
      {t1, "mac-b", t1, "mac-a", true},   // same moment: the device id decides
      {t1, "mac-a", t1, "mac-b", false},
      {t1, "mac-a", t1, "mac-a", false},  // a full tie keeps the deletion
  };
  for (const Case& c : cases) {
    GlobalState state;
    state.settings.set("k", setting("v", c.updatedAt, c.updatedBy));
    state.tombstones.set("settings/k", Tombstone{c.deletedAt, c.deletedBy});
    const auto lines = bookLines(state, keys({"settings/k", "settings/none"}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(BookLine::isTombstone(lines.at("settings/k").text), !c.recordStands) << c.updatedAt << c.updatedBy;
  }
}

TEST(BookLines, TombstoneTestReadsOnlyThePrefixAndTheStampMember) {
  EXPECT_TRUE(BookLine::isTombstone(R"({"deletedAt":"a","deletedBy":"b"})"));
  EXPECT_FALSE(BookLine::isTombstone(R"({"deletedAt":"a","updatedAt":"b","updatedBy":"c","value":1})"));
  EXPECT_FALSE(BookLine::isTombstone(R"({"updatedAt":"b"})"));
  EXPECT_FALSE(BookLine::isTombstone(R"( {"deletedAt":"a"})"));
}

TEST(BookLines, ReadingCutsKeysAtTheFirstSlashAndPassesOverKeysWithoutOne) {
  const std::string record = R"({"updatedAt":"2026-01-10T08:00:00.000Z","updatedBy":"mac-a",)"
                             R"("value":{"contactId":"c1","groupId":"g1"}})";
  const BookRead read = readBookLines({{"groupMembers/g1/c1", record}, {"x", record}, {"/x", record}, {"x/", record}});
  EXPECT_TRUE(read.unreadable.empty());
  EXPECT_EQ(read.state.groupMembers.size(), 1u);
  EXPECT_TRUE(read.state.groupMembers.contains("g1/c1"));
  EXPECT_EQ(lineCount(read.state), 1);

  // A record that carries a member "deletedAt" of its own is still a record.
  const std::string deletedAtRecord =
      R"({"deletedAt":"z","updatedAt":"2026-01-10T08:00:00.000Z","updatedBy":"mac-a","value":"on"})";
  const BookRead second = readBookLines({{"settings/k", deletedAtRecord}});
  EXPECT_TRUE(second.state.tombstones.empty());
  ASSERT_TRUE(second.state.settings.contains("k"));
  EXPECT_EQ(bookLines(second.state).at("settings/k").text, deletedAtRecord);
}

TEST(BookLines, DamagedLineLosesThatLineOnly) {
  auto texts = textsOf(bookLines(sample()));
  texts["contacts/broken"] = R"({"updatedAt":"2026-01-10T08:00:00.000Z","upd)";
  texts["settings/nostamp"] = R"({"value":"on"})";
  // A key that pasted into one document would have stood in for the tombstones' table.
  texts["tombstones/x"] = R"({"updatedAt":"2026-01-10T08:00:00.000Z","updatedBy":"mac-a","value":1})";
  // A table this version does not know, whose only line is refused: no empty table is made for it.
  texts["widgets/w1"] = R"({"updatedAt":"a"})";
  // A good record, then a zero byte and damage.
  texts["settings/zero"] = std::string(R"({"updatedAt":"a","updatedBy":"b","value":"on"})") + '\0' + "junk{[";
  // Keys that differ only in bytes that are not UTF-8: neither stands in for the other.
  const std::string good = R"({"updatedAt":"a","updatedBy":"b","value":"on"})";
  texts["settings/k\xFF"] = good;
  texts["settings/k\xFE"] = good;
  // Lines beyond the bounds of a stored line, in bytes or in values, are refused before they are read.
  const std::string stamps = R"("updatedAt":"a","updatedBy":"b")";
  texts["widgets/long"] = "{" + stamps + R"(,"t":")" + std::string(LineBounds::maxStoredLineBytes, 'x') + "\"}";
  std::string numbers = "0";
  for (std::size_t i = 0; i < LineBounds::maxStoredLineValues; ++i) numbers += ",0";
  texts["widgets/many"] = "{" + stamps + R"(,"n":[)" + numbers + "]}";
  const BookRead read = readBookLines(texts);
  EXPECT_EQ(read.state, sample());
  std::set<std::string> unreadable;
  for (const auto& line : read.unreadable) unreadable.insert(line.key);
  EXPECT_EQ(unreadable, keys({"contacts/broken", "settings/nostamp", "tombstones/x", "widgets/w1", "settings/zero",
                              "settings/k\xFF", "settings/k\xFE", "widgets/long", "widgets/many"}));
  EXPECT_EQ(read.unreadable.size(), unreadable.size());
}

TEST(BookLines, SubsetHoldsExactlyTheLinesOfTheKeys) {
  const GlobalState state = sample();
  const GlobalState part = subset(state, keys({"contacts/c/2", "trackers/tr9", "gadgets/x1", "settings/none"}));
  EXPECT_EQ(recordKeys(part), keys({"contacts/c/2", "gadgets/x1"}));
  EXPECT_EQ(part.tombstones.size(), 1u);
  const auto sorted = sortedLineKeys(state);
  EXPECT_EQ(subset(state, sorted, 0, sorted.size()), state);
  EXPECT_EQ(lineCount(subset(state, sorted, 2, 5)), 3);
}

// MARK: - Line changes

TEST(LineChanges, NamesChangedAndRemovedKeys) {
  const GlobalState before = sample();
  EXPECT_EQ(lineChanges(before, before), LineChanges());
  EXPECT_EQ(lineChanges(before, GlobalState()).changed.size(), 10u);

  GlobalState after = before;
  after.contacts.erase("c1");
  after.tombstones.set("contacts/c1", Tombstone{t3, "mac-a"});  // deleted with a tombstone
  after.tombstones.erase("settings/old");                        // tombstone dropped, nothing left
  after.settings.set("agenda.weekHours", setting("{}", t2));     // changed
  after.contacts.set("c4", contact("c4", "Dee"));                // new
  after.contacts.erase("c3");                                    // gone without a tombstone
  const LineChanges changes = lineChanges(after, before);
  EXPECT_EQ(changes.changed, keys({"contacts/c1", "settings/agenda.weekHours", "contacts/c4"}));
  EXPECT_EQ(changes.removed, keys({"settings/old", "contacts/c3"}));
}

TEST(LineChanges, KeyHoldingRecordAndTombstoneChangesWhenEitherGoes) {
  GlobalState both;
  both.settings.set("k", setting("v", t2));
  both.tombstones.set("settings/k", Tombstone{t1, "mac-a"});
  GlobalState recordOnly = both;
  recordOnly.tombstones.erase("settings/k");
  GlobalState tombstoneOnly = both;
  tombstoneOnly.settings.erase("k");

  for (const GlobalState* after : {&recordOnly, &tombstoneOnly}) {
    const LineChanges changes = lineChanges(*after, both);
    EXPECT_EQ(changes.changed, keys({"settings/k"}));
    EXPECT_TRUE(changes.removed.empty());
  }
  // Writing the changed keys gives the line that now stands.
  EXPECT_TRUE(bookLines(tombstoneOnly, lineChanges(tombstoneOnly, both).changed).at("settings/k").isTombstone());
}

// MARK: - Record keys

TEST(RecordKeys, UnsentHoldsWhatIsNewOrDifferent) {
  const GlobalState state = sample();
  const GlobalState none = unsent(state, state);
  EXPECT_EQ(none, GlobalState());
  EXPECT_TRUE(none.opaque.empty());
  EXPECT_EQ(unsent(state, GlobalState()), state);

  GlobalState newer = state;
  newer.contacts.set("c1", contact("c1", "Ada", t2));  // only the stamp differs
  auto c3 = newer.contacts.at("c3");
  c3.unknown = JSONValue::parse(R"({"future":{"a":2}})");  // only the unknown members differ
  newer.contacts.set("c3", c3);
  newer.settings.erase("agenda.weekHours");  // gone without a tombstone: not reported
  const GlobalState changed = unsent(newer, state);
  EXPECT_EQ(recordKeys(changed), keys({"contacts/c1", "contacts/c3"}));
  EXPECT_TRUE(changed.tombstones.empty());
  EXPECT_TRUE(changed.opaque.empty());
}

TEST(RecordKeys, UnsentTellsInTheSameWalkWhatOnlyTheComparedStateHolds) {
  for (unsigned seed = 0; seed < 200; ++seed) {
    testing::RandomStates random(seed);
    const GlobalState account = random.next();
    // A state that went on from the account, and one that never met it.
    for (const GlobalState& state : {Merge::merge({account, random.next()}), random.next()}) {
      std::vector<std::string> expected;
      account.forEachTable([&](std::string_view name, const auto& table) {
        state.forEachTable([&](std::string_view own, const auto& mine) {
          if constexpr (std::is_same_v<decltype(table), decltype(mine)>) {
            if (own != name) return;
            for (const auto& row : table) {
              if (!mine.contains(row.first)) expected.push_back(std::string(name) + "|" + row.first);
            }
          }
        });
      });
      for (const auto& row : account.tombstones) {
        if (!state.tombstones.contains(row.first)) expected.push_back("|" + row.first);
      }
      std::vector<std::string> told;
      const GlobalState lines = unsent(state, account, [&](std::string_view table, const std::string& id) {
        told.push_back(std::string(table) + "|" + id);
        return true;
      });
      EXPECT_EQ(lines, unsent(state, account)) << "seed " << seed;
      EXPECT_EQ(told, expected) << "seed " << seed;
      // Told nothing more once it says so.
      std::size_t calls = 0;
      unsent(state, account, [&](std::string_view, const std::string&) { return ++calls, false; });
      EXPECT_EQ(calls, std::min<std::size_t>(expected.size(), 1)) << "seed " << seed;
    }
  }
}

TEST(RecordKeys, SortedLineKeysGoByTableRankThenNameThenId) {
  GlobalState state;
  state.groups.set("a", Stamped<ContactGroup>(ContactGroup{"a", std::nullopt, 0}, t1, "m"));
  state.contacts.set("9", contact("9", "N"));
  state.contacts.set("10", contact("10", "T"));
  state.tombstones.set("settings/s", Tombstone{t1, "m"});
  carry(state, "zeta", "1", R"({"updatedAt":"a","updatedBy":"b"})");
  carry(state, "alpha", "1", R"({"updatedAt":"a","updatedBy":"b"})");
  EXPECT_EQ(sortedLineKeys(state), (std::vector<std::string>{"contacts/10", "contacts/9", "groups/a", "settings/s",
                                                             "alpha/1", "zeta/1"}));
  GlobalState tombstonesOnly;
  tombstonesOnly.tombstones.set("contacts/x", Tombstone{t1, "m"});
  EXPECT_TRUE(recordKeys(tombstonesOnly).empty());
  EXPECT_EQ(sortedLineKeys(tombstonesOnly), std::vector<std::string>{"contacts/x"});
}

TEST(RecordKeys, CopyLineCutsTheKeyLikeAReaderOfLines) {
  GlobalState source;
  source.contacts.set("/a", contact("/a", "Slash"));
  source.contacts.set("a", contact("a", "Plain"));
  for (const char* key : {"contacts", "contacts/", "/contacts"}) {
    GlobalState target;
    copyLine(target, key, source);
    EXPECT_EQ(target, GlobalState()) << key;
  }
  GlobalState target;
  copyLine(target, "contacts//a", source);
  EXPECT_EQ(recordKeys(target), keys({"contacts//a"}));
  GlobalState leading;
  copyLine(leading, "/contacts/a", source);
  EXPECT_EQ(leading.contacts.at("a").value.firstName, "Plain");
}

TEST(RecordKeys, CopyLineCopiesDeletionsAndLeavesNoEmptyCarriedTable) {
  GlobalState target = sample();
  GlobalState source = target;
  source.contacts.erase("c1");
  source.tombstones.set("contacts/c1", Tombstone{t3, "mac-b"});
  source.opaque.erase("gadgets");
  copyLine(target, "contacts/c1", source);
  EXPECT_FALSE(target.contacts.contains("c1"));
  EXPECT_EQ(target.tombstones.at("contacts/c1"), (Tombstone{t3, "mac-b"}));
  copyLine(target, "gadgets/x1", source);
  EXPECT_FALSE(target.opaque.contains("gadgets"));
  copyLine(target, "nowhere/x", source);
  EXPECT_FALSE(target.opaque.contains("nowhere"));
  copyLine(target, "gadgets/x1", sample());
  EXPECT_EQ(target.opaque.at("gadgets").size(), 1u);
}

TEST(RecordKeys, LineCountCountsRecordsTombstonesAndCarriedRows) {
  EXPECT_EQ(lineCount(GlobalState()), 0);
  EXPECT_EQ(lineCount(sample()), 10);
}

TEST(RecordKeys, OwnLinesKeepWhatTheDeviceWroteLast) {
  EXPECT_EQ(sortedLineKeys(ownLines(sample(), "mac-b")), (std::vector<std::string>{"contacts/c/2", "settings/old"}));
  const GlobalState carried = ownLines(sample(), "mac-z");
  EXPECT_EQ(sortedLineKeys(carried), (std::vector<std::string>{"events/e1", "gadgets/x1"}));
  EXPECT_TRUE(carried.events.empty());
  const GlobalState own = ownLines(sample(), "mac-a");
  EXPECT_EQ(lineCount(own), 6);
  EXPECT_TRUE(own.opaque.empty());  // no carried table is left empty
  EXPECT_TRUE(ownLines(sample(), "mac-").isEmpty());
}

}  // namespace book_lines_test
}  // namespace sorrelby
