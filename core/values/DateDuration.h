#pragma once
// A signed span of years, months, weeks and days, held as written (not normalised):
// P1Y and P12M are different values, and so are P0D and -P0D.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "core/values/Checked.h"

namespace sorrelby {

class JSONValue;

class DateDuration {
 public:
  constexpr DateDuration() noexcept = default;
  constexpr DateDuration(std::int64_t years, std::int64_t months, std::int64_t weeks, std::int64_t days,
                         bool isNegative = false) noexcept
      : isNegative_(isNegative), years_(years), months_(months), weeks_(weeks), days_(days) {}

  // Throw ArithmeticOverflow for the smallest 64-bit number, whose magnitude has no field to go in.
  static constexpr DateDuration ofDays(std::int64_t n) { return {0, 0, 0, magnitude(n), n < 0}; }
  static constexpr DateDuration ofMonths(std::int64_t n) { return {0, magnitude(n), 0, 0, n < 0}; }

  // Reads "P1Y2M3W4D", "-P2W", "P0D": units in the order Y, M, W, D, each at most once,
  // with at least one. Throws CoreError::invalidDuration carrying the whole text.
  static DateDuration parsing(std::string_view text);

  constexpr bool isNegative() const noexcept { return isNegative_; }
  constexpr std::int64_t years() const noexcept { return years_; }
  constexpr std::int64_t months() const noexcept { return months_; }
  constexpr std::int64_t weeks() const noexcept { return weeks_; }
  constexpr std::int64_t days() const noexcept { return days_; }

  // The same span the other way: the sign flipped, every field kept.
  constexpr DateDuration backwards() const noexcept { return {years_, months_, weeks_, days_, !isNegative_}; }

  // Signed totals; throw ArithmeticOverflow beyond the 64-bit range.
  std::int64_t totalMonths() const;
  std::int64_t totalDays() const;
  // Years as 365.25 days and months as 30.4375 days, rounded half away from zero.
  std::int64_t approxDays() const;

  std::string description() const;

  friend constexpr bool operator==(const DateDuration&, const DateDuration&) = default;

 private:
  static constexpr std::int64_t magnitude(std::int64_t n) {
    if (n == std::numeric_limits<std::int64_t>::min()) throw ArithmeticOverflow("span too long to hold");
    return n < 0 ? -n : n;
  }

  bool isNegative_ = false;
  std::int64_t years_ = 0;
  std::int64_t months_ = 0;
  std::int64_t weeks_ = 0;
  std::int64_t days_ = 0;
};

JSONValue toJSON(const DateDuration& span);
void fromJSON(const JSONValue& json, DateDuration& out);

}  // namespace sorrelby

template <>
struct std::hash<sorrelby::DateDuration> {
  std::size_t operator()(const sorrelby::DateDuration& d) const noexcept {
    std::size_t h = std::hash<bool>{}(d.isNegative());
    for (std::int64_t f : {d.years(), d.months(), d.weeks(), d.days()})
      h = h * 1000003u ^ std::hash<std::int64_t>{}(f);
    return h;
  }
};
