#include "Sorrelby/formatting/DateBridges.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include <unicode/basictz.h>
#include <unicode/tztrans.h>

#include "core/text/Text.h"

namespace sorrelby {
namespace {

// ICU's calendars hold moments up to this many milliseconds either side of 1970.
constexpr double maxMillis = 183882168921600000.0;

std::optional<UDate> millisOf(Instant instant) {
  const double millis = instant.secondsSince1970 * 1000.0;
  if (!std::isfinite(millis) || std::fabs(millis) > maxMillis) return std::nullopt;
  return millis;
}

Instant instantOf(UDate millis) { return Instant::fromSeconds(millis / 1000.0); }

// The ICU calendar of the zone, kept per thread for the noon of the day phrases, which
// are drawn on every redraw: building one costs more than the query. Null when ICU fails.
icu::Calendar* reusedICUCalendar(const Calendar& calendar) {
  thread_local std::string zone;
  thread_local std::unique_ptr<icu::Calendar> kept;
  std::string id = calendar.zoneId();
  if (!kept || id != zone) {
    kept = calendar.makeICUCalendar();
    zone = std::move(id);
  }
  return kept.get();
}

// The calendar set to an instant; null when either fails. A copy of the thread's kept
// calendar of the zone: copying costs a fraction of building one.
std::unique_ptr<icu::Calendar> calendarAt(const Calendar& calendar, Instant instant) {
  const auto millis = millisOf(instant);
  if (!millis) return nullptr;
  const icu::Calendar* kept = reusedICUCalendar(calendar);
  if (!kept) return nullptr;
  std::unique_ptr<icu::Calendar> icuCalendar(kept->clone());
  if (!icuCalendar) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  icuCalendar->setTime(*millis, status);
  if (U_FAILURE(status)) return nullptr;
  return icuCalendar;
}

// One field of the calendar, or nothing when the calendar cannot give it.
std::optional<std::int32_t> field(icu::Calendar& calendar, UCalendarDateFields which) {
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t value = calendar.get(which, status);
  if (U_FAILURE(status)) return std::nullopt;
  return value;
}

// The instant of a wall clock reading in the calendar; nothing when it cannot be resolved.
std::optional<Instant> resolve(icu::Calendar& calendar, std::int64_t year, std::int64_t month, std::int64_t day,
                               std::int64_t hour, std::int64_t minute) {
  constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
  if (year < low || year > high) return std::nullopt;
  calendar.clear();
  calendar.set(UCAL_EXTENDED_YEAR, static_cast<std::int32_t>(year));
  calendar.set(UCAL_MONTH, static_cast<std::int32_t>(month - 1));
  calendar.set(UCAL_DATE, static_cast<std::int32_t>(day));
  calendar.set(UCAL_HOUR_OF_DAY, static_cast<std::int32_t>(hour));
  calendar.set(UCAL_MINUTE, static_cast<std::int32_t>(minute));
  calendar.set(UCAL_SECOND, 0);
  calendar.set(UCAL_MILLISECOND, 0);
  UErrorCode status = U_ZERO_ERROR;
  const UDate millis = calendar.getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return instantOf(millis);
}

// A whole decimal number: an optional "+" or "-", then ASCII digits only, within 64 bits.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // from_chars takes a leading "-" but not a "+".
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string wallTimeText(WallTime time) {
  const std::int64_t hours = time.minutes / 60;
  const std::int64_t minute = time.minutes - hours * 60;
  std::string text;
  if (time.minutes < 600) text += '0';
  text += std::to_string(hours);
  text += ':';
  if (minute < 10) text += '0';
  text += std::to_string(minute);
  return text;
}

std::optional<WallTime> wallTimeFromText(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  const auto pieces = Text::nonEmptyPieces(*text, ':');
  if (pieces.size() != 2) return std::nullopt;
  const auto hours = wholeNumber(pieces[0]);
  const auto minutes = wholeNumber(pieces[1]);
  if (!hours || !minutes) return std::nullopt;
  // Compared as unsigned numbers: a negative value is out of range.
  if (static_cast<std::uint64_t>(*hours) > 23 || static_cast<std::uint64_t>(*minutes) > 59) return std::nullopt;
  return WallTime{*hours * 60 + *minutes};
}

WallTime wallTimeOf(Instant instant, const Calendar& calendar) {
  const auto icuCalendar = calendarAt(calendar, instant);
  if (!icuCalendar) return WallTime{0};
  const std::int64_t hour = field(*icuCalendar, UCAL_HOUR_OF_DAY).value_or(0);
  const std::int64_t minute = field(*icuCalendar, UCAL_MINUTE).value_or(0);
  return WallTime{hour * 60 + minute};
}

Instant dateOn(WallTime time, Instant day, const Calendar& calendar) {
  const std::int64_t hours = time.minutes / 60;
  const std::int64_t minute = time.minutes - hours * 60;
  if (hours < 0 || hours > 23 || minute < 0 || minute > 59) return day;
  const auto icuCalendar = calendarAt(calendar, day);
  if (!icuCalendar) return day;
  const auto year = field(*icuCalendar, UCAL_EXTENDED_YEAR);
  const auto month = field(*icuCalendar, UCAL_MONTH);
  const auto dayOfMonth = field(*icuCalendar, UCAL_DATE);
  if (!year || !month || !dayOfMonth) return day;
  return resolve(*icuCalendar, *year, *month + 1, *dayOfMonth, hours, minute).value_or(day);
}

CalendarDate calendarDateOf(Instant instant, const Calendar& calendar) {
  std::int64_t year = 1970;
  std::int64_t month = 1;
  std::int64_t dayOfMonth = 1;
  if (const auto icuCalendar = calendarAt(calendar, instant)) {
    year = field(*icuCalendar, UCAL_EXTENDED_YEAR).value_or(1970);
    month = field(*icuCalendar, UCAL_MONTH).value_or(0) + 1;
    dayOfMonth = field(*icuCalendar, UCAL_DATE).value_or(1);
  }
  try {
    return CalendarDate::fromYearMonthDay(year, month, dayOfMonth);
  } catch (const CoreError&) {
    return CalendarDate(0);
  }
}

namespace {

// The zone's offset at an instant, with the span between the zone's transitions
// around it, kept per thread for the calendar read last: the instants a pass reads lie
// mostly between two changes of the clock. A calendar read twice in a row is given
// its span at the second read.
struct OffsetSpan {
  Calendar calendar;
  bool spanned = false;
  double from = 0;
  double until = 0;
  std::int32_t offset = 0;
};

std::optional<std::int32_t> zoneOffsetAt(double millis, const Calendar& calendar) {
  thread_local std::optional<OffsetSpan> kept;
  const bool same = kept && &kept->calendar.zone() == &calendar.zone();
  if (same && kept->spanned && millis >= kept->from && millis < kept->until) return kept->offset;
  std::int32_t raw = 0;
  std::int32_t daylight = 0;
  UErrorCode status = U_ZERO_ERROR;
  calendar.zone().getOffset(millis, false, raw, daylight, status);
  if (U_FAILURE(status)) return std::nullopt;
  const std::int32_t offset = raw + daylight;
  if (!same) {
    kept.emplace(OffsetSpan{calendar});
    return offset;
  }
  kept->spanned = false;
  const auto* zone = dynamic_cast<const icu::BasicTimeZone*>(&calendar.zone());
  if (zone == nullptr) return offset;
  icu::TimeZoneTransition transition;
  double from = -std::numeric_limits<double>::infinity();
  double until = std::numeric_limits<double>::infinity();
  if (zone->getPreviousTransition(millis, true, transition)) from = transition.getTime();
  if (zone->getNextTransition(millis, false, transition)) until = transition.getTime();
  if (!(from <= millis && millis < until)) return offset;
  kept->spanned = true;
  kept->from = from;
  kept->until = until;
  kept->offset = offset;
  return offset;
}

}  // namespace

DayAndTime dayAndTimeOf(Instant instant, const Calendar& calendar) {
  // The calendar is Gregorian from the first day on: the local day and minute follow
  // from the zone's offset at the instant, without setting an ICU calendar to it.
  const auto millis = millisOf(instant);
  if (!millis) return {CalendarDate(0), WallTime{0}};
  const std::optional<std::int32_t> offset = zoneOffsetAt(*millis, calendar);
  if (!offset) return {calendarDateOf(instant, calendar), wallTimeOf(instant, calendar)};
  constexpr double millisPerDay = 86'400'000;
  const double local = *millis + static_cast<double>(*offset);
  const double days = std::floor(local / millisPerDay);
  const double ofDay = local - days * millisPerDay;
  const auto minute = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(ofDay / 60'000)), 0, 1439);
  return {CalendarDate(static_cast<std::int64_t>(days)), WallTime{minute}};
}

Instant noonDate(CalendarDate day) { return noonDate(day, Calendar::current()); }

Instant noonDate(CalendarDate day, const Calendar& calendar) {
  const auto now = [] {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return Instant::fromSeconds(std::chrono::duration<double>(sinceEpoch).count());
  };
  CivilDay civil{};
  try {
    civil = day.civil();
  } catch (const std::exception&) {
    return now();  // a day number beyond the civil arithmetic
  }
  icu::Calendar* icuCalendar = reusedICUCalendar(calendar);
  if (icuCalendar == nullptr) return now();
  const auto noon = resolve(*icuCalendar, civil.year, civil.month, civil.day, 12, 0);
  return noon ? *noon : now();
}

}  // namespace sorrelby
