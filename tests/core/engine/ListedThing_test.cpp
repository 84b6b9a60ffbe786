#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine/ListedThing.h"
#include "tests/support/Dates.h"

namespace sorrelby {
namespace listed_thing_test {

using testing::D;

Occurrence done(std::string id, OptionalDate on) {
  return Occurrence{.id = std::move(id), .outcome = Outcome::done, .completedOn = on};
}

// Done with and without a day, skipped, open, and a completion that closes an open one.
std::vector<Occurrence> history() {
  std::vector<Occurrence> h = {done("occurrence-a", D("2025-01-10")), done("b", OptionalDate()),
                               Occurrence{.id = "skipped", .outcome = Outcome::skipped},
                               done("occurrence-with-a-long-id-c", D("2025-03-02")), Occurrence{.id = "open"},
                               done("d", D("2025-05-20"))};
  h.back().closes = "open";
  return h;
}

TEST(ListedThing, CompletionsNameTheDoneOccurrencesWithADayAmongThoseKept) {
  const Engine::ListedThing thing(Tracker{.id = "t"}, Cycle("t", Status::scheduled), history());
  // The open occurrence that "d" closes is not kept.
  ASSERT_EQ(thing.occurrences.size(), 5u);
  std::vector<std::string> ids;
  for (const auto& c : thing.completions) {
    EXPECT_EQ(thing.idOf(c), thing.occurrences[c.at].id);
    EXPECT_EQ(c.day, thing.occurrences[c.at].completedOn->dayNumber());
    ids.emplace_back(thing.idOf(c));
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"occurrence-a", "occurrence-with-a-long-id-c", "d"}));
}

TEST(ListedThing, KeepingSomeOccurrencesIsListingThemAnew) {
  Engine::ListedThing trimmed(Tracker{.id = "t"}, Cycle("t", Status::scheduled), history());
  const auto keep = [](const Occurrence& o) { return o.id != "occurrence-a" && o.id != "skipped"; };
  trimmed.keepOccurrences(keep);
  std::vector<Occurrence> kept;
  for (const Occurrence& o : history()) {
    if (keep(o) && o.id != "open") kept.push_back(o);
  }
  EXPECT_EQ(trimmed, Engine::ListedThing(Tracker{.id = "t"}, Cycle("t", Status::scheduled), kept));
  ASSERT_EQ(trimmed.completions.size(), 2u);
  EXPECT_EQ(trimmed.idOf(trimmed.completions[0]), "occurrence-with-a-long-id-c");
  EXPECT_EQ(trimmed.completions[0].at, 1u);
}

// A kept thing lives as long as the listing: trimmed to fewer completions, it holds no
// room left over from the first making (thousands of things, each with a long history).
TEST(ListedThing, TrimmedCompletionsHoldNoRoomOfTheFirstMaking) {
  std::vector<Occurrence> many;
  for (int i = 0; i < 40; ++i) many.push_back(done("occurrence-with-a-long-id-" + std::to_string(i), D("2025-01-10")));
  many.push_back(done("occurrence-kept-for-the-done-list", D("2025-06-01")));
  Engine::ListedThing thing(Tracker{.id = "t"}, Cycle("t", Status::scheduled), many);
  thing.keepOccurrences([](const Occurrence& o) { return *o.completedOn > D("2025-03-01"); });
  ASSERT_EQ(thing.completions.size(), 1u);
  EXPECT_EQ(thing.completions.capacity(), 1u);
  EXPECT_EQ(thing.completionIds.capacity(), thing.completionIds.size());
  thing.keepOccurrences([](const Occurrence&) { return false; });
  EXPECT_EQ(thing.completions.capacity(), 0u);
}

}  // namespace listed_thing_test
}  // namespace sorrelby
