#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/engine/Engine.h"
#include "core/engine/PresumedTelling.h"
#include "core/values/JSONCoding.h"
#include "tests/support/Dates.h"

namespace sorrelby {

void PrintTo(const PresumedTelling& t, std::ostream* out) {
  *out << "{trackerId=" << t.trackerId.value_or("-") << " day=" << (t.day ? t.day->description() : "-") << " told=[";
  for (const auto& id : t.told) *out << ' ' << id;
  *out << " ]}";
}

namespace presumed_telling_test {

using testing::D;
LocalDateTime T(const char* text) { return LocalDateTime::parsing(text); }

const CalendarDate today = D("2025-03-20");

// A listed thing whose booking `occurrenceId` on `day` has passed and is presumed done.
Engine::ListedThing presumed(std::string trackerId, const char* day, std::string occurrenceId,
                             Urgency urgency = Urgency::month) {
  Cycle cycle(trackerId, Status::scheduled);
  cycle.urgency = urgency;
  cycle.presumedDone = true;
  cycle.presumedDoneOn = D(day);
  return Engine::ListedThing(
      Tracker{.id = trackerId, .title = "Thing " + trackerId, .startDate = D("2024-01-01")}, std::move(cycle),
      {
          Occurrence{.id = "old-" + trackerId, .appointmentDate = D("2024-01-10"), .outcome = Outcome::done,
                     .completedOn = D("2024-01-10")},
          Occurrence{.id = std::move(occurrenceId), .bookedOn = D("2025-01-01"), .appointmentDate = D(day)},
      });
}

Engine::ListedThing notPresumed(std::string trackerId) {
  Cycle cycle(trackerId, Status::toBook);
  cycle.urgency = Urgency::now;
  return Engine::ListedThing(Tracker{.id = trackerId, .title = "Thing " + trackerId, .startDate = D("2024-01-01")},
                             std::move(cycle), {Occurrence{.id = "o-" + trackerId, .appointmentDate = D("2025-03-19")}});
}

PresumedTelling telling(std::optional<std::string> trackerId, std::optional<CalendarDate> day,
                        std::vector<std::string> told) {
  return PresumedTelling{std::move(trackerId), day, std::move(told)};
}

TEST(PresumedToTell, NothingPresumedDoneTellsNothing) {
  EXPECT_EQ(Engine::presumedToTell({notPresumed("a"), notPresumed("b")}, today, {}), PresumedTelling{});
  EXPECT_EQ(Engine::presumedToTell({}, today, {}), PresumedTelling{});
}

TEST(PresumedToTell, TellsTheLastFourteenDays) {
  EXPECT_EQ(Engine::presumedToTell({presumed("a", "2025-03-06", "oa")}, today, {}),
            telling("a", D("2025-03-06"), {"oa"}));
  EXPECT_EQ(Engine::presumedToTell({presumed("a", "2025-03-05", "oa")}, today, {}), PresumedTelling{});
  EXPECT_EQ(Engine::presumedToTell({presumed("a", "2025-03-20", "oa")}, today, {}),
            telling("a", D("2025-03-20"), {"oa"}));
}

TEST(PresumedToTell, HeadlinesTheLatestDayTellingAllInListOrder) {
  // In list order the bookmarked thing "b" comes first, although it is listed second.
  auto b = presumed("b", "2025-03-13", "ob", Urgency::later);
  b.cycle.bookmarked = true;
  const std::vector<Engine::ListedThing> things{presumed("a", "2025-03-15", "oa"), b, notPresumed("c")};
  EXPECT_EQ(Engine::presumedToTell(things, today, {}), telling("a", D("2025-03-15"), {"ob", "oa"}));

  // Equal days: the first in list order headlines.
  const std::vector<Engine::ListedThing> sameDay{presumed("a", "2025-03-15", "oa", Urgency::quarter),
                                                 presumed("b", "2025-03-15", "ob", Urgency::month)};
  EXPECT_EQ(Engine::presumedToTell(sameDay, today, {}), telling("b", D("2025-03-15"), {"ob", "oa"}));
}

TEST(PresumedToTell, PassesOverWhatWasAlreadyTold) {
  const std::vector<Engine::ListedThing> things{presumed("a", "2025-03-15", "oa"),
                                                presumed("b", "2025-03-17", "ob")};
  // Already told: neither told again nor headlined, though its day is the latest.
  EXPECT_EQ(Engine::presumedToTell(things, today, {"ob"}), telling("a", D("2025-03-15"), {"oa"}));
  // Ids compare as exact texts.
  EXPECT_EQ(Engine::presumedToTell(things, today, {"OB", "ob "}), telling("b", D("2025-03-17"), {"oa", "ob"}));

  // Calling again with what was told gives nothing.
  const PresumedTelling first = Engine::presumedToTell(things, today, {});
  const std::set<std::string> told(first.told.begin(), first.told.end());
  EXPECT_EQ(Engine::presumedToTell(things, today, told), PresumedTelling{});
}

TEST(PresumedToTell, NeedsTheOpenOccurrenceOfThatDay) {
  auto completed = presumed("a", "2025-03-15", "oa");
  completed.occurrences[1].outcome = Outcome::done;
  auto moved = presumed("b", "2025-03-16", "ob");
  moved.occurrences[1].appointmentDate = D("2025-03-18");
  auto noDay = presumed("c", "2025-03-16", "oc");
  noDay.cycle.presumedDoneOn.reset();
  EXPECT_EQ(Engine::presumedToTell({completed, moved, noDay}, today, {}), PresumedTelling{});
}

TEST(PresumedToTell, AThingListedTwiceReadsTheFirstListingsOccurrences) {
  auto first = presumed("a", "2025-03-15", "oa");
  auto second = presumed("a", "2025-03-15", "other");
  EXPECT_EQ(Engine::presumedToTell({first, second}, today, {}), telling("a", D("2025-03-15"), {"oa"}));
}

TEST(PresumedToTell, ThingsSharingAnOccurrenceIdStillCompeteForTheHeadline) {
  // Occurrences stored without an id all read as "occurrence".
  const std::vector<Engine::ListedThing> things{presumed("a", "2025-03-15", "occurrence"),
                                                presumed("b", "2025-03-17", "occurrence")};
  EXPECT_EQ(Engine::presumedToTell(things, today, {}), telling("b", D("2025-03-17"), {"occurrence"}));
}

TEST(IsDoneInAgenda, Cases) {
  const CalendarDate day = D("2025-03-03");
  const Occurrence noAppointmentDone{.id = "a", .outcome = Outcome::done, .completedOn = D("2025-03-01")};
  const Occurrence doneInFuture{.id = "b", .appointmentDate = D("2025-03-10"), .outcome = Outcome::done};
  const Occurrence skipped{.id = "c", .appointmentDate = D("2025-03-01"), .outcome = Outcome::skipped};
  const Occurrence missed{.id = "c", .appointmentDate = D("2025-03-01"), .outcome = Outcome::missed};
  const Occurrence bookedYesterday{.id = "d", .appointmentDate = D("2025-03-02")};
  const Occurrence bookedAt14{.id = "e", .appointmentDate = day, .appointmentTime = "14:00"};
  const Occurrence unreadableTime{.id = "f", .appointmentDate = day, .appointmentTime = "9:30"};

  EXPECT_FALSE(Engine::isDoneInAgenda(noAppointmentDone, day, std::nullopt));
  EXPECT_TRUE(Engine::isDoneInAgenda(doneInFuture, day, std::nullopt));
  EXPECT_FALSE(Engine::isDoneInAgenda(skipped, day, std::nullopt));
  EXPECT_FALSE(Engine::isDoneInAgenda(missed, day, std::nullopt));
  EXPECT_TRUE(Engine::isDoneInAgenda(bookedYesterday, day, std::nullopt));
  EXPECT_FALSE(Engine::isDoneInAgenda(bookedAt14, day, T("2025-03-03T13:59")));
  EXPECT_FALSE(Engine::isDoneInAgenda(bookedAt14, day, T("2025-03-03T14:00")));
  EXPECT_TRUE(Engine::isDoneInAgenda(bookedAt14, day, T("2025-03-03T14:01")));
  EXPECT_FALSE(Engine::isDoneInAgenda(bookedAt14, day, std::nullopt));
  EXPECT_FALSE(Engine::isDoneInAgenda(unreadableTime, day, T("2025-03-03T23:00")));
}

TEST(PresumedTellingJSON, Form) {
  const JSONValue empty = toJSON(PresumedTelling{});
  ASSERT_EQ(empty.asObject().size(), 1u);
  EXPECT_TRUE(empty.asObject().find("told")->asArray().empty());
  EXPECT_EQ(decodeAs<PresumedTelling>(empty), PresumedTelling{});

  const PresumedTelling full = telling("t1", D("2025-03-05"), {"o1", "o2"});
  const JSONValue json = toJSON(full);
  EXPECT_EQ(json.asObject().find("trackerId")->asString(), "t1");
  EXPECT_EQ(json.asObject().find("day")->asString(), "2025-03-05");
  EXPECT_EQ(decodeAs<PresumedTelling>(json), full);

  EXPECT_EQ(decodeAs<PresumedTelling>(JSONValue(JSONObject{
                {"trackerId", nullptr}, {"day", nullptr}, {"told", JSONValue::Array{}}, {"extra", 1}})),
            PresumedTelling{});
  try {
    decodeAs<PresumedTelling>(JSONValue(JSONObject{{"trackerId", "t1"}}));
    ADD_FAILURE() << "read without \"told\"";
  } catch (const DecodingError& e) {
    EXPECT_EQ(e.kind(), DecodingError::Kind::keyNotFound);
  }
  EXPECT_THROW(decodeAs<PresumedTelling>(JSONValue(JSONObject{{"day", "5 March"}, {"told", JSONValue::Array{}}})),
               CoreError);
}

}  // namespace presumed_telling_test
}  // namespace sorrelby
