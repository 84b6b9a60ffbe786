#pragma once
// Days as the tests write them.

#include "core/values/CalendarDate.h"

namespace sorrelby::testing {

// The day of an ISO date: D("2026-01-05").
inline CalendarDate D(const char* text) { return CalendarDate::parsing(text); }

}  // namespace sorrelby::testing
