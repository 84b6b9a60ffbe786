// The minute arithmetic of the week grid: presses, drops, moves, drawn and stretched
// slots, new event starts, kept lengths and the event made from the editor's fields.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "core/layout/EventSlots.h"
#include "core/values/JSONCoding.h"
#include "tests/support/Dates.h"

namespace sorrelby {

void PrintTo(const EventSlot& slot, std::ostream* out) { *out << slot.from << "..." << slot.to; }
void PrintTo(const EventStart& start, std::ostream* out) { *out << start.date.description() << "+" << start.minutes; }

namespace event_slots_test {

using testing::D;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
const WeekHours eightToEight{8, 20};
const WeekHours wholeDay{0, 24};

TEST(EventSlots, PressedAndDroppedStarts) {
  struct Case {
    double pointer;
    WeekHours hours;
    std::int64_t slotMinutes;
    std::int64_t pressed;
  };
  const Case pressed[] = {
      {545.9, eightToEight, 60, 540},
      {300, eightToEight, 60, 480},
      {1170, eightToEight, 60, 1140},  // the block must end by 20:00
      {532.5, eightToEight, 60, 510},  // cut to the fixed half hour
      // A block longer than the shown span starts at the first shown hour.
      {0, {8, 9}, 120, 480},
      {500, {8, 9}, 120, 480},
      {2000, {8, 9}, 120, 480},
      // Pointers that are no finite number count as 0; huge ones are clamped.
      {nan, eightToEight, 60, 480},
      {inf, eightToEight, 60, 480},
      {1e300, eightToEight, 60, 1140},
      {-1e300, eightToEight, 60, 480},
  };
  for (const auto& c : pressed) {
    EXPECT_EQ(Engine::pressedEventStart(c.pointer, c.hours, c.slotMinutes), c.pressed) << c.pointer;
  }

  struct Drop {
    double pointer;
    std::int64_t step;
    std::int64_t start;
  };
  const Drop dropped[] = {
      {532.5, 15, 540},  // halves away from zero
      {517.4, 15, 510},
      {1170, 15, 1140},
      {200, 15, 480},
      {600.4, 0, 600},  // a step below 1 counts as 1
      {600.5, -5, 601},
      {nan, 15, 480},
      {1e300, 15, 1140},
  };
  for (const auto& c : dropped) {
    EXPECT_EQ(Engine::droppedThingStart(c.pointer, eightToEight, 60, c.step), c.start) << c.pointer;
  }
}

TEST(EventSlots, MovedThingStartAndGrab) {
  struct Case {
    double pointer;
    double grab;
    std::int64_t start;
  };
  const Case moved[] = {
      {620, 25, 600},
      {620, nan, 615},
      {500, 40, 480},
      {1e300, 0, 1140},
      {1e300, -1e300, 1140},  // the difference overflows to infinity
      {-1e300, 1e300, 480},
  };
  for (const auto& c : moved) {
    EXPECT_EQ(Engine::movedThingStart(c.pointer, c.grab, eightToEight, 60, 15), c.start) << c.pointer;
  }

  struct Grab {
    double pointer;
    double grab;
  };
  const Grab grabs[] = {{545, 5}, {600, 60}, {610, 0}, {530, 0}, {nan, 0}, {inf, 0}, {540.25, 0.25}};
  for (const auto& c : grabs) EXPECT_EQ(Engine::grabbedMinutes(c.pointer, 540, 60), c.grab) << c.pointer;
}

TEST(EventSlots, DrawnSlots) {
  struct Case {
    double from;
    double to;
    std::int64_t step;
    EventSlot slot;
  };
  const Case cases[] = {
      {600, 541, 30, {540, 630}},  // dragged upward, the anchor's step stays inside
      {600, 600, 30, {600, 630}},
      {700, 600.2, 30, {600, 720}},
      {610, 700, 30, {600, 690}},
      // Below the last shown hour: the end stops at 20:00, the start one step before it.
      {1000, 1300, 30, {990, 1200}},
      {1250, 1300, 30, {1170, 1200}},
      // Above the first shown hour.
      {500, 300, 30, {480, 510}},
      {600, 605.4, 0, {600, 605}},
      {nan, 600, 30, {480, 600}},
      {600, 1e300, 30, {600, 1200}},
      {600, -1e300, 30, {480, 630}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Engine::drawnEventSlot(c.from, c.to, eightToEight, c.step), c.slot) << c.from << " " << c.to;
  }
}

TEST(EventSlots, MovedSlotsAndResizedEnds) {
  struct Case {
    std::int64_t start;
    std::int64_t duration;
    double by;
    WeekHours hours;
    std::int64_t step;
    EventSlot slot;
  };
  const Case moved[] = {
      {600, 60, 14, eightToEight, 30, {600, 660}},  // less than half a step: unmoved
      {600, 60, 15, eightToEight, 30, {630, 690}},
      {600, 60, -15, eightToEight, 30, {600, 660}},  // 585 snaps away from zero, to 600
      {600, 60, -16, eightToEight, 30, {570, 630}},
      {600, 60, 900, eightToEight, 30, {1170, 1230}},  // one step kept inside the shown hours
      {600, 60, -900, eightToEight, 30, {480, 540}},
      {1300, 90, 200, wholeDay, 30, {1350, 1440}},  // never past midnight
      {600, 60, nan, eightToEight, 30, {600, 660}},
      {600, 60, -1e300, eightToEight, 30, {480, 540}},
      {600, 60, 1e300, eightToEight, 30, {1170, 1230}},
      {600, 60, 0.4, eightToEight, 0, {600, 660}},
      {600, 60, 0.5, eightToEight, 0, {601, 661}},
  };
  for (const auto& c : moved) {
    EXPECT_EQ(Engine::movedEventSlot(c.start, c.duration, c.by, c.hours, c.step), c.slot) << c.by;
  }

  struct Resize {
    double reached;
    std::int64_t step;
    std::int64_t end;
  };
  const Resize resized[] = {
      {550, 30, 630},  // above the start: one step long
      {700, 30, 690}, {705, 30, 720},
      {1500, 30, 1440},  // past midnight
      {nan, 30, 630},    {1e300, 30, 1440}, {-1e300, 30, 630}, {600.2, 0, 601},
  };
  for (const auto& c : resized) EXPECT_EQ(Engine::resizedEventEnd(600, c.reached, c.step), c.end) << c.reached;
}

TEST(EventSlots, NewEventStart) {
  const CalendarDate today = D("2025-06-14");
  const std::vector<CalendarDate> week{D("2025-06-09"), D("2025-06-10"), D("2025-06-11"), D("2025-06-12"),
                                       D("2025-06-13"), D("2025-06-14"), D("2025-06-15")};
  const std::vector<CalendarDate> nextWeek{D("2025-06-30"), D("2025-07-01"), D("2025-07-02")};
  std::vector<CalendarDate> mayGrid;
  for (CalendarDate d = D("2025-04-28"); d <= D("2025-06-08"); d = d.adding(1)) mayGrid.push_back(d);

  struct Case {
    std::int64_t now;
    std::vector<CalendarDate> shown;
    bool monthShown;
    EventStart start;
  };
  const Case cases[] = {
      {19 * 60 + 20, week, false, {D("2025-06-15"), 540}},  // 20:00 is not before the end: tomorrow
      {6 * 60 + 10, week, false, {today, 480}},
      {9 * 60 + 59, week, false, {today, 600}},
      {9 * 60, {}, false, {today, 600}},
      {9 * 60, mayGrid, true, {D("2025-05-01"), 540}},
      {9 * 60, {D("2025-05-02"), D("2025-05-03")}, true, {D("2025-05-02"), 540}},
      {9 * 60, nextWeek, false, {D("2025-06-30"), 540}},
      {9 * 60, nextWeek, true, {D("2025-07-01"), 540}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Engine::newEventStart(today, c.now, eightToEight, c.shown, c.monthShown, 540), c.start)
        << c.now << " " << c.shown.size();
  }
}

TEST(EventSlots, MovedEventEndKeepsTheLength) {
  struct Case {
    EventStart start, end, movedTo, result;
  };
  const Case cases[] = {
      {{D("2025-06-14"), 1380}, {D("2025-06-15"), 60}, {D("2025-06-14"), 1410}, {D("2025-06-15"), 90}},
      {{D("2025-06-14"), 600}, {D("2025-06-14"), 540}, {D("2025-06-20"), 700}, {D("2025-06-20"), 700}},
      {{D("2025-06-14"), 600}, {D("2025-06-14"), 660}, {D("2025-06-16"), 1410}, {D("2025-06-17"), 30}},
      {{D("1969-12-31"), 1380}, {D("1970-01-01"), 60}, {D("1969-12-30"), 1410}, {D("1969-12-31"), 90}},
  };
  for (const auto& c : cases) EXPECT_EQ(Engine::movedEventEnd(c.start, c.end, c.movedTo), c.result);
}

TEST(EventSlots, EditedEvent) {
  const auto timed = [](EventStart start, EventStart end, std::int64_t step) {
    return Engine::editedEvent("e1", " Dentist\n", "  ", "bring card", false, start, end, "Europe/Paris", step);
  };
  Event e = timed({D("2025-06-14"), 600}, {D("2025-06-14"), 690}, 15);
  EXPECT_EQ(e, (Event{.id = "e1",
                      .title = "Dentist",
                      .place = std::nullopt,
                      .note = "bring card",
                      .allDay = false,
                      .startDate = D("2025-06-14"),
                      .startTime = "10:00",
                      .endDate = D("2025-06-14"),
                      .endTime = "11:30",
                      .tz = "Europe/Paris",
                      .copyUid = std::nullopt}));

  struct Case {
    EventStart start, end;
    std::int64_t step;
    const char* startTime;
    CalendarDate endDate;
    const char* endTime;
  };
  const Case cases[] = {
      {{D("2025-06-14"), 600}, {D("2025-06-14"), 540}, 30, "10:00", D("2025-06-14"), "10:30"},  // end before start
      {{D("2025-06-14"), 600}, {D("2025-06-14"), 1440}, 30, "10:00", D("2025-06-15"), "00:00"},
      {{D("2025-06-14"), 1430}, {D("2025-06-14"), 1430}, 30, "23:50", D("2025-06-15"), "00:20"},
      {{D("1969-12-31"), 1410}, {D("1969-12-31"), 1410}, 60, "23:30", D("1970-01-01"), "00:30"},
      {{D("2025-06-14"), 600}, {D("2025-06-13"), 0}, 0, "10:00", D("2025-06-14"), "10:01"},
  };
  for (const auto& c : cases) {
    e = timed(c.start, c.end, c.step);
    EXPECT_EQ(e.startDate, c.start.date);
    EXPECT_EQ(e.startTime, c.startTime);
    EXPECT_EQ(e.endDate, c.endDate) << c.endTime;
    EXPECT_EQ(e.endTime, c.endTime);
  }

  e = Engine::editedEvent("e2", "Holiday", " Lyon ", std::nullopt, true, {D("2025-06-14"), 600},
                          {D("2025-06-10"), 700}, "Europe/Paris", 30);
  EXPECT_EQ(e, (Event{.id = "e2",
                      .title = "Holiday",
                      .place = "Lyon",
                      .note = std::nullopt,
                      .allDay = true,
                      .startDate = D("2025-06-14"),
                      .startTime = std::nullopt,
                      .endDate = D("2025-06-14"),
                      .endTime = std::nullopt,
                      .tz = std::nullopt,
                      .copyUid = std::nullopt}));
  EXPECT_EQ(Engine::editedEvent("e3", "Trip", "", std::nullopt, true, {D("2025-06-14"), 0}, {D("2025-06-17"), 0},
                                std::nullopt, 30)
                .endDate,
            D("2025-06-17"));
}

TEST(EventSlots, JSONForms) {
  const EventStart start{D("2025-06-14"), 570};
  EXPECT_EQ(toJSON(start).canonical(), R"({"date":"2025-06-14","minutes":570})");
  EXPECT_EQ(decodeAs<EventStart>(toJSON(start)), start);
  const EventSlot slot{540, 630};
  EXPECT_EQ(toJSON(slot).canonical(), R"({"from":540,"to":630})");
  EXPECT_EQ(decodeAs<EventSlot>(toJSON(slot)), slot);
  EXPECT_ANY_THROW(decodeAs<EventSlot>(JSONValue::parse(R"({"from":540})")));
  EXPECT_ANY_THROW(decodeAs<EventStart>(JSONValue::parse(R"({"date":"2025-06-14","minutes":"09:30"})")));
}

}  // namespace event_slots_test
}  // namespace sorrelby
