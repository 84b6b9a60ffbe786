// Thing actions over the fakes: the engine run and the booked calendar event that
// follows it (the real calendar service over the fake store), the toast of an
// action over a string table that echoes key and arguments, drops on days and the
// replan of a done item.

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/ActionToast.h"
#include "core/merge/StateEdits.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/CommitFixtures.h"

namespace sorrelby {
namespace thing_actions_test {

using DropOutcome = AppModel::DropOutcome;

CalendarDate day(int d) { return CalendarDate::fromYearMonthDay(2026, 1, d); }

// Today is Monday 5 January 2026, 09:00 UTC. Thing t1 "Dentist" has an open booking
// on Tuesday 6 at 10:00 held by an event of the system calendar "home".
class ActionsWorld : public CommitWorld {
 public:
  ActionsWorld() {
    world.calendarStore.addCalendar({"home", "Home", DisplayColor{}, true, ""});
    model.saveTracker(thing("t1", "Dentist"));
    Occurrence booked;
    booked.id = "o1";
    booked.bookedOn = day(2);
    booked.appointmentDate = day(6);
    booked.appointmentTime = "10:00";
    booked.calendarEventUid = "U1";
    model.commitState([&](GlobalState& state, const std::string& at, const std::string& by) {
      setOccurrences(state, {booked}, "t1", at, by);
    });
    CalendarStore::Event event;
    event.externalIdentifier = "U1";
    event.calendarIdentifier = "home";
    event.title = "Dentist";
    event.start = at(6, 10 * 60);
    event.end = event.start.adding(1800);
    eventId = world.calendarStore.addEvent(event).eventIdentifier;
  }

  static Instant at(int onDay, std::int64_t minute) {
    return dateOn(WallTime{minute}, noonDate(day(onDay), Calendar::utc()), Calendar::utc());
  }
  std::optional<CalendarStore::Event> stored() const { return world.calendarStore.event(eventId); }
  std::string toastText() const { return model.toast() ? model.toast()->message : ""; }

  std::string eventId;
};

// ---- Engine runs and the booked event ----

TEST(EngineRun, ARescheduleMovesTheBookedEventAndUndoMovesItBack) {
  ActionsWorld w;
  ASSERT_TRUE(w.model.applyTrackerChange(Action::reschedule(day(8), "14:30"), "t1", false));
  EXPECT_EQ(w.stored()->fields().start, ActionsWorld::at(8, 14 * 60 + 30));
  EXPECT_EQ(w.stored()->fields().end, ActionsWorld::at(8, 15 * 60));  // its length kept

  // Without a time it lands at the default start.
  ASSERT_TRUE(w.model.applyTrackerChange(Action::reschedule(day(9)), "t1", false));
  EXPECT_EQ(w.stored()->fields().start, ActionsWorld::at(9, wallTimeFromText(w.model.bookingTiming().defaultStart)->minutes));

  ASSERT_TRUE(w.model.undo());
  EXPECT_EQ(w.stored()->fields().start, ActionsWorld::at(8, 14 * 60 + 30));
}

TEST(EngineRun, ACancellationRemovesTheEventAndItsLinkAndUndoWritesItBack) {
  ActionsWorld w;
  ASSERT_TRUE(w.model.refreshBookingLink("o1").has_value());
  ASSERT_TRUE(w.model.applyTrackerChange(Action::cancelAppointment(), "t1", false));
  EXPECT_FALSE(w.stored().has_value());
  EXPECT_FALSE(w.model.bookingLinks().contains("o1"));

  ASSERT_TRUE(w.model.undo());
  const auto back = w.world.calendarStore.storedEvents();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].fields().start, ActionsWorld::at(6, 10 * 60));
  EXPECT_EQ(back[0].fields().calendarIdentifier, "home");
}

TEST(EngineRun, ACompletionMovesTheEventOnlyWhenItsAppointmentChanged) {
  {
    ActionsWorld w;  // done on its own day: the event stays
    w.model.setTodayOverride(day(6));
    ASSERT_TRUE(w.model.applyTrackerChange(Action::complete(day(6), "10:00"), "t1", false));
    EXPECT_EQ(w.stored()->fields().start, ActionsWorld::at(6, 10 * 60));
  }
  {
    ActionsWorld w;  // done earlier, at a time that does not read: a whole-day event of that day
    ASSERT_TRUE(w.model.applyTrackerChange(Action::complete(day(5), "25:00"), "t1", false));
    const Occurrence done = w.model.state().occurrences.lookup("o1")->value.occurrence;
    ASSERT_EQ(done.appointmentDate, day(5));
    EXPECT_TRUE(w.stored()->fields().isAllDay);
    EXPECT_EQ(calendarDateOf(w.stored()->fields().start, Calendar::utc()), day(5));
  }
}

TEST(EngineRun, AnOwnEventBookingNeverTouchesTheStoreAndAPresetIdGoesFirst) {
  CommitWorld w;
  w.model.saveTracker(thing("t2", "Haircut"));
  const auto before = w.world.calendarStore.storedEvents().size();
  ASSERT_TRUE(w.model.applyTrackerChange(Action::book(day(7), "10:00"), "t2", false, std::nullopt, "event-preset"));
  const Occurrence open = w.model.state().occurrencesOf("t2").front();
  EXPECT_EQ(open.eventId, "event-preset");
  ASSERT_TRUE(w.model.applyTrackerChange(Action::reschedule(day(8), "11:00"), "t2", false));
  EXPECT_EQ(w.world.calendarStore.storedEvents().size(), before);

  std::optional<std::string> preset = "event-x";
  EXPECT_EQ(AppModel::newAgendaEventId(preset), "event-x");
  const std::string fresh = AppModel::newAgendaEventId(preset);
  EXPECT_TRUE(fresh.starts_with("event-"));
  EXPECT_EQ(fresh.size(), 6u + 36u);
  EXPECT_EQ(fresh, QString::fromStdString(fresh).toLower().toStdString());
}

TEST(EngineRun, ErrorTableRefusalsAndUnknownThings) {
  ActionsWorld w;
  const MainBundleScope strings(echoBundle());
  using Case = EngineError::Case;
  const std::vector<std::pair<Case, std::string>> table{
      {Case::completionInFuture, "[error.completionInFuture]"},
      {Case::appointmentBeforeBooking, "[error.appointmentBeforeBooking]"},
      {Case::invalidState, "[error.invalidState]"},
      {Case::invalidDate, "[error.invalidDate]"},
      {Case::unsupportedSchedule, "[error.other]"},
      {Case::bookingInFuture, "[error.other]"},
      {Case::openOccurrenceExists, "[error.other]"},
  };
  for (const auto& [errorCase, text] : table) EXPECT_EQ(AppModel::engineErrorMessage(EngineError(errorCase)), text);

  w.model.setErrorMessage("earlier");
  EXPECT_FALSE(w.model.applyTrackerChange(Action::complete(), "nobody", false));
  EXPECT_EQ(w.model.errorMessage(), "earlier");

  const GlobalState before = w.model.state();
  const auto events = w.world.calendarStore.storedEvents();
  EXPECT_FALSE(w.model.applyTrackerChange(Action::complete(day(20)), "t1", false));  // in the future
  EXPECT_EQ(w.model.state(), before);
  EXPECT_EQ(w.world.calendarStore.storedEvents(), events);
  EXPECT_NE(w.model.errorMessage(), "earlier");
}

// ---- Drop questions ----

TEST(DropQuestion, NoneForNoActionsUnknownThingsAndRefusalsAndOnceForAOneTimeCompletion) {
  ActionsWorld w;
  const MainBundleScope strings(echoBundle());
  EXPECT_EQ(w.model.dropQuestion({}, "t1"), std::nullopt);
  EXPECT_EQ(w.model.dropQuestion({Action::complete()}, "nobody"), std::nullopt);
  EXPECT_EQ(w.model.dropQuestion({Action::complete(day(20))}, "t1"), std::nullopt);

  w.model.saveTracker(thing("t3", "Passport", Schedule::once()));
  EXPECT_EQ(w.model.dropQuestion({Action::complete()}, "t3"), "[drop.ask.once]");
  EXPECT_EQ(w.model.dropQuestion({Action::book(day(7))}, "t3"), std::nullopt);
}

// ---- Toasts ----

TEST(ActionToastTable, KeysArgumentsMaskedTextAndQuestion) {
  const MainBundleScope strings(echoBundle());
  Rule appointment;
  appointment.schedule = Schedule::interval(DateDuration{});
  Rule task = appointment;
  task.mode = Mode::task;
  Rule once;
  once.schedule = Schedule::once();
  const std::string d7 = weekdayShortText(day(7));
  struct Row {
    Action action;
    Rule rule;
    std::optional<std::string> calendar;
    std::string message;
    std::optional<std::string> masked{};
  };
  const std::vector<Row> rows{
      {Action::complete(), appointment, {}, "toast.done(T)"},
      {Action::complete(), once, {}, "toast.done(T). Q."},
      {Action::book(day(7)), task, {}, "toast.plannedDay(T|" + d7 + "). Q."},
      {Action::book(day(7), "24:00"), appointment, {}, "toast.booked(T|" + d7 + "|24:00). Q."},
      {Action::book(day(7), "10:00"), appointment, "Home",
       "toast.bookedInAgenda(T|" + d7 + "|" + formatTimeText("10:00") + "|Home). Q.",
       "toast.bookedInAgenda(T|" + d7 + "|" + formatTimeText("10:00") + "|[settings.hiddenName]). Q."},
      {Action::reschedule(day(7), "24:00"), appointment, {}, "toast.rescheduledDay(T|" + d7 + "). Q."},
      {Action::reschedule(day(7), "9:05"), task, {}, "toast.planned(T|" + d7 + "|" + formatTimeText("09:05") + "). Q."},
      {Action::cancelAppointment(), task, {}, "toast.unplanned(T)"},
      {Action::cancelAppointment(), appointment, {}, "toast.cancelled(T)"},
      {Action::skipCycle(), appointment, {}, "toast.done(T)"},
      {Action::notDone(), appointment, {}, "toast.notDone(T)"},
  };
  for (const Row& row : rows) {
    const ActionToastFacts facts{.title = "T", .rule = row.rule, .calendarName = row.calendar, .snoozeDay = day(5)};
    const ActionToast toast = actionToast(row.action, facts, "Q.", "[settings.hiddenName]");
    EXPECT_EQ(toast.message, row.message) << toast.key;
    EXPECT_EQ(toast.masked, row.masked) << toast.key;
  }
  // A text already ending in "." takes a single space.
  EXPECT_EQ(appendingQuestion("Done.", "Q?"), "Done. Q?");
  EXPECT_EQ(appendingQuestion("Done", "Q?"), "Done. Q?");
}

TEST(Perform, ToastsWithUndoRefusalClearsTheToastUnknownThingLeavesIt) {
  ActionsWorld w;
  w.model.setTodayOverride(day(6));
  ASSERT_TRUE(w.model.perform(Action::complete(day(6)), "t1"));
  EXPECT_TRUE(w.toastText().starts_with("Dentist: done"));
  EXPECT_EQ(w.model.toast()->button, AppModel::Toast::Button::undo);

  EXPECT_FALSE(w.model.perform(Action::complete(), "nobody"));
  EXPECT_TRUE(w.model.toast().has_value());

  EXPECT_FALSE(w.model.perform(Action::complete(day(20)), "t1"));
  EXPECT_FALSE(w.model.toast().has_value());
  EXPECT_TRUE(w.model.errorMessage().has_value());
}

// ---- Drops on days ----

TEST(DayDrops, TheDecisionTable) {
  ActionsWorld w;
  // Its own place: nothing; its day's whole-day lane: a move from 10:00 to the whole day.
  EXPECT_EQ(w.model.performDayDrop("t1", day(6), WallTime{600}), DropOutcome::unchanged);
  EXPECT_EQ(w.model.performDayDrop("t1", day(6), std::nullopt), DropOutcome::pending);
  ASSERT_TRUE(w.model.pendingMove().has_value());
  EXPECT_EQ(w.model.pendingMove()->fromTime, WallTime{600});
  EXPECT_EQ(w.model.pendingMove()->time, std::nullopt);
  // Before now: a completion there.
  EXPECT_EQ(w.model.performDayDrop("t1", day(5), WallTime{8 * 60}), DropOutcome::pending);
  EXPECT_EQ(w.model.pendingCompletion()->day, day(5));
  EXPECT_EQ(w.model.performDayDrop("nobody", day(6), std::nullopt), DropOutcome::nothingDone);

  // A thing to book: dropped on yesterday it asks for a completion, on today's lane to be placed.
  w.model.saveTracker(thing("t2", "Haircut"));
  w.model.setPendingCompletion(std::nullopt);
  EXPECT_EQ(w.model.performDayDrop("t2", day(4), std::nullopt), DropOutcome::pending);
  EXPECT_EQ(w.model.pendingCompletion()->trackerId, "t2");
  EXPECT_EQ(w.model.performDayDrop("t2", day(5), std::nullopt), DropOutcome::pending);
  EXPECT_EQ(w.model.pendingPlace()->trackerId, "t2");
  EXPECT_TRUE(w.model.hasOpenSheet());
}

TEST(DayDrops, AReplanWhoseNotDoneFailsBooksNothingAndRegistersNoStep) {
  ActionsWorld w;
  const std::size_t steps = w.stack.undoCount();
  const GlobalState before = w.model.state();
  AppModel::PendingReplan replan{AppModel::DoneSlot{.trackerId = "t1", .occurrenceId = "missing", .title = "Dentist",
                                                    .category = "health", .once = false, .day = day(2), .start = {}},
                                 false, day(8), WallTime{600}};
  w.model.setSelection(AppModel::Selection::done("missing"));
  w.model.confirmReplan(replan);
  EXPECT_EQ(w.model.selection(), std::nullopt);
  EXPECT_EQ(w.stack.undoCount(), steps);
  EXPECT_EQ(w.model.state(), before);
}

TEST(DayDrops, TwoFollowsOfOneThingGiveTwoValues) {
  ActionsWorld w;
  w.model.followChange("t1", false);
  const auto first = w.model.followedChange();
  w.model.followChange("t1", false);
  ASSERT_TRUE(first && w.model.followedChange());
  EXPECT_EQ(w.model.followedChange()->trackerId, "t1");
  EXPECT_NE(*first, *w.model.followedChange());
  EXPECT_EQ(w.model.chosenTrackerId(), "t1");
}

}  // namespace thing_actions_test
}  // namespace sorrelby
