#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include "Sorrelby/formatting/DayPhrases.h"
#include "core/text/Text.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"

namespace sorrelby {
namespace day_phrases_test {

std::string utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// A moment of a wall clock in a zone, resolved by ICU alone.
UDate wallMoment(const char* zone, int year, int month, int day, int hour, int minute = 0) {
  UErrorCode status = U_ZERO_ERROR;
  icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone(zone), status);
  calendar.clear();
  calendar.set(year, month - 1, day, hour, minute, 0);
  const UDate moment = calendar.getTime(status);
  EXPECT_TRUE(U_SUCCESS(status));
  return moment;
}

// ICU's own text of a moment in the locale's best pattern for the skeleton, in a zone.
std::string icuText(const char* locale, const char* zone, const char* skeleton, UDate moment) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(icu::Locale(locale), status));
  const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
  icu::SimpleDateFormat format(pattern, icu::Locale(locale), status);
  format.adoptTimeZone(icu::TimeZone::createTimeZone(zone));
  EXPECT_TRUE(U_SUCCESS(status)) << locale << " " << skeleton;
  icu::UnicodeString text;
  return utf8(format.format(moment, text));
}

// ICU's text of a day: its noon in UTC, where no clock ever changes.
std::string icuDayText(const char* locale, const char* skeleton, int year, int month, int day) {
  return icuText(locale, "UTC", skeleton, wallMoment("UTC", year, month, day, 12));
}

CalendarDate date(int year, int month, int day) { return CalendarDate::fromYearMonthDay(year, month, day); }

struct DayPhrase {
  std::function<std::string(CalendarDate)> phrase;
  const char* skeleton;
};

const DayPhrase dayPhrases[] = {
    {weekdayLongText, "EEEEdMMMM"}, {weekdayShortText, "EEEdMMM"}, {dayMonthShortText, "dMMM"},
    {dayMonthLongText, "dMMMM"},    {monthYearText, "MMMMy"},      {dateLongText, "dMMMMy"},
    {dateShortText, "dMMMy"},
};

TEST(DayPhrases, EachPhraseIsTheLocalesPatternForItsFieldsAndWidths) {
  CalendarScope paris("Europe/Paris");
  for (const char* locale : {"fr_FR", "en_US", "en_GB", "de_DE", "ar_EG"}) {
    LocaleScope pinned(locale);
    for (const auto& [phrase, skeleton] : dayPhrases) {
      EXPECT_EQ(phrase(date(2025, 3, 4)), icuText(locale, "Europe/Paris", skeleton, wallMoment("Europe/Paris", 2025, 3, 4, 12)))
          << locale << " " << skeleton;
    }
  }
  LocaleScope english("en_US");
  EXPECT_NE(weekdayLongText(date(2025, 3, 4)), weekdayShortText(date(2025, 3, 4)));
}

TEST(DayPhrases, ADaylightSavingDayNamesThatDay) {
  LocaleScope french("fr_FR");
  const struct {
    const char* zone;
    int year, month, day;
  } days[] = {
      {"Europe/Paris", 2024, 3, 31},
      {"Europe/Paris", 2024, 10, 27},
      {"America/New_York", 2024, 3, 10},
      {"America/Sao_Paulo", 2018, 11, 4},  // midnight itself was skipped that day
  };
  for (const auto& d : days) {
    CalendarScope zone(d.zone);
    for (const auto& [phrase, skeleton] : dayPhrases) {
      EXPECT_EQ(phrase(date(d.year, d.month, d.day)), icuDayText("fr_FR", skeleton, d.year, d.month, d.day))
          << d.zone << " " << skeleton;
    }
  }
}

TEST(DayPhrases, AChangeOfZoneOrLocaleShowsAtTheNextCall) {
  const CalendarDate day = date(2024, 6, 15);
  // Noon at UTC+14 is the evening before at UTC, and the morning before at UTC-11: a
  // format kept from the other zone would name the wrong day.
  LocaleScope english("en_GB");
  for (const char* zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago", "Pacific/Kiritimati"}) {
    CalendarScope pinned(zone);
    EXPECT_EQ(dayMonthLongText(day), icuDayText("en_GB", "dMMMM", 2024, 6, 15)) << zone;
  }
  CalendarScope paris("Europe/Paris");
  for (const char* locale : {"fr_FR", "en_US", "fr_FR"}) {
    LocaleScope pinned(locale);
    EXPECT_EQ(weekdayShortText(day), icuDayText(locale, "EEEdMMM", 2024, 6, 15)) << locale;
  }
}

TEST(DayPhrases, MonthNameStartsWithACapital) {
  CalendarScope paris("Europe/Paris");
  const std::string frenchMonth = icuDayText("fr_FR", "MMMM", 2025, 3, 4);
  const std::string initial = frenchMonth.substr(0, 1);
  ASSERT_NE(initial, Text::uppercased(initial, "fr")) << "French writes month names in lower case";
  {
    LocaleScope french("fr_FR");
    const std::string name = monthNameText(date(2025, 3, 4));
    EXPECT_EQ(name, Text::uppercased(initial, "fr") + frenchMonth.substr(1));
  }
  {
    LocaleScope english("en_US");
    EXPECT_EQ(monthNameText(date(2025, 3, 4)), icuDayText("en_US", "MMMM", 2025, 3, 4));
  }
}

TEST(DayPhrases, MonthRangeNamesEachYearOnce) {
  CalendarScope paris("Europe/Paris");
  const std::string dash = " \u2013 ";
  for (const char* locale : {"fr_FR", "en_US"}) {
    LocaleScope pinned(locale);
    const auto name = [](int y, int m, int d) { return monthNameText(date(y, m, d)); };
    EXPECT_EQ(formatMonthRange(date(2024, 12, 30), date(2025, 1, 5)),
              name(2024, 12, 30) + " 2024" + dash + name(2025, 1, 5) + " 2025");
    EXPECT_EQ(formatMonthRange(date(2024, 4, 29), date(2024, 5, 5)), name(2024, 4, 29) + dash + name(2024, 5, 5) + " 2024");
    EXPECT_EQ(formatMonthRange(date(2024, 5, 6), date(2024, 5, 12)), name(2024, 5, 6) + " 2024");
  }
  // Abbreviated: the locale's short month names, capitalised ("Févr. 2026", "Feb 2026").
  {
    LocaleScope french("fr_FR");
    const std::string february = icuDayText("fr_FR", "MMM", 2026, 2, 1);
    ASSERT_LT(february.size(), monthNameText(date(2026, 2, 1)).size());
    EXPECT_EQ(formatMonthRange(date(2025, 3, 1), date(2026, 2, 1), FieldWidth::abbreviated),
              "Mars 2025" + dash + Text::uppercased(february.substr(0, 1), "fr") + february.substr(1) + " 2026");
  }
  {
    LocaleScope english("en_US");
    EXPECT_EQ(formatMonthRange(date(2025, 9, 1), date(2026, 8, 1), FieldWidth::abbreviated), "Sep 2025" + dash + "Aug 2026");
  }
  // Years in ASCII digits, also where the locale writes its own.
  LocaleScope arabic("ar_EG");
  ASSERT_EQ(monthYearText(date(2024, 5, 6)).find("2024"), std::string::npos);
  EXPECT_EQ(formatMonthRange(date(2024, 5, 6), date(2024, 5, 12)), monthNameText(date(2024, 5, 6)) + " 2024");
}

TEST(DayPhrases, TimeTextInTheLocalesHoursAndMinutes) {
  for (const char* zone : {"Europe/Paris", "America/Sao_Paulo"}) {
    CalendarScope pinned(zone);
    for (const char* locale : {"en_US", "fr_FR"}) {
      LocaleScope pinnedLocale(locale);
      const std::string expected = icuText(locale, "UTC", "jm", wallMoment("UTC", 2001, 1, 1, 9, 5));
      EXPECT_EQ(formatTimeText("09:05"), expected) << locale;
      EXPECT_EQ(formatTimeText("9:05"), expected) << locale;
      EXPECT_EQ(formatTimeText("23:59"), icuText(locale, "UTC", "jm", wallMoment("UTC", 2001, 1, 1, 23, 59)));
    }
  }
  LocaleScope english("en_US");
  for (const char* unreadable : {"24:00", "", "later", "9h05", "09:05:00"}) {
    EXPECT_EQ(formatTimeText(unreadable), unreadable);
  }
}

TEST(DayPhrases, HourLabelsCarryTheMarkersOfATwelveHourLocale) {
  CalendarScope paris("Europe/Paris");
  {
    LocaleScope english("en_US");
    UErrorCode status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(icu::Locale("en_US"), status);
    std::int32_t count = 0;
    const icu::UnicodeString* markers = symbols.getAmPmStrings(count);
    ASSERT_EQ(count, 2);
    const std::string midnight = formatHourLabel(0);
    const std::string noon = formatHourLabel(12);
    EXPECT_EQ(midnight, icuText("en_US", "UTC", "j", wallMoment("UTC", 2001, 1, 1, 0)));
    EXPECT_EQ(noon, icuText("en_US", "UTC", "j", wallMoment("UTC", 2001, 1, 1, 12)));
    EXPECT_NE(midnight.find(utf8(markers[0])), std::string::npos) << midnight;
    EXPECT_NE(noon.find(utf8(markers[1])), std::string::npos) << noon;
    // Hours outside the day go round the dial.
    EXPECT_EQ(formatHourLabel(24), midnight);
    EXPECT_EQ(formatHourLabel(-12), noon);
  }
  LocaleScope french("fr_FR");
  for (int hour : {0, 9, 12, 23}) {
    EXPECT_EQ(formatHourLabel(hour), icuText("fr_FR", "UTC", "j", wallMoment("UTC", 2001, 1, 1, hour))) << hour;
  }
}

}  // namespace day_phrases_test
}  // namespace sorrelby
