// The year frieze's words over a string table that echoes keys and arguments.

#include <gtest/gtest.h>

#include <string>

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/year/YearTexts.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/support/Dates.h"

namespace sorrelby {
namespace year_texts_test {

using testing::D;

class YearTextsTest : public ::testing::Test {
 protected:
  MainBundleScope bundle{echoBundle()};
  CalendarScope calendar{"UTC"};
  LocaleScope locale{"en_GB"};
};

Rule ruleOf(Schedule schedule, Mode mode = Mode::appointment) {
  Rule rule;
  rule.schedule = std::move(schedule);
  rule.mode = mode;
  return rule;
}

Cycle cycleOf(Status status) { return Cycle("t", status); }

TEST_F(YearTextsTest, NextLineByKey) {
  const CalendarDate day = D("2026-03-12");
  const std::string weekday = weekdayShortText(day);
  const std::string shortDay = dayMonthShortText(day);

  Cycle booked = cycleOf(Status::booked);
  booked.appointmentDate = day;
  Cycle scheduled = cycleOf(Status::scheduled);
  scheduled.seasonStart = day;
  scheduled.bookFrom = D("2026-02-01");
  Cycle toBook = cycleOf(Status::toBook);
  toBook.momentEnd = day;
  Cycle overdue = cycleOf(Status::overdue);
  overdue.momentEnd = day;
  Cycle bookedWithoutDay = cycleOf(Status::booked);

  struct Case {
    const char* name;
    Cycle cycle;
    Mode mode;
    std::string expected;
  };
  for (const Case& c : {
           Case{"booked appointment", booked, Mode::appointment, "year.nextBooked(" + weekday + ")"},
           Case{"booked task", booked, Mode::task, "status.planned(" + weekday + ")"},
           Case{"season start before booking start", scheduled, Mode::appointment, "year.nextFrom(" + shortDay + ")"},
           Case{"to book", toBook, Mode::appointment, "year.nextBefore(" + shortDay + ")"},
           Case{"overdue", overdue, Mode::appointment, "year.nextLate(" + shortDay + ")"},
           Case{"needs input", cycleOf(Status::needsInput), Mode::appointment, "[status.needsInput]"},
           Case{"booked without a day", bookedWithoutDay, Mode::appointment, ""},
           Case{"paused", cycleOf(Status::paused), Mode::appointment, ""},
       }) {
    EXPECT_EQ(YearTexts::nextText(c.cycle, ruleOf(Schedule::interval(DateDuration(1, 0, 0, 0)), c.mode)), c.expected)
        << c.name;
  }
}

TEST_F(YearTextsTest, DueTextNamesTheDueDayOrTheRhythm) {
  Cycle withDue = cycleOf(Status::scheduled);
  withDue.dueDate = D("2026-03-12");
  const Cycle plain = cycleOf(Status::scheduled);
  const auto anchor = Schedule::anchor("passport", DateDuration(10, 0, 0, 0), true);
  struct Case {
    const char* name;
    Schedule schedule;
    const Cycle& cycle;
    std::string expected;
  };
  for (const Case& c : {
           Case{"anchor with due day", anchor, withDue, "year.dueOn(" + dayMonthShortText(D("2026-03-12")) + " 2026)"},
           Case{"anchor without", anchor, plain, "[status.needsInput]"},
           Case{"14 days", Schedule::interval(DateDuration::ofDays(14)), plain, "rhythm.weeks(2)"},
           Case{"10 days", Schedule::interval(DateDuration::ofDays(10)), plain, "rhythm.days(10)"},
           Case{"1 year 6 months", Schedule::interval(DateDuration(1, 6, 0, 0)), plain, "rhythm.months(18)"},
           Case{"seasonal", Schedule::seasonal(MonthDay::fromMonthDay(4, 1), MonthDay::fromMonthDay(6, 30)), plain,
                "rhythm.years.exactlyOne"},
           Case{"once", Schedule::once(), plain, "[rhythm.once]"},
       }) {
    EXPECT_EQ(YearTexts::dueText(ruleOf(c.schedule), c.cycle), c.expected) << c.name;
  }
}

TEST_F(YearTextsTest, ADayEndingInAPeriodKeepsOnePeriod) {
  // French abbreviates January as "janv.".
  LocaleScope french("fr_FR");
  MainBundleScope table(std::make_shared<MemoryBundle>(std::map<std::string, std::string>{
      {"strings/xx.json",
       R"({"year.nextLate": "En retard depuis le {1}.", "year.eventSpan": "Du {1} au {2}."})"}}));
  Cycle overdue = cycleOf(Status::overdue);
  overdue.momentEnd = D("2026-01-12");
  const std::string day = dayMonthShortText(D("2026-01-12"));
  ASSERT_TRUE(day.ends_with(".")) << day;
  EXPECT_EQ(YearTexts::nextText(overdue, ruleOf(Schedule::once())), "En retard depuis le " + day);

  const std::string last = weekdayShortText(D("2026-01-12"));
  ASSERT_TRUE(last.ends_with(".")) << last;
  EXPECT_EQ(YearTexts::eventTooltip("Ski", D("2026-01-05"), D("2026-01-12")),
            "Ski \u00B7 Du " + weekdayShortText(D("2026-01-05")) + " au " + last);
}

TEST_F(YearTextsTest, EventTextsAndMonthNames) {
  EXPECT_EQ(YearTexts::eventTitle("Ski", false), "Ski");
  EXPECT_EQ(YearTexts::eventTitle("Ski", true), "[agenda.busy]");
  EXPECT_EQ(YearTexts::eventAccessibleLabel("Ski", D("2026-02-02"), D("2026-02-06")),
            "Ski, year.eventSpan(" + weekdayLongText(D("2026-02-02")) + "|" + weekdayLongText(D("2026-02-06")) + ")");
  EXPECT_EQ(YearTexts::monthName(D("2026-03-01"), 34), "Mar");
  EXPECT_EQ(YearTexts::monthName(D("2026-03-01"), 33.9), "M");
}

}  // namespace year_texts_test
}  // namespace sorrelby
