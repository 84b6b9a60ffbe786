#include "core/merge/RecordStamp.h"

#include <cmath>

#include "core/text/Text.h"
#include "core/values/CalendarDate.h"
#include "core/values/Checked.h"
#include "core/values/CoreError.h"

namespace sorrelby::RecordStamp {

namespace {

int byteCompare(std::string_view a, std::string_view b) {
  // std::string_view::compare uses char_traits<char>::compare, which compares
  // as unsigned char: UTF-8 byte order is scalar value order.
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

constexpr std::int64_t msPerDay = 86'400'000;
constexpr std::int64_t earliestMs = earliestSeconds * 1000;
constexpr std::int64_t endMs = endSeconds * 1000;

// "YYYY-MM-DDTHH:MM:SS" of a moment within earliestMs...endMs, then ".mmm" when asked.
std::string civilText(std::int64_t ms, bool withMilliseconds) {
  const std::int64_t days = floorDiv(ms, msPerDay);
  const std::int64_t inDay = floorMod(ms, msPerDay);
  const CivilDay civil = CalendarDate::civilFromDays(days);
  // Written digit by digit: stamps are made for every record a commit touches.
  std::string out(withMilliseconds ? 24 : 20, '0');
  const auto put = [&out](std::size_t at, std::size_t count, std::int64_t value) {
    for (std::size_t i = at + count; i > at; --i, value /= 10) out[i - 1] = static_cast<char>('0' + value % 10);
  };
  put(0, 4, civil.year);
  out[4] = '-';
  put(5, 2, civil.month);
  out[7] = '-';
  put(8, 2, civil.day);
  out[10] = 'T';
  put(11, 2, inDay / 3'600'000);
  out[13] = ':';
  put(14, 2, inDay / 60'000 % 60);
  out[16] = ':';
  put(17, 2, inDay / 1000 % 60);
  if (withMilliseconds) {
    out[19] = '.';
    put(20, 3, inDay % 1000);
  }
  out.back() = 'Z';
  return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number written by `count` ASCII digits at `at`, or -1 when the text is too
// short or one of them is no digit.
int digitsAt(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!isDigit(text[i])) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

int compare(std::string_view a, std::string_view b) {
  if (Text::isASCII(a) && Text::isASCII(b)) return byteCompare(a, b);
  return byteCompare(Text::nfc(a), Text::nfc(b));
}

int compare(Pair a, Pair b) {
  if (const int c = compare(a.stamp, b.stamp); c != 0) return c;
  return compare(a.device, b.device);
}

std::string fromMilliseconds(std::int64_t ms) {
  if (ms < earliestMs || ms >= endMs) {
    throw CoreError::invalidDate("moment out of the range of a stamp: " + std::to_string(ms) + " ms");
  }
  return civilText(ms, true);
}

std::string internetDateTime(std::int64_t seconds) {
  if (seconds < earliestSeconds || seconds >= endSeconds) {
    throw CoreError::invalidDate("moment out of the range of a four-digit year: " + std::to_string(seconds) + " s");
  }
  return civilText(seconds * 1000, false);
}

std::optional<std::int64_t> readInternetDateTime(std::string_view text) {
  // "YYYY-MM-DDTHH:MM:SS": 19 characters before the fraction and the zone.
  if (text.size() < 20 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != 't') ||
      text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
  const int hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2);
  if (year < 0 || month < 1 || month > 12 || day < 1 || day > CalendarDate::daysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }

  std::size_t at = 19;
  std::int64_t milliseconds = 0;
  if (text[at] == '.') {
    const std::size_t first = ++at;
    while (at < text.size() && isDigit(text[at])) {
      // Digits below the millisecond are dropped: the moment is cut toward the past.
      if (at - first < 3) milliseconds = milliseconds * 10 + (text[at] - '0');
      ++at;
    }
    if (at == first) return std::nullopt;
    for (std::size_t shown = at - first; shown < 3; ++shown) milliseconds *= 10;
  }

  std::int64_t offsetMinutes = 0;
  const std::string_view zone = text.substr(at);
  if (zone == "Z" || zone == "z") {
    offsetMinutes = 0;
  } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':') {
    const int offsetHours = digitsAt(zone, 1, 2), offsetMinute = digitsAt(zone, 4, 2);
    if (offsetHours < 0 || offsetHours > 23 || offsetMinute < 0 || offsetMinute > 59) return std::nullopt;
    offsetMinutes = (zone[0] == '-' ? -1 : 1) * (offsetHours * 60 + offsetMinute);
  } else {
    return std::nullopt;
  }

  // Four-digit years and offsets below a day keep every term far inside 64 bits.
  const std::int64_t local = CalendarDate::daysFromCivil(year, month, day) * msPerDay +
                             ((hour * 60 + minute) * 60 + second) * std::int64_t{1000} + milliseconds;
  const std::int64_t utc = local - offsetMinutes * 60'000;
  if (utc < earliestMs || utc >= endMs) return std::nullopt;
  return utc;
}

std::string make(std::chrono::system_clock::time_point now, double clockOffsetSeconds) {
  const auto wholeMs = std::chrono::floor<std::chrono::milliseconds>(now);
  const std::int64_t nowMs = wholeMs.time_since_epoch().count();
  if (std::isfinite(clockOffsetSeconds)) {
    // The part of `now` below one millisecond joins the offset before the cut.
    const double belowMs = std::chrono::duration<double, std::milli>(now - wholeMs).count();
    const double shift = std::floor(belowMs + clockOffsetSeconds * 1000.0);
    // Bounds checked in doubles first: the shift may be far beyond any integer.
    if (shift >= static_cast<double>(earliestMs - nowMs) && shift < static_cast<double>(endMs - nowMs)) {
      return fromMilliseconds(nowMs + static_cast<std::int64_t>(shift));
    }
  }
  return fromMilliseconds(nowMs);
}

}  // namespace sorrelby::RecordStamp
