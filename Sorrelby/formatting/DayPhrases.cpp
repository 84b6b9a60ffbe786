#include "Sorrelby/formatting/DayPhrases.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "core/text/Text.h"
#include "core/values/Checked.h"

namespace sorrelby {
namespace {

// Enough for every phrase in two locales and two zones; a fuller cache starts afresh.
constexpr std::size_t maxCachedFormats = 48;
constexpr std::size_t maxCachedGenerators = 4;

struct CachedFormat {
  std::string locale;
  std::string zone;
  std::string skeleton;
  std::unique_ptr<icu::SimpleDateFormat> format;
};

struct CachedGenerator {
  std::string locale;
  std::unique_ptr<icu::DateTimePatternGenerator> generator;
};

// One per thread: an ICU format is not safe to share between threads while it formats.
struct FormatCache {
  std::vector<CachedFormat> formats;
  std::vector<CachedGenerator> generators;
};

FormatCache& formatCache() {
  thread_local FormatCache cache;
  return cache;
}

icu::UnicodeString unicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

icu::DateTimePatternGenerator* generatorFor(const icu::Locale& locale, FormatCache& cache) {
  const std::string_view name = locale.getName();
  for (const auto& entry : cache.generators) {
    if (entry.locale == name) return entry.generator.get();
  }
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(locale, status));
  if (U_FAILURE(status) || !generator) return nullptr;
  if (cache.generators.size() >= maxCachedGenerators) cache.generators.clear();
  cache.generators.push_back({std::string(name), std::move(generator)});
  return cache.generators.back().generator.get();
}

// The format of the skeleton's best pattern for the locale, in the calendar's zone;
// null when ICU cannot build it.
icu::SimpleDateFormat* formatFor(const icu::Locale& locale, const Calendar& calendar, std::string_view skeleton) {
  FormatCache& cache = formatCache();
  const std::string_view localeName = locale.getName();
  const std::string zone = calendar.zoneId();
  for (const auto& entry : cache.formats) {
    if (entry.skeleton == skeleton && entry.zone == zone && entry.locale == localeName) return entry.format.get();
  }
  icu::DateTimePatternGenerator* generator = generatorFor(locale, cache);
  if (generator == nullptr) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString pattern = generator->getBestPattern(unicode(skeleton), status);
  if (U_FAILURE(status)) return nullptr;
  auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
  std::unique_ptr<icu::Calendar> icuCalendar = calendar.makeICUCalendar();
  if (U_FAILURE(status) || !icuCalendar) return nullptr;
  format->adoptCalendar(icuCalendar.release());
  if (cache.formats.size() >= maxCachedFormats) cache.formats.clear();
  cache.formats.push_back({std::string(localeName), zone, std::string(skeleton), std::move(format)});
  return cache.formats.back().format.get();
}

// The instant in the skeleton's fields; nothing when ICU cannot format it.
std::optional<std::string> formatted(Instant instant, const Calendar& calendar, std::string_view skeleton) {
  const double millis = instant.secondsSince1970 * 1000.0;
  const icu::SimpleDateFormat* format = formatFor(formattingLocale(), calendar, skeleton);
  if (format == nullptr) return std::nullopt;
  icu::UnicodeString text;
  format->format(millis, text);
  if (text.isBogus() || text.isEmpty()) return std::nullopt;
  std::string utf8;
  text.toUTF8String(utf8);
  return utf8;
}

// A time of day is a wall reading without day or zone: read and written in UTC, no
// clock change can skip or repeat it, and the zone does not change the text.
const Calendar& wallReadingCalendar() {
  static const Calendar utc = Calendar::utc();
  return utc;
}

std::optional<std::string> formattedWallTime(std::int64_t minutes, std::string_view skeleton) {
  return formatted(Instant::fromSeconds(static_cast<double>(minutes) * 60.0), wallReadingCalendar(), skeleton);
}

// Skeletons: E weekday, d day, M month, y year (abbreviated with three letters, wide with four);
// j the hour as the locale writes it, with its AM/PM marker where it uses one; m the minute.
std::string_view monthField(FieldWidth width) { return width == FieldWidth::wide ? "MMMM" : "MMM"; }
std::string_view weekdayField(FieldWidth width) { return width == FieldWidth::wide ? "EEEE" : "EEE"; }

}  // namespace

std::string formatDay(CalendarDate day, std::string_view skeleton) {
  const Calendar calendar = Calendar::current();
  if (auto text = formatted(noonDate(day, calendar), calendar, skeleton)) return std::move(*text);
  return day.description();
}

std::string formatWeekdayDayMonth(CalendarDate day, FieldWidth weekday, FieldWidth month) {
  std::string skeleton(weekdayField(weekday));
  skeleton += 'd';
  skeleton += monthField(month);
  return formatDay(day, skeleton);
}

std::string formatDayMonth(CalendarDate day, FieldWidth month) {
  return formatDay(day, "d" + std::string(monthField(month)));
}

std::string formatDayMonthYear(CalendarDate day, FieldWidth month) {
  return formatDay(day, "d" + std::string(monthField(month)) + "y");
}

std::string weekdayLongText(CalendarDate day) { return formatWeekdayDayMonth(day, FieldWidth::wide, FieldWidth::wide); }
std::string weekdayShortText(CalendarDate day) {
  return formatWeekdayDayMonth(day, FieldWidth::abbreviated, FieldWidth::abbreviated);
}
std::string dayMonthShortText(CalendarDate day) { return formatDayMonth(day, FieldWidth::abbreviated); }
std::string dayMonthLongText(CalendarDate day) { return formatDayMonth(day, FieldWidth::wide); }
std::string monthYearText(CalendarDate day) { return formatDay(day, "MMMMy"); }
std::string dateLongText(CalendarDate day) { return formatDayMonthYear(day, FieldWidth::wide); }
std::string dateShortText(CalendarDate day) { return formatDayMonthYear(day, FieldWidth::abbreviated); }

namespace day_phrases {

// The month's name in that width, its first character (grapheme) upper-cased.
std::string capitalizedMonthName(CalendarDate day, FieldWidth width) {
  const std::string name = formatDay(day, width == FieldWidth::wide ? "MMMM" : "MMM");
  const auto characters = Text::characters(name);
  if (characters.empty()) return name;
  const std::string_view first = characters.front();
  return Text::uppercased(first, formattingLocale().getName()) + name.substr(first.size());
}

}  // namespace day_phrases

std::string monthNameText(CalendarDate day) { return day_phrases::capitalizedMonthName(day, FieldWidth::wide); }

std::string formatMonthRange(CalendarDate first, CalendarDate last, FieldWidth month) {
  const auto name = [month](CalendarDate day) { return day_phrases::capitalizedMonthName(day, month); };
  // Plain digits whatever the locale; a day beyond the civil arithmetic has no year to show.
  const auto yearOf = [](CalendarDate day) -> std::optional<CivilDay> {
    try {
      return day.civil();
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
  const auto from = yearOf(first);
  const auto to = yearOf(last);
  const std::string firstYear = from ? std::to_string(from->year) : std::string();
  const std::string lastYear = to ? std::to_string(to->year) : std::string();
  if (!from || !to || from->year != to->year) {
    return name(first) + " " + firstYear + " \u2013 " + name(last) + " " + lastYear;
  }
  if (from->month != to->month) return name(first) + " \u2013 " + name(last) + " " + lastYear;
  return name(first) + " " + firstYear;
}

std::string formatHourLabel(int hour) {
  const std::int64_t minutes = floorMod(hour, 24) * 60;
  if (auto text = formattedWallTime(minutes, "j")) return std::move(*text);
  return std::to_string(minutes / 60);
}

std::string formatTimeText(std::string_view time) {
  const auto wallTime = wallTimeFromText(time);
  if (!wallTime) return std::string(time);
  if (auto text = formattedWallTime(wallTime->minutes, "jm")) return std::move(*text);
  return wallTimeText(*wallTime);
}

}  // namespace sorrelby
