// The one-word optional day: it must agree with std::optional<CalendarDate> in
// everything a record reads of it (presence, day, equality, order, hash),
// whichever side of a comparison each one stands on.

#include <gtest/gtest.h>

#include <compare>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/values/OptionalDate.h"

namespace sorrelby {
namespace optional_date_test {

const std::vector<std::optional<CalendarDate>>& samples() {
  static const std::vector<std::optional<CalendarDate>> list = {
      std::nullopt, CalendarDate::earliest, CalendarDate(-1), CalendarDate(0), CalendarDate(20000), CalendarDate::latest};
  return list;
}

std::string name(const std::optional<CalendarDate>& day) { return day ? day->description() : "<absent>"; }

TEST(OptionalDate, AgreesWithStdOptionalOnEveryPair) {
  const CalendarDate fallback(12345);
  for (const auto& a : samples()) {
    const OptionalDate date(a);
    SCOPED_TRACE(name(a));
    EXPECT_EQ(date.has_value(), a.has_value());
    EXPECT_EQ(static_cast<std::optional<CalendarDate>>(date), a);
    EXPECT_EQ(std::hash<OptionalDate>{}(date), std::hash<std::optional<CalendarDate>>{}(a));
    EXPECT_EQ(date.value_or(fallback), a.value_or(fallback));
    EXPECT_EQ(date == std::nullopt, a == std::nullopt);
    for (const auto& b : samples()) {
      SCOPED_TRACE(name(b));
      const OptionalDate other(b);
      EXPECT_EQ(date == other, a == b);
      EXPECT_EQ(date <=> other, a <=> b);
      EXPECT_EQ(date == b, a == b);
      EXPECT_EQ(b == date, a == b);
      EXPECT_EQ(date <=> b, a <=> b);
      EXPECT_EQ(date < b, a < b);
      EXPECT_EQ(b < date, b < a);
      if (b) {
        EXPECT_EQ(date == *b, a == *b);
        EXPECT_EQ(date < *b, a < *b);
        EXPECT_EQ(*b <= date, *b <= a);
      }
    }
  }
}

TEST(OptionalDate, IsOneDayWideAndReadsLikeAnOptional) {
  static_assert(sizeof(OptionalDate) == sizeof(CalendarDate));
  OptionalDate date;
  EXPECT_FALSE(date);
  EXPECT_THROW((void)date.value(), std::bad_optional_access);
  date = CalendarDate(7);
  EXPECT_EQ(date->dayNumber(), 7);
  EXPECT_EQ(date.value(), CalendarDate(7));
  date.reset();
  EXPECT_EQ(date, std::nullopt);
  EXPECT_EQ(date.emplace(CalendarDate(-3)), CalendarDate(-3));
  EXPECT_TRUE(date.has_value());
}

}  // namespace optional_date_test
}  // namespace sorrelby
