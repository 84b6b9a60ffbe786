// The card of a shared thing: what goes on it from the thing's cycle, its JSON form
// and its published digest.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine/EngineError.h"
#include "core/sharing/ShareCard.h"
#include "core/values/JSONCoding.h"
#include "tests/support/Dates.h"

namespace sorrelby {
namespace share_card_test {

using testing::D;

const CalendarDate today = D("2025-06-14");
const ShareCardLabels labels{"Mum", "Claire"};

Tracker thing(Schedule schedule, Mode mode = Mode::appointment) {
  return Tracker{.id = "t1", .title = "Dentist", .startDate = D("2025-01-01"), .rule = Rule{schedule, mode, 14}};
}

Occurrence doneOn(const std::string& id, const char* day, std::optional<std::string> closes = std::nullopt) {
  return Occurrence{.id = id, .outcome = Outcome::done, .completedOn = D(day), .closes = std::move(closes)};
}

TEST(ShareCardBuild, FromTheThingsCycle) {
  const Schedule yearly = Schedule::interval(DateDuration::ofMonths(12));
  Tracker dismissed = thing(yearly);
  dismissed.state = TrackerState::dismissed;
  const Occurrence booked{.id = "o2", .appointmentDate = D("2025-06-20"), .appointmentTime = "10:00"};
  const Occurrence passed{.id = "o2", .appointmentDate = D("2025-06-10"), .appointmentTime = "10:00"};

  struct Case {
    const char* name;
    Tracker tracker;
    std::vector<Occurrence> occurrences;
    std::optional<ShareCard::Target> target;
    std::optional<ShareCard::Moment> appointment;
    std::optional<CalendarDate> lastDone;
    std::optional<std::string> openOccurrence;
  };
  const Case cases[] = {
      {"due by a day", thing(yearly), {doneOn("o1", "2025-03-01")},
       ShareCard::Target{ShareCard::Target::Kind::before, std::nullopt, D("2026-03-01")}, std::nullopt,
       D("2025-03-01"), std::nullopt},
      {"due in a season", thing(Schedule::seasonal(MonthDay::fromMonthDay(9, 1), MonthDay::fromMonthDay(10, 31))), {},
       ShareCard::Target{ShareCard::Target::Kind::between, D("2025-09-01"), D("2025-10-31")}, std::nullopt,
       std::nullopt, std::nullopt},
      {"dismissed", dismissed, {doneOn("o1", "2025-03-01")}, std::nullopt, std::nullopt, D("2025-03-01"),
       std::nullopt},
      {"ended", thing(Schedule::once()), {doneOn("o1", "2025-03-01")}, std::nullopt, std::nullopt, D("2025-03-01"),
       std::nullopt},
      {"needs input", thing(Schedule::anchor("birth", DateDuration::ofMonths(3), false)), {}, std::nullopt,
       std::nullopt, std::nullopt, std::nullopt},
      {"booked", thing(yearly), {doneOn("o1", "2024-06-01"), booked},
       ShareCard::Target{ShareCard::Target::Kind::before, std::nullopt, D("2025-06-01")},
       ShareCard::Moment{D("2025-06-20"), "10:00"}, D("2024-06-01"), "o2"},
      // A passed appointment is presumed done: its occurrence, still open, is not the open one.
      {"presumed done", thing(yearly), {doneOn("o1", "2024-06-01"), passed},
       ShareCard::Target{ShareCard::Target::Kind::before, std::nullopt, D("2026-06-10")}, std::nullopt,
       D("2025-06-10"), std::nullopt},
      // An open occurrence that a done one closes never is the open one.
      {"closed by a completion", thing(yearly),
       {Occurrence{.id = "o0"}, doneOn("o1", "2025-03-01", "o0"), Occurrence{.id = "o3"}},
       ShareCard::Target{ShareCard::Target::Kind::before, std::nullopt, D("2026-03-01")}, std::nullopt,
       D("2025-03-01"), "o3"},
  };
  for (const auto& c : cases) {
    const EngineInput input{.today = today, .tracker = c.tracker, .occurrences = c.occurrences};
    const ShareCard card = ShareCard::build(input, labels);
    EXPECT_EQ(card.format, "sorrelby.share-card") << c.name;
    EXPECT_EQ(card.version, 1) << c.name;
    EXPECT_EQ(card.thingId, "t1") << c.name;
    EXPECT_EQ(card.title, "Dentist") << c.name;
    EXPECT_EQ(card.forWhom, "Mum") << c.name;
    EXPECT_EQ(card.sharedBy, "Claire") << c.name;
    EXPECT_EQ(card.mode, Mode::appointment) << c.name;
    EXPECT_EQ(card.target, c.target) << c.name;
    EXPECT_EQ(card.appointment, c.appointment) << c.name;
    EXPECT_EQ(card.lastDone, c.lastDone) << c.name;
    EXPECT_EQ(card.openOccurrence, c.openOccurrence) << c.name;
    EXPECT_EQ(card.writtenAt, std::nullopt) << c.name;
  }

  // A thing whose cycle cannot be computed gives the engine's error.
  const EngineInput twoOpen{.today = today,
                            .tracker = thing(yearly),
                            .occurrences = {Occurrence{.id = "a"}, Occurrence{.id = "b"}}};
  EXPECT_THROW(ShareCard::build(twoOpen, labels), EngineError);
}

TEST(ShareCardBuild, WhatTheCycleDecides) {
  const Tracker tracker = thing(Schedule::interval(DateDuration::ofMonths(12)), Mode::task);
  const std::vector<Occurrence> twoOpen{doneOn("o1", "2025-03-01"), Occurrence{.id = "o5"}, Occurrence{.id = "o4"}};
  for (const Status status : {Status::needsInput, Status::ended, Status::dismissed, Status::toDo}) {
    Cycle cycle("t1", status);
    cycle.dueDate = D("2025-07-01");
    const ShareCard card = ShareCard::fromCycle(tracker, twoOpen, cycle, {std::nullopt, "Claire"});
    EXPECT_EQ(card.target.has_value(), status == Status::toDo) << rawText(status);
    EXPECT_EQ(card.mode, Mode::task);
    // Of two open occurrences, the first in list order.
    EXPECT_EQ(card.openOccurrence, "o5");
    EXPECT_EQ(card.forWhom, std::nullopt);
  }
  Cycle presumed("t1", Status::toDo);
  presumed.presumedDone = true;
  EXPECT_EQ(ShareCard::fromCycle(tracker, twoOpen, presumed, labels).openOccurrence, std::nullopt);
}

ShareCard fullCard() {
  ShareCard card = ShareCard::make("t1", "Dentist", "Claire", Mode::appointment);
  card.forWhom = "Mum";
  card.target = ShareCard::Target{ShareCard::Target::Kind::between, D("2025-09-01"), D("2025-10-31")};
  card.appointment = ShareCard::Moment{D("2025-09-12"), "10:30"};
  card.lastDone = D("2024-09-20");
  card.openOccurrence = "o2";
  return card;
}

TEST(ShareCardJSON, AbsentFieldsAreLeftOut) {
  EXPECT_EQ(toJSON(ShareCard::make("t1", "Dentist", "Claire", Mode::task)).canonical(),
            R"({"format":"sorrelby.share-card","mode":"task","sharedBy":"Claire","thingId":"t1","title":"Dentist",)"
            R"("version":1})");
  EXPECT_EQ(toJSON(ShareCardLabels{std::nullopt, "Claire"}).canonical(), R"({"sharedBy":"Claire"})");
  EXPECT_EQ(toJSON(ShareCard::Target{ShareCard::Target::Kind::before, std::nullopt, D("2025-10-31")}).canonical(),
            R"({"date":"2025-10-31","kind":"before"})");
  EXPECT_EQ(toJSON(ShareCard::Moment{D("2025-09-12"), std::nullopt}).canonical(), R"({"date":"2025-09-12"})");

  ShareCard card = fullCard();
  card.writtenAt = "2025-06-14T10:00:00.000Z";
  EXPECT_EQ(toJSON(card).canonical(),
            R"({"appointment":{"date":"2025-09-12","time":"10:30"},"forWhom":"Mum","format":"sorrelby.share-card",)"
            R"("lastDone":"2024-09-20","mode":"appointment","openOccurrence":"o2","sharedBy":"Claire",)"
            R"("target":{"date":"2025-10-31","from":"2025-09-01","kind":"between"},"thingId":"t1",)"
            R"("title":"Dentist","version":1,"writtenAt":"2025-06-14T10:00:00.000Z"})");
  EXPECT_EQ(decodeAs<ShareCard>(JSONValue::parse(toJSON(card).canonical())), card);
  EXPECT_EQ(decodeAs<ShareCardLabels>(toJSON(labels)), labels);

  // The format and version are read as they stand; a missing key or a wrong type fails.
  const ShareCard other = decodeAs<ShareCard>(JSONValue::parse(
      R"({"format":"other","version":7,"mode":"task","sharedBy":"C","thingId":"t","title":"T"})"));
  EXPECT_EQ(other.format, "other");
  EXPECT_EQ(other.version, 7);
  const char* broken[] = {
      R"({"format":"sorrelby.share-card","version":1,"mode":"task","sharedBy":"C","thingId":"t"})",
      R"({"format":"sorrelby.share-card","version":"1","mode":"task","sharedBy":"C","thingId":"t","title":"T"})",
      R"({"format":"sorrelby.share-card","version":1,"mode":"chore","sharedBy":"C","thingId":"t","title":"T"})",
      R"({"format":"sorrelby.share-card","version":1,"mode":"task","sharedBy":"C","thingId":"t","title":"T",)"
      R"("target":{"kind":"after","date":"2025-10-31"}})",
      R"({"format":"sorrelby.share-card","version":1,"mode":"task","sharedBy":"C","thingId":"t","title":"T",)"
      R"("lastDone":20240920})",
  };
  for (const char* text : broken) EXPECT_ANY_THROW(decodeAs<ShareCard>(JSONValue::parse(text))) << text;
}

TEST(ShareCardDigest, StableAndSensitive) {
  const ShareCard card = fullCard();
  const std::string digest = ShareCard::digest(card);
  // The SHA-256 of the card's canonical text without writtenAt, worked out apart: a change
  // of the text form would change every published digest and upload every card again.
  EXPECT_EQ(digest, "d8a14cb1c6e8f973a89cb9c35ca949b7cc03fe36b10c2266111c8b5ddb0b6c7b");
  EXPECT_EQ(digest.size(), 64u);
  EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);

  ShareCard uploaded = card;
  uploaded.writtenAt = "2025-06-14T10:00:00.000Z";
  EXPECT_EQ(ShareCard::digest(uploaded), digest);
  uploaded.writtenAt = "2025-06-15T10:00:00.000Z";
  EXPECT_EQ(ShareCard::digest(uploaded), digest);

  std::vector<ShareCard> changed(6, card);
  changed[0].title = "Dentist ";
  changed[1].forWhom.reset();
  changed[2].sharedBy = "Claire B.";
  changed[3].target->date = D("2025-11-01");
  changed[4].appointment->time.reset();
  changed[5].lastDone = D("2024-09-21");
  for (const ShareCard& other : changed) EXPECT_NE(ShareCard::digest(other), digest);
}

}  // namespace share_card_test
}  // namespace sorrelby
