#include "Sorrelby/detail/DayHours.h"

#include <algorithm>

#include "core/values/Checked.h"

namespace sorrelby::DayHours {

std::vector<Row> rows(CalendarDate day, const std::vector<DayBlock>& blocks, const WeekHours& weekHours,
                      const std::set<std::int64_t>& free, CalendarDate today, std::int64_t nowMinute) {
  std::int64_t first = weekHours.start;
  if (day == today) first = std::max(first, std::min(weekHours.end, floorDiv(nowMinute, 60)));
  std::vector<Row> listed;
  for (std::int64_t hour = first; hour < weekHours.end; ++hour) {
    Row row{hour, free.contains(hour), {}, 1};
    for (const DayBlock& block : blocks) {
      if (block.start.minutes >= hour * 60 && block.start.minutes < hour * 60 + 60) row.blocks.push_back(block);
    }
    row.opacity = row.isFree || !row.blocks.empty() ? 1 : 0.5;
    listed.push_back(std::move(row));
  }
  return listed;
}

}  // namespace sorrelby::DayHours
