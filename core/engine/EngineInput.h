#pragma once
// One thing as the engine sees it: the tracker, all its occurrences, its anchor
// days, and the caller's today and now.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/Occurrence.h"
#include "core/engine/Tracker.h"
#include "core/values/CalendarDate.h"
#include "core/values/LocalDateTime.h"

namespace sorrelby {

class JSONValue;

// A thing's anchor days by key; looked up with string_view keys without a copy.
using AnchorDays = std::map<std::string, CalendarDate, std::less<>>;

struct EngineInput {
  // The user's current day.
  CalendarDate today{};
  Tracker tracker{};
  // All of the thing's cycles, in the caller's order (rules that take "the first" one follow it).
  std::vector<Occurrence> occurrences{};
  // Besides the keys of anchor schedules it may hold "due" (Engine::dueAnchorKey).
  AnchorDays anchors{};
  // The current moment; when absent, times of day are ignored.
  std::optional<LocalDateTime> now{};

  // The same input with its occurrences replaced by Engine::counting of them.
  EngineInput counted() const;
};

JSONValue toJSON(const EngineInput& input);
// "today" and "tracker" are required; missing "occurrences", "anchors" and "now"
// give an empty list, an empty map and no moment.
void fromJSON(const JSONValue& json, EngineInput& out);

}  // namespace sorrelby
