#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine/ListOrderKeys.h"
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

// Texts of every length up to three words, equal and differing in any one byte or in length
// alone (a zero byte past the end).
TEST(ListOrderKeys, TextsAreTheSameWhenEveryByteIs) {
  for (std::size_t size = 0; size <= 25; ++size) {
    std::string a;
    for (std::size_t i = 0; i < size; ++i) a += static_cast<char>('a' + i);
    const std::string copy = a;
    EXPECT_TRUE(Engine::sameText(a, copy)) << size;
    EXPECT_FALSE(Engine::sameText(a, a + '\0')) << size;
    for (std::size_t at = 0; at < size; ++at) {
      std::string other = a;
      other[at] = static_cast<char>(other[at] ^ 0x80);
      EXPECT_FALSE(Engine::sameText(a, other)) << size << " " << at;
    }
  }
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

// Stored out of the order of their days, two on one day: the completions go by day, those
// of one day in stored order, and the completions of a span of days are one run.
TEST(ListedThing, CompletionsGoByDayAndASpanOfDaysIsOneRun) {
  const Engine::ListedThing thing(Tracker{.id = "t"}, Cycle("t", Status::scheduled),
                                  {done("june", D("2025-06-01")), done("march-first", D("2025-03-02")),
                                   done("january", D("2025-01-10")), done("march-second", D("2025-03-02")),
                                   done("may", D("2025-05-20"))});
  std::vector<std::string> ids;
  for (const auto& c : thing.completions) ids.emplace_back(thing.idOf(c));
  EXPECT_EQ(ids, (std::vector<std::string>{"january", "march-first", "march-second", "may", "june"}));
  EXPECT_EQ(thing.completionIds, "januarymarch-firstmarch-secondmayjune");
  EXPECT_EQ(thing.completions[2].at, 3u);
  const auto within = [&](const char* after, const char* until) {
    std::vector<std::string> found;
    for (const auto& c : thing.completedWithin(D(after).dayNumber(), D(until).dayNumber())) {
      found.emplace_back(thing.idOf(c));
    }
    return found;
  };
  EXPECT_EQ(within("2025-03-02", "2025-05-20"), (std::vector<std::string>{"may"}));
  EXPECT_EQ(within("2025-03-01", "2025-05-19"), (std::vector<std::string>{"march-first", "march-second"}));
  EXPECT_EQ(within("2025-06-01", "2025-12-31"), (std::vector<std::string>{}));
  EXPECT_EQ(within("2024-01-01", "2025-01-09"), (std::vector<std::string>{}));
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
