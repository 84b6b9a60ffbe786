#include "core/layout/WholeDay.h"

#include <algorithm>
#include <utility>

#include "core/values/JSONCoding.h"

namespace sorrelby {

JSONValue toJSON(const WholeDayItem& item) {
  JSONObject o;
  put(o, "id", item.id);
  put(o, "first", item.first);
  put(o, "last", item.last);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, WholeDayItem& out) {
  const JSONObject& o = json.asObject();
  out = WholeDayItem{required<std::string>(o, "id"), required<CalendarDate>(o, "first"),
                     required<CalendarDate>(o, "last")};
}

JSONValue toJSON(const WholeDayPlacement& placement) {
  JSONObject o;
  put(o, "id", placement.id);
  put(o, "first", placement.first);
  put(o, "last", placement.last);
  put(o, "row", placement.row);
  put(o, "continuesBefore", placement.continuesBefore);
  put(o, "continuesAfter", placement.continuesAfter);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, WholeDayPlacement& out) {
  const JSONObject& o = json.asObject();
  out = WholeDayPlacement{required<std::string>(o, "id"),       required<std::int64_t>(o, "first"),
                          required<std::int64_t>(o, "last"),    required<std::int64_t>(o, "row"),
                          required<bool>(o, "continuesBefore"), required<bool>(o, "continuesAfter")};
}

namespace Engine {

std::vector<WholeDayPlacement> wholeDayRows(const std::vector<WholeDayItem>& items, CalendarDate from,
                                            CalendarDate to) {
  if (to < from) return {};
  // Every index below lies within 0...to - from, so no difference of days can overflow
  // unless the shown range itself does.
  const std::int64_t lastIndex = from.daysTo(to);
  struct Shown {
    const WholeDayItem* item;
    std::int64_t start, end;
    bool before, after;
  };
  std::vector<Shown> shown;
  for (const WholeDayItem& item : items) {
    const CalendarDate endDay = std::max(item.first, item.last);
    if (endDay < from || item.first > to) continue;
    shown.push_back({&item, item.first < from ? 0 : from.daysTo(item.first),
                     endDay > to ? lastIndex : from.daysTo(endDay), item.first < from, endDay > to});
  }
  std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
    if (a.start != b.start) return a.start < b.start;
    return a.end - a.start > b.end - b.start;
  });
  std::vector<std::vector<bool>> rows;  // taken cells
  const auto cells = static_cast<std::size_t>(lastIndex) + 1;
  std::vector<WholeDayPlacement> placements;
  placements.reserve(shown.size());
  for (const Shown& s : shown) {
    const auto lo = static_cast<std::size_t>(s.start), hi = static_cast<std::size_t>(s.end);
    std::size_t r = 0;
    for (; r < rows.size(); ++r) {
      if (std::none_of(rows[r].begin() + static_cast<std::ptrdiff_t>(lo), rows[r].begin() + static_cast<std::ptrdiff_t>(hi) + 1,
                       [](bool taken) { return taken; })) {
        break;
      }
    }
    if (r == rows.size()) rows.emplace_back(cells, false);
    std::fill(rows[r].begin() + static_cast<std::ptrdiff_t>(lo), rows[r].begin() + static_cast<std::ptrdiff_t>(hi) + 1, true);
    placements.push_back({s.item->id, s.start, s.end, static_cast<std::int64_t>(r), s.before, s.after});
  }
  return placements;
}

}  // namespace Engine
}  // namespace sorrelby
