#pragma once
// A time of day on a wall clock, in minutes since midnight, without date or zone.
// Equality and hashing compare the minutes only; there is no ordering. The text
// form, its reader and the bridges to instants live with the app's formatting.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace sorrelby {

struct WallTime {
  std::int64_t minutes = 0;

  friend constexpr bool operator==(WallTime a, WallTime b) noexcept { return a.minutes == b.minutes; }
};

}  // namespace sorrelby

template <>
struct std::hash<sorrelby::WallTime> {
  std::size_t operator()(sorrelby::WallTime time) const noexcept { return std::hash<std::int64_t>{}(time.minutes); }
};
