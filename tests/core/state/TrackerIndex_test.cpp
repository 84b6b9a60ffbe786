// The occurrences and anchors of each tracker, as the tables' indexes keep them,
// against a walk of the whole table, after random sequences of edits, merges,
// reverts and loads; and copies of a state keep indexes of their own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/journal/BookLines.h"
#include "core/merge/Merge.h"
#include "core/state/GlobalState.h"
#include "core/state/ThingWalk.h"
#include "core/sync/StateRevert.h"
#include "core/text/Text.h"
#include "core/values/JSONValue.h"
#include "core/values/SharedText.h"
#include "core/values/Tasks.h"

namespace sorrelby {
namespace tracker_index_test {

// Tracker and occurrence ids from small pools, so that records meet: ASCII ones,
// one spelled composed and decomposed (canonically equivalent, different texts),
// one starting with DEL, and two whose order as texts differs from that of their
// composed forms.
const std::vector<std::string> trackerIds = {"t1", "t2", "t10", "caf\u00e9", "cafe\u0301", "\x7f" "t", "",
                                             "\u00e9", "e\u0302"};
const std::vector<std::string> occurrenceIds = {"o1", "o2", "o10", "oz", "o\u00e9", "oe\u0301", "o1"};

// What the index must give: every record of the table that names `trackerId`,
// by composed occurrence id, equal ids in row order.
std::vector<Occurrence> scannedOccurrences(const GlobalState& state, const std::string& trackerId) {
  std::vector<std::pair<std::string, Occurrence>> found;
  for (const auto& [rowId, row] : state.occurrences) {
    if (row.value.trackerId == trackerId) found.emplace_back(Text::nfc(row.value.occurrence.id), row.value.occurrence);
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Occurrence> result;
  for (auto& [key, occurrence] : found) result.push_back(std::move(occurrence));
  return result;
}

AnchorDays scannedAnchors(const GlobalState& state, const std::string& trackerId) {
  AnchorDays days;
  for (const auto& [rowId, row] : state.anchors) {
    if (row.value.trackerId == trackerId) days.insert_or_assign(row.value.key, row.value.date);
  }
  return days;
}

// Beside each record of the range, its brief: pointing at that very record and telling
// the fields the scan finds in it.
void expectBriefsTellTheirRecords(const OccurrenceIndex::Range& range, const std::vector<Occurrence>& expected) {
  ASSERT_EQ(range.briefs().size(), range.size());
  ASSERT_EQ(range.size(), expected.size());
  for (std::size_t i = 0; i < range.size(); ++i) {
    const OccurrenceBrief& brief = range.briefs()[i];
    const Occurrence& o = expected[i];
    EXPECT_EQ(&brief.record(), &range[i]);
    EXPECT_EQ(brief.outcome(), o.outcome) << o.id;
    EXPECT_EQ(brief.dueDate(), o.dueDate) << o.id;
    EXPECT_EQ(brief.completedOn(), o.completedOn) << o.id;
    EXPECT_EQ(brief.anchorValue(), o.anchorValue) << o.id;
    EXPECT_EQ(brief.closesAnother(), o.closes.has_value()) << o.id;
  }
}

void expectIndexesMatchScan(const GlobalState& state, const std::string& context) {
  SCOPED_TRACE(context);
  std::set<std::string> named;
  for (const auto& [rowId, row] : state.occurrences) named.insert(row.value.trackerId);
  const auto all = state.occurrencesByTracker();
  EXPECT_EQ(all.size(), named.size());
  for (const std::string& trackerId : trackerIds) {
    const std::vector<Occurrence> expected = scannedOccurrences(state, trackerId);
    EXPECT_EQ(state.occurrencesOf(trackerId), expected) << trackerId;
    const auto range = state.occurrenceRangeOf(trackerId);
    EXPECT_EQ(std::vector<Occurrence>(range.begin(), range.end()), expected) << trackerId;
    expectBriefsTellTheirRecords(range, expected);
    const auto gathered = all.find(trackerId);
    ASSERT_EQ(gathered != all.end(), !expected.empty()) << trackerId;
    if (gathered != all.end()) {
      std::vector<Occurrence> copies;
      for (const Occurrence* o : gathered->second) copies.push_back(*o);
      EXPECT_EQ(copies, expected) << trackerId;
    }
    EXPECT_EQ(state.anchorsOf(trackerId), scannedAnchors(state, trackerId)) << trackerId;
  }
  for (const auto& [trackerId, days] : state.anchorsByTracker()) {
    EXPECT_EQ(days, scannedAnchors(state, trackerId)) << trackerId;
  }
  state.occurrences.index().forEachTracker([&](std::string_view trackerId, const OccurrenceIndex::Range& range) {
    expectBriefsTellTheirRecords(range, scannedOccurrences(state, std::string(trackerId)));
    // A whole list keeps its tally; a run of one spelling among others has none.
    if (range.tally() != nullptr) {
      EXPECT_EQ(*range.tally(), Engine::tally(range.briefs())) << trackerId;
    }
    if (range.size() == state.occurrences.index().ofEquivalent(trackerId).size()) {
      EXPECT_NE(range.tally(), nullptr) << trackerId;
    }
  });
  // A tracker of every id (one of two equivalent spellings kept): each thing of the walk
  // reads that tracker's very records, in the trackers table's order.
  GlobalState withTrackers = state;
  std::vector<std::pair<std::string, Stamped<Tracker>>> rows;
  for (const std::string& trackerId : trackerIds) {
    Tracker tracker;
    tracker.id = trackerId;
    rows.emplace_back(trackerId, Stamped<Tracker>(std::move(tracker), "2024-05-01T10:00:00.000Z", "dev-a"));
  }
  withTrackers.trackers = StampedTable<Tracker>::fromRows(std::move(rows));
  std::vector<std::string> walked;
  forEachThing(withTrackers, [&](const Tracker& tracker, const OccurrenceIndex::Range& range) {
    walked.push_back(tracker.id);
    const OccurrenceIndex::Range expected = withTrackers.occurrenceRangeOf(tracker.id);
    ASSERT_EQ(range.size(), expected.size()) << tracker.id;
    if (expected.empty()) return;
    EXPECT_EQ(range.entries().data(), expected.entries().data()) << tracker.id;
    EXPECT_EQ(range.briefs().data(), expected.briefs().data()) << tracker.id;
  });
  std::vector<std::string> tableOrder;
  for (const auto& [id, row] : withTrackers.trackers) tableOrder.push_back(row.value.id);
  EXPECT_EQ(walked, tableOrder);
}

class RandomStates {
 public:
  explicit RandomStates(unsigned seed) : random_(seed) {}

  template <class T>
  const T& pick(const std::vector<T>& list) {
    return list[random_() % list.size()];
  }
  std::string stamp() { return "2024-05-" + std::to_string(10 + random_() % 10) + "T10:00:00.000Z"; }
  std::string rowId() { return "r" + std::to_string(random_() % 40); }
  // Mostly days of these years; now and then one beyond 32 bits of day numbers.
  CalendarDate day() {
    if (random_() % 10 == 0) return CalendarDate(std::int64_t{5'000'000'000} + static_cast<std::int64_t>(random_() % 100));
    return CalendarDate(20000 + static_cast<std::int64_t>(random_() % 100));
  }

  Stamped<OccurrenceRecord> occurrence() {
    OccurrenceRecord record{pick(trackerIds), {}};
    record.occurrence.id = pick(occurrenceIds);
    switch (random_() % 4) {
      case 0: break;
      case 1: record.occurrence.outcome = Outcome::skipped; break;
      case 2: record.occurrence.outcome = Outcome::missed; break;
      default:
        record.occurrence.outcome = Outcome::done;
        if (random_() % 4 != 0) record.occurrence.completedOn = day();
        if (random_() % 3 == 0) record.occurrence.anchorValue = day();
        if (random_() % 3 == 0) record.occurrence.closes = pick(occurrenceIds);
    }
    if (random_() % 5 != 0) record.occurrence.dueDate = day();
    return Stamped<OccurrenceRecord>(std::move(record), stamp(), random_() % 2 ? "dev-a" : "dev-b");
  }
  Stamped<AnchorRecord> anchor() {
    return Stamped<AnchorRecord>(AnchorRecord{pick(trackerIds), random_() % 2 ? "birth" : "passport",
                                              CalendarDate(20000 + static_cast<std::int64_t>(random_() % 100))},
                                 stamp(), "dev-a");
  }

  // One random change of the state's rows.
  void edit(GlobalState& state) {
    switch (random_() % 6) {
      case 0:
      case 1: state.occurrences.set(rowId(), occurrence()); break;
      case 2: state.occurrences.erase(rowId()); break;
      case 3: state.anchors.set(rowId(), anchor()); break;
      case 4: state.anchors.erase(rowId()); break;
      default:
        state.tombstones.set(GlobalState::tombstoneKey("occurrences", rowId()), Tombstone{stamp(), "dev-c"});
        break;
    }
  }

  GlobalState batch() {
    GlobalState batch;
    const auto edits = random_() % 8;
    for (unsigned i = 0; i < edits; ++i) edit(batch);
    return batch;
  }

  unsigned next() { return static_cast<unsigned>(random_()); }

 private:
  std::mt19937 random_;
};

GlobalState loadedThroughBookLines(const GlobalState& state) {
  std::map<std::string, std::string> lines;
  for (auto& [key, line] : bookLines(state)) lines.emplace(key, std::move(line.text));
  return readBookLines(lines).state;
}

GlobalState loadedThroughStateText(const GlobalState& state) {
  std::string text;
  appendJSONText(text, state);
  GlobalState read;
  fromJSON(JSONValue::parse(text), read);
  return read;
}

class TrackerIndexProperty : public ::testing::TestWithParam<unsigned> {};

TEST_P(TrackerIndexProperty, IndexesEqualAWalkOfTheTablesAfterEverySequence) {
  RandomStates random(GetParam());
  GlobalState state;
  std::vector<GlobalState> earlier;
  for (int step = 0; step < 60; ++step) {
    std::string did;
    switch (random.next() % 8) {
      case 0: state = Merge::apply(random.batch(), state); did = "apply"; break;
      case 1: state = Merge::merge({state, random.batch()}); did = "merge"; break;
      case 2:
        if (!earlier.empty()) {
          GlobalState reverted = state;
          revert(reverted, earlier[random.next() % earlier.size()], state, "2024-06-01T00:00:00.000Z", "dev-r",
                 {"occurrences", "anchors"});
          state = std::move(reverted);
        }
        did = "revert";
        break;
      case 3: state = loadedThroughBookLines(state); did = "book load"; break;
      case 4: state = loadedThroughStateText(state); did = "state file load"; break;
      default: random.edit(state); did = "edit"; break;
    }
    earlier.push_back(state);
    expectIndexesMatchScan(state, "step " + std::to_string(step) + ": " + did);
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, TrackerIndexProperty, ::testing::Values(1u, 2u, 3u, 17u, 99u, 2024u, 31337u));

TEST(TrackerIndexTest, EditsOfACopyLeaveTheOriginalsIndexAlone) {
  RandomStates random(7);
  GlobalState original;
  for (int i = 0; i < 80; ++i) random.edit(original);
  std::map<std::string, std::vector<Occurrence>> before;
  std::map<std::string, AnchorDays> anchorsBefore;
  for (const std::string& trackerId : trackerIds) {
    before[trackerId] = original.occurrencesOf(trackerId);
    anchorsBefore[trackerId] = original.anchorsOf(trackerId);
  }
  GlobalState copy = original;
  for (int i = 0; i < 80; ++i) random.edit(copy);
  copy.occurrences.clear();
  copy.occurrences.set("r1", random.occurrence());
  expectIndexesMatchScan(copy, "copy");
  expectIndexesMatchScan(original, "original");
  for (const std::string& trackerId : trackerIds) {
    EXPECT_EQ(original.occurrencesOf(trackerId), before[trackerId]) << trackerId;
    EXPECT_EQ(original.anchorsOf(trackerId), anchorsBefore[trackerId]) << trackerId;
  }
}

// Runs each task on a thread of its own, all at once.
void runOnThreads(std::vector<Task>& tasks) {
  std::vector<std::jthread> threads;
  threads.reserve(tasks.size());
  for (Task& task : tasks) threads.emplace_back(std::ref(task));
}

// A table built at once from many rows on several threads, as a long book's load
// builds it: rows whose tracker ids share one text and rows that hold equal texts of
// their own, equivalent spellings among them, file into the same lists.
TEST(TrackerIndexTest, ABulkBuildOnSeveralThreadsIndexesAsAWalk) {
  RandomStates random(11);
  std::vector<std::string> ids = trackerIds;
  for (int k = 0; k < 40; ++k) ids.push_back("t-" + std::to_string(k));
  std::vector<SharedText> shared(ids.begin(), ids.end());
  std::vector<std::pair<std::string, Stamped<OccurrenceRecord>>> occurrences;
  std::vector<std::pair<std::string, Stamped<AnchorRecord>>> anchors;
  for (int row = 0; row < 40'000; ++row) {
    char rowId[16];
    std::snprintf(rowId, sizeof rowId, "r%06d", row);
    const std::size_t tracker = random.next() % ids.size();
    Stamped<OccurrenceRecord> occurrence = random.occurrence();
    occurrence.value.trackerId = random.next() % 2 ? shared[tracker] : SharedText(ids[tracker]);
    occurrences.emplace_back(rowId, std::move(occurrence));
    Stamped<AnchorRecord> anchor = random.anchor();
    anchor.value.trackerId = ids[tracker];
    anchors.emplace_back(rowId, std::move(anchor));
  }
  GlobalState state;
  state.occurrences = StampedTable<OccurrenceRecord>::fromRows(std::move(occurrences), runOnThreads);
  state.anchors = StampedTable<AnchorRecord>::fromRows(std::move(anchors), runOnThreads);
  expectIndexesMatchScan(state, "built on threads");
  for (const std::string& trackerId : ids) {
    EXPECT_EQ(state.occurrencesOf(trackerId), scannedOccurrences(state, trackerId)) << trackerId;
  }
}

// Writes that a table takes together (CowTable::edit) tell its index of every
// record that comes and goes, as the same writes one by one do; the state they
// were made on keeps its own index.
class TrackerIndexEdits : public ::testing::TestWithParam<unsigned> {};

TEST_P(TrackerIndexEdits, TakenTogetherIndexAsOneByOne) {
  RandomStates random(GetParam());
  GlobalState original;
  for (int i = 0; i < 60; ++i) random.edit(original);
  std::map<std::string, std::vector<Occurrence>> before;
  for (const std::string& trackerId : trackerIds) before[trackerId] = original.occurrencesOf(trackerId);

  GlobalState oneByOne = original;
  GlobalState together = original;
  StampedTable<OccurrenceRecord>::Edits occurrences;
  StampedTable<AnchorRecord>::Edits anchors;
  const int writes = 1 + static_cast<int>(random.next() % 120);
  for (int i = 0; i < writes; ++i) {
    const std::string rowId = random.rowId();
    switch (random.next() % 5) {
      case 0:
        oneByOne.occurrences.erase(rowId);
        occurrences.erase(rowId);
        break;
      case 1:
        oneByOne.anchors.erase(rowId);
        anchors.erase(rowId);
        break;
      case 2: {
        const auto anchor = random.anchor();
        oneByOne.anchors.set(rowId, anchor);
        anchors.set(rowId, anchor);
        break;
      }
      default: {
        const auto occurrence = random.occurrence();
        oneByOne.occurrences.set(rowId, occurrence);
        occurrences.set(rowId, occurrence);
      }
    }
  }
  together.occurrences.edit(std::move(occurrences));
  together.anchors.edit(std::move(anchors));

  EXPECT_EQ(together, oneByOne);
  expectIndexesMatchScan(together, "together");
  for (const std::string& trackerId : trackerIds) {
    EXPECT_EQ(together.occurrencesOf(trackerId), oneByOne.occurrencesOf(trackerId)) << trackerId;
    EXPECT_EQ(together.anchorsOf(trackerId), oneByOne.anchorsOf(trackerId)) << trackerId;
    EXPECT_EQ(original.occurrencesOf(trackerId), before[trackerId]) << trackerId;
  }
  expectIndexesMatchScan(original, "original");
}

INSTANTIATE_TEST_SUITE_P(Seeds, TrackerIndexEdits, ::testing::Values(1u, 5u, 23u, 404u, 8080u, 65537u));

}  // namespace tracker_index_test
}  // namespace sorrelby
