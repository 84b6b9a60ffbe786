#pragma once
// A month and a day without a year, a season bound. February allows 28 days,
// so every month-day names a real day in every year.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/values/CalendarDate.h"

namespace sorrelby {

class JSONValue;

class MonthDay {
 public:
  // Validating construction; throws CoreError::invalidDate with "month-day" in plain decimal (2-29).
  static MonthDay fromMonthDay(std::int64_t month, std::int64_t day);
  // January 1st; exists so containers and decoders can default-construct.
  constexpr MonthDay() noexcept = default;
  // The text reader of stored month-days ("03-21"); see the .cpp for its exact rules.
  static MonthDay parsing(std::string_view text);

  constexpr std::int64_t month() const noexcept { return month_; }
  constexpr std::int64_t day() const noexcept { return day_; }
  // This month-day in the given year.
  CalendarDate dateIn(std::int64_t year) const;
  std::string description() const;

  friend constexpr bool operator==(const MonthDay&, const MonthDay&) = default;

 private:
  constexpr MonthDay(std::int64_t month, std::int64_t day) noexcept : month_(month), day_(day) {}
  std::int64_t month_ = 1;
  std::int64_t day_ = 1;
};

JSONValue toJSON(const MonthDay& md);
void fromJSON(const JSONValue& json, MonthDay& out);

}  // namespace sorrelby

template <>
struct std::hash<sorrelby::MonthDay> {
  std::size_t operator()(const sorrelby::MonthDay& md) const noexcept {
    return std::hash<std::int64_t>{}(md.month() * 64 + md.day());
  }
};
