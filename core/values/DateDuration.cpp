#include "core/values/DateDuration.h"

#include <cmath>
#include <limits>

#include "core/values/Checked.h"
#include "core/values/CoreError.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

std::int64_t DateDuration::totalMonths() const {
  const std::int64_t m = checkedAdd(checkedMul(years_, 12), months_);
  return isNegative_ ? checkedNeg(m) : m;
}

std::int64_t DateDuration::totalDays() const {
  const std::int64_t d = checkedAdd(checkedMul(weeks_, 7), days_);
  return isNegative_ ? checkedNeg(d) : d;
}

std::int64_t DateDuration::approxDays() const {
  const std::int64_t exactDays = checkedAdd(checkedMul(weeks_, 7), days_);
  const double approx = static_cast<double>(years_) * 365.25 + static_cast<double>(months_) * 30.4375 +
                        static_cast<double>(exactDays);
  const double rounded = std::round(approx);  // halves away from zero
  // 2^63 as a double; anything at or beyond it does not fit.
  constexpr double limit = 9223372036854775808.0;
  if (!std::isfinite(rounded) || rounded >= limit || rounded < -limit) {
    throw ArithmeticOverflow("duration too long to count in days");
  }
  const auto n = static_cast<std::int64_t>(rounded);
  return isNegative_ ? checkedNeg(n) : n;
}

std::string DateDuration::description() const {
  std::string out = isNegative_ ? "-P" : "P";
  const std::size_t start = out.size();
  if (years_ != 0) out += std::to_string(years_) + "Y";
  if (months_ != 0) out += std::to_string(months_) + "M";
  if (weeks_ != 0) out += std::to_string(weeks_) + "W";
  if (days_ != 0 || out.size() == start) out += std::to_string(days_) + "D";
  return out;
}

DateDuration DateDuration::parsing(std::string_view text) {
  auto fail = [&] { return CoreError::invalidDuration(std::string(text)); };
  std::string_view rest = text;
  bool negative = false;
  if (!rest.empty() && rest.front() == '-') {
    negative = true;
    rest.remove_prefix(1);
  }
  if (rest.empty() || rest.front() != 'P') throw fail();
  rest.remove_prefix(1);

  static constexpr char units[] = {'Y', 'M', 'W', 'D'};
  std::int64_t fields[4] = {0, 0, 0, 0};
  int nextUnit = 0;  // index of the first unit still allowed
  bool anyUnit = false;
  bool pending = false;
  std::int64_t number = 0;
  for (char c : rest) {
    if (c >= '0' && c <= '9') {
      if (__builtin_mul_overflow(number, 10, &number) || __builtin_add_overflow(number, c - '0', &number)) {
        throw fail();
      }
      pending = true;
      continue;
    }
    int unit = -1;
    for (int u = nextUnit; u < 4; ++u) {
      if (units[u] == c) unit = u;
    }
    if (unit < 0 || !pending) throw fail();
    fields[unit] = number;
    nextUnit = unit + 1;
    anyUnit = true;
    pending = false;
    number = 0;
  }
  if (pending || !anyUnit) throw fail();
  return DateDuration(fields[0], fields[1], fields[2], fields[3], negative);
}

JSONValue toJSON(const DateDuration& span) { return JSONValue(span.description()); }

void fromJSON(const JSONValue& json, DateDuration& out) { out = DateDuration::parsing(json.asString()); }

}  // namespace sorrelby
