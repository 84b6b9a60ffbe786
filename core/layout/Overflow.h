#pragma once
// Sums on stored numbers in the layout, which cannot fail: a value that would
// overflow, or a day beyond the days the engine counts with, is left out.

#include <cstdint>
#include <optional>

#include "core/engine/Engine.h"
#include "core/values/CalendarDate.h"
#include "core/values/Checked.h"

namespace sorrelby::layout {

// The result of `sum` (checked arithmetic of core/values/Checked.h), or none where it overflows.
template <class Sum>
auto unlessOverflowing(Sum sum) -> std::optional<decltype(sum())> {
  try {
    return sum();
  } catch (const ArithmeticOverflow&) {
    return std::nullopt;
  }
}

// `day` moved by `days`, or none where that overflows or leaves the years 1 to 9999.
inline std::optional<CalendarDate> computableDayAfter(CalendarDate day, std::int64_t days) {
  const auto moved = unlessOverflowing([&] { return day.adding(days); });
  if (!moved || !Engine::isComputable(*moved)) return std::nullopt;
  return moved;
}

}  // namespace sorrelby::layout
