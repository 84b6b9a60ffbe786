// The passing watch over a fake clock, with entries as the listing gives them; the
// clock starts on Monday 2026-01-05 at 09:00:00 UTC.

#include "Sorrelby/model/AppModel.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace passing_watch_test {

const CalendarDate monday = CalendarDate::fromYearMonthDay(2026, 1, 5);

AppModel::Entry booked(std::string trackerId, std::string time, CalendarDate day = monday,
                       Status status = Status::booked) {
  AppModel::Entry entry;
  entry.tracker.id = trackerId;
  entry.cycle = Cycle(std::move(trackerId), status);
  entry.cycle.appointmentDate = day;
  entry.cycle.appointmentTime = std::move(time);
  return entry;
}

TEST(PassingWatch, TheDelayWakesAtTheStartOfTheMinuteAfterTheAppointment) {
  struct Case {
    std::int64_t minute, nowMinute, second, delay;
  };
  const Case cases[] = {
      {14 * 60 + 30, 14 * 60 + 20, 15, 645},
      {600, 600, 0, 60},  // at the appointment's own minute
      {600, 600, 59, 1},
      {540, 540, 60, 1},  // a leap second: never less than one second
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AppModel::passingDelay(c.minute, c.nowMinute, c.second), c.delay) << c.minute << " " << c.second;
  }
}

TEST(PassingWatch, OnlyBookedAppointmentsOfTodayWithAStrictTimeNotYetPassedAreWaitedFor) {
  const LocalDateTime now(monday, 9 * 60);
  struct Case {
    const char* name;
    AppModel::Entry entry;
    bool watched;
  };
  const Case cases[] = {
      {"later today", booked("a", "10:00"), true},
      {"this minute", booked("a", "09:00"), true},
      {"passed", booked("a", "08:59"), false},
      {"one hour digit", booked("a", "9:30"), false},
      {"seconds", booked("a", "09:30:00"), false},
      {"tomorrow", booked("a", "10:00", monday.adding(1)), false},
      {"to do", booked("a", "10:00", monday, Status::toDo), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AppModel::nextPassing({c.entry}, now).has_value(), c.watched) << c.name;
  }
  EXPECT_EQ(AppModel::nextPassing({booked("a", "15:00"), booked("b", "9:15"), booked("c", "10:00")}, now),
            LocalDateTime(monday, 600));
}

TEST(PassingWatch, WaitsFromTheSecondOfTheMinuteTheListingWasBuilt) {
  ModelWorld world;
  AppModel& model = world.start();
  world.clock.advance(5 * 3600 + 20 * 60 + 15);  // 14:20:15
  model.watchPassing({booked("a", "14:30")});
  world.clock.advance(644);
  EXPECT_EQ(model.passingRevision(), 0);
  world.clock.advance(1);  // 14:31:00
  EXPECT_EQ(model.passingRevision(), 1);
  EXPECT_FALSE(model.passingWatch().has_value());
}

TEST(PassingWatch, EachRebuildWaitsForTheNextAppointment) {
  ModelWorld world;
  AppModel& model = world.start();
  const std::vector<AppModel::Entry> entries = {booked("a", "15:00"), booked("b", "10:00")};

  model.watchPassing(entries);
  world.clock.advance(3659);
  EXPECT_EQ(model.passingRevision(), 0);
  world.clock.advance(1);  // 10:01
  EXPECT_EQ(model.passingRevision(), 1);

  model.watchPassing(entries);  // the rebuild at 10:01
  ASSERT_TRUE(model.passingWatch().has_value());
  EXPECT_EQ(model.passingWatch()->at, LocalDateTime(monday, 15 * 60));
  world.clock.advance(5 * 3600 - 1);
  EXPECT_EQ(model.passingRevision(), 1);
  world.clock.advance(1);  // 15:01
  EXPECT_EQ(model.passingRevision(), 2);
}

TEST(PassingWatch, TheSameEarliestMomentKeepsTheRunningWatchAndAnotherReplacesIt) {
  ModelWorld world;
  AppModel& model = world.start();
  model.watchPassing({booked("a", "10:00")});  // 3660 s on the continuous clock
  // The wall clock is set back half an hour: a watch started again now would wait
  // until 10:01 on the new wall clock, 5460 s from the start.
  world.clock.setNow(world.clock.now().adding(-1800));
  model.watchPassing({booked("a", "10:00")});
  world.clock.advance(3660);
  EXPECT_EQ(model.passingRevision(), 1);

  // 09:31 on the wall clock now.
  model.watchPassing({booked("a", "11:00")});
  model.watchPassing({booked("a", "10:45")});  // another moment: replaces the 11:00 watch
  world.clock.advance(4499);
  EXPECT_EQ(model.passingRevision(), 1);
  world.clock.advance(1);  // 10:46
  EXPECT_EQ(model.passingRevision(), 2);
  world.clock.advance(3600);  // past 11:01: the replaced watch never fires
  EXPECT_EQ(model.passingRevision(), 2);
}

TEST(PassingWatch, AnAppointmentMovedAwayLetsTheOldWatchFireOnce) {
  ModelWorld world;
  AppModel& model = world.start();
  model.watchPassing({booked("a", "10:00")});
  model.watchPassing({booked("a", "10:00", monday.adding(1))});  // nothing to wait for today
  EXPECT_TRUE(model.passingWatch().has_value());
  world.clock.advance(3660);
  EXPECT_EQ(model.passingRevision(), 1);
  world.clock.advance(2 * 24 * 3600);
  EXPECT_EQ(model.passingRevision(), 1);
}

}  // namespace passing_watch_test
}  // namespace sorrelby
