#pragma once
// A day that may be absent, in the room of one day: what a record keeps for its
// many optional days (an occurrence has eight), half the size of
// std::optional<CalendarDate>.
//
// It reads like std::optional<CalendarDate> (has_value, *, ->, value, value_or,
// ==, <=>, the same hash) and converts to and from it. Absent is held as a day
// number no calendar reaches (the smallest 64-bit number), so absent orders
// before every day, as std::optional orders nullopt.

#include <compare>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

#include "core/values/CalendarDate.h"

namespace sorrelby {

class OptionalDate {
 public:
  using value_type = CalendarDate;

  constexpr OptionalDate() noexcept = default;
  constexpr OptionalDate(std::nullopt_t) noexcept {}  // NOLINT(google-explicit-constructor): as std::optional
  // The one day number that marks absence is not a day any reader or sum makes.
  constexpr OptionalDate(CalendarDate date) noexcept : date_(date) {}  // NOLINT(google-explicit-constructor)
  constexpr OptionalDate(const std::optional<CalendarDate>& date) noexcept  // NOLINT(google-explicit-constructor)
      : date_(date ? *date : absent) {}

  constexpr bool has_value() const noexcept { return date_ != absent; }
  constexpr explicit operator bool() const noexcept { return has_value(); }
  // Only when a day is present.
  constexpr const CalendarDate& operator*() const noexcept { return date_; }
  constexpr const CalendarDate* operator->() const noexcept { return &date_; }
  // Throws std::bad_optional_access when absent.
  constexpr CalendarDate value() const {
    if (!has_value()) throw std::bad_optional_access();
    return date_;
  }
  constexpr CalendarDate value_or(CalendarDate fallback) const noexcept { return has_value() ? date_ : fallback; }
  constexpr void reset() noexcept { date_ = absent; }
  constexpr CalendarDate& emplace(CalendarDate date) noexcept {
    date_ = date;
    return date_;
  }

  constexpr operator std::optional<CalendarDate>() const noexcept {  // NOLINT(google-explicit-constructor)
    if (!has_value()) return std::nullopt;
    return date_;
  }

  // Absent equals only absent and orders before every day.
  friend constexpr bool operator==(const OptionalDate&, const OptionalDate&) = default;
  friend constexpr auto operator<=>(const OptionalDate&, const OptionalDate&) = default;
  // As above, and ahead of std::optional's own templates, which would read an
  // absent OptionalDate as a present value.
  friend constexpr bool operator==(const OptionalDate& a, const std::optional<CalendarDate>& b) noexcept {
    return a == OptionalDate(b);
  }
  friend constexpr std::strong_ordering operator<=>(const OptionalDate& a,
                                                    const std::optional<CalendarDate>& b) noexcept {
    return a <=> OptionalDate(b);
  }
  friend constexpr bool operator==(const OptionalDate& a, CalendarDate b) noexcept { return a.date_ == b; }
  friend constexpr std::strong_ordering operator<=>(const OptionalDate& a, CalendarDate b) noexcept {
    return a.date_ <=> b;
  }
  friend constexpr bool operator==(const OptionalDate& a, std::nullopt_t) noexcept { return !a.has_value(); }
  friend constexpr std::strong_ordering operator<=>(const OptionalDate& a, std::nullopt_t) noexcept {
    return a.has_value() ? std::strong_ordering::greater : std::strong_ordering::equal;
  }

 private:
  static constexpr CalendarDate absent{std::numeric_limits<std::int64_t>::min()};
  CalendarDate date_ = absent;
};

}  // namespace sorrelby

template <>
struct std::hash<sorrelby::OptionalDate> {
  // The hash of the same std::optional<CalendarDate>.
  std::size_t operator()(const sorrelby::OptionalDate& date) const noexcept {
    return std::hash<std::optional<sorrelby::CalendarDate>>{}(date);
  }
};
