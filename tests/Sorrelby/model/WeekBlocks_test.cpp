// The week grid's timed blocks of a day: calendar events first, then the day's timed
// things (over their booked event's times when they have one), then the timed done
// items; whole-day things and untimed done items stay out; without calendar access the
// demonstration week stands in for the events. Today is Monday 2026-01-05 in UTC.

#include <gtest/gtest.h>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/model/WeekGrid.h"
#include "tests/Sorrelby/model/ListingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace week_blocks_test {

using namespace listing;

const CalendarDate wednesday = monday.adding(2);

GlobalState blocksState() {
  GlobalState state;
  add(state, thing("s1", Schedule::interval(DateDuration(1, 0, 0, 0)), "Optician"));
  add(state, "s1", appointment("s1o", wednesday, "09:05"));
  add(state, thing("b", Schedule::interval(DateDuration(1, 0, 0, 0)), "Checkup"));
  Occurrence booked = appointment("bo", wednesday, "10:00");
  booked.calendarEventUid = "uid-b";
  add(state, "b", booked);
  add(state, thing("n", Schedule::interval(DateDuration(1, 0, 0, 0)), "Night shift"));
  add(state, "n", appointment("no", wednesday, "23:30"));
  add(state, thing("w", Schedule::interval(DateDuration(1, 0, 0, 0)), "Whole day"));
  add(state, "w", appointment("wo", wednesday));
  add(state, thing("d", Schedule::interval(DateDuration(1, 0, 0, 0)), "Haircut"));
  add(state, "d", appointment("d1", wednesday, "08:30", true));
  add(state, "d", appointment("d0", monday.adding(-300), std::nullopt, true));
  add(state, thing("u", Schedule::interval(DateDuration(1, 0, 0, 0)), "Untimed"));
  add(state, "u", appointment("u1", wednesday, std::nullopt, true));
  return state;
}

void addSystemEvent(FakeCalendarStore& store, const std::string& title, int from, int to,
                    std::string uid = {}) {
  CalendarStore::Event event;
  event.calendarIdentifier = "home";
  event.title = title;
  event.externalIdentifier = std::move(uid);
  event.start = dateOn(WallTime{from}, noonDate(wednesday, Calendar::current()), Calendar::current());
  event.end = event.start.adding((to - from) * 60.0);
  store.addEvent(event);
}

TEST(WeekBlocks, OrderKindsAndTimesOfOneDay) {
  ModelWorld world;
  world.calendarStore.addSource({"src", "On this computer", CalendarStore::SourceType::local});
  world.calendarStore.addCalendar({"home", "Home", DisplayColor{10, 20, 30, 255}, true, "src"});
  addSystemEvent(world.calendarStore, "Meeting", 14 * 60, 15 * 60);
  addSystemEvent(world.calendarStore, "Checkup at the clinic", 10 * 60, 11 * 60 + 30, "uid-b");
  AppModel& model = world.start();
  model.setState(blocksState());
  model.reloadVisibleEvents();

  const std::vector<WeekGrid::Block> blocks = model.weekBlocks(wednesday);
  std::vector<std::string> kinds;
  std::map<std::string, const WeekGrid::Block*> byId;
  for (const auto& block : blocks) {
    kinds.push_back(block.isAgenda() ? "agenda" : block.isAppointment() ? "appointment" : "done");
    byId[block.id] = &block;
  }
  // The booked event is drawn as its thing, not as an event of its own.
  EXPECT_EQ(kinds, (std::vector<std::string>{"agenda", "appointment", "appointment", "appointment", "done"}));
  ASSERT_EQ(blocks.front().title, "Meeting");
  EXPECT_EQ(blocks.front().start, WallTime{840});
  EXPECT_EQ(blocks.front().color, (DisplayColor{10, 20, 30, 255}));
  ASSERT_TRUE(blocks.front().source);

  struct Expected {
    const char* id;
    std::int64_t start;
    std::int64_t end;
    bool linksBoth;
  };
  for (const Expected& expected : {Expected{"appointment-s1", 545, 605, false},
                                   Expected{"appointment-b", 600, 690, true},
                                   Expected{"appointment-n", 1410, 1440, false},  // cut at midnight
                                   Expected{"done-d1", 510, 570, false}}) {
    ASSERT_TRUE(byId.contains(expected.id)) << expected.id;
    const WeekGrid::Block& block = *byId.at(expected.id);
    EXPECT_EQ(block.start, WallTime{expected.start}) << expected.id;
    EXPECT_EQ(block.end, WallTime{expected.end}) << expected.id;
    EXPECT_EQ(block.linksBoth, expected.linksBoth) << expected.id;
    EXPECT_FALSE(block.color) << expected.id;
  }
  EXPECT_EQ(byId.at("appointment-b")->source->title(), "Checkup at the clinic");
  EXPECT_EQ(std::get<WeekGrid::Block::Appointment>(byId.at("appointment-b")->kind).category, "health");
  EXPECT_EQ(std::get<WeekGrid::Block::Done>(byId.at("done-d1")->kind).slot.occurrenceId, "d1");
  EXPECT_FALSE(byId.contains("appointment-w"));
  EXPECT_FALSE(byId.contains("done-u1"));
}

TEST(WeekBlocks, OnceAndTheDemonstrationWeekWithoutAccess) {
  ModelWorld world;
  world.calendarStore.setStatus(CalendarStore::AuthorizationStatus::notDetermined);
  AppModel& model = world.start();
  GlobalState state;
  add(state, thing("o", Schedule::once(), "Passport"));
  add(state, "o", appointment("oo", wednesday, "11:00"));
  model.setState(state);

  const std::vector<WeekGrid::Block> blocks = model.weekBlocks(wednesday);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_TRUE(blocks[0].isAgenda());
  EXPECT_EQ(blocks[0].id.rfind("demo-2026-01-07-", 0), 0u) << blocks[0].id;
  EXPECT_FALSE(blocks[0].source);
  EXPECT_FALSE(blocks[0].color);
  EXPECT_EQ(blocks[0].start, WallTime{17 * 60});
  EXPECT_EQ(blocks[1].id, "appointment-o");
  EXPECT_TRUE(blocks[1].once);
}

}  // namespace week_blocks_test
}  // namespace sorrelby
