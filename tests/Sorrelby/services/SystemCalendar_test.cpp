// The system calendar adapter: own events dated and written as copies, copies moved,
// removed and found, and the copy pass over it when a copy cannot be read.

#include "Sorrelby/services/SystemCalendar.h"

#include <gtest/gtest.h>

#include "Sorrelby/services/CalendarService.h"
#include "core/calendar/CopyPass.h"
#include "tests/Sorrelby/services/ServiceFixtures.h"

namespace sorrelby {
namespace system_calendar_test {

using StoreEvent = CalendarStore::Event;

Event wholeDay(const char* title, CalendarDate first, CalendarDate last) {
  Event event;
  event.id = "event-1";
  event.title = title;
  event.allDay = true;
  event.startDate = first;
  event.endDate = last;
  return event;
}

Event timed(const char* title, CalendarDate day, const char* start, const char* end,
            std::optional<std::string> tz) {
  Event event;
  event.id = "event-2";
  event.title = title;
  event.startDate = day;
  event.startTime = start;
  event.endDate = day;
  event.endTime = end;
  event.tz = std::move(tz);
  return event;
}

TEST(EventDates, WholeDaysFromStartOfDayAndTimesInTheirOwnZone) {
  CalendarScope paris("Europe/Paris");
  struct Case {
    const char* what;
    Event event;
    Instant start;
    Instant end;
  };
  Event acrossMidnight = timed("Nuit", date(2026, 1, 5), "22:00", "02:00", "Europe/Paris");
  acrossMidnight.endDate = date(2026, 1, 6);
  const Case cases[] = {
      {"whole days from the 3rd to the 5th", wholeDay("Vacances", date(2026, 2, 3), date(2026, 2, 5)),
       parisWinter(2026, 2, 3, 0, 0), parisWinter(2026, 2, 6, 0, 0)},
      {"a whole day of 23 hours", wholeDay("Printemps", date(2024, 3, 31), date(2024, 3, 31)),
       utc(2024, 3, 30, 23, 0), utc(2024, 3, 31, 22, 0)},
      {"timed in New York", timed("Appel", date(2026, 1, 5), "09:00", "10:30", "America/New_York"),
       utc(2026, 1, 5, 14, 0), utc(2026, 1, 5, 15, 30)},
      {"a zone nobody knows: the current one", timed("Appel", date(2026, 1, 5), "09:00", "10:30", "Mars/Olympus"),
       parisWinter(2026, 1, 5, 9, 0), parisWinter(2026, 1, 5, 10, 30)},
      {"no zone: the current one", timed("Appel", date(2026, 1, 5), "9:05", "10:30", std::nullopt),
       parisWinter(2026, 1, 5, 9, 5), parisWinter(2026, 1, 5, 10, 30)},
      {"a time that does not read: midnight", timed("Appel", date(2026, 1, 5), "09:00", "25:00", std::nullopt),
       parisWinter(2026, 1, 5, 9, 0), parisWinter(2026, 1, 5, 0, 0)},
      {"across midnight", acrossMidnight, parisWinter(2026, 1, 5, 22, 0), parisWinter(2026, 1, 6, 2, 0)},
  };
  for (const Case& c : cases) {
    const auto [start, end] = eventDates(c.event);
    EXPECT_EQ(start, c.start) << c.what;
    EXPECT_EQ(end, c.end) << c.what;
  }
}

class SystemCalendarTest : public CalendarServiceTest {
 protected:
  StoreEvent addWholeDay(const std::string& title, CalendarDate day) {
    StoreEvent event;
    event.calendarIdentifier = home;
    event.title = title;
    event.isAllDay = true;
    event.start = parisWinter(static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                              static_cast<unsigned>(day.day()), 0, 0);
    event.end = event.start.adding(86399);
    return fake.addEvent(event);
  }

  SystemCalendar agenda{service};
};

TEST_F(SystemCalendarTest, WritesCopiesAtTheirOwnInstants) {
  Event vacation = wholeDay("Vacances", date(2026, 2, 3), date(2026, 2, 5));
  vacation.place = "Bretagne";
  vacation.note = "Valises";
  const auto written = agenda.writeCopy(vacation, home);
  ASSERT_TRUE(written);
  StoreEvent stored = *fake.event(written->localId);
  EXPECT_EQ(*written, (CopyPass::Written{stored.eventIdentifier, stored.externalIdentifier, home}));
  EXPECT_TRUE(stored.isAllDay);
  EXPECT_EQ(stored.title, "Vacances");
  EXPECT_EQ(stored.location, std::optional<std::string>("Bretagne"));
  EXPECT_EQ(stored.notes, std::optional<std::string>("Valises"));
  EXPECT_EQ(stored.start, parisWinter(2026, 2, 3, 0, 0));
  EXPECT_EQ(stored.end, parisWinter(2026, 2, 5, 0, 0));  // the store takes the last day from the end

  const auto call = agenda.writeCopy(timed("Appel", date(2026, 1, 5), "09:00", "10:30", "America/New_York"), work);
  ASSERT_TRUE(call);
  stored = *fake.event(call->localId);
  EXPECT_FALSE(stored.isAllDay);
  EXPECT_EQ(stored.start, utc(2026, 1, 5, 14, 0));
  EXPECT_EQ(stored.end, utc(2026, 1, 5, 15, 30));
  EXPECT_EQ(stored.location, std::nullopt);
  EXPECT_EQ(call->calendarId, work);

  EXPECT_EQ(agenda.writeCopy(vacation, "cal-gone"), std::nullopt);
  EXPECT_EQ(agenda.writeCopy(vacation, holidays), std::nullopt);  // read-only: the store refuses
}

TEST_F(SystemCalendarTest, MovesCopiesToADayAndTime) {
  struct Case {
    const char* what;
    bool wasWholeDay;
    std::optional<std::string> time;
    bool isAllDay;
    Instant start;
    Instant end;
  };
  const Case cases[] = {
      {"9:05 keeps the length", false, "9:05", false, parisWinter(2026, 1, 8, 9, 5), parisWinter(2026, 1, 8, 9, 50)},
      {"24:00 is no time", false, "24:00", true, parisWinter(2026, 1, 8, 0, 0), parisWinter(2026, 1, 8, 0, 0)},
      {"an empty text is no time", false, "", true, parisWinter(2026, 1, 8, 0, 0), parisWinter(2026, 1, 8, 0, 0)},
      {"no time", false, std::nullopt, true, parisWinter(2026, 1, 8, 0, 0), parisWinter(2026, 1, 8, 0, 0)},
      {"a whole-day copy at 09:05 takes the default length", true, "09:05", false, parisWinter(2026, 1, 8, 9, 5),
       parisWinter(2026, 1, 8, 10, 5)},
  };
  for (const Case& c : cases) {
    const StoreEvent copy = c.wasWholeDay
                                ? addWholeDay("Copie", date(2026, 1, 5))
                                : addTimed("Copie", parisWinter(2026, 1, 5, 10, 0), parisWinter(2026, 1, 5, 10, 45));
    ASSERT_TRUE(agenda.moveCopy(copy.eventIdentifier, date(2026, 1, 8), c.time)) << c.what;
    const StoreEvent moved = *fake.event(copy.eventIdentifier);
    EXPECT_EQ(moved.isAllDay, c.isAllDay) << c.what;
    EXPECT_EQ(moved.start, c.start) << c.what;
    EXPECT_EQ(moved.end, c.end) << c.what;
  }
  EXPECT_FALSE(agenda.moveCopy("fake-404", date(2026, 1, 8), "10:00"));
}

TEST_F(SystemCalendarTest, RemovesCopiesQuietly) {
  const StoreEvent copy = addTimed("Copie", parisWinter(2026, 1, 5, 10, 0), parisWinter(2026, 1, 5, 11, 0));
  agenda.removeCopy(copy.eventIdentifier);
  EXPECT_TRUE(fake.storedEvents().empty());
  agenda.removeCopy(copy.eventIdentifier);
  fake.refuseRemovals(std::string(CalendarStoreError::writeFailed));
  agenda.removeCopy("fake-404");
}

TEST_F(SystemCalendarTest, FindsCopies) {
  StoreEvent copy;
  copy.calendarIdentifier = work;
  copy.title = "Copie";
  copy.start = parisWinter(2026, 1, 5, 9, 5);
  copy.end = parisWinter(2026, 1, 5, 10, 0);
  copy.lastModified = utc(2026, 1, 4, 8, 0).adding(0.1239);
  copy = fake.addEvent(copy);
  const StoreEvent day = addWholeDay("Jour", date(2026, 1, 7));

  const CopyPass::Copy expected{copy.eventIdentifier, copy.externalIdentifier, std::string(work), date(2026, 1, 5),
                                "09:05", "2026-01-04T08:00:00.123Z"};
  EXPECT_EQ(agenda.findCopy(copy.eventIdentifier, std::nullopt, std::nullopt), (CopyPass::Found{expected, true}));
  // By uid when the local id names nothing; the copy's own calendar is the one tested.
  EXPECT_EQ(agenda.findCopy("fake-404", copy.externalIdentifier, std::string("cal-gone")),
            (CopyPass::Found{expected, true}));

  const auto whole = agenda.findCopy(day.eventIdentifier, std::nullopt, std::nullopt);
  ASSERT_TRUE(whole.copy);
  EXPECT_EQ(whole.copy->date, date(2026, 1, 7));
  EXPECT_EQ(whole.copy->time, std::nullopt);
  EXPECT_EQ(whole.copy->modifiedAt, std::nullopt);

  // Deleted in the calendar app: no copy, in a calendar that is there as long as it exists.
  fake.loseEvent(copy.eventIdentifier);
  EXPECT_EQ(agenda.findCopy(copy.eventIdentifier, copy.externalIdentifier, std::string(work)),
            (CopyPass::Found{std::nullopt, true}));
  EXPECT_EQ(agenda.findCopy(copy.eventIdentifier, copy.externalIdentifier, std::nullopt),
            (CopyPass::Found{std::nullopt, false}));
  fake.loseCalendar(work);
  EXPECT_EQ(agenda.findCopy(copy.eventIdentifier, copy.externalIdentifier, std::string(work)),
            (CopyPass::Found{std::nullopt, false}));
}

TEST_F(SystemCalendarTest, ACopyThatCannotBeReadIsNeitherFoundNorMissing) {
  const StoreEvent copy = addTimed("Copie", parisWinter(2026, 1, 5, 10, 0), parisWinter(2026, 1, 5, 11, 0), work);
  fake.setUnreadable(copy.eventIdentifier);
  EXPECT_EQ(agenda.findCopy(copy.eventIdentifier, copy.externalIdentifier, std::string(work)), CopyPass::Found{});
  fake.setUnreadable(copy.eventIdentifier, false);

  fake.setStatus(CalendarStore::AuthorizationStatus::denied);
  CalendarService locked(store, main, testSlotRules());
  SystemCalendar lockedAgenda(locked);
  EXPECT_EQ(lockedAgenda.findCopy(copy.eventIdentifier, copy.externalIdentifier, std::string(work)),
            CopyPass::Found{});
  EXPECT_EQ(lockedAgenda.writeCopy(wholeDay("Vacances", date(2026, 2, 3), date(2026, 2, 5)), work), std::nullopt);
  EXPECT_FALSE(lockedAgenda.moveCopy(copy.eventIdentifier, date(2026, 1, 8), "10:00"));
}

TEST_F(SystemCalendarTest, ThePassKeepsAnEventWhoseCopyCannotBeRead) {
  Event own = timed("Yoga", date(2026, 1, 12), "18:00", "19:00", "Europe/Paris");
  own.id = "event-yoga";
  const auto written = agenda.writeCopy(own, work);
  ASSERT_TRUE(written);
  const BookingFollow::Moment moment{date(2026, 1, 12), "18:00"};
  CopyPass::Links links{{own.id, CopyPass::Link{written->localId, work, written->uid,
                                                BookingFollow::Agreement{moment, moment}, std::nullopt}}};
  const std::vector<CopyPass::Base> bases{{own, "2026-01-04T08:00:00.000Z", std::nullopt}};

  fake.setUnreadable(written->localId);
  const CopyPass::Report unreadable = CopyPass::run(agenda, bases, links, {}, date(2026, 1, 5));
  EXPECT_TRUE(unreadable.follows.empty());
  EXPECT_EQ(fake.storedEvents().size(), 1u);

  // Once it is truly gone from a calendar that is there, the pass takes it for a deletion.
  fake.setUnreadable(written->localId, false);
  fake.loseEvent(written->localId);
  const CopyPass::Report gone = CopyPass::run(agenda, bases, links, {}, date(2026, 1, 5));
  ASSERT_EQ(gone.follows.size(), 1u);
  EXPECT_EQ(gone.follows[0].kind, CopyPass::Follow::Kind::deleteBase);
}

}  // namespace system_calendar_test
}  // namespace sorrelby
