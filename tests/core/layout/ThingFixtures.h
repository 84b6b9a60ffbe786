#pragma once
// One thing built by hand for the tests of its windows, and the code of the engine error a
// computation ends with.

#include <cstdint>
#include <string>
#include <utility>

#include "core/engine/EngineError.h"
#include "core/engine/EngineInput.h"

namespace sorrelby::thingfixtures {

// A thing started on 1 January 2024 with this rule, on 15 January 2025, without occurrences.
inline EngineInput inputWith(Schedule schedule, Mode mode, std::int64_t wait) {
  EngineInput input;
  input.today = CalendarDate::parsing("2025-01-15");
  input.tracker = Tracker{.id = "t",
                          .title = "t",
                          .startDate = CalendarDate::parsing("2024-01-01"),
                          .rule = Rule{std::move(schedule), mode, wait}};
  return input;
}

// The code of the EngineError that `compute` throws, or "none".
template <class Compute>
std::string engineErrorCode(Compute&& compute) {
  try {
    compute();
  } catch (const EngineError& error) {
    return std::string(error.code());
  }
  return "none";
}

}  // namespace sorrelby::thingfixtures
