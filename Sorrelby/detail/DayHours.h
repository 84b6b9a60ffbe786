#pragma once
// The hours of one day as the choose-a-day form lists them: one row per hour of the
// day's visible span, from the hour in progress on today, each free for the thing or
// showing the blocks that start in it.

#include <cstdint>
#include <set>
#include <vector>

#include "Sorrelby/detail/DayBlocks.h"
#include "core/values/WeekHours.h"
#include "core/values/CalendarDate.h"

namespace sorrelby::DayHours {

struct Row {
  std::int64_t hour = 0;
  bool isFree = false;
  // The blocks that start in the hour, in the day's order.
  std::vector<DayBlock> blocks;
  // 1 when the hour is free or a block starts in it, else 0.5.
  double opacity = 1;

  friend bool operator==(const Row&, const Row&) = default;
};

// Rows for the hours from the first hour (on today, the hour in progress, never past
// the end hour) up to, not including, the end hour. `free` holds the free hours.
std::vector<Row> rows(CalendarDate day, const std::vector<DayBlock>& blocks, const WeekHours& weekHours,
                      const std::set<std::int64_t>& free, CalendarDate today, std::int64_t nowMinute);

}  // namespace sorrelby::DayHours
