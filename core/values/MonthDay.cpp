#include "core/values/MonthDay.h"

#include <charconv>
#include <vector>

#include "core/values/CoreError.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace {

constexpr std::int64_t monthLimits[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The general integer reader: one optional leading "+" or "-", then ASCII digits.
std::optional<std::int64_t> readInteger(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::int64_t n = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return n;
}

}  // namespace

MonthDay MonthDay::fromMonthDay(std::int64_t month, std::int64_t day) {
  if (month < 1 || month > 12 || day < 1 || day > monthLimits[month - 1]) {
    throw CoreError::invalidDate(std::to_string(month) + "-" + std::to_string(day));
  }
  return MonthDay(month, day);
}

MonthDay MonthDay::parsing(std::string_view text) {
  auto fail = [&] { return CoreError::invalidDate(std::string(text)); };
  // Split at every "-", dropping empty pieces: 03--21 and -03-21 read as 03-21.
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t dash = text.find('-', start);
    const std::size_t end = dash == std::string_view::npos ? text.size() : dash;
    if (end > start) pieces.push_back(text.substr(start, end - start));
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  if (pieces.size() != 2) throw fail();
  std::int64_t numbers[2];
  for (int i = 0; i < 2; ++i) {
    // Two bytes of a valid reading are two ASCII characters; anything else is refused anyway.
    if (pieces[i].size() != 2) throw fail();
    const auto n = readInteger(pieces[i]);
    if (!n) throw fail();
    numbers[i] = *n;
  }
  return fromMonthDay(numbers[0], numbers[1]);
}

CalendarDate MonthDay::dateIn(std::int64_t year) const {
  return CalendarDate(CalendarDate::daysFromCivil(year, month_, day_));
}

std::string MonthDay::description() const {
  auto two = [](std::int64_t n) { return n < 10 && n >= 0 ? "0" + std::to_string(n) : std::to_string(n); };
  return two(month_) + "-" + two(day_);
}

JSONValue toJSON(const MonthDay& md) { return JSONValue(md.description()); }

void fromJSON(const JSONValue& json, MonthDay& out) { out = MonthDay::parsing(json.asString()); }

}  // namespace sorrelby
