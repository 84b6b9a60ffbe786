#pragma once
// The coming cycles of a thing that recurs on an interval or in a season, ahead of
// time: when each may be done or booked, when it is due, and its last day.

#include <cstddef>
#include <vector>

#include "core/engine/Cycle.h"
#include "core/engine/EngineInput.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

class JSONValue;

struct ProjectedWindow {
  // The first day of the window.
  CalendarDate from;
  // The projected due day of that cycle.
  CalendarDate due;
  // The last day of the window.
  CalendarDate end;

  friend bool operator==(const ProjectedWindow&, const ProjectedWindow&) = default;
};

JSONValue toJSON(const ProjectedWindow& window);
void fromJSON(const JSONValue& json, ProjectedWindow& out);

namespace Engine {

// The most windows a projection gives, so that a zero step or a far last day ends.
inline constexpr std::size_t maxProjectedWindows = 120;

// The thing's coming windows whose first day is not after `until`, earliest first, at most
// maxProjectedWindows. None for a thing paused, dismissed, ended or needing input, nor for
// an anchor or single thing. Fails as computeCycle does, and with EngineError::invalidState
// where the stored wait or span is too large to count with.
std::vector<ProjectedWindow> projectedWindows(const EngineInput& input, CalendarDate until);

// The same from the cycle computeCycle gave for this input, without computing it again.
// Past the cycle, a projection reads the thing's rule alone: the second form needs no
// engine input.
std::vector<ProjectedWindow> projectedWindows(const EngineInput& input, const Cycle& cycle, CalendarDate until);
std::vector<ProjectedWindow> projectedWindows(const Tracker& tracker, const Cycle& cycle, CalendarDate until);

}  // namespace Engine
}  // namespace sorrelby
