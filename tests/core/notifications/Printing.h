#pragma once
// Planner values printed as their JSON text in test failures.

#include <ostream>

#include "core/notifications/PlannerValues.h"
#include "core/values/JSONValue.h"

namespace sorrelby::NotificationPlanner {

template <class T>
  requires requires(const T& value) { toJSON(value); }
void PrintTo(const T& value, std::ostream* out) {
  *out << toJSON(value).canonical();
}

}  // namespace sorrelby::NotificationPlanner
