// The calendar service and the adapter over the real store: calendar folders in a
// temporary folder, read and written through libical.

#include <gtest/gtest.h>

#include <filesystem>

#include "Sorrelby/services/CalendarService.h"
#include "Sorrelby/services/SystemCalendar.h"
#include "platform/calendars/VdirCalendarStore.h"
#include "tests/Sorrelby/services/ServiceFixtures.h"
#include "tests/platform/calendars/FolderReads.h"
#include "tests/support/MemoryUserDefaults.h"
#include "tests/support/QtEvents.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace calendar_service_over_folders_test {

class CalendarServiceOverFolders : public ::testing::Test {
 protected:
  static constexpr const char* calendarId = "vdir:perso";

  CalendarServiceOverFolders() {
    coreApplication();
    const std::filesystem::path root = folder.path() / "calendars";
    std::filesystem::create_directories(root / "perso");
    writeFile(root / "perso" / "displayname", "Perso\n");
    defaults.set(VdirCalendarStore::rootKey, root.string());
    defaults.set(VdirCalendarStore::accessKey, true);
    store = std::make_unique<VdirCalendarStore>(defaults, clock, main);
    service = std::make_unique<CalendarService>(*store, main, testSlotRules());
    waitForFolderReads(*store, main);
  }

  CalendarScope zone{"Europe/Paris"};
  TempFolder folder;
  FakeMainExecutor main;
  FakeClock clock{FakeClock::defaultStart, "Europe/Paris", &main};
  MemoryUserDefaults defaults;
  std::unique_ptr<VdirCalendarStore> store;
  std::unique_ptr<CalendarService> service;
};

TEST_F(CalendarServiceOverFolders, ABookingEventFromWritingToRemoval) {
  ASSERT_EQ(service->access(), CalendarService::Access::granted);
  const CalendarDate day = date(2026, 1, 12);
  const auto booked = service->addBookingEvent("Kin\xC3\xA9", day, 10 * 60 + 15, 45, std::string("Cabinet"), calendarId);
  ASSERT_TRUE(booked);
  ASSERT_TRUE(booked->uid);
  EXPECT_EQ(booked->calendarId, std::optional<std::string>(calendarId));
  EXPECT_EQ(booked->start, parisWinter(2026, 1, 12, 10, 15));

  auto byDay = service->agendaEventsByDay({day});
  ASSERT_EQ(byDay[day].size(), 1u);
  const AgendaEvent piece = byDay[day][0];
  EXPECT_EQ(piece.eventIdentifier(), booked->id);
  EXPECT_EQ(piece.externalId(), booked->uid);
  EXPECT_EQ(piece.title(), "Kin\xC3\xA9");
  EXPECT_EQ(piece.location(), std::optional<std::string>("Cabinet"));
  EXPECT_EQ(piece.start, WallTime{615});
  EXPECT_EQ(piece.end, WallTime{660});
  EXPECT_TRUE(piece.isEditable);

  ASSERT_TRUE(service->moveEvent(booked->id, day.adding(1), 9 * 60, 60));
  const auto found = service->findBookingEvent(std::nullopt, booked->uid);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->id, booked->id);
  EXPECT_EQ(found->start, parisWinter(2026, 1, 13, 9, 0));
  EXPECT_FALSE(found->isAllDay);
  byDay = service->agendaEventsByDay({day, day.adding(1)});
  EXPECT_FALSE(byDay.contains(day));
  ASSERT_EQ(byDay[day.adding(1)].size(), 1u);
  EXPECT_EQ(byDay[day.adding(1)][0].end, WallTime{585});  // 45 minutes kept

  service->removeEvent(booked->id);
  const auto gone = service->lookUpBookingEvent(booked->id, booked->uid);
  EXPECT_EQ(gone.event, std::nullopt);
  EXPECT_TRUE(gone.readable);
  EXPECT_TRUE(service->agendaEventsByDay({day.adding(1)}).empty());
}

TEST_F(CalendarServiceOverFolders, AWholeDayCopyKeepsItsDays) {
  SystemCalendar agenda(*service);
  Event vacation;
  vacation.id = "event-1";
  vacation.title = "Vacances";
  vacation.allDay = true;
  vacation.startDate = date(2026, 2, 3);
  vacation.endDate = date(2026, 2, 5);
  const auto written = agenda.writeCopy(vacation, calendarId);
  ASSERT_TRUE(written);

  std::vector<CalendarDate> shown;
  for (const auto& [day, pieces] : service->agendaEventsByDay({date(2026, 2, 1), date(2026, 2, 8)})) {
    for (const auto& piece : pieces) {
      EXPECT_TRUE(piece.isAllDay);
      shown.push_back(day);
    }
  }
  EXPECT_EQ(shown, (std::vector<CalendarDate>{date(2026, 2, 3), date(2026, 2, 4), date(2026, 2, 5)}));
  const auto found = agenda.findCopy(written->localId, std::nullopt, std::nullopt);
  ASSERT_TRUE(found.copy);
  EXPECT_EQ(found.copy->date, date(2026, 2, 3));
  EXPECT_EQ(found.copy->time, std::nullopt);
  EXPECT_TRUE(found.calendarVisible);
  ASSERT_TRUE(found.copy->modifiedAt);
  EXPECT_EQ(found.copy->modifiedAt->size(), 24u);

  ASSERT_TRUE(agenda.moveCopy(written->localId, date(2026, 2, 10), "9:30"));
  const auto moved = agenda.findCopy(written->localId, std::nullopt, std::nullopt);
  ASSERT_TRUE(moved.copy);
  EXPECT_EQ(moved.copy->date, date(2026, 2, 10));
  EXPECT_EQ(moved.copy->time, std::optional<std::string>("09:30"));
}

}  // namespace calendar_service_over_folders_test
}  // namespace sorrelby
