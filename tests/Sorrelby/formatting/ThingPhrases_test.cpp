#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include <unicode/dtptngen.h>
#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>
#include <unicode/smpdtfmt.h>

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/ThingPhrases.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"

namespace sorrelby {
namespace thing_phrases_test {

CalendarDate date(int year, int month, int day) { return CalendarDate::fromYearMonthDay(year, month, day); }

// Every phrase here reads the echo table, in French days and times, in Paris.
class ThingPhrases : public ::testing::Test {
 protected:
  MainBundleScope bundle_{echoBundle(), "xx"};
  CalendarScope calendar_{"Europe/Paris"};
  LocaleScope locale_{"fr_FR"};
};

TEST_F(ThingPhrases, StatusLineByKey) {
  using K = StatusLine::Key;
  const CalendarDate day = date(2025, 3, 4);
  const std::string shortWeekday = weekdayShortText(day);
  const std::string shortDay = dayMonthShortText(day);
  const std::string time = formatTimeText("09:05");
  const auto line = [](K key, std::optional<CalendarDate> on, const char* at = nullptr) {
    StatusLine made{key, on, std::nullopt};
    if (at != nullptr) made.time = at;
    return made;
  };
  const std::vector<std::pair<StatusLine, std::string>> cases = {
      {line(K::planned, day), "status.planned(" + shortWeekday + ")"},
      {line(K::planned, day, "09:05"), "status.plannedAt(" + shortWeekday + "|" + time + ")"},
      {line(K::booked, day), "status.booked(" + shortWeekday + ")"},
      {line(K::booked, day, "9:05"), "status.bookedAt(" + shortWeekday + "|" + time + ")"},
      // A time no reader takes is shown as it came.
      {line(K::booked, day, "later"), "status.bookedAt(" + shortWeekday + "|later)"},
      {line(K::overdue, day), "status.overdue(" + shortDay + ")"},
      {line(K::snoozed, day), "status.snoozed(" + shortDay + ")"},
      {line(K::scheduledDay, day), "status.scheduledDay(" + shortDay + ")"},
      {line(K::scheduled, day), "status.scheduled(" + monthYearText(day) + ")"},
      // Only planned and booked show a time.
      {line(K::overdue, day, "09:05"), "status.overdue(" + shortDay + ")"},
      {line(K::toBook, day), "[status.toBook]"},
      {line(K::toDo, std::nullopt), "[status.toDo]"},
      {line(K::needsInput, std::nullopt), "[status.needsInput]"},
      {line(K::ended, std::nullopt), "[status.ended]"},
      {line(K::paused, std::nullopt), "[status.paused]"},
      {line(K::dismissed, day, "09:05"), ""},
      // A dated key without its day names the earliest day.
      {line(K::planned, std::nullopt), "status.planned(" + weekdayShortText(date(1900, 1, 1)) + ")"},
      {line(K::overdue, std::nullopt), "status.overdue(" + dayMonthShortText(date(1900, 1, 1)) + ")"},
  };
  for (const auto& [status, text] : cases) EXPECT_EQ(statusLineText(status), text) << rawText(status.key);
}

TEST_F(ThingPhrases, StatusLineOfAThingComesFromItsCycleAndRule) {
  Cycle cycle("t", Status::booked);
  cycle.appointmentDate = date(2025, 3, 4);
  cycle.appointmentTime = "09:05";
  Rule task{Schedule::once(), Mode::task, 0};
  Rule appointment{Schedule::once(), Mode::appointment, 0};
  const std::string day = weekdayShortText(date(2025, 3, 4));
  EXPECT_EQ(formatStatusLine(cycle, task), "status.plannedAt(" + day + "|" + formatTimeText("09:05") + ")");
  EXPECT_EQ(formatStatusLine(cycle, appointment), "status.bookedAt(" + day + "|" + formatTimeText("09:05") + ")");
  EXPECT_EQ(formatStatusLine(Cycle("t", Status::dismissed), appointment), "");
}

TEST_F(ThingPhrases, RhythmLineByKey) {
  using K = RhythmLine::Key;
  const struct {
    RhythmLine line;
    const char* text;
  } cases[] = {
      {{K::years, std::nullopt, std::nullopt}, "rhythm.years.exactlyOne"},
      {{K::years, 1, std::nullopt}, "rhythm.years.exactlyOne"},
      {{K::years, 2, std::nullopt}, "rhythm.years(2)"},
      {{K::months, 6, std::nullopt}, "rhythm.months(6)"},
      {{K::weeks, 3, std::nullopt}, "rhythm.weeks(3)"},
      {{K::days, 10, std::nullopt}, "rhythm.days(10)"},
      {{K::once, std::nullopt, std::nullopt}, "[rhythm.once]"},
      {{K::renew, std::nullopt, std::nullopt}, "[rhythm.renew]"},
      {{K::dueOn, std::nullopt, date(2025, 3, 4)}, "[rhythm.renew]"},
      {{K::missing, std::nullopt, std::nullopt}, "[rhythm.renew]"},
  };
  for (const auto& [line, text] : cases) EXPECT_EQ(rhythmLineText(line), text) << rawText(line.key);
}

TEST_F(ThingPhrases, RepeatLineShowsTheSymbolOnlyForWhatComesBack) {
  const auto rule = [](Schedule schedule) { return Rule{std::move(schedule), Mode::appointment, 0}; };
  const Rule renewed = rule(Schedule::anchor("passport", DateDuration(10, 0, 0, 0), true));
  const Rule notRenewed = rule(Schedule::anchor("passport", DateDuration(10, 0, 0, 0), false));
  const Rule everyTwoYears = rule(Schedule::interval(DateDuration(2, 0, 0, 0)));
  const Rule seasonal = rule(Schedule::seasonal(MonthDay::fromMonthDay(4, 1), MonthDay::fromMonthDay(6, 30)));
  const Rule once = rule(Schedule::once());

  EXPECT_EQ(formatRepeatLine(renewed), (RepeatLine{true, " [rhythm.renew]"}));
  EXPECT_EQ(formatRepeatLine(renewed, "D"), (RepeatLine{true, " [rhythm.renew] \u00B7 D"}));
  EXPECT_EQ(formatRepeatLine(everyTwoYears, "D"), (RepeatLine{true, " rhythm.years(2) \u00B7 D"}));
  EXPECT_EQ(formatRepeatLine(seasonal), (RepeatLine{true, " rhythm.years.exactlyOne"}));
  EXPECT_EQ(formatRepeatLine(once), std::nullopt);
  EXPECT_EQ(formatRepeatLine(once, "D"), (RepeatLine{false, "D"}));
  EXPECT_EQ(formatRepeatLine(notRenewed), std::nullopt);
  EXPECT_EQ(formatRepeatLine(notRenewed, "D"), (RepeatLine{false, "D"}));
}

TEST_F(ThingPhrases, ComingBackNamesTheDayOrOnlyItsMonth) {
  const CalendarDate day = date(2025, 3, 4);
  EXPECT_EQ(comingBackText(ComingBack{day, true}), dayMonthShortText(day));
  // ICU's month abbreviated and year, at noon of the day.
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(icu::Locale("fr_FR"), status));
  icu::SimpleDateFormat format(generator->getBestPattern("MMMy", status), icu::Locale("fr_FR"), status);
  format.adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
  icu::UnicodeString monthYear;
  format.format(1741089600000.0, monthYear);  // 2025-03-04 12:00 UTC
  ASSERT_TRUE(U_SUCCESS(status));
  std::string expected;
  monthYear.toUTF8String(expected);
  EXPECT_EQ(comingBackText(ComingBack{day, false}), expected);
  EXPECT_EQ(expected.find('4'), std::string::npos) << "the day itself is left out";
}

TEST_F(ThingPhrases, ActionsDoneOnDropWhenAndFoldedLines) {
  using F = CardLines::Folded::Key;
  const CalendarDate day = date(2025, 3, 4);
  const std::string weekday = weekdayShortText(day);
  const std::string time = formatTimeText("09:05");
  const std::pair<std::string, std::string> cases[] = {
      {panelDropTitle(PanelDrop::cancelAppointment), "[action.cancelAppointment]"},
      {panelDropTitle(PanelDrop::unplanMoment), "[action.unplan]"},
      {panelDropTitle(PanelDrop::notDone), "[action.notDone]"},
      {formatDoneOn("Vaccin", day), "toast.doneOn(Vaccin|" + weekday + ")"},
      {formatDoneOn("Vaccin", day, "9:05"), "toast.doneOnAt(Vaccin|" + weekday + "|" + time + ")"},
      {formatDropWhen(day), weekday},
      {formatDropWhen(day, WallTime{545}), "drop.when(" + weekday + "|" + time + ")"},
      {foldedLineText({F::callBy, day}), "card.foldCallBy(" + dayMonthShortText(day) + ")"},
      {foldedLineText({F::callBy, std::nullopt}), "card.foldCallBy()"},
      {foldedLineText({F::doBy, day}), "card.foldDoBy(" + dayMonthShortText(day) + ")"},
      {foldedLineText({F::callToday, day}), "[card.foldCallToday]"},
      {foldedLineText({F::callNow, std::nullopt}), "[card.foldCallNow]"},
      {foldedLineText({F::doToday, std::nullopt}), "[card.foldDoToday]"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
}

// ICU's wide measure text, through its older measure format.
std::string icuMeasure(const char* locale, std::int64_t amount, const icu::MeasureUnit& unit) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::MeasureFormat format(icu::Locale(locale), UMEASFMT_WIDTH_WIDE, status);
  const icu::Measure measure(icu::Formattable(amount), unit.clone(), status);
  icu::UnicodeString text;
  icu::FieldPosition position;
  format.formatMeasures(&measure, 1, text, position, status);
  EXPECT_TRUE(U_SUCCESS(status));
  std::string out;
  text.toUTF8String(out);
  return out;
}

TEST_F(ThingPhrases, WaitInDaysBelowTwoWeeksThenInRoundedWeeks) {
  const struct {
    std::int64_t days;
    std::int64_t amount;
    bool weeks;
  } cases[] = {{13, 13, false}, {14, 2, true}, {17, 2, true}, {18, 3, true}, {1, 1, false}, {0, 0, false}, {70, 10, true}};
  for (const char* locale : {"fr_FR", "en_US"}) {
    LocaleScope pinned(locale);
    for (const auto& c : cases) {
      const icu::MeasureUnit unit = c.weeks ? icu::MeasureUnit::getWeek() : icu::MeasureUnit::getDay();
      EXPECT_EQ(formatWaitDuration(c.days), icuMeasure(locale, c.amount, unit)) << locale << " " << c.days;
    }
  }
}

}  // namespace thing_phrases_test
}  // namespace sorrelby
