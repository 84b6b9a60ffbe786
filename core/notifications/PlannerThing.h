#pragma once
// The planner's thing of a tracker written over a thing kept from an earlier input:
// what a caller that builds the planner's input again and again uses to refill the
// same things, their texts keeping their buffers.

#include <set>
#include <span>
#include <string>

#include "core/notifications/PlannerValues.h"

namespace sorrelby::NotificationPlanner {

// `thing` made equal to Thing::forTracker(tracker, cycle, occurrences, told), every
// member written, whatever it held before. Never fails.
void refill(Thing& thing, const Tracker& tracker, const Cycle& cycle, std::span<const Occurrence* const> occurrences,
            const std::set<std::string>& told);

}  // namespace sorrelby::NotificationPlanner
