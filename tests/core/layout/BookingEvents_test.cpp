// What the agenda masks and shows as done of booked things, the events it leaves out,
// what an undo brings back, the move of bookings between calendars, the records a
// deleted thing takes along, and a share completion as an event record.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/layout/BookingEvents.h"
#include "tests/core/layout/BookingFixtures.h"
#include "tests/support/Dates.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace booking_events_test {

using Ids = std::vector<std::string>;
using BookingEvents::Done;

using testing::D;
LocalDateTime at(const char* day, std::int64_t minutes) { return LocalDateTime(D(day), minutes); }

const CalendarDate today = D("2025-06-14");

Engine::ListedThing listed(const std::string& trackerId, std::optional<CalendarDate> appointment,
                           std::vector<Occurrence> occurrences) {
  Cycle cycle(trackerId, appointment ? Status::booked : Status::toBook);
  cycle.appointmentDate = appointment;
  return Engine::ListedThing(Tracker{.id = trackerId, .title = trackerId, .startDate = D("2025-01-01")}, cycle,
                             std::move(occurrences));
}

Occurrence booked(const std::string& id, const char* day, std::optional<std::string> time = std::nullopt) {
  return Occurrence{.id = id, .appointmentDate = D(day), .appointmentTime = std::move(time)};
}

Occurrence closed(const std::string& id, Outcome outcome, std::optional<CalendarDate> appointment,
                  std::optional<std::string> doneBy, std::optional<CalendarDate> completedOn = D("2025-06-10")) {
  return Occurrence{.id = id, .appointmentDate = appointment, .appointmentTime = "09:00", .outcome = outcome,
                    .completedOn = completedOn, .doneBy = std::move(doneBy)};
}

TEST(BookingDisplay, OneThingAtATime) {
  struct Case {
    const char* name;
    std::optional<CalendarDate> cycleAppointment;
    Occurrence occurrence;
    std::optional<LocalDateTime> now;
    Ids masked;
    std::vector<Done> done;
  };
  const Case cases[] = {
      {"the current booking, ahead", D("2025-06-20"), booked("o", "2025-06-20", "10:00"), at("2025-06-14", 600),
       {"o"}, {}},
      {"the current booking at this minute", today, booked("o", "2025-06-14", "14:00"), at("2025-06-14", 840), {"o"},
       {}},
      {"the current booking a minute after", today, booked("o", "2025-06-14", "14:00"), at("2025-06-14", 841), {"o"},
       {{"o", "t", today, "14:00"}}},
      {"an earlier open booking that has passed", D("2025-06-20"), booked("o", "2025-06-13", "10:00"), std::nullopt,
       {"o"}, {{"o", "t", D("2025-06-13"), "10:00"}}},
      {"an earlier open booking still ahead", D("2025-06-20"), booked("o", "2025-06-18"), std::nullopt, {}, {}},
      {"without now, a booking today has not passed", std::nullopt, booked("o", "2025-06-14", "08:00"), std::nullopt,
       {}, {}},
      {"without now, a booking yesterday has", std::nullopt, booked("o", "2025-06-13", "23:00"), std::nullopt, {"o"},
       {{"o", "t", D("2025-06-13"), "23:00"}}},
      {"an unreadable time counts by the day", std::nullopt, booked("o", "2025-06-14", "9h30"), at("2025-06-14", 900),
       {}, {}},
      {"an open occurrence without appointment", today, Occurrence{.id = "o"}, at("2025-06-14", 900), {}, {}},
      {"done with an appointment", today, closed("o", Outcome::done, D("2025-06-12"), std::nullopt), std::nullopt,
       {"o"}, {{"o", "t", D("2025-06-12"), "09:00"}}},
      {"done without appointment, someone named", std::nullopt,
       closed("o", Outcome::done, std::nullopt, "Anna"), std::nullopt, {"o"}, {{"o", "t", D("2025-06-10"), {}}}},
      {"done without appointment, no one named", std::nullopt, closed("o", Outcome::done, std::nullopt, std::nullopt),
       std::nullopt, {}, {}},
      {"done without appointment or day", std::nullopt,
       closed("o", Outcome::done, std::nullopt, "Anna", std::nullopt), std::nullopt, {}, {}},
      {"skipped", today, closed("o", Outcome::skipped, D("2025-06-12"), "Anna"), std::nullopt, {}, {}},
      {"missed", std::nullopt, closed("o", Outcome::missed, D("2025-06-12"), "Anna"), std::nullopt, {}, {}},
  };
  for (const auto& c : cases) {
    const BookingEvents::Display d = BookingEvents::display({listed("t", c.cycleAppointment, {c.occurrence})}, today,
                                                            c.now);
    EXPECT_EQ(d.masked, c.masked) << c.name;
    EXPECT_EQ(d.done, c.done) << c.name;
  }
}

TEST(BookingDisplay, MarksSortedByDayThenOccurrence) {
  const std::vector<Engine::ListedThing> things{
      listed("t1", std::nullopt,
             {closed("o9", Outcome::done, std::nullopt, "Anna", D("2025-06-12")),
              closed("o3", Outcome::done, D("2025-06-12"), std::nullopt)}),
      listed("t2", std::nullopt,
             {closed("o1", Outcome::done, D("2025-06-13"), std::nullopt),
              closed("o5", Outcome::done, D("2025-06-12"), std::nullopt),
              // The same occurrence id twice keeps the order found.
              closed("o3", Outcome::done, std::nullopt, "Ben", D("2025-06-12"))}),
  };
  const BookingEvents::Display d = BookingEvents::display(things, today, std::nullopt);
  EXPECT_EQ(d.masked, (Ids{"o1", "o3", "o5", "o9"}));
  EXPECT_EQ(d.done, (std::vector<Done>{{"o3", "t1", D("2025-06-12"), "09:00"},
                                       {"o3", "t2", D("2025-06-12"), std::nullopt},
                                       {"o5", "t2", D("2025-06-12"), "09:00"},
                                       {"o9", "t1", D("2025-06-12"), std::nullopt},
                                       {"o1", "t2", D("2025-06-13"), "09:00"}}));
}

TEST(BookingDisplay, FromEngineInputs) {
  EXPECT_EQ(BookingEvents::displayForInputs({}), BookingEvents::Display{});

  const Tracker tracker{.id = "dentist",
                        .title = "Dentist",
                        .startDate = D("2025-01-01"),
                        .rule = Rule{Schedule::interval(DateDuration::ofMonths(6)), Mode::appointment, 14}};
  Tracker broken = tracker;
  broken.id = "broken";
  Tracker other = tracker;
  other.id = "other";
  const std::vector<EngineInput> inputs{
      {.today = today, .tracker = tracker, .occurrences = {booked("o1", "2025-06-20", "10:00")},
       .now = at("2025-06-14", 841)},
      // Two open occurrences do not compute: the thing is left out.
      {.today = today, .tracker = broken, .occurrences = {booked("b1", "2025-06-10"), booked("b2", "2025-06-11")}},
      // Read with the first input's now: passed at 14:01.
      {.today = D("2025-06-01"), .tracker = other, .occurrences = {booked("x1", "2025-06-14", "14:00")}},
  };
  const BookingEvents::Display d = BookingEvents::displayForInputs(inputs);
  EXPECT_EQ(d.masked, (Ids{"o1", "x1"}));
  EXPECT_EQ(d.done, (std::vector<Done>{{"x1", "other", today, "14:00"}}));
}

Event record(const std::string& id, std::optional<std::string> copyUid = std::nullopt) {
  return testing::allDayEvent(id, today, today, std::move(copyUid));
}

TEST(BookingHidden, EventsAndUidsOfMaskedOccurrences) {
  const std::vector<Occurrence> occurrences{
      Occurrence{.id = "o1", .calendarEventUid = "u-o1", .eventId = "e1"},
      Occurrence{.id = "o2", .eventId = "e-gone"},  // names no record: hidden all the same
      Occurrence{.id = "o3", .eventId = "e3"},      // the first record of e3 has no copy
      Occurrence{.id = "o4", .calendarEventUid = "u-o4", .eventId = "e4"},  // not masked
  };
  const std::vector<Event> events{record("e1", "u-e1"), record("e3"), record("e3", "u-e3-second"),
                                   record("e4", "u-e4"), record("e5", "u-e5"), record("e6")};
  const BookingEvents::Display display{{"o1", "o2", "o3"}, {}};

  EXPECT_EQ(BookingEvents::hidden(display, occurrences, events, {"e6", "e-none"}),
            (BookingEvents::Hidden{{"e-gone", "e1", "e3", "e6"}, {"u-e1", "u-o1"}}));
  // With nothing masked, only the records asked for, and no uids.
  EXPECT_EQ(BookingEvents::hidden({}, occurrences, events, {"e5", "e1", "e-none"}),
            (BookingEvents::Hidden{{"e1", "e5"}, {}}));
  EXPECT_EQ(BookingEvents::hidden({}, occurrences, events, {}), BookingEvents::Hidden{});
}

TEST(BookingBroughtBack, OnlyRecordsThatABookingNames) {
  const std::vector<Occurrence> occurrences{
      Occurrence{.id = "o1", .appointmentDate = today, .eventId = "b"},
      Occurrence{.id = "o2", .eventId = "c"},  // no appointment
      Occurrence{.id = "o3", .appointmentDate = today, .outcome = Outcome::done, .eventId = "d"},
      Occurrence{.id = "o4", .appointmentDate = today, .eventId = "a"},
  };
  EXPECT_EQ(BookingEvents::broughtBack({record("a")},
                                       {record("d"), record("a"), record("b"), record("c"), record("b"), record("z")},
                                       occurrences),
            (Ids{"b", "b", "d"}));
}

TEST(BookingAgendaChange, WhichWayAppointmentsMove) {
  using BookingEvents::AgendaChange;
  const Occurrence upcomingPlain = booked("o1", "2025-06-14");
  const Occurrence upcomingWithUid{.id = "o2", .appointmentDate = today, .calendarEventUid = "u2"};
  const Occurrence upcomingCopied{.id = "o3", .appointmentDate = D("2025-07-01"), .eventId = "e3"};
  const Occurrence pastWithUid{.id = "o4", .appointmentDate = D("2025-06-13"), .calendarEventUid = "u4"};
  const Occurrence doneWithUid{.id = "o5", .appointmentDate = D("2025-06-20"), .outcome = Outcome::done,
                               .calendarEventUid = "u5"};
  const std::vector<Event> events{record("e3", "copy-3")};
  const std::optional<std::string> own, calendar = "cal-1", another = "cal-2";

  struct Case {
    const char* name;
    std::optional<std::string> from, to;
    std::vector<Occurrence> occurrences;
    std::optional<AgendaChange> change;
  };
  const Case cases[] = {
      {"own to own", own, own, {upcomingPlain}, std::nullopt},
      {"same calendar", calendar, calendar, {upcomingPlain}, std::nullopt},
      {"own to a calendar, nothing ahead", own, calendar, {pastWithUid, doneWithUid}, std::nullopt},
      {"own to a calendar, a booking today", own, calendar, {pastWithUid, upcomingPlain}, AgendaChange::toSystem},
      {"between two calendars", calendar, another, {upcomingPlain}, AgendaChange::toSystem},
      {"a calendar to own, nothing held there", calendar, own, {upcomingPlain, pastWithUid, doneWithUid},
       std::nullopt},
      {"a calendar to own, a calendar uid", calendar, own, {upcomingPlain, upcomingWithUid}, AgendaChange::toSorrelby},
      {"a calendar to own, a copied record", calendar, own, {upcomingCopied}, AgendaChange::toSorrelby},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BookingEvents::agendaChange(c.from, c.to, c.occurrences, events, today), c.change) << c.name;
  }
}

TEST(BookingDeletingThing, RecordsOfOpenBookingsFromADay) {
  const std::vector<Occurrence> occurrences{
      Occurrence{.id = "o1", .appointmentDate = D("2025-06-20"), .eventId = "e9"},
      Occurrence{.id = "o2", .appointmentDate = D("2025-06-13"), .eventId = "e2"},  // before the day
      Occurrence{.id = "o3", .appointmentDate = today, .eventId = "e1"},
      Occurrence{.id = "o4", .appointmentDate = D("2025-06-20"), .outcome = Outcome::done, .eventId = "e4"},
      Occurrence{.id = "o5", .appointmentDate = D("2025-06-20")},
      Occurrence{.id = "o6", .eventId = "e6"},
      Occurrence{.id = "o7", .appointmentDate = D("2025-08-01"), .eventId = "e1"},
  };
  EXPECT_EQ(BookingEvents::deletingThing(occurrences, today), (Ids{"e1", "e1", "e9"}));
}

TEST(BookingImported, ACompletionOrItsCancellation) {
  const ShareCompletion completion{"c1", "t1", D("2025-06-12"), "Anna", "o1", "2025-06-12T10:00:00Z",
                                   std::nullopt};
  const BookingEvents::ImportedEvent alive = BookingEvents::imported(completion, "Dentist");
  EXPECT_EQ(alive.key, "c1");
  EXPECT_FALSE(alive.tombstone);
  ASSERT_TRUE(alive.record);
  Event event = testing::allDayEvent("c1", D("2025-06-12"), D("2025-06-12"));
  event.title = "Dentist";
  EXPECT_EQ(*alive.record, Stamped<Event>(event, "2025-06-12T10:00:00.000Z", "share"));

  ShareCompletion offset = completion;
  offset.recordedAt = "2025-06-12T12:30:00.250+02:00";
  EXPECT_EQ(BookingEvents::imported(offset, "Dentist").record->updatedAt, "2025-06-12T10:30:00.250Z");
  ShareCompletion unreadable = completion;
  unreadable.recordedAt = "last Tuesday";
  EXPECT_EQ(BookingEvents::imported(unreadable, "Dentist").record->updatedAt, "last Tuesday");

  ShareCompletion cancelled = completion;
  cancelled.cancelledAt = "2025-06-13T08:00:00-01:00";
  EXPECT_EQ(BookingEvents::imported(cancelled, "Dentist"),
            (BookingEvents::ImportedEvent{"c1", std::nullopt, Tombstone{"2025-06-13T09:00:00.000Z", "share"}}));
}

TEST(BookingEventsJSON, FormsAndRoundTrips) {
  using namespace BookingEvents;
  const auto roundTrip = [](const auto& value) {
    using T = std::decay_t<decltype(value)>;
    EXPECT_EQ(decodeAs<T>(JSONValue::parse(toJSON(value).canonical())), value);
  };
  const Display display{{"o1", "o2"}, {{"o1", "t1", today, "14:00"}, {"o2", "t1", today, std::nullopt}}};
  EXPECT_EQ(toJSON(display).canonical(),
            R"({"done":[{"day":"2025-06-14","occurrenceId":"o1","time":"14:00","trackerId":"t1"},)"
            R"({"day":"2025-06-14","occurrenceId":"o2","trackerId":"t1"}],"masked":["o1","o2"]})");
  roundTrip(display);
  roundTrip(Hidden{{"e1"}, {"u1", "u2"}});
  EXPECT_EQ(toJSON(Timing{"09:00", 30}).canonical(), R"({"defaultStart":"09:00","durationMinutes":30})");
  roundTrip(Timing{"09:00", 30});
  EXPECT_EQ(toJSON(AgendaChange::toSorrelby).canonical(), R"("toSorrelby")");
  roundTrip(AgendaChange::toSystem);
  EXPECT_ANY_THROW(decodeAs<AgendaChange>(JSONValue("to_system")));

  const ImportedEvent gone{"c1", std::nullopt, Tombstone{"2025-06-13T09:00:00.000Z", "share"}};
  EXPECT_EQ(toJSON(gone).canonical(),
            R"({"key":"c1","tombstone":{"deletedAt":"2025-06-13T09:00:00.000Z","deletedBy":"share"}})");
  roundTrip(gone);
  roundTrip(imported({"c1", "t1", today, "Anna", std::nullopt, "2025-06-12T10:00:00Z", std::nullopt}, "Dentist"));

  Changes changes;
  changes.occurrences = {Occurrence{.id = "o1", .appointmentDate = today, .eventId = "e1"}};
  changes.events = {record("e1")};
  changes.deleted = {"e0", "e0"};
  changes.toCopy = {"e1"};
  roundTrip(changes);
  roundTrip(Changes{});
  EXPECT_ANY_THROW(decodeAs<Changes>(JSONValue::parse(R"({"occurrences":[],"events":[],"deleted":[]})")));
}

}  // namespace booking_events_test
}  // namespace sorrelby
