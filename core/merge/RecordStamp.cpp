#include "core/merge/RecordStamp.h"

#include <cmath>
#include <cstdio>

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
  char text[64];
  const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", static_cast<int>(civil.year),
                              static_cast<int>(civil.month), static_cast<int>(civil.day),
                              static_cast<int>(inDay / 3'600'000), static_cast<int>(inDay / 60'000 % 60),
                              static_cast<int>(inDay / 1000 % 60));
  std::string out(text, static_cast<std::size_t>(n));
  if (withMilliseconds) {
    std::snprintf(text, sizeof text, ".%03d", static_cast<int>(inDay % 1000));
    out += text;
  }
  out += 'Z';
  return out;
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
