#pragma once
// A moment on the universal time line: seconds since 1970-01-01 00:00 UTC, with a
// fraction. Instants compare exactly (no tolerance), so two values read from the
// same source are equal only when they are the same moment to the last bit.

#include <compare>
#include <cstddef>
#include <functional>

namespace sorrelby {

struct Instant {
  double secondsSince1970 = 0;

  static constexpr Instant fromSeconds(double seconds) noexcept { return Instant{seconds}; }
  constexpr Instant adding(double seconds) const noexcept { return Instant{secondsSince1970 + seconds}; }
  constexpr double secondsUntil(Instant later) const noexcept { return later.secondsSince1970 - secondsSince1970; }

  friend constexpr bool operator==(Instant a, Instant b) noexcept { return a.secondsSince1970 == b.secondsSince1970; }
  friend constexpr auto operator<=>(Instant a, Instant b) noexcept { return a.secondsSince1970 <=> b.secondsSince1970; }
};

}  // namespace sorrelby

template <>
struct std::hash<sorrelby::Instant> {
  std::size_t operator()(sorrelby::Instant instant) const noexcept {
    // +0 and -0 are one moment: hash them alike.
    double s = instant.secondsSince1970 == 0 ? 0.0 : instant.secondsSince1970;
    return std::hash<double>{}(s);
  }
};
