// The event sheet's decisions over a model on fakes (the fake calendar store under the
// real calendar service), in Europe/Paris.

#include <optional>
#include <string>

#include <QSignalSpy>

#include "Sorrelby/editor/EventEditorSheet.h"
#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/Localized.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace event_editor_sheet_test {

CalendarDate day(int year, int month, int dayOfMonth) { return CalendarDate::fromYearMonthDay(year, month, dayOfMonth); }

class EventEditorSheetTest : public ::testing::Test {
 protected:
  EventEditorSheetTest() {
    world.calendarStore.addSource({"src-online", "Online", CalendarStore::SourceType::calDAV});
    world.calendarStore.addCalendar({"work", "Work", DisplayColor{10, 20, 30, 255}, true, "src-online"});
    world.calendarStore.addCalendar({"holidays", "Holidays", DisplayColor{}, false, "src-online"});
    world.start();
    Calendar::setCurrent(Calendar::inZone("Europe/Paris"));
    world.clock.setZone("Europe/Paris");
    world.model().attachUndoStack(&stack);
    // The own agenda receives new events unless a test says otherwise.
    world.model().setMainAgendaChoice(AppModel::MainAgendaChoice::sorrelby());
  }

  AppModel& model() { return world.model(); }
  CalendarService& calendars() { return world.services().calendar(); }

  Instant paris(CalendarDate on, int minute) {
    const Calendar calendar = Calendar::current();
    return dateOn(WallTime{minute}, noonDate(on, calendar), calendar);
  }

  AgendaEvent systemEvent(const std::string& calendar, Instant start, Instant end, bool recurring = false,
                          bool allDay = false) {
    CalendarStore::Event event;
    event.calendarIdentifier = calendar;
    event.title = "Meeting";
    event.start = start;
    event.end = end;
    event.isAllDay = allDay;
    event.hasRecurrenceRules = recurring;
    world.calendarStore.addEvent(event);
    const CalendarDate on = calendarDateOf(start, Calendar::current());
    model().setFocusDay(on);
    model().reloadVisibleEvents();
    for (const AgendaEvent& shown : model().visibleEvents().at(on)) {
      if (shown.occurrenceStart == start && shown.calendarId() == calendar) return shown;
    }
    ADD_FAILURE() << "no event at that time in " << calendar;
    return {};
  }

  AppModel::EventSheet newSheet(CalendarDate on, int minute, int length) {
    return AppModel::EventSheet::newEvent(on, WallTime{minute}, length);
  }

  ModelWorld world;
  UndoStack stack;
};

TEST_F(EventEditorSheetTest, ANewSheetStartsAtItsTimeWithTheDefaultCalendar) {
  EventEditorSheet sheet(model(), calendars(), world.clock, newSheet(day(2024, 6, 5), 9 * 60, 60));
  EXPECT_EQ(sheet.draft().start, paris(day(2024, 6, 5), 540));
  EXPECT_EQ(sheet.draft().end, paris(day(2024, 6, 5), 600));
  EXPECT_EQ(sheet.draft().title, "");
  EXPECT_FALSE(sheet.draft().isAllDay);
  EXPECT_FALSE(sheet.draft().calendarId);
  EXPECT_EQ(sheet.headerKey(), "event.newTitle");
  EXPECT_TRUE(sheet.isEditable());
  EXPECT_FALSE(sheet.showsDelete());
  EXPECT_FALSE(sheet.showsSpan());
  EXPECT_EQ(sheet.cancelKey(), "event.cancel");
  sheet.appear();
  EXPECT_EQ(sheet.draft().calendarId, "sorrelby");
  EXPECT_EQ(sheet.calendarName(), localizedString("app.name"));

  model().setMainAgendaChoice(AppModel::MainAgendaChoice::calendar("work"));
  EventEditorSheet toWork(model(), calendars(), world.clock, newSheet(day(2024, 6, 5), 9 * 60, 60));
  toWork.appear();
  EXPECT_EQ(toWork.draft().calendarId, "work");
  EXPECT_EQ(toWork.calendarName(), "Work");
}

TEST_F(EventEditorSheetTest, AWholeDayEventEndsOnItsOwnDay) {
  const AgendaEvent event = systemEvent("work", paris(day(2024, 6, 5), 0), paris(day(2024, 6, 6), 0), false, true);
  EventEditorSheet sheet(model(), calendars(), world.clock, AppModel::EventSheet::edit(event));
  EXPECT_TRUE(sheet.draft().isAllDay);
  EXPECT_EQ(sheet.startDayText(), "2024-06-05");
  EXPECT_EQ(sheet.endDayText(), "2024-06-05");
}

TEST_F(EventEditorSheetTest, OnlyATitleOfBlanksKeepsSaveDisabled) {
  struct Case {
    const char* title;
    bool canSave;
  };
  EventEditorSheet sheet(model(), calendars(), world.clock, newSheet(day(2024, 6, 5), 540, 60));
  for (const Case& c : {Case{"", false}, Case{"  ", false}, Case{"\t \u00a0", false}, Case{"\n", true},
                        Case{" Lunch ", true}}) {
    sheet.setTitle(c.title);
    EXPECT_EQ(sheet.canSave(), c.canSave) << '"' << c.title << '"';
  }
}

TEST_F(EventEditorSheetTest, TheEndFollowsTheStartKeepingTheLength) {
  struct Case {
    const char* startDay;
    const char* startTime;
    const char* endDay;
    const char* endTime;
  };
  // 22:00 to 23:30 on 5 June.
  const Case cases[] = {
      {"2024-06-05", "23:59", "2024-06-06", "01:29"},
      {"2024-06-06", "00:00", "2024-06-06", "01:30"},
      {"2024-06-05", "08:00", "2024-06-05", "09:30"},
      {"2024-06-07", "22:00", "2024-06-07", "23:30"},
  };
  for (const Case& c : cases) {
    EventEditorSheet sheet(model(), calendars(), world.clock, newSheet(day(2024, 6, 5), 22 * 60, 90));
    QSignalSpy changes(&sheet, &EventEditorSheet::draftChanged);
    sheet.setStartTimeText(c.startTime);
    sheet.setStartDayText(c.startDay);
    EXPECT_EQ(sheet.endDayText(), c.endDay) << c.startDay << " " << c.startTime;
    EXPECT_EQ(sheet.endTimeText(), c.endTime) << c.startDay << " " << c.startTime;
    EXPECT_GE(changes.count(), 1);
  }
  // An end before the start is the start, and a start moved after it drags it along at no length.
  EventEditorSheet sheet(model(), calendars(), world.clock, newSheet(day(2024, 6, 5), 600, 60));
  sheet.setEndDayText("2024-06-04");
  EXPECT_EQ(sheet.draft().end, sheet.draft().start);
  sheet.setStartTimeText("12:00");
  EXPECT_EQ(sheet.endTimeText(), "12:00");
}

TEST_F(EventEditorSheetTest, WhatEachKindOfEventShows) {
  model().setMainAgendaChoice(AppModel::MainAgendaChoice::calendar("work"));
  struct Case {
    const char* calendar;
    bool recurring;
    const char* header;
    bool editable;
    bool span;
    const char* cancel;
    // The event's file was read line for line.
    bool intact = true;
    const char* note = nullptr;
  };
  const std::string locked = localizedFormat("event.readOnlyLocked", {"Holidays", "Online"});
  const std::string notUnderstood = localizedString("event.readOnlyNotUnderstood");
  const Case cases[] = {
      {"work", false, "event.editTitle", true, false, "event.cancel"},
      {"work", true, "event.editTitle", true, true, "event.cancel"},
      {"holidays", false, "event.viewTitle", false, false, "action.close", true, locked.c_str()},
      // Writing it back would change what the lines it could not read say.
      {"work", false, "event.viewTitle", false, false, "action.close", false, notUnderstood.c_str()},
  };
  int hour = 8;
  for (const Case& c : cases) {
    const Instant start = paris(day(2024, 6, 5), 60 * hour++);
    AgendaEvent event = systemEvent(c.calendar, start, start.adding(1800), c.recurring);
    event.isIntact = c.intact;
    EventEditorSheet sheet(model(), calendars(), world.clock, AppModel::EventSheet::edit(event));
    EXPECT_EQ(sheet.headerKey(), c.header) << c.calendar;
    EXPECT_EQ(sheet.isEditable(), c.editable) << c.calendar;
    EXPECT_EQ(sheet.showsDelete(), c.editable) << c.calendar;
    EXPECT_EQ(sheet.showsSpan(), c.span) << c.calendar;
    EXPECT_EQ(sheet.cancelKey(), c.cancel) << c.calendar;
    EXPECT_EQ(sheet.readOnlyNoteText().toStdString(), c.note ? c.note : "") << c.calendar;
    EXPECT_FALSE(sheet.showsBooking());
    // A read-only sheet neither saves nor deletes.
    if (!c.editable) {
      EXPECT_FALSE(sheet.save());
      EXPECT_FALSE(sheet.deleteEvent());
    }
  }
}

TEST_F(EventEditorSheetTest, MaskedNamesHideEveryCalendarButTheOwnAgenda) {
  const Instant start = paris(day(2024, 6, 5), 600);
  const AgendaEvent event = systemEvent("work", start, start.adding(1800));
  EventEditorSheet sheet(model(), calendars(), world.clock, AppModel::EventSheet::edit(event));
  EventEditorSheet fresh(model(), calendars(), world.clock, newSheet(day(2024, 6, 5), 540, 60));
  fresh.appear();
  EXPECT_EQ(sheet.calendarName(), "Work");
  EXPECT_EQ(sheet.calendarColorText(), "#0a141e");
  QSignalSpy renamed(&sheet, &EventEditorSheet::calendarNameChanged);
  model().setMaskedForCapture(true);
  EXPECT_EQ(renamed.count(), 1);
  EXPECT_EQ(sheet.calendarName(), localizedString("settings.hiddenName"));
  EXPECT_EQ(fresh.calendarName(), localizedString("app.name"));
}

TEST_F(EventEditorSheetTest, SavingClosesAndAFailedSaveKeepsTheSheetWithItsError) {
  model().setEventSheet(newSheet(day(2026, 1, 7), 600, 60));
  EventEditorSheet sheet(model(), calendars(), world.clock, *model().eventSheet());
  QSignalSpy closed(&sheet, &EventEditorSheet::closed);
  sheet.appear();
  sheet.setTitle("\n");
  EXPECT_FALSE(sheet.save());
  EXPECT_EQ(closed.count(), 0);
  EXPECT_TRUE(model().eventSheet());
  EXPECT_EQ(sheet.errorMessageText().toStdString(), localizedString("event.saveFailed"));

  sheet.setTitle("Lunch");
  sheet.setLocation("Canteen");
  EXPECT_TRUE(sheet.save());
  EXPECT_EQ(closed.count(), 1);
  EXPECT_FALSE(model().eventSheet());
  ASSERT_EQ(model().state().events.size(), 1u);
  const AgendaEvent saved = model().visibleEvents().at(day(2026, 1, 7)).front();
  EXPECT_EQ(saved.title(), "Lunch");
  EXPECT_EQ(saved.location(), "Canteen");

  // Edited: same id; the error of a failed try goes when the sheet leaves the screen.
  EventEditorSheet edit(model(), calendars(), world.clock, AppModel::EventSheet::edit(saved));
  edit.appear();
  edit.setTitle("\n");
  EXPECT_FALSE(edit.save());
  EXPECT_TRUE(model().errorMessage());
  edit.disappear();
  EXPECT_FALSE(model().errorMessage());
  edit.setTitle("Late lunch");
  EXPECT_TRUE(edit.save());
  ASSERT_EQ(model().state().events.size(), 1u);
  const auto* stored = model().state().events.lookup(saved.eventIdentifier());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->value.title, "Late lunch");
}

TEST_F(EventEditorSheetTest, DeletingARepeatingEventHandsTheSpanOver) {
  model().setMainAgendaChoice(AppModel::MainAgendaChoice::calendar("work"));
  const Instant start = paris(day(2024, 6, 5), 600);
  const AgendaEvent event = systemEvent("work", start, start.adding(3600), true);
  EventEditorSheet sheet(model(), calendars(), world.clock, AppModel::EventSheet::edit(event));
  sheet.setEventSpan(EventEditorSheet::FutureEvents);
  EXPECT_EQ(sheet.span(), CalendarService::Span::futureEvents);
  QSignalSpy closed(&sheet, &EventEditorSheet::closed);
  EXPECT_TRUE(sheet.deleteEvent());
  EXPECT_EQ(closed.count(), 1);
  ASSERT_FALSE(world.calendarStore.calls().empty());
  const auto& call = world.calendarStore.calls().back();
  EXPECT_EQ(call.kind, FakeCalendarStore::Call::Kind::remove);
  EXPECT_EQ(call.span, CalendarStore::Span::futureEvents);

  world.calendarStore.refuseRemovals("locked");
  const AgendaEvent other = systemEvent("work", start.adding(7200), start.adding(9000));
  EventEditorSheet refused(model(), calendars(), world.clock, AppModel::EventSheet::edit(other));
  QSignalSpy stays(&refused, &EventEditorSheet::closed);
  EXPECT_FALSE(refused.deleteEvent());
  EXPECT_EQ(stays.count(), 0);
}

}  // namespace event_editor_sheet_test
}  // namespace sorrelby
