// The synced state and the copy-on-write tables it is made of.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>

#include "core/state/GlobalState.h"
#include "core/values/CowTable.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace global_state_test {

// Tables ------------------------------------------------------------------------------------------

template <class V>
std::map<std::string, V> contentsOf(const CowTable<V>& table) {
  std::map<std::string, V> contents;
  std::string previous;
  bool first = true;
  for (const auto& [key, value] : table) {
    EXPECT_TRUE(first || previous < key) << "walk out of order at " << key;
    previous = key;
    first = false;
    contents.emplace(key, value);
  }
  return contents;
}

TEST(CowTableTest, FollowsAnOrderedMapThroughRandomEditsWhileOldCopiesStayAsTheyWere) {
  std::mt19937 random(20240501);
  CowTable<int> table;
  std::map<std::string, int> model;
  std::vector<std::pair<CowTable<int>, std::map<std::string, int>>> snapshots;
  for (int step = 0; step < 20000; ++step) {
    const std::string key = "k" + std::to_string(random() % 3000);
    switch (random() % 4) {
      case 0:
        EXPECT_EQ(table.erase(key), model.erase(key) == 1);
        break;
      default:
        table.set(key, step);
        model[key] = step;
    }
    if (step % 2500 == 0) snapshots.emplace_back(table, model);
  }
  EXPECT_EQ(table.size(), model.size());
  EXPECT_EQ(contentsOf(table), model);
  for (const auto& [key, value] : model) ASSERT_EQ(table.at(key), value);
  EXPECT_EQ(table.lookup("absent"), nullptr);
  for (const auto& [copy, expected] : snapshots) EXPECT_EQ(contentsOf(copy), expected);
}

TEST(CowTableTest, BuildsFromRowsInAnyOrderKeepingTheLastOfEqualKeys) {
  auto table = CowTable<int>::fromRows({{"b", 1}, {"a", 2}, {"c", 3}, {"a", 4}});
  EXPECT_EQ(contentsOf(table), (std::map<std::string, int>{{"a", 4}, {"b", 1}, {"c", 3}}));
  EXPECT_EQ(table, (CowTable<int>{{"c", 3}, {"a", 4}, {"b", 1}}));
  EXPECT_NE(table, (CowTable<int>{{"c", 3}, {"a", 5}, {"b", 1}}));
  // Rows in order, with equal keys in a row, and rows that leave the order after a run in it.
  const std::vector<std::vector<std::pair<std::string, int>>> cases = {
      {},
      {{"a", 1}, {"b", 2}, {"c", 3}},
      {{"a", 1}, {"b", 2}, {"b", 3}, {"c", 4}, {"c", 5}},
      {{"a", 1}, {"a", 2}, {"b", 3}, {"a", 4}, {"b", 5}, {"c", 6}, {"b", 7}},
      {{"c", 1}, {"b", 2}, {"a", 3}, {"a", 4}},
  };
  for (const auto& rows : cases) {
    std::map<std::string, int> model;
    for (const auto& [key, value] : rows) model[key] = value;
    EXPECT_EQ(contentsOf(CowTable<int>::fromRows(rows)), model);
  }
}

TEST(CowTableTest, CanonicallyEquivalentKeysNameOneRow) {
  const std::string composed = "caf\xC3\xA9";      // U+00E9
  const std::string decomposed = "cafe\xCC\x81";   // e + U+0301
  CowTable<int> table;
  table.set(composed, 1);
  table.set(decomposed, 2);
  EXPECT_EQ(table.size(), 1u);
  EXPECT_EQ(table.at(composed), 2);
  EXPECT_EQ(table.begin()->first, decomposed);
  EXPECT_TRUE(table.erase(composed));
  EXPECT_TRUE(table.empty());
}

TEST(CowTableTest, CopiesShareRowsUntilEdited) {
  CowTable<int> a{{"x", 1}, {"y", 2}};
  CowTable<int> b = a;
  EXPECT_TRUE(b.sharesRowsWith(a));
  b.erase("nothing here");
  EXPECT_TRUE(b.sharesRowsWith(a));
  b.set("x", 10);
  EXPECT_FALSE(b.sharesRowsWith(a));
  EXPECT_EQ(a.at("x"), 1);
  EXPECT_EQ(b.at("x"), 10);
}

// An identity keeps no row alive: once every table holding those rows has gone,
// it matches nothing, not even a new table built where the old one lay.
TEST(CowTableTest, AnIdentityMatchesTheSameRowsOnlyWhileSomeTableHoldsThem) {
  CowTable<int> empty;
  EXPECT_TRUE(empty.identity().matches(CowTable<int>()));
  EXPECT_FALSE(empty.identity().expired());

  auto a = std::make_unique<CowTable<int>>(CowTable<int>{{"x", 1}});
  const auto identity = a->identity();
  EXPECT_FALSE(identity.matches(empty));
  CowTable<int> copy = *a;
  EXPECT_TRUE(identity.matches(copy));
  a.reset();
  EXPECT_TRUE(identity.matches(copy));  // the copy still holds the rows
  copy.set("x", 1);
  EXPECT_FALSE(identity.matches(copy));
  EXPECT_TRUE(identity.expired());
  for (int i = 0; i < 100; ++i) {
    const CowTable<int> other{{"x", 1}};
    EXPECT_FALSE(identity.matches(other));
  }
}

// The state ---------------------------------------------------------------------------------------

OccurrenceRecord occurrenceOf(std::string trackerId, std::string occurrenceId) {
  Occurrence occurrence;
  occurrence.id = std::move(occurrenceId);
  return {std::move(trackerId), std::move(occurrence)};
}

template <class T>
Stamped<T> row(T value) {
  return Stamped<T>(std::move(value), "2024-05-01T10:00:00.000Z", "dev-a");
}

GlobalState sampleState() {
  GlobalState state;
  state.occurrences.set("r1", row(occurrenceOf("t1", "o10")));
  state.occurrences.set("r2", row(occurrenceOf("t1", "o2")));
  state.occurrences.set("r3", row(occurrenceOf("t2", "o3")));
  // Filed under a row id that is not its occurrence's id.
  state.occurrences.set("zz", row(occurrenceOf("t1", "o1")));
  state.anchors.set("t1.passport", row(AnchorRecord{"t1", "passport", CalendarDate::fromYearMonthDay(2030, 1, 1)}));
  // The row id says t1, the record says t2.
  state.anchors.set("t1.visa", row(AnchorRecord{"t2", "visa", CalendarDate::fromYearMonthDay(2031, 1, 1)}));
  state.settings.set("profile.attributes", row(std::string("cat,,garden")));
  return state;
}

TEST(GlobalStateTest, OccurrencesOfATrackerComeInTextOrderOfTheirIds) {
  const GlobalState state = sampleState();
  std::vector<std::string> ids;
  for (const Occurrence& o : state.occurrencesOf("t1")) ids.push_back(o.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"o1", "o10", "o2"}));
  EXPECT_TRUE(state.occurrencesOf("t9").empty());
}

TEST(GlobalStateTest, EveryTrackersRecordsAtOnceMatchThoseOfOneTracker) {
  GlobalState state = sampleState();
  // A non-ASCII id sorts by its composed form: "o\u00e9" after "oz", where its
  // decomposed bytes would sort before.
  state.occurrences.set("r4", row(occurrenceOf("t2", "oz")));
  state.occurrences.set("r5", row(occurrenceOf("t2", "oe\u0301")));
  const auto occurrences = state.occurrencesByTracker();
  ASSERT_EQ(occurrences.size(), 2u);
  for (const auto& [trackerId, list] : occurrences) {
    std::vector<Occurrence> copies;
    for (const Occurrence* o : list) copies.push_back(*o);
    EXPECT_EQ(copies, state.occurrencesOf(trackerId)) << trackerId;
  }
  const auto anchors = state.anchorsByTracker();
  ASSERT_EQ(anchors.size(), 2u);
  for (const auto& [trackerId, days] : anchors) EXPECT_EQ(days, state.anchorsOf(trackerId)) << trackerId;
}

TEST(GlobalStateTest, AnchorsAreMatchedByTheRecordNotTheRowId) {
  const GlobalState state = sampleState();
  EXPECT_EQ(state.anchorsOf("t1"), (AnchorDays{{"passport", CalendarDate::fromYearMonthDay(2030, 1, 1)}}));
  EXPECT_EQ(state.anchorsOf("t2"), (AnchorDays{{"visa", CalendarDate::fromYearMonthDay(2031, 1, 1)}}));
  EXPECT_TRUE(state.anchorsOf("t3").empty());
}

TEST(GlobalStateTest, Emptiness) {
  EXPECT_TRUE(GlobalState{}.isEmpty());
  EXPECT_EQ(GlobalState{}, GlobalState{});

  GlobalState carriedNameOnly;
  carriedNameOnly.opaque.set("notes", OpaqueTable{});
  EXPECT_TRUE(carriedNameOnly.isEmpty());
  EXPECT_NE(carriedNameOnly, GlobalState{});

  GlobalState tombstoneOnly;
  tombstoneOnly.tombstones.set(GlobalState::tombstoneKey("events", "e1"), Tombstone{"s", "d"});
  EXPECT_FALSE(tombstoneOnly.isEmpty());

  GlobalState settingOnly;
  settingOnly.settings.set("k", row(std::string("v")));
  EXPECT_FALSE(settingOnly.isEmpty());
}

TEST(GlobalStateTest, TombstoneKeysJoinTableAndIdUnescaped) {
  EXPECT_EQ(GlobalState::tombstoneKey("anchors", "t1.passport"), "anchors/t1.passport");
  EXPECT_EQ(GlobalState::tombstoneKey("events", "a/b"), "events/a/b");
}

TEST(GlobalStateTest, StatesDifferingInOneStampOrOneUnknownPartAreNotEqual) {
  const GlobalState state = sampleState();
  GlobalState restamped = state;
  auto setting = restamped.settings.at("profile.attributes");
  setting.updatedBy = "dev-b";
  restamped.settings.set("profile.attributes", setting);
  EXPECT_NE(restamped, state);

  GlobalState carrying = state;
  setting = carrying.settings.at("profile.attributes");
  setting.unknown = JSONValue::parse(R"({"x":1})");
  carrying.settings.set("profile.attributes", setting);
  EXPECT_NE(carrying, state);
}

TEST(GlobalStateTest, ReaderProfileReadsTheSettings) {
  const ReaderProfile profile = sampleState().readerProfile();
  EXPECT_EQ(profile.attributes, (std::set<std::string>{"cat", "garden"}));
  EXPECT_EQ(GlobalState{}.readerProfile(), ReaderProfile{});
}

TEST(GlobalStateTest, ACopyEditedInOneTableSharesTheOthersAndLeavesTheOriginal) {
  const GlobalState original = sampleState();
  GlobalState copy = original;
  stamp(copy.occurrences, "r2", occurrenceOf("t1", "o2-done"), "2024-06-01T00:00:00.000Z", "dev-b");

  EXPECT_EQ(original, sampleState());
  EXPECT_EQ(original.occurrences.at("r2").value.occurrence.id, "o2");
  EXPECT_EQ(copy.occurrences.at("r2").value.occurrence.id, "o2-done");
  EXPECT_FALSE(copy.occurrences.sharesRowsWith(original.occurrences));
  EXPECT_TRUE(copy.anchors.sharesRowsWith(original.anchors));
  EXPECT_TRUE(copy.settings.sharesRowsWith(original.settings));
  EXPECT_TRUE(copy.trackers.sharesRowsWith(original.trackers));
  EXPECT_TRUE(copy.tombstones.sharesRowsWith(original.tombstones));
}

}  // namespace global_state_test
}  // namespace sorrelby
