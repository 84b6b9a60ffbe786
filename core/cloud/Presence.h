#pragma once
// When this installation tells the backup service that it is in use: at most once
// per civil day while the user allows it, under an anonymous counter that is
// replaced after 13 months and forgotten when the reports are turned off. The
// presence reporter keeps the state and sends the report; this is its rule.

#include <optional>
#include <string>

#include "core/values/CalendarDate.h"

namespace sorrelby::Presence {

struct State {
  std::optional<std::string> counter;   // the current anonymous counter
  std::optional<CalendarDate> since;    // the day the counter was made
  std::optional<CalendarDate> sentDay;  // the last day a report went through
  bool enabled = false;                 // whether reports are allowed

  friend bool operator==(const State&, const State&) = default;
};

struct Decision {
  bool send = false;    // send a report now
  bool renew = false;   // make a new counter for this report
  bool fresh = false;   // the report starts a counter where there was none
  bool forget = false;  // discard the stored counter

  friend bool operator==(const Decision&, const Decision&) = default;
};

// A counter is renewed on the day 13 calendar months after its `since` day, or later.
inline constexpr int renewalMonths = 13;

// What to do today. Pure.
Decision decision(const State& state, CalendarDate today);

}  // namespace sorrelby::Presence
