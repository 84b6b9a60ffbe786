// Properties of the merges over seeded random states: small states drawn from
// tiny pools of ids, stamps, devices and values, so that copies of one record
// meet often, tie at every level of the precedence, and meet tombstones.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/merge/Merge.h"
#include "core/state/TrackerRecords.h"
#include "tests/core/merge/MergeFixtures.h"
#include "tests/support/RandomStates.h"

namespace sorrelby {
namespace merge_properties_test {

using namespace sorrelby::testing;

// States that share writes: each occurrence id has one write for the whole
// seed (one thing, open or done, one stamp pair), which a state holds read,
// read with a member it keeps unknown, carried unread, or not at all. Copies of
// one write thus tie on their stamps and differ in their bytes.
class SharedWrites {
 public:
  explicit SharedWrites(unsigned seed) : rng_(seed) {
    for (int i = 0; i < 6; ++i) {
      const std::string id = "o" + std::to_string(i);
      Occurrence occurrence = chance(70) ? openOccurrence(id) : doneOccurrence(id);
      writes_.push_back(occurrenceRecord(chance(50) ? "t0" : "t1", occurrence,
                                         T(std::uniform_int_distribution<int>(1, 3)(rng_)), chance(50) ? "mac-a" : "mac-b"));
    }
  }

  GlobalState next() {
    GlobalState state;
    for (const auto& write : writes_) {
      const int form = std::uniform_int_distribution<int>(0, 5)(rng_);
      if (form == 0) {
        state.occurrences.set(write.value.occurrence.id, write);
      } else if (form == 1) {
        auto kept = write;
        kept.unknown = JSONValue(JSONObject{{"later", JSONValue("1")}});
        state.occurrences.set(write.value.occurrence.id, kept);
      } else if (form == 2 || form == 3) {
        putOpaque(state, "occurrences", write.value.occurrence.id, carriedUnread(write, form == 3));
      }
    }
    return state;
  }

 private:
  bool chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(rng_) < percent; }

  std::mt19937 rng_;
  std::vector<Stamped<OccurrenceRecord>> writes_;
};

// What every merge result holds: no key as both a record and a tombstone, no id
// both typed and carried, no carried table without rows, and one open
// occurrence per tracker.
void expectSettled(const GlobalState& state, const std::string& context) {
  state.forEachTable([&](std::string_view name, const auto& table) {
    const OpaqueTable* carried = state.opaque.lookup(name);
    for (const auto& [id, record] : table) {
      EXPECT_FALSE(state.tombstones.contains(std::string(name) + "/" + id)) << context << " " << name << "/" << id;
      EXPECT_FALSE(carried != nullptr && carried->contains(id)) << context << " " << name << "/" << id;
    }
  });
  for (const auto& [name, table] : state.opaque) {
    EXPECT_FALSE(table.empty()) << context << " " << name;
    for (const auto& [id, record] : table) EXPECT_FALSE(state.tombstones.contains(name + "/" + id)) << context;
  }
  std::map<std::string, int> open;
  for (const auto& [id, record] : state.occurrences) {
    if (record.value.occurrence.isOpen()) {
      EXPECT_LE(++open[record.value.trackerId], 1) << context;
    }
  }
}

constexpr unsigned seeds = 300;

TEST(MergeProperties, FullMergeIgnoresTheOrderOfItsStates) {
  for (unsigned seed = 0; seed < seeds; ++seed) {
    RandomStates random(seed);
    std::vector<GlobalState> states = {random.next(), random.next(), random.next()};
    const GlobalState merged = Merge::merge(states);
    expectSettled(merged, "seed " + std::to_string(seed));
    std::vector<int> order = {0, 1, 2};
    while (std::next_permutation(order.begin(), order.end())) {
      const GlobalState other = Merge::merge({states[order[0]], states[order[1]], states[order[2]]});
      ASSERT_EQ(other, merged) << "seed " << seed;
    }
  }
}

TEST(MergeProperties, MergingAStateWithItselfChangesNothing) {
  for (unsigned seed = 0; seed < seeds; ++seed) {
    RandomStates random(seed);
    const GlobalState merged = Merge::merge({random.next(), random.next()});
    EXPECT_EQ(Merge::merge({merged}), merged) << "seed " << seed;
    EXPECT_EQ(Merge::merge({merged, merged}), merged) << "seed " << seed;
    EXPECT_EQ(Merge::apply(merged, merged), merged) << "seed " << seed;
  }
}

TEST(MergeProperties, PairwiseOnAMergedBaseEqualsTheFullMerge) {
  for (unsigned seed = 0; seed < seeds; ++seed) {
    RandomStates random(seed);
    const GlobalState a = random.next();
    const GlobalState b = random.next();
    const GlobalState incoming = random.next();
    for (const GlobalState& base : {Merge::merge({a}), Merge::merge({a, b})}) {
      // Applied again and again, each time on the last result, as a journal pass does.
      GlobalState running = base;
      for (const GlobalState* batch : {&incoming, &a, &b}) {
        const GlobalState full = Merge::merge({running, *batch});
        running = Merge::apply(*batch, running);
        ASSERT_EQ(running, full) << "seed " << seed;
      }
    }
  }
}

TEST(MergeProperties, CopiesOfOneWriteMergeAlikeInEveryGrouping) {
  for (unsigned seed = 0; seed < seeds; ++seed) {
    SharedWrites random(seed);
    const GlobalState a = random.next();
    const GlobalState b = random.next();
    const GlobalState c = random.next();
    const GlobalState flat = Merge::merge({a, b, c});
    expectSettled(flat, "seed " + std::to_string(seed));
    ASSERT_EQ(Merge::merge({Merge::merge({a}), Merge::merge({b}), Merge::merge({c})}), flat) << "seed " << seed;
    ASSERT_EQ(Merge::merge({Merge::merge({a, b}), c}), flat) << "seed " << seed;
    ASSERT_EQ(Merge::merge({a, Merge::merge({b, c})}), flat) << "seed " << seed;
    ASSERT_EQ(Merge::apply(c, Merge::apply(b, Merge::merge({a}))), flat) << "seed " << seed;
    ASSERT_EQ(Merge::apply(Merge::merge({a}), Merge::merge({c, b})), flat) << "seed " << seed;
  }
}

// A base of thousands of rows per table and batches of a few dozen writes far
// apart in it, as a journal pass applies to a large book: the pairwise merge
// asks for the base's nodes ahead of its lookups there, and must settle each
// key as the full merge does.
TEST(MergeProperties, SmallBatchesIntoALargeBaseEqualTheFullMerge) {
  constexpr int trackers = 1500;
  GlobalState built;
  std::vector<std::pair<std::string, Stamped<OccurrenceRecord>>> occurrences;
  std::vector<std::pair<std::string, Stamped<Event>>> events;
  for (int t = 0; t < trackers; ++t) {
    const std::string tracker = "t" + std::to_string(t);
    for (int k = 0; k < 4; ++k) {
      const std::string id = "o" + std::to_string(t * 4 + k);
      occurrences.emplace_back(id, occurrenceRecord(tracker, k == 3 ? openOccurrence(id) : doneOccurrence(id), T(100 + k), "mac-a"));
    }
    for (int k = 0; k < 2; ++k) {
      const std::string id = "e" + std::to_string(t * 2 + k);
      events.emplace_back(id, Stamped<Event>(event(id, "Appointment"), T(100), "mac-b"));
    }
  }
  built.occurrences = StampedTable<OccurrenceRecord>::fromRows(std::move(occurrences));
  built.events = StampedTable<Event>::fromRows(std::move(events));
  const GlobalState base = Merge::merge({built});

  for (unsigned seed = 0; seed < 40; ++seed) {
    std::mt19937 rng(seed);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Stamps before, equal to and after the base's.
    const auto stamp = [&] { return T(99 + pick(3)); };
    GlobalState batch;
    for (int i = 0, writes = 1 + pick(60); i < writes; ++i) {
      const int t = pick(trackers);
      const std::string tracker = "t" + std::to_string(t);
      switch (pick(6)) {
        case 0: {  // an occurrence of the base written again, open or done
          const std::string id = "o" + std::to_string(t * 4 + pick(4));
          batch.occurrences.set(id, occurrenceRecord(tracker, pick(2) ? openOccurrence(id) : doneOccurrence(id), stamp(),
                                                     pick(2) ? "mac-a" : "mac-c"));
          break;
        }
        case 1: {  // a new open occurrence: its tracker then has two
          const std::string id = "n" + std::to_string(t);
          batch.occurrences.set(id, occurrenceRecord(tracker, openOccurrence(id), stamp(), "mac-c"));
          break;
        }
        case 2:
          batch.tombstones.set("occurrences/o" + std::to_string(t * 4 + pick(4)), Tombstone{stamp(), "mac-c"});
          break;
        case 3:
          batch.tombstones.set("events/e" + std::to_string(t * 2 + pick(2)), Tombstone{stamp(), "mac-c"});
          break;
        case 4: {
          const std::string id = "e" + std::to_string(t * 2 + pick(3));
          batch.events.set(id, Stamped<Event>(event(id, "Moved"), stamp(), "mac-c"));
          break;
        }
        default: {  // a row carried unread, under an id of the base or a new one
          const std::string id = "o" + std::to_string(t * 4 + pick(6));
          putOpaque(batch, "occurrences", id, opaqueRecord(JSONValue(JSONObject{{"id", JSONValue(id)}}), T(102), "mac-d"));
        }
      }
    }
    const GlobalState result = Merge::apply(batch, base);
    ASSERT_EQ(result, Merge::merge({base, batch})) << "seed " << seed;
    expectSettled(result, "seed " + std::to_string(seed));
  }
}

TEST(MergeProperties, PairwiseOnAnyBaseLeavesOneOpenOccurrence) {
  for (unsigned seed = 0; seed < seeds; ++seed) {
    RandomStates random(seed);
    const GlobalState base = random.next();
    const GlobalState result = Merge::apply(random.next(), base);
    std::map<std::string, int> open;
    for (const auto& [id, record] : result.occurrences) {
      if (record.value.occurrence.isOpen()) {
        EXPECT_LE(++open[record.value.trackerId], 1) << "seed " << seed;
      }
    }
  }
}

}  // namespace merge_properties_test
}  // namespace sorrelby
