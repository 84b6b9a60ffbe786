#pragma once
// The whole-day lane above the hours: items that take whole days (all-day events, things
// planned or done on a day without a time) packed into rows over the shown days, so that no
// two items of a row share a day.

#include <cstdint>
#include <string>
#include <vector>

#include "core/values/CalendarDate.h"

namespace sorrelby {

class JSONValue;

struct WholeDayItem {
  // The caller's key of the item.
  std::string id;
  CalendarDate first;
  // Inclusive; a last day before the first counts as the first.
  CalendarDate last;

  friend bool operator==(const WholeDayItem&, const WholeDayItem&) = default;
};

// Days are indexes counted from the first shown day; rows count from 0 at the top.
struct WholeDayPlacement {
  std::string id;
  std::int64_t first = 0;
  // Inclusive.
  std::int64_t last = 0;
  std::int64_t row = 0;
  bool continuesBefore = false;
  bool continuesAfter = false;

  friend bool operator==(const WholeDayPlacement&, const WholeDayPlacement&) = default;
};

JSONValue toJSON(const WholeDayItem& item);
void fromJSON(const JSONValue& json, WholeDayItem& out);
JSONValue toJSON(const WholeDayPlacement& placement);
void fromJSON(const JSONValue& json, WholeDayPlacement& out);

namespace Engine {

// The items that meet the days from...to (inclusive), each in the first row, from the top,
// in which its days are free: in the order of their first shown day, the longer first on
// the same day, then as given. No days (to before from) give no placements.
std::vector<WholeDayPlacement> wholeDayRows(const std::vector<WholeDayItem>& items, CalendarDate from, CalendarDate to);

}  // namespace Engine
}  // namespace sorrelby
