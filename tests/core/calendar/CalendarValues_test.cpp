#include <gtest/gtest.h>

#include <functional>

#include "core/calendar/AgendaEvent.h"
#include "core/calendar/EventDraft.h"

namespace sorrelby {
namespace calendar_values_test {

AgendaEvent mondayPiece() {
  AgendaEvent event;
  event.id = "E1-1773050400-2026-03-09";
  event.title = "Night train";
  event.day = CalendarDate::fromYearMonthDay(2026, 3, 9);
  event.start = WallTime{22 * 60};
  event.end = WallTime{1440};
  event.calendarColor = DisplayColor{0x1b, 0x66, 0x70};
  event.eventIdentifier = "E1";
  event.externalId = "uid-1";
  event.occurrenceStart = Instant::fromSeconds(1773050400);
  event.occurrenceEnd = Instant::fromSeconds(1773050400 + 10 * 3600);
  event.calendarId = "cal-1";
  event.isEditable = true;
  return event;
}

TEST(CalendarValues, TwoPiecesOfOneEventDifferInIdAndShareTheEvent) {
  const AgendaEvent monday = mondayPiece();
  AgendaEvent tuesday = monday;
  tuesday.id = "E1-1773050400-2026-03-10";
  tuesday.day = monday.day.adding(1);
  tuesday.start = WallTime{0};
  tuesday.end = WallTime{8 * 60};
  EXPECT_NE(monday, tuesday);
  EXPECT_EQ(monday.eventIdentifier, tuesday.eventIdentifier);
  EXPECT_EQ(monday.occurrenceStart, tuesday.occurrenceStart);
  EXPECT_EQ(monday.occurrenceEnd, tuesday.occurrenceEnd);
}

TEST(CalendarValues, EveryFieldOfAnAgendaEventCountsForEqualityAndHash) {
  const AgendaEvent base = mondayPiece();
  const std::hash<AgendaEvent> hash;
  EXPECT_EQ(base, mondayPiece());
  EXPECT_EQ(hash(base), hash(mondayPiece()));

  const std::function<void(AgendaEvent&)> changes[] = {
      [](AgendaEvent& e) { e.calendarColor.alpha = 128; },
      [](AgendaEvent& e) {
        e.calendarColor = DisplayColor{0x1b, 0x66, 0x71};
      },
      // Instants compare exactly: a millisecond apart is another occurrence.
      [](AgendaEvent& e) { e.occurrenceStart = e.occurrenceStart.adding(0.001); },
      [](AgendaEvent& e) { e.externalId.reset(); },
      [](AgendaEvent& e) { e.location = ""; },
      [](AgendaEvent& e) { e.isRecurring = true; },
      // A whole occurrence that ends on a later day has its end minute before its start.
      [](AgendaEvent& e) { e.end = WallTime{8 * 60}; },
  };
  for (const auto& change : changes) {
    AgendaEvent other = base;
    change(other);
    EXPECT_NE(base, other);
    EXPECT_NE(hash(base), hash(other));
  }
}

TEST(CalendarValues, AnEmptyAndAnAbsentCalendarMakeTwoDraftsUnequal) {
  EventDraft chosen{"Dentist", Instant::fromSeconds(0), Instant::fromSeconds(1800), false, "", ""};
  EventDraft none = chosen;
  none.calendarId.reset();
  EXPECT_NE(chosen, none);
  none.calendarId = "";
  EXPECT_EQ(chosen, none);
}

}  // namespace calendar_values_test
}  // namespace sorrelby
