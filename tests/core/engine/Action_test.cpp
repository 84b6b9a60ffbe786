#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "core/engine/Action.h"
#include "core/engine/Engine.h"
#include "core/engine/EngineError.h"
#include "core/values/CoreError.h"
#include "core/values/JSONCoding.h"
#include "tests/support/Dates.h"

namespace sorrelby {

// Failure messages show the fields that are set.
void PrintTo(const Occurrence& o, std::ostream* out) {
  auto day = [out](const char* name, const std::optional<CalendarDate>& d) {
    if (d) *out << ' ' << name << '=' << d->description();
  };
  auto text = [out](const char* name, const std::optional<std::string>& t) {
    if (t) *out << ' ' << name << "=\"" << *t << '"';
  };
  *out << "{id=\"" << o.id << '"';
  day("due", o.dueDate);
  day("bookedOn", o.bookedOn);
  day("appointment", o.appointmentDate);
  text("time", o.appointmentTime);
  text("place", o.appointmentPlace);
  if (o.bookedAtExit) *out << " atExit";
  day("anchorValue", o.anchorValue);
  day("snoozedUntil", o.snoozedUntil);
  day("bookmarkedOn", o.bookmarkedOn);
  day("planned", o.plannedDate);
  text("plannedTime", o.plannedTime);
  if (o.outcome) *out << " outcome=" << rawText(*o.outcome);
  day("completedOn", o.completedOn);
  text("note", o.note);
  text("calendarEventUid", o.calendarEventUid);
  text("eventId", o.eventId);
  text("closes", o.closes);
  *out << '}';
}

namespace action_test {

using testing::D;
LocalDateTime T(const char* text) { return LocalDateTime::parsing(text); }

// ---------------------------------------------------------------------------
// Things

Tracker thing(Schedule schedule, Mode mode, std::int64_t wait, TrackerState state = TrackerState::active,
              const char* startDate = "2024-01-01") {
  return Tracker{.id = "t1",
                 .title = "Dentist",
                 .category = "health",
                 .startDate = D(startDate),
                 .state = state,
                 .rule = Rule{std::move(schedule), mode, wait}};
}

// Yearly appointment, usual wait 30 (lead 44). Last done 2024-03-10, so the cycle is
// due 2025-03-10 with its window 2025-01-25...2025-02-08: scheduled on 2025-01-20,
// to book on 2025-02-01, overdue on 2025-02-09.
Tracker yearly(TrackerState state = TrackerState::active) {
  return thing(Schedule::interval(DateDuration(1, 0, 0, 0)), Mode::appointment, 30, state);
}
// A single task due 2023-01-15: overdue ever after; ended once done.
Tracker onceTask() { return thing(Schedule::once(), Mode::task, 0, TrackerState::active, "2023-01-01"); }
// Due on the "licence" anchor day itself.
Tracker anchored() { return thing(Schedule::anchor("licence", DateDuration::ofDays(0), true), Mode::appointment, 0); }

const AnchorDays licence{{"licence", D("2025-01-15")}};

// ---------------------------------------------------------------------------
// Occurrences

// The last completion of the yearly thing.
Occurrence lastDone() {
  return Occurrence{.id = "d0", .appointmentDate = D("2024-03-10"), .appointmentTime = "10:00",
                    .outcome = Outcome::done, .completedOn = D("2024-03-10")};
}
// An open booking of the current cycle, appointment on `day` (at `time`).
Occurrence booking(const char* day, std::optional<std::string> time = "10:00") {
  return Occurrence{.id = "o1", .dueDate = D("2025-03-10"), .bookedOn = D("2025-01-26"),
                    .appointmentDate = D(day), .appointmentTime = std::move(time), .appointmentPlace = "Clinic"};
}
// The booking of 2025-01-31, stale on 2025-02-01.
Occurrence stale() { return booking("2025-01-31"); }
Occurrence closedAsDone(Occurrence o) {
  o.outcome = Outcome::done;
  o.completedOn = o.appointmentDate;
  return o;
}
// An open, unbooked occurrence carrying every field that a booking clears or keeps.
Occurrence waiting() {
  return Occurrence{.id = "o1", .dueDate = D("2025-03-10"), .snoozedUntil = D("2025-01-28"),
                    .bookmarkedOn = D("2025-01-27"), .plannedDate = D("2025-02-03"), .plannedTime = "08:00",
                    .note = "call first", .calendarEventUid = "cal-1", .eventId = "ev-1"};
}

// ---------------------------------------------------------------------------
// The table: one action on one thing, and the new list or the error.

using Expected = std::variant<std::vector<Occurrence>, EngineError::Case>;

struct Row {
  std::string name;
  Tracker tracker;
  std::vector<Occurrence> occurrences;
  CalendarDate today;
  Action action;
  Expected expected;
  std::optional<LocalDateTime> now = std::nullopt;
  AnchorDays anchors = {};
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

std::vector<Row> rows() {
  using C = EngineError::Case;
  const auto feb1 = D("2025-02-01");
  std::vector<Row> r;

  // book
  r.push_back({"BookAppendsForTheCurrentCycle", yearly(), {lastDone()}, feb1, Action::book(D("2025-02-20"), "09:15"),
               std::vector<Occurrence>{lastDone(), Occurrence{.id = "new-1", .dueDate = D("2025-03-10"),
                                                              .bookedOn = feb1, .appointmentDate = D("2025-02-20"),
                                                              .appointmentTime = "09:15"}}});
  r.push_back({"BookOnTheBookingDayItself", yearly(), {lastDone()}, feb1,
               Action::book(D("2025-01-30"), std::nullopt, "Clinic", D("2025-01-30"), true),
               std::vector<Occurrence>{lastDone(), Occurrence{.id = "new-1", .dueDate = D("2025-03-10"),
                                                              .bookedOn = D("2025-01-30"),
                                                              .appointmentDate = D("2025-01-30"),
                                                              .appointmentPlace = "Clinic", .bookedAtExit = true}}});
  r.push_back({"BookClearsSnoozePlanAndCalendarLink", yearly(), {lastDone(), waiting()}, feb1,
               Action::book(D("2025-02-20"), "09:15", "Clinic"),
               std::vector<Occurrence>{lastDone(), Occurrence{.id = "o1", .dueDate = D("2025-03-10"), .bookedOn = feb1,
                                                              .appointmentDate = D("2025-02-20"),
                                                              .appointmentTime = "09:15", .appointmentPlace = "Clinic",
                                                              .bookmarkedOn = D("2025-01-27"), .note = "call first",
                                                              .eventId = "ev-1"}}});
  r.push_back({"BookBookedTomorrow", yearly(), {lastDone()}, feb1,
               Action::book(D("2025-02-20"), std::nullopt, std::nullopt, D("2025-02-02")), C::bookingInFuture});
  r.push_back({"BookAppointmentBeforeBooking", yearly(), {lastDone()}, feb1, Action::book(D("2025-01-31")),
               C::appointmentBeforeBooking});
  r.push_back({"BookWhenScheduled", yearly(), {lastDone()}, D("2025-01-20"), Action::book(D("2025-02-20")),
               std::vector<Occurrence>{lastDone(), Occurrence{.id = "new-1", .dueDate = D("2025-03-10"),
                                                              .bookedOn = D("2025-01-20"),
                                                              .appointmentDate = D("2025-02-20")}}});
  r.push_back({"BookWhenBooked", yearly(), {lastDone(), booking("2025-02-20")}, feb1, Action::book(D("2025-02-21")),
               C::invalidState});
  r.push_back({"BookWhenPaused", yearly(TrackerState::paused), {lastDone()}, feb1, Action::book(D("2025-02-20")),
               C::invalidState});
  r.push_back({"BookWhenAnchorMissing", anchored(), {}, feb1, Action::book(D("2025-02-20")), C::invalidState});
  // A stale booking is closed as done on its day first; the new booking opens the next cycle.
  r.push_back({"BookClosesAStaleBookingFirst", yearly(), {lastDone(), stale()}, feb1, Action::book(D("2025-02-20")),
               std::vector<Occurrence>{lastDone(), closedAsDone(stale()),
                                       Occurrence{.id = "new-1", .dueDate = D("2026-01-31"), .bookedOn = feb1,
                                                  .appointmentDate = D("2025-02-20")}}});
  r.push_back({"BookAfterTodaysAppointmentTime", yearly(), {lastDone(), booking("2025-02-01", "09:00")}, feb1,
               Action::book(D("2025-02-20")),
               std::vector<Occurrence>{lastDone(), closedAsDone(booking("2025-02-01", "09:00")),
                                       Occurrence{.id = "new-1", .dueDate = D("2026-02-01"), .bookedOn = feb1,
                                                  .appointmentDate = D("2025-02-20")}},
               T("2025-02-01T09:01")});
  r.push_back({"BookAtTodaysAppointmentTime", yearly(), {lastDone(), booking("2025-02-01", "09:00")}, feb1,
               Action::book(D("2025-02-20")), C::invalidState, T("2025-02-01T09:00")});
  r.push_back({"BookWithUnreadableTimeOnlyTheDayCounts", yearly(), {lastDone(), booking("2025-02-01", "9:00")}, feb1,
               Action::book(D("2025-02-20")), C::invalidState, T("2025-02-01T23:00")});
  r.push_back({"OpenOccurrenceExistsPassesThrough", yearly(), {waiting(), Occurrence{.id = "o2"}}, feb1,
               Action::addPastCompletion(feb1), C::openOccurrenceExists});

  // reschedule and cancelAppointment act on a stale booking itself.
  r.push_back({"RescheduleAStaleBooking", yearly(), {lastDone(), stale()}, feb1,
               Action::reschedule(D("2025-02-05")), [] {
                 auto o = stale();
                 o.appointmentDate = D("2025-02-05");
                 o.appointmentTime.reset();
                 return std::vector<Occurrence>{lastDone(), o};
               }()});
  r.push_back({"RescheduleBeforeTheBookingDay", yearly(), {lastDone(), booking("2025-02-20")}, feb1,
               Action::reschedule(D("2025-01-25")), C::appointmentBeforeBooking});
  r.push_back({"RescheduleWithoutAppointment", yearly(), {lastDone(), waiting()}, feb1,
               Action::reschedule(D("2025-02-20")), C::invalidState});
  r.push_back({"RescheduleWithoutOpenOccurrence", yearly(), {lastDone()}, feb1, Action::reschedule(D("2025-02-20")),
               C::invalidState});
  r.push_back({"CancelAStaleBooking", yearly(), {lastDone(), [] {
                                                   auto o = stale();
                                                   o.calendarEventUid = "cal-1";
                                                   o.eventId = "ev-1";
                                                   o.bookedAtExit = true;
                                                   return o;
                                                 }()},
               feb1, Action::cancelAppointment(),
               std::vector<Occurrence>{lastDone(), Occurrence{.id = "o1", .dueDate = D("2025-03-10"),
                                                              .bookedAtExit = true, .eventId = "ev-1"}}});
  r.push_back({"CancelWithoutAppointment", yearly(), {lastDone(), waiting()}, feb1, Action::cancelAppointment(),
               C::invalidState});

  // complete
  r.push_back({"CompleteAStaleBookingOnItsDay", yearly(), {lastDone(), stale()}, feb1, Action::complete(),
               std::vector<Occurrence>{lastDone(), closedAsDone(stale())}});
  r.push_back({"CompleteBeforeAFutureAppointmentRecordsToday", yearly(), {lastDone(), booking("2025-02-08")}, feb1,
               Action::complete(), [&] {
                 auto o = booking("2025-02-08", std::nullopt);
                 o.appointmentDate = feb1;
                 o.outcome = Outcome::done;
                 o.completedOn = feb1;
                 return std::vector<Occurrence>{lastDone(), o};
               }()});
  r.push_back({"CompleteWithATime", yearly(), {lastDone(), booking("2025-02-08")}, feb1,
               Action::complete(D("2025-01-30"), "17:45"), [] {
                 auto o = booking("2025-01-30", "17:45");
                 o.outcome = Outcome::done;
                 o.completedOn = D("2025-01-30");
                 return std::vector<Occurrence>{lastDone(), o};
               }()});
  r.push_back({"CompleteWithoutAnOpenOccurrence", yearly(), {lastDone()}, feb1, Action::complete(),
               std::vector<Occurrence>{lastDone(), Occurrence{.id = "new-1", .dueDate = D("2025-03-10"),
                                                              .appointmentDate = feb1, .outcome = Outcome::done,
                                                              .completedOn = feb1}}});
  r.push_back({"CompleteClearsTheSnoozeOnly", yearly(), {lastDone(), waiting()}, feb1, Action::complete(),
               [&] {
                 auto o = waiting();
                 o.snoozedUntil.reset();
                 o.appointmentDate = feb1;
                 o.outcome = Outcome::done;
                 o.completedOn = feb1;
                 return std::vector<Occurrence>{lastDone(), o};
               }()});
  r.push_back({"CompleteTomorrow", yearly(), {lastDone()}, feb1, Action::complete(D("2025-02-02")),
               C::completionInFuture});
  r.push_back({"CompleteDismissed", yearly(TrackerState::dismissed), {lastDone()}, feb1, Action::complete(),
               C::invalidState});
  r.push_back({"CompleteEnded", onceTask(), {Occurrence{.id = "d0", .outcome = Outcome::done,
                                                        .completedOn = D("2023-01-10")}},
               feb1, Action::complete(), C::invalidState});
  // A single thing whose booking has passed has ended once presumed done: it may still be completed.
  r.push_back({"CompleteEndedButPresumedDone", onceTask(), {stale()}, feb1, Action::complete(),
               std::vector<Occurrence>{closedAsDone(stale())}});
  r.push_back({"CompleteAnchorRecordsTheAnchorDay", anchored(), {}, feb1, Action::complete(),
               std::vector<Occurrence>{Occurrence{.id = "new-1", .dueDate = D("2025-01-15"), .appointmentDate = feb1,
                                                  .anchorValue = D("2025-01-15"), .outcome = Outcome::done,
                                                  .completedOn = feb1}},
               std::nullopt, licence});
  r.push_back({"CompleteAnchorWithoutAnchorDay", anchored(),
               {Occurrence{.id = "o1", .anchorValue = D("2020-01-01")}}, feb1, Action::complete(),
               std::vector<Occurrence>{Occurrence{.id = "o1", .appointmentDate = feb1, .outcome = Outcome::done,
                                                  .completedOn = feb1}}});
  r.push_back({"CompleteKeepsAnchorValueOfOtherSchedules", yearly(),
               {lastDone(), Occurrence{.id = "o1", .anchorValue = D("2020-01-01")}}, feb1, Action::complete(),
               std::vector<Occurrence>{lastDone(), Occurrence{.id = "o1", .appointmentDate = feb1,
                                                              .anchorValue = D("2020-01-01"),
                                                              .outcome = Outcome::done, .completedOn = feb1}}});

  // snooze, counted from today
  r.push_back({"SnoozeAMonthClampsItsDay", onceTask(), {}, D("2024-01-31"), Action::snooze(SnoozePeriod::month),
               std::vector<Occurrence>{Occurrence{.id = "new-1", .dueDate = D("2023-01-15"),
                                                  .snoozedUntil = D("2024-02-29")}}});
  r.push_back({"SnoozeAWeekOverTheNewYear", onceTask(),
               {Occurrence{.id = "o1", .plannedDate = D("2024-12-30"), .plannedTime = "08:00"}}, D("2024-12-28"),
               Action::snooze(SnoozePeriod::week),
               std::vector<Occurrence>{Occurrence{.id = "o1", .snoozedUntil = D("2025-01-04")}}});
  r.push_back({"SnoozeWhenScheduled", yearly(), {lastDone()}, D("2025-01-20"), Action::snooze(SnoozePeriod::week),
               C::invalidState});
  r.push_back({"SnoozeWhenBooked", yearly(), {lastDone(), booking("2025-02-20")}, feb1,
               Action::snooze(SnoozePeriod::week), C::invalidState});

  // bookmark
  r.push_back({"BookmarkMakesTheOpenOccurrence", yearly(), {lastDone()}, feb1, Action::bookmark(true),
               std::vector<Occurrence>{lastDone(), Occurrence{.id = "new-1", .dueDate = D("2025-03-10"),
                                                              .bookmarkedOn = feb1}}});
  r.push_back({"BookmarkABookedThing", yearly(), {lastDone(), booking("2025-02-20")}, feb1, Action::bookmark(true),
               [&] {
                 auto o = booking("2025-02-20");
                 o.bookmarkedOn = feb1;
                 return std::vector<Occurrence>{lastDone(), o};
               }()});
  r.push_back({"UnbookmarkClears", yearly(), {lastDone(), waiting()}, feb1, Action::bookmark(false), [] {
                 auto o = waiting();
                 o.bookmarkedOn.reset();
                 return std::vector<Occurrence>{lastDone(), o};
               }()});
  r.push_back({"UnbookmarkWithoutOpenOccurrence", yearly(), {lastDone()}, feb1, Action::bookmark(false),
               std::vector<Occurrence>{lastDone()}});
  r.push_back({"UnbookmarkWhenPaused", yearly(TrackerState::paused), {lastDone()}, feb1, Action::bookmark(false),
               C::invalidState});

  // skipCycle
  r.push_back({"SkipOverdue", yearly(), {lastDone(), Occurrence{.id = "o1", .note = "n"}}, D("2025-02-09"),
               Action::skipCycle(),
               std::vector<Occurrence>{lastDone(), Occurrence{.id = "o1", .dueDate = D("2025-03-10"),
                                                              .outcome = Outcome::skipped, .note = "n"}}});
  r.push_back({"SkipWhenBooked", yearly(), {lastDone(), booking("2025-02-20")}, feb1, Action::skipCycle(),
               C::invalidState});
  r.push_back({"SkipAnchor", anchored(), {}, feb1, Action::skipCycle(), C::invalidState, std::nullopt, licence});
  r.push_back({"SkipOnce", onceTask(), {}, feb1, Action::skipCycle(), C::invalidState});

  // notDone
  r.push_back({"NotDoneByIdOfADoneOccurrence", yearly(), {lastDone(), booking("2025-02-20")}, feb1,
               Action::notDone("d0"), [] {
                 auto o = lastDone();
                 o.outcome = Outcome::missed;
                 o.completedOn.reset();
                 return std::vector<Occurrence>{o, booking("2025-02-20")};
               }()});
  r.push_back({"NotDoneOfAStaleBooking", yearly(), {lastDone(), stale()}, feb1, Action::notDone(), [] {
                 auto o = stale();
                 o.outcome = Outcome::missed;
                 return std::vector<Occurrence>{lastDone(), o};
               }()});
  r.push_back({"NotDoneByIdOfAStaleBooking", yearly(), {lastDone(), stale()}, feb1, Action::notDone("o1"), [] {
                 auto o = stale();
                 o.outcome = Outcome::missed;
                 return std::vector<Occurrence>{lastDone(), o};
               }()});
  r.push_back({"NotDoneNotPresumed", yearly(), {lastDone(), booking("2025-02-20")}, feb1, Action::notDone(),
               C::invalidState});
  r.push_back({"NotDoneByIdOfAnotherOccurrence", yearly(),
               {lastDone(), Occurrence{.id = "s0", .outcome = Outcome::skipped}, stale()}, feb1,
               Action::notDone("s0"), C::invalidState});

  // editCompletion
  r.push_back({"EditCompletion", yearly(), {lastDone()}, feb1, Action::editCompletion("d0", D("2024-03-12"), "08:30"),
               std::vector<Occurrence>{Occurrence{.id = "d0", .appointmentDate = D("2024-03-12"),
                                                  .appointmentTime = "08:30", .outcome = Outcome::done,
                                                  .completedOn = D("2024-03-12")}}});
  // The stale booking is closed first, so its completion can be edited.
  r.push_back({"EditCompletionOfAStaleBooking", yearly(), {lastDone(), stale()}, feb1,
               Action::editCompletion("o1", D("2025-01-30")), [] {
                 auto o = closedAsDone(booking("2025-01-30", std::nullopt));
                 return std::vector<Occurrence>{lastDone(), o};
               }()});
  r.push_back({"EditCompletionUnknownId", yearly(), {lastDone()}, feb1, Action::editCompletion("x", feb1),
               C::invalidState});
  r.push_back({"EditCompletionOfOpen", yearly(), {lastDone(), booking("2025-02-20")}, feb1,
               Action::editCompletion("o1", feb1), C::invalidState});
  r.push_back({"EditCompletionOfSkipped", yearly(), {lastDone(), Occurrence{.id = "s0", .outcome = Outcome::skipped}},
               feb1, Action::editCompletion("s0", feb1), C::invalidState});
  r.push_back({"EditCompletionTomorrow", yearly(), {lastDone()}, feb1, Action::editCompletion("d0", D("2025-02-02")),
               C::completionInFuture});

  // addPastCompletion
  r.push_back({"AddPastCompletionWhenPaused", yearly(TrackerState::paused), {lastDone(), waiting()}, feb1,
               Action::addPastCompletion(D("2024-12-01")),
               std::vector<Occurrence>{lastDone(), waiting(),
                                       Occurrence{.id = "new-1", .outcome = Outcome::done,
                                                  .completedOn = D("2024-12-01")}}});
  r.push_back({"AddPastCompletionOfAnchorThing", anchored(), {}, feb1, Action::addPastCompletion(D("2025-01-20")),
               std::vector<Occurrence>{Occurrence{.id = "new-1", .anchorValue = D("2025-01-15"),
                                                  .outcome = Outcome::done, .completedOn = D("2025-01-20")}},
               std::nullopt, licence});
  r.push_back({"AddPastCompletionTomorrow", yearly(), {}, feb1, Action::addPastCompletion(D("2025-02-02")),
               C::completionInFuture});

  // setLastTime, its four paths
  r.push_back({"SetLastTimeOnAStaleBookingsDay", yearly(), {lastDone(), stale()}, feb1,
               Action::setLastTime(D("2025-01-31")), std::vector<Occurrence>{lastDone(), stale()}});
  r.push_back({"SetLastTimeCompletesAStaleBooking", yearly(), {lastDone(), stale()}, feb1,
               Action::setLastTime(D("2025-01-29")),
               std::vector<Occurrence>{lastDone(), closedAsDone(booking("2025-01-29", std::nullopt))}});
  r.push_back({"SetLastTimeWithNoCompletion", yearly(), {waiting()}, feb1, Action::setLastTime(D("2024-06-01")),
               std::vector<Occurrence>{waiting(), Occurrence{.id = "new-1", .outcome = Outcome::done,
                                                             .completedOn = D("2024-06-01")}}});
  r.push_back({"SetLastTimeOnTheLatestDay", yearly(), {lastDone()}, feb1, Action::setLastTime(D("2024-03-10")),
               std::vector<Occurrence>{lastDone()}});
  r.push_back({"SetLastTimeMovesACompletionWithoutAppointment", yearly(),
               {Occurrence{.id = "d0", .outcome = Outcome::done, .completedOn = D("2024-03-10"), .note = "n"}}, feb1,
               Action::setLastTime(D("2024-04-02")),
               std::vector<Occurrence>{
                   Occurrence{.id = "d0", .outcome = Outcome::done, .completedOn = D("2024-04-02"), .note = "n"}}});
  r.push_back({"SetLastTimeEditsTheLatestOfSeveral", yearly(),
               {Occurrence{.id = "d1", .outcome = Outcome::done}, lastDone(),
                Occurrence{.id = "d2", .appointmentDate = D("2024-03-10"), .outcome = Outcome::done,
                           .completedOn = D("2024-03-10")},
                Occurrence{.id = "d3", .outcome = Outcome::done, .completedOn = D("2023-03-10")}},
               feb1, Action::setLastTime(D("2024-04-02")),
               std::vector<Occurrence>{Occurrence{.id = "d1", .outcome = Outcome::done},
                                       Occurrence{.id = "d0", .appointmentDate = D("2024-04-02"),
                                                  .outcome = Outcome::done, .completedOn = D("2024-04-02")},
                                       Occurrence{.id = "d2", .appointmentDate = D("2024-03-10"),
                                                  .outcome = Outcome::done, .completedOn = D("2024-03-10")},
                                       Occurrence{.id = "d3", .outcome = Outcome::done,
                                                  .completedOn = D("2023-03-10")}}});
  r.push_back({"SetLastTimeTomorrow", yearly(), {lastDone()}, feb1, Action::setLastTime(D("2025-02-02")),
               C::completionInFuture});
  return r;
}

class ApplyTable : public ::testing::TestWithParam<Row> {};

TEST_P(ApplyTable, GivesTheNewListOrTheError) {
  const Row& row = GetParam();
  const EngineInput input{row.today, row.tracker, row.occurrences, row.anchors, row.now};
  int calls = 0;
  const Engine::NewOccurrenceId newId = [&calls] { return "new-" + std::to_string(++calls); };

  if (const auto* list = std::get_if<std::vector<Occurrence>>(&row.expected)) {
    EXPECT_EQ(Engine::apply(row.action, input, newId), *list);
  } else {
    try {
      Engine::apply(row.action, input, newId);
      ADD_FAILURE() << "applied, expected " << EngineError::code(std::get<EngineError::Case>(row.expected));
    } catch (const EngineError& e) {
      EXPECT_EQ(e.code(), EngineError::code(std::get<EngineError::Case>(row.expected)));
    }
  }
  EXPECT_LE(calls, 1) << "newId is called at most once per application";
}

INSTANTIATE_TEST_SUITE_P(Actions, ApplyTable, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& p) { return p.param.name; });

// Occurrences closed by the `closes` of a done one are gone from every result.
TEST(Apply, DropsOccurrencesClosedByACompletion) {
  // "ghost" has a passed appointment: were it kept, the first four actions would close it as done.
  const std::vector<Occurrence> occurrences{
      Occurrence{.id = "ghost", .appointmentDate = D("2025-01-10")},
      Occurrence{.id = "d1", .appointmentDate = D("2025-01-10"), .outcome = Outcome::done,
                 .completedOn = D("2025-01-10"), .closes = "ghost"},
  };
  const EngineInput input{D("2025-02-01"), yearly(), occurrences, {}, std::nullopt};
  const Action actions[] = {
      Action::book(D("2025-02-20")),           Action::bookmark(true),
      Action::addPastCompletion(D("2025-01-20")), Action::editCompletion("d1", D("2025-01-11")),
      Action::complete(),                      Action::notDone("d1"),
      Action::setLastTime(D("2025-01-10")),    Action::setLastTime(D("2025-01-12")),
      Action::setLastTime(D("2025-01-31")),
  };
  for (const Action& action : actions) {
    SCOPED_TRACE(rawText(action.kind()));
    const auto result = Engine::apply(action, input, [] { return std::string("new"); });
    EXPECT_TRUE(std::none_of(result.begin(), result.end(), [](const Occurrence& o) { return o.id == "ghost"; }));
    EXPECT_TRUE(std::any_of(result.begin(), result.end(), [](const Occurrence& o) { return o.id == "d1"; }));
  }
}

TEST(Apply, NewIdIsNotCalledWhenNothingIsMade) {
  const EngineInput input{D("2025-02-01"), yearly(), {lastDone(), waiting()}, {}, std::nullopt};
  const Action actions[] = {Action::book(D("2025-02-20")), Action::bookmark(true), Action::bookmark(false),
                            Action::snooze(SnoozePeriod::week), Action::complete(), Action::skipCycle(),
                            Action::setLastTime(D("2024-03-10"))};
  for (const Action& action : actions) {
    SCOPED_TRACE(rawText(action.kind()));
    Engine::apply(action, input, []() -> std::string { throw std::logic_error("newId called"); });
  }
}

TEST(DefaultCompletionDay, IsAPassedAppointmentsDayElseToday) {
  const auto today = D("2025-02-01");
  struct Case {
    const char* name;
    std::vector<Occurrence> occurrences;
    CalendarDate expected;
  };
  const Case cases[] = {
      {"nothing open", {lastDone()}, today},
      {"open without appointment", {waiting()}, today},
      {"appointment next week", {booking("2025-02-08")}, today},
      {"appointment today", {booking("2025-02-01")}, today},
      {"appointment three days ago", {booking("2025-01-29")}, D("2025-01-29")},
      {"closed by a completion",
       {booking("2025-01-29"), Occurrence{.id = "d1", .outcome = Outcome::done, .closes = "o1"}},
       today},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Engine::defaultCompletionDay(EngineInput{today, yearly(), c.occurrences, {}, std::nullopt}), c.expected);
  }
}

TEST(SnoozePeriod, Until) {
  EXPECT_EQ(until(SnoozePeriod::month, D("2024-01-31")), D("2024-02-29"));
  EXPECT_EQ(until(SnoozePeriod::month, D("2023-01-31")), D("2023-02-28"));
  EXPECT_EQ(until(SnoozePeriod::week, D("2024-12-28")), D("2025-01-04"));
}

TEST(StatusSets, Members) {
  using S = Status;
  const Status all[] = {S::dismissed, S::needsInput, S::ended, S::paused, S::booked,
                        S::scheduled, S::toBook,     S::toDo,  S::overdue};
  auto members = [&all](StatusSet set) {
    std::vector<Status> in;
    for (Status s : all) {
      if (set.contains(s)) in.push_back(s);
    }
    return in;
  };
  EXPECT_EQ(members(Engine::bookableStatuses), (std::vector<S>{S::scheduled, S::toBook, S::toDo, S::overdue}));
  EXPECT_EQ(members(Engine::bookmarkableStatuses),
            (std::vector<S>{S::booked, S::scheduled, S::toBook, S::toDo, S::overdue}));
  EXPECT_EQ(members(Engine::appointmentStatuses), (std::vector<S>{S::booked}));
  EXPECT_EQ(members(Engine::skippableStatuses), (std::vector<S>{S::scheduled, S::toBook, S::toDo, S::overdue}));
}

// ---------------------------------------------------------------------------
// JSON

JSONValue object(std::initializer_list<JSONObject::Member> members) { return JSONValue(JSONObject(members)); }

std::vector<std::string> keysOf(const JSONValue& json) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.asObject()) keys.push_back(key);
  return keys;
}

TEST(ActionJSON, EveryCaseRoundTripsWithItsOwnKeys) {
  using K = std::vector<std::string>;  // in the object's sorted order
  const std::pair<Action, K> cases[] = {
      {Action::book(D("2025-02-20"), "09:15", "Clinic", D("2025-02-01"), true),
       K{"appointmentDate", "appointmentTime", "atExit", "bookedOn", "place", "type"}},
      {Action::book(D("2025-02-20"), "09:15"), K{"appointmentDate", "appointmentTime", "type"}},
      {Action::book(D("2025-02-20")), K{"appointmentDate", "type"}},
      {Action::reschedule(D("2025-02-20"), "09:15"), K{"appointmentDate", "appointmentTime", "type"}},
      {Action::complete(D("2025-02-01"), "17:00"), K{"completedOn", "time", "type"}},
      {Action::complete(), K{"type"}},
      {Action::snooze(SnoozePeriod::month), K{"period", "type"}},
      {Action::bookmark(false), K{"on", "type"}},
      {Action::notDone("o1"), K{"occurrenceId", "type"}},
      {Action::notDone(), K{"type"}},
      {Action::editCompletion("o1", D("2025-01-30"), "08:00"), K{"completedOn", "occurrenceId", "time", "type"}},
      {Action::addPastCompletion(D("2025-01-30")), K{"completedOn", "type"}},
      {Action::setLastTime(D("2025-01-30")), K{"completedOn", "type"}},
      {Action::cancelAppointment(), K{"type"}},
      {Action::skipCycle(), K{"type"}},
  };
  for (const auto& [action, keys] : cases) {
    SCOPED_TRACE(rawText(action.kind()));
    const JSONValue json = toJSON(action);
    EXPECT_EQ(keysOf(json), keys);
    EXPECT_EQ(json.asObject().find("type")->asString(), rawText(action.kind()));
    EXPECT_EQ(decodeAs<Action>(json), action);
  }
  const JSONValue snooze = toJSON(Action::snooze(SnoozePeriod::week));
  EXPECT_EQ(snooze.asObject().find("period")->asString(), "week");
  EXPECT_EQ(toJSON(Action::bookmark(false)).asObject().find("on")->asBool(), false);
}

TEST(ActionJSON, Reading) {
  EXPECT_EQ(decodeAs<Action>(object({{"type", "complete"}})), Action::complete());
  EXPECT_EQ(decodeAs<Action>(object({{"type", "book"}, {"appointmentDate", "2025-02-20"}, {"place", nullptr},
                                     {"atExit", nullptr}, {"on", true}})),
            Action::book(D("2025-02-20")));
  EXPECT_EQ(decodeAs<Action>(object({{"type", "notDone"}, {"occurrenceId", nullptr}})), Action::notDone());

  auto refusal = [](const JSONValue& json) -> std::optional<DecodingError> {
    try {
      decodeAs<Action>(json);
    } catch (const DecodingError& e) {
      return e;
    }
    return std::nullopt;
  };
  const auto unknown = refusal(object({{"type", "Book"}, {"appointmentDate", "2025-02-20"}}));
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->kind(), DecodingError::Kind::dataCorrupted);
  EXPECT_EQ(unknown->message(), "Unknown action Book");

  const JSONValue missingRequired[] = {
      object({{"type", "book"}}),
      object({{"type", "reschedule"}, {"appointmentTime", "09:00"}}),
      object({{"type", "snooze"}}),
      object({{"type", "bookmark"}}),
      object({{"type", "editCompletion"}, {"completedOn", "2025-01-30"}}),
      object({{"type", "editCompletion"}, {"occurrenceId", "o1"}}),
      object({{"type", "addPastCompletion"}}),
      object({{"type", "setLastTime"}}),
      object({{"appointmentDate", "2025-02-20"}}),
  };
  for (const JSONValue& json : missingRequired) {
    const auto e = refusal(json);
    ASSERT_TRUE(e) << "accepted an action without a required key";
    EXPECT_EQ(e->kind(), DecodingError::Kind::keyNotFound);
  }
  EXPECT_EQ(refusal(object({{"type", "snooze"}, {"period", "fortnight"}}))->kind(),
            DecodingError::Kind::dataCorrupted);
  EXPECT_THROW(decodeAs<Action>(object({{"type", "book"}, {"appointmentDate", "2025-02-30"}})), CoreError);
  EXPECT_THROW(decodeAs<Action>(object({{"type", "bookmark"}, {"on", 1}})), DecodingError);
}

}  // namespace action_test
}  // namespace sorrelby
