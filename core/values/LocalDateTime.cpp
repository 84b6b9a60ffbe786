#include "core/values/LocalDateTime.h"

#include "core/values/CoreError.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace {

bool twoDigits(std::string_view s) {
  return s.size() == 2 && s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9';
}

}  // namespace

std::optional<std::int64_t> LocalDateTime::minutesOf(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) return std::nullopt;
  const std::string_view h = text.substr(0, colon), m = text.substr(colon + 1);
  if (!twoDigits(h) || !twoDigits(m)) return std::nullopt;
  const int hours = (h[0] - '0') * 10 + (h[1] - '0');
  const int minutes = (m[0] - '0') * 10 + (m[1] - '0');
  if (hours > 23 || minutes > 59) return std::nullopt;
  return hours * 60 + minutes;
}

std::string LocalDateTime::time(std::int64_t minutes) {
  const std::int64_t hours = minutes / 60;
  const std::int64_t rest = minutes - 60 * hours;
  auto two = [](std::int64_t n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
  };
  return two(hours) + ":" + two(rest);
}

LocalDateTime LocalDateTime::parsing(std::string_view text) {
  const std::size_t t = text.find('T');
  if (t == std::string_view::npos || text.find('T', t + 1) != std::string_view::npos) {
    throw CoreError::invalidDate(std::string(text));
  }
  const auto minutes = minutesOf(text.substr(t + 1));
  if (!minutes) throw CoreError::invalidDate(std::string(text));
  return LocalDateTime(CalendarDate::parsing(text.substr(0, t)), *minutes);
}

std::string LocalDateTime::description() const { return date_.description() + "T" + time(minutes_); }

JSONValue toJSON(const LocalDateTime& moment) { return JSONValue(moment.description()); }

void fromJSON(const JSONValue& json, LocalDateTime& out) { out = LocalDateTime::parsing(json.asString()); }

}  // namespace sorrelby
