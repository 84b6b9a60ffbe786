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

namespace sorrelby {
namespace {

using namespace sorrelby::testing;

// The occurrence record as a device that cannot read it carries it: the same
// write with a due day that is no day, its bytes sorting before the typed
// copy's, or after them when it also lacks a member the typed copy writes.
OpaqueRecord carriedUnread(const Stamped<OccurrenceRecord>& record, bool after) {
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

}  // namespace
}  // namespace sorrelby
