// How the event records of a thing follow an engine action: new records for bookings
// and completions, moved records, deleted ones, and the ids made for them.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/layout/BookingEvents.h"
#include "tests/core/layout/BookingFixtures.h"
#include "tests/support/Dates.h"

namespace sorrelby {
namespace booking_changes_test {

using testing::allDayEvent;
using testing::timedEvent;

using testing::D;

const BookingEvents::Timing timing{"09:00", 30};
const char* const here = "Europe/Paris";

Occurrence open(std::optional<CalendarDate> day = std::nullopt, std::optional<std::string> time = std::nullopt,
                std::optional<std::string> eventId = std::nullopt) {
  return Occurrence{.id = "o1", .appointmentDate = day, .appointmentTime = std::move(time), .eventId = eventId};
}

Occurrence withOutcome(Occurrence o, Outcome outcome, std::optional<CalendarDate> completedOn = std::nullopt,
                       std::optional<std::string> doneBy = std::nullopt) {
  o.outcome = outcome;
  o.completedOn = completedOn;
  o.doneBy = std::move(doneBy);
  return o;
}

Occurrence naming(Occurrence o, std::string eventId) {
  o.eventId = std::move(eventId);
  return o;
}

Occurrence withUid(Occurrence o) {
  o.calendarEventUid = "uid-1";
  return o;
}

// A new record as the reconciliation makes it: the thing's title and note, the
// occurrence's place.
Event made(Event e, std::optional<std::string> place = std::nullopt) {
  e.title = "Dentist";
  e.note = "bring card";
  e.place = std::move(place);
  return e;
}

Event kept(Event e) {
  e.place = "Rue Haute";
  e.copyUid = "copy-1";
  return e;
}

struct Case {
  const char* name;
  Action action;
  std::vector<Occurrence> before;
  std::vector<Occurrence> after;
  std::vector<Event> events;
  std::optional<BookingEvents::Moment> eventMoment;
  BookingEvents::Changes expected;
};

std::vector<Case> cases() {
  const CalendarDate day = D("2025-06-20");
  const CalendarDate next = D("2025-06-21");
  const Event timed90 = kept(timedEvent("e1", day, "10:00", day, "11:30", "America/New_York"));
  const Event backwards = kept(timedEvent("e1", day, "10:00", day, "09:00", "America/New_York"));
  const Event allDay = kept(allDayEvent("e1", day, day));
  const Event threeDays = kept(allDayEvent("e1", day, D("2025-06-22")));
  Occurrence placed = open(day, "10:30");
  placed.appointmentPlace = "Cabinet";

  return {
      {"after empty", Action::cancelAppointment(), {open(day, "10:00", "e1")}, {}, {timed90}, std::nullopt, {}},
      {"book at 10:30",
       Action::book(day, "10:30"),
       {open()},
       {placed},
       {},
       std::nullopt,
       {{naming(placed, "event-1")},
        {made(timedEvent("event-1", day, "10:30", day, "11:00", here), "Cabinet")},
        {},
        {"event-1"}}},
      {"book at 23:45 ends the next day",
       Action::book(day, "23:45"),
       {open()},
       {open(day, "23:45")},
       {},
       std::nullopt,
       {{open(day, "23:45", "event-1")},
        {made(timedEvent("event-1", day, "23:45", next, "00:15", here))},
        {},
        {"event-1"}}},
      {"book without time",
       Action::book(day),
       {open()},
       {open(day)},
       {},
       std::nullopt,
       {{open(day, std::nullopt, "event-1")}, {made(allDayEvent("event-1", day, day))}, {}, {"event-1"}}},
      {"book over an old eventId, which stays",
       Action::book(day, "10:30"),
       {open(std::nullopt, std::nullopt, "e-old")},
       {open(day, "10:30", "e-old")},
       {allDayEvent("e-old", day, day)},
       std::nullopt,
       {{open(day, "10:30", "event-1")},
        {made(timedEvent("event-1", day, "10:30", day, "11:00", here))},
        {},
        {"event-1"}}},
      {"a move keeps 90 minutes, the zone and the copy",
       Action::reschedule(next, "14:00"),
       {open(day, "10:00", "e1")},
       {open(next, "14:00", "e1")},
       {timed90},
       std::nullopt,
       {{open(next, "14:00", "e1")},
        {kept(timedEvent("e1", next, "14:00", next, "15:30", "America/New_York"))},
        {},
        {}}},
      {"a record ending before it starts keeps length 0",
       Action::reschedule(next, "14:00"),
       {open(day, "10:00", "e1")},
       {open(next, "14:00", "e1")},
       {backwards},
       std::nullopt,
       {{open(next, "14:00", "e1")},
        {kept(timedEvent("e1", next, "14:00", next, "14:00", "America/New_York"))},
        {},
        {}}},
      {"an all-day record moved to a time gets the default length here",
       Action::reschedule(day, "08:00"),
       {open(day, std::nullopt, "e1")},
       {open(day, "08:00", "e1")},
       {allDay},
       std::nullopt,
       {{open(day, "08:00", "e1")}, {kept(timedEvent("e1", day, "08:00", day, "08:30", here))}, {}, {}}},
      {"a three-day record moved to a day keeps three days",
       Action::reschedule(D("2025-06-25")),
       {open(day, std::nullopt, "e1")},
       {open(D("2025-06-25"), std::nullopt, "e1")},
       {threeDays},
       std::nullopt,
       {{open(D("2025-06-25"), std::nullopt, "e1")}, {kept(allDayEvent("e1", D("2025-06-25"), D("2025-06-27")))},
        {}, {}}},
      {"a timed record moved to a day only",
       Action::reschedule(next),
       {open(day, "10:00", "e1")},
       {open(next, std::nullopt, "e1")},
       {timed90},
       std::nullopt,
       {{open(next, std::nullopt, "e1")}, {kept(allDayEvent("e1", next, next))}, {}, {}}},
      {"an unreadable time makes an all-day record",
       Action::reschedule(next, "10h30"),
       {open(day, "10:00", "e1")},
       {open(next, "10h30", "e1")},
       {timed90},
       std::nullopt,
       {{open(next, "10h30", "e1")}, {kept(allDayEvent("e1", next, next))}, {}, {}}},
      {"a cancellation deletes a record that was not given",
       Action::cancelAppointment(),
       {open(day, "10:00", "e9")},
       {open(std::nullopt, std::nullopt, "e9")},
       {},
       std::nullopt,
       {{open(std::nullopt, std::nullopt, "e9")}, {}, {"e9"}, {}}},
      {"done turned missed loses its given record",
       Action::notDone("o1"),
       {withOutcome(open(day, "10:00", "e1"), Outcome::done, day)},
       {withOutcome(open(day, "10:00", "e1"), Outcome::missed)},
       {timed90},
       std::nullopt,
       {{withOutcome(open(day, "10:00", "e1"), Outcome::missed)}, {}, {"e1"}, {}}},
      {"done turned missed, no record given",
       Action::notDone("o1"),
       {withOutcome(open(day, "10:00", "e1"), Outcome::done, day)},
       {withOutcome(open(day, "10:00", "e1"), Outcome::missed)},
       {},
       std::nullopt,
       {{withOutcome(open(day, "10:00", "e1"), Outcome::missed)}, {}, {}, {}}},
      {"an unchanged moment moves nothing",
       Action::reschedule(day, "10:00"),
       {open(day, "10:00", "e1")},
       {open(day, "10:00", "e1")},
       {kept(timedEvent("e1", next, "16:00", next, "17:00", here))},
       std::nullopt,
       {{open(day, "10:00", "e1")}, {}, {}, {}}},
      {"done at an unchanged moment gets a record",
       Action::complete(day),
       {open(day, "10:00")},
       {withOutcome(open(day, "10:00"), Outcome::done, day)},
       {},
       std::nullopt,
       {{withOutcome(open(day, "10:00", "event-1"), Outcome::done, day)},
        {made(timedEvent("event-1", day, "10:00", day, "10:30", here))},
        {},
        {"event-1"}}},
      {"done at an unchanged moment with a calendar uid",
       Action::complete(day),
       {withUid(open(day, "10:00"))},
       {withUid(withOutcome(open(day, "10:00"), Outcome::done, day))},
       {},
       std::nullopt,
       {{withUid(withOutcome(open(day, "10:00"), Outcome::done, day))}, {}, {}, {}}},
      {"done at an unchanged moment with its record given",
       Action::complete(day),
       {open(day, "10:00", "e1")},
       {withOutcome(open(day, "10:00", "e1"), Outcome::done, day)},
       {timed90},
       std::nullopt,
       {{withOutcome(open(day, "10:00", "e1"), Outcome::done, day)}, {}, {}, {}}},
      {"a new done occurrence on a day, someone named",
       Action::addPastCompletion(D("2025-06-10")),
       {},
       {withOutcome(open(), Outcome::done, D("2025-06-10"), "Anna")},
       {},
       std::nullopt,
       {{withOutcome(open(std::nullopt, std::nullopt, "event-1"), Outcome::done, D("2025-06-10"), "Anna")},
        {made(allDayEvent("event-1", D("2025-06-10"), D("2025-06-10")))},
        {},
        {"event-1"}}},
      {"a new done occurrence, no one named, has no moment",
       Action::addPastCompletion(D("2025-06-10")),
       {},
       {withOutcome(open(), Outcome::done, D("2025-06-10"))},
       {},
       std::nullopt,
       {{withOutcome(open(), Outcome::done, D("2025-06-10"))}, {}, {}, {}}},
      {"a new occurrence naming a given record moves it",
       Action::reschedule(next, "14:00"),
       {},
       {open(next, "14:00", "e1")},
       {timed90},
       std::nullopt,
       {{open(next, "14:00", "e1")},
        {kept(timedEvent("e1", next, "14:00", next, "15:30", "America/New_York"))},
        {},
        {}}},
      {"eventMoment moves the record of an open occurrence",
       Action::reschedule(next, "14:00"),
       {open(day, "10:00", "e1")},
       {open(next, "14:00", "e1")},
       {timed90},
       BookingEvents::Moment{D("2025-06-23"), "07:00"},
       {{open(next, "14:00", "e1")},
        {kept(timedEvent("e1", D("2025-06-23"), "07:00", D("2025-06-23"), "08:30", "America/New_York"))},
        {},
        {}}},
      {"eventMoment is ignored for an occurrence with an outcome",
       Action::editCompletion("o1", next),
       {withOutcome(open(day, "10:00", "e1"), Outcome::done, day)},
       {withOutcome(open(next, "14:00", "e1"), Outcome::done, next)},
       {timed90},
       BookingEvents::Moment{D("2025-06-23"), "07:00"},
       {{withOutcome(open(next, "14:00", "e1"), Outcome::done, next)},
        {kept(timedEvent("e1", next, "14:00", next, "15:30", "America/New_York"))},
        {},
        {}}},
  };
}

TEST(BookingChanges, FollowTheAction) {
  for (const Case& c : cases()) {
    int made = 0;
    const BookingEvents::Changes result =
        BookingEvents::changes(c.action, c.before, c.after, c.events, "Dentist", "bring card", timing, here,
                               c.eventMoment, [&made] { return "event-" + std::to_string(++made); });
    EXPECT_EQ(result.occurrences, c.expected.occurrences) << c.name;
    EXPECT_EQ(result.events, c.expected.events) << c.name;
    EXPECT_EQ(result.deleted, c.expected.deleted) << c.name;
    EXPECT_EQ(result.toCopy, c.expected.toCopy) << c.name;
    // One id per new record, no more.
    EXPECT_EQ(static_cast<std::size_t>(made), c.expected.toCopy.size()) << c.name;
  }
}

TEST(BookingChanges, SeveralOccurrencesInOnePass) {
  const CalendarDate day = D("2025-06-20");
  Occurrence done = withOutcome(open(D("2025-06-10"), "09:00"), Outcome::done, D("2025-06-10"));
  done.id = "o0";
  Occurrence booking = open(day, "10:00");
  Occurrence second = open(D("2025-06-27"), "10:00");
  second.id = "o2";
  int made = 0;
  const BookingEvents::Changes result = BookingEvents::changes(
      Action::book(day, "10:00"), {done, open()}, {done, booking, second}, {}, "Dentist", std::nullopt, timing, here,
      std::nullopt, [&made] { return "event-" + std::to_string(++made); });
  // The done occurrence is unchanged; both open bookings get a record, in order.
  EXPECT_EQ(result.toCopy, (std::vector<std::string>{"event-1", "event-2"}));
  ASSERT_EQ(result.occurrences.size(), 3u);
  EXPECT_EQ(result.occurrences[0], done);
  EXPECT_EQ(result.occurrences[1].eventId, "event-1");
  EXPECT_EQ(result.occurrences[2].eventId, "event-2");
  EXPECT_EQ(result.events.at(1).startDate, D("2025-06-27"));
  EXPECT_EQ(result.events.at(1).note, std::nullopt);
}

}  // namespace booking_changes_test
}  // namespace sorrelby
