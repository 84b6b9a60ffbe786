// Calendar events on the agenda, moving them, the event sheet and the Delete key,
// over the fake calendar store through the real calendar service, in Europe/Paris.

#include <map>
#include <string>
#include <vector>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/Localized.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace agenda_events_test {

CalendarDate day(int year, int month, int dayOfMonth) { return CalendarDate::fromYearMonthDay(year, month, dayOfMonth); }

Event ownEvent(std::string id, CalendarDate from, std::optional<std::string> start, CalendarDate to,
               std::optional<std::string> end, bool allDay = false) {
  Event event;
  event.id = std::move(id);
  event.title = "Own";
  event.allDay = allDay;
  event.startDate = from;
  event.endDate = to;
  if (!allDay) {
    event.startTime = std::move(start);
    event.endTime = std::move(end);
    event.tz = "Europe/Paris";
  }
  return event;
}

class AgendaEventsTest : public ::testing::Test {
 protected:
  AgendaEventsTest() {
    world.calendarStore.addSource({"src-local", "On this computer", CalendarStore::SourceType::local});
    world.calendarStore.addSource({"src-online", "Online", CalendarStore::SourceType::calDAV});
    world.calendarStore.addCalendar({"home", "Home", DisplayColor{}, true, "src-local"});
    world.calendarStore.addCalendar({"work", "Work", DisplayColor{}, true, "src-online"});
    world.calendarStore.addCalendar({"holidays", "Holidays", DisplayColor{}, false, "src-online"});
    world.start();
    Calendar::setCurrent(Calendar::inZone("Europe/Paris"));
    world.clock.setZone("Europe/Paris");
    world.model().attachUndoStack(&stack);
  }

  AppModel& model() { return world.model(); }

  void putEvents(const std::vector<Event>& events) {
    GlobalState state = model().state();
    for (const Event& event : events) state.events.set(event.id, Stamped<Event>(event, "2026-01-02T10:00:00.000Z", "device-a"));
    model().setState(std::move(state));
  }

  // A timed system event in the calendar, from the Paris wall times given.
  AgendaEvent systemEvent(const std::string& calendar, CalendarDate on, int fromMinute, int toMinute,
                          bool recurring = false) {
    CalendarStore::Event event;
    event.calendarIdentifier = calendar;
    event.title = "Meeting";
    const Calendar paris = Calendar::current();
    event.start = dateOn(WallTime{fromMinute}, noonDate(on, paris), paris);
    event.end = event.start.adding((toMinute - fromMinute) * 60.0);
    if (recurring) event.hasRecurrenceRules = true;
    world.calendarStore.addEvent(event);
    model().setFocusDay(on);
    model().reloadVisibleEvents();
    return model().visibleEvents().at(on).front();
  }

  ModelWorld world;
  UndoStack stack;
};

TEST_F(AgendaEventsTest, OwnEventsAreCutIntoDaysEndingAtMidnightAs1440) {
  model().setFocusDay(day(2024, 6, 5));
  putEvents({ownEvent("late", day(2024, 6, 5), "22:00", day(2024, 6, 6), "02:00"),
             ownEvent("midnight", day(2024, 6, 7), "22:00", day(2024, 6, 8), "00:00")});
  const auto& byDay = model().visibleEvents();
  ASSERT_EQ(byDay.at(day(2024, 6, 5)).size(), 1u);
  const AgendaEvent& first = byDay.at(day(2024, 6, 5)).front();
  const AgendaEvent& second = byDay.at(day(2024, 6, 6)).front();
  EXPECT_EQ(first.start.minutes, 1320);
  EXPECT_EQ(first.end.minutes, 1440);
  EXPECT_EQ(second.start.minutes, 0);
  EXPECT_EQ(second.end.minutes, 120);
  EXPECT_EQ(first.id(), "late-1717617600.0-2024-06-05");
  EXPECT_EQ(second.id(), "late-1717617600.0-2024-06-06");
  EXPECT_EQ(first.calendarId(), "sorrelby");
  ASSERT_EQ(byDay.at(day(2024, 6, 7)).size(), 1u);
  EXPECT_EQ(byDay.at(day(2024, 6, 7)).front().end.minutes, 1440);
  EXPECT_FALSE(byDay.contains(day(2024, 6, 8)));
}

TEST_F(AgendaEventsTest, OwnEventsOfFarZonesAndLongOnesMeetTheWeekByTheirInstants) {
  model().setFocusDay(day(2024, 6, 5));  // the week of Monday 3 to Sunday 9 June
  Event east = ownEvent("east", day(2024, 6, 10), "00:30", day(2024, 6, 10), "01:30");
  east.tz = "Pacific/Kiritimati";  // UTC+14: Sunday 12:30 in Paris
  Event west = ownEvent("west", day(2024, 6, 2), "23:00", day(2024, 6, 2), "23:30");
  west.tz = "Pacific/Pago_Pago";  // UTC-11: Monday 12:00 in Paris
  putEvents({east, west, ownEvent("long", day(2024, 5, 1), "10:00", day(2024, 6, 4), "09:00"),
             ownEvent("after", day(2024, 6, 12), "10:00", day(2024, 6, 12), "11:00"),
             ownEvent("before", day(2024, 5, 30), "10:00", day(2024, 5, 30), "11:00")});
  std::map<CalendarDate, std::vector<std::pair<std::string, int>>> shown;
  for (const auto& [on, events] : model().visibleEvents()) {
    for (const AgendaEvent& event : events) shown[on].emplace_back(event.eventIdentifier(), event.start.minutes);
  }
  using Pieces = std::vector<std::pair<std::string, int>>;
  const std::map<CalendarDate, Pieces> expected = {{day(2024, 6, 3), Pieces{{"long", 0}, {"west", 720}}},
                                                   {day(2024, 6, 4), Pieces{{"long", 0}}},
                                                   {day(2024, 6, 9), Pieces{{"east", 750}}}};
  EXPECT_EQ(shown, expected);
}

TEST_F(AgendaEventsTest, YearModeKeepsLongEventsOnly) {
  model().setFocusDay(day(2024, 6, 5));
  putEvents({ownEvent("day24h", day(2024, 6, 10), "10:00", day(2024, 6, 11), "10:00"),
             ownEvent("day23h59", day(2024, 6, 12), "10:00", day(2024, 6, 13), "09:59"),
             ownEvent("whole1", day(2024, 7, 1), std::nullopt, day(2024, 7, 1), std::nullopt, true),
             ownEvent("whole2", day(2024, 7, 3), std::nullopt, day(2024, 7, 4), std::nullopt, true)});
  model().setAgendaMode(AppModel::AgendaMode::year);
  model().reloadVisibleEvents();
  std::vector<std::string> kept;
  for (const auto& event : model().yearEvents()) kept.push_back(event.event.eventIdentifier());
  EXPECT_EQ(kept, (std::vector<std::string>{"day24h", "whole2"}));
  EXPECT_TRUE(model().visibleEvents().empty());
  model().setAgendaMode(AppModel::AgendaMode::week);
  model().reloadVisibleEvents();
  EXPECT_TRUE(model().yearEvents().empty());
}

TEST_F(AgendaEventsTest, MovingAnOwnEventEditsTheSameRecordWithAStateUndo) {
  model().setFocusDay(day(2024, 6, 5));
  Event event = ownEvent("e1", day(2024, 6, 5), "10:00", day(2024, 6, 5), "11:00");
  event.note = "bring the file";
  putEvents({event});
  const AgendaEvent shown = model().visibleEvents().at(day(2024, 6, 5)).front();
  model().moveEvent(shown, day(2024, 6, 6), 14 * 60, 15 * 60);
  const Event moved = model().state().events.lookup("e1")->value;
  EXPECT_EQ(moved.startDate, day(2024, 6, 6));
  EXPECT_EQ(moved.startTime, "14:00");
  EXPECT_EQ(moved.endTime, "15:00");
  EXPECT_EQ(moved.note, "bring the file");
  ASSERT_TRUE(model().undo());
  EXPECT_EQ(model().state().events.lookup("e1")->value, event);
}

TEST_F(AgendaEventsTest, SystemMoveUndoAndRedoFlipTheDatesWithToasts) {
  model().setMainAgendaChoice(AppModel::MainAgendaChoice::calendar("work"));
  const AgendaEvent event = systemEvent("work", day(2024, 6, 5), 600, 660);
  const Instant oldStart = event.occurrenceStart;
  model().moveEvent(event, day(2024, 6, 5), 720, 780);
  const auto startOf = [&] { return model().visibleEvents().at(day(2024, 6, 5)).front().occurrenceStart; };
  EXPECT_EQ(startOf(), oldStart.adding(7200));
  ASSERT_TRUE(model().undo());
  EXPECT_EQ(startOf(), oldStart);
  EXPECT_EQ(model().toast()->message, localizedString("toast.undoneAny"));
  EXPECT_EQ(model().toast()->button, AppModel::Toast::Button::redo);
  ASSERT_TRUE(model().redo());
  EXPECT_EQ(startOf(), oldStart.adding(7200));
  EXPECT_EQ(model().toast()->message, localizedString("toast.redoneAny"));
  // Gone meanwhile: the undo still toasts and keeps its way back.
  world.calendarStore.loseEvent(event.eventIdentifier());
  ASSERT_TRUE(model().undo());
  EXPECT_TRUE(stack.canRedo());
}

// The main agenda is shown even when its account is hidden: choosing another one
// changes the events on screen at once.
TEST_F(AgendaEventsTest, ChangingTheMainAgendaReloadsTheEventsShown) {
  model().setMainAgendaChoice(AppModel::MainAgendaChoice::calendar("home"));
  systemEvent("work", day(2024, 6, 5), 600, 660);
  model().setHiddenSources({"src-online"});
  EXPECT_TRUE(model().visibleEvents().at(day(2024, 6, 5)).empty());
  model().setMainAgendaChoice(AppModel::MainAgendaChoice::calendar("work"));
  ASSERT_EQ(model().visibleEvents().at(day(2024, 6, 5)).size(), 1u);
  EXPECT_EQ(model().visibleEvents().at(day(2024, 6, 5)).front().calendarId(), "work");
  model().setMainAgendaChoice(AppModel::MainAgendaChoice::sorrelby());
  EXPECT_TRUE(model().visibleEvents().at(day(2024, 6, 5)).empty());
}

TEST_F(AgendaEventsTest, RepeatingEventWaitsForTheSpanAnswer) {
  model().setMainAgendaChoice(AppModel::MainAgendaChoice::calendar("work"));
  const AgendaEvent event = systemEvent("work", day(2024, 6, 5), 600, 660, true);
  model().moveEvent(event, day(2024, 6, 5), 720, 780);
  ASSERT_TRUE(model().pendingEventMove());
  EXPECT_EQ(model().visibleEvents().at(day(2024, 6, 5)).front().occurrenceStart, event.occurrenceStart);
  model().applyEventMove(*model().pendingEventMove(), false);
  EXPECT_FALSE(model().pendingEventMove());
  EXPECT_EQ(model().visibleEvents().at(day(2024, 6, 5)).front().start.minutes, 720);
}

TEST_F(AgendaEventsTest, MoveOnAClockChangeDayLandsAtTheWallTime) {
  model().setFocusDay(day(2024, 3, 31));
  putEvents({ownEvent("e1", day(2024, 3, 30), "09:00", day(2024, 3, 30), "10:00")});
  const AgendaEvent shown = model().visibleEvents().at(day(2024, 3, 30)).front();
  model().moveEvent(shown, day(2024, 3, 31), 600, 660);
  const Event moved = model().state().events.lookup("e1")->value;
  EXPECT_EQ(moved.startDate, day(2024, 3, 31));
  EXPECT_EQ(moved.startTime, "10:00");
  EXPECT_EQ(moved.endTime, "11:00");
}

TEST_F(AgendaEventsTest, DragRules) {
  model().setMainAgendaChoice(AppModel::MainAgendaChoice::calendar("work"));
  struct Case {
    const char* name;
    int from, to;
    bool draggable;
  };
  for (const Case& c : std::vector<Case>{{"within a day", 600, 660, true},
                                         {"23:30 to 00:30", 1410, 1470, false},
                                         {"23:00 to 00:00", 1380, 1440, true}}) {
    const AgendaEvent event = systemEvent("work", day(2024, 6, 3), c.from, c.to);
    EXPECT_EQ(model().canDragEvent(event), c.draggable) << c.name;
    world.calendarStore.loseEvent(event.eventIdentifier());
  }
  const AgendaEvent foreign = systemEvent("holidays", day(2024, 6, 4), 600, 660);
  EXPECT_FALSE(model().canDragEvent(foreign));
}

TEST_F(AgendaEventsTest, GridTitlesAreMaskedOnDemand) {
  const AgendaEvent event = systemEvent("work", day(2024, 6, 5), 600, 660);
  EXPECT_EQ(model().gridEvents(day(2024, 6, 5)).front().title, "Meeting");
  model().setMaskedForCapture(true);
  EXPECT_EQ(model().gridEvents(day(2024, 6, 5)).front().title, localizedString("agenda.busy"));
  EXPECT_EQ(model().gridEvents(day(2024, 6, 5)).front().source, event);
}

TEST_F(AgendaEventsTest, NewEventStartsAtTheNextUsefulHour) {
  struct Case {
    std::int64_t hour, minute;
    CalendarDate day;
    std::int64_t start;
  };
  model().saveSetting("agenda.weekHours", R"({"end":20,"start":8})");
  const Calendar paris = Calendar::current();
  for (const Case& c : std::vector<Case>{{10, 20, day(2026, 1, 5), 660},
                                         {19, 30, day(2026, 1, 6), world.services().calendar().slotRules().defaultStart.minutes},
                                         {6, 10, day(2026, 1, 5), 480}}) {
    world.clock.setNow(dateOn(WallTime{c.hour * 60 + c.minute}, noonDate(day(2026, 1, 5), paris), paris));
    model().setFocusDay(std::nullopt);
    model().startNewEvent();
    const auto& sheet = std::get<AppModel::EventSheet::New>(model().eventSheet()->value);
    EXPECT_EQ(sheet.day, c.day) << c.hour;
    EXPECT_EQ(sheet.time.minutes, c.start) << c.hour;
  }
}

TEST_F(AgendaEventsTest, SavingAndDeletingOwnEvents) {
  const Calendar paris = Calendar::current();
  const Instant start = dateOn(WallTime{600}, noonDate(day(2026, 1, 7), paris), paris);
  EventDraft draft{"  ", start, start.adding(3600), false, "", "sorrelby"};
  EXPECT_FALSE(model().saveEventDraft(draft, std::nullopt, CalendarService::Span::thisEvent));
  EXPECT_EQ(model().errorMessage(), localizedString("event.saveFailed"));
  draft.title = "Lunch.";
  EXPECT_TRUE(model().saveEventDraft(draft, std::nullopt, CalendarService::Span::thisEvent));
  EXPECT_FALSE(model().errorMessage());
  ASSERT_EQ(model().state().events.size(), 1u);
  const AgendaEvent shown = model().visibleEvents().at(day(2026, 1, 7)).front();
  EXPECT_TRUE(shown.eventIdentifier().starts_with("event-"));

  EXPECT_TRUE(model().deleteEvent(shown, CalendarService::Span::thisEvent));
  EXPECT_EQ(model().state().events.size(), 0u);
  EXPECT_EQ(model().toast()->message, localizedFormat("toast.eventDeleted", {"Lunch."}));
  EXPECT_EQ(model().toast()->button, AppModel::Toast::Button::undo);
  ASSERT_TRUE(model().undoFromToast());
  EXPECT_EQ(model().state().events.size(), 1u);
}

TEST_F(AgendaEventsTest, RepeatingSystemDeletionOffersNoUndo) {
  const AgendaEvent event = systemEvent("work", day(2024, 6, 5), 600, 660, true);
  EXPECT_TRUE(model().deleteEvent(event, CalendarService::Span::thisEvent));
  EXPECT_EQ(model().toast()->button, AppModel::Toast::Button::none);
}

TEST_F(AgendaEventsTest, DeleteKeyOnEvents) {
  model().setMainAgendaChoice(AppModel::MainAgendaChoice::calendar("work"));
  const AgendaEvent foreign = systemEvent("holidays", day(2024, 6, 5), 600, 660);
  model().setSelection(AppModel::Selection::event(foreign));
  EXPECT_FALSE(model().deleteSelection());
  model().hintForSelection();
  EXPECT_EQ(model().toast()->message, localizedFormat("event.readOnlyLocked", {"Holidays", "Online"}));

  const AgendaEvent repeating = systemEvent("work", day(2024, 6, 6), 600, 660, true);
  model().setSelection(AppModel::Selection::event(repeating));
  EXPECT_TRUE(model().deleteSelection());
  EXPECT_EQ(model().eventSheet(), AppModel::EventSheet::edit(repeating));
}

}  // namespace agenda_events_test
}  // namespace sorrelby
