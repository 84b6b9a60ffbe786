#pragma once
// What the user answered in the thing form, gathered into one value. Engine::draft
// (ThingDraft.h) turns it into the rule and days of the thing to create or update.

#include <cstdint>
#include <optional>

#include "core/engine/DateAnswer.h"
#include "core/engine/Tracker.h"
#include "core/values/CalendarDate.h"
#include "core/values/DateDuration.h"

namespace sorrelby {

class JSONValue;

// JSON coding but no equality.
struct ThingAnswers {
  // The rule the thing starts from; absent for a thing answered from scratch.
  std::optional<Rule> base;
  // The answered mode replaces that of `base` (a task then gets no wait); with
  // `hasHistory` false it makes the date question `when` whatever `base` is.
  bool isOwn = false;
  // The thing has been done before.
  bool hasHistory = false;
  // Whether the thing comes back; read by the question `when`.
  bool comesBack = false;
  // The answered rhythm, used as given (sign included).
  DateDuration every;
  Mode mode = Mode::appointment;
  // Typical days from booking to appointment; used only in appointment mode.
  std::int64_t waitDays = 0;
  // The answer to `when`.
  std::optional<DateAnswer> date;
  // The answer to `lastTime`.
  std::optional<CalendarDate> lastDone;
  // The answer to `validity`.
  std::optional<CalendarDate> validUntil;
};

JSONValue toJSON(const ThingAnswers& answers);
// Requires "isOwn", "hasHistory", "comesBack", "every", "mode" and "waitDays".
void fromJSON(const JSONValue& json, ThingAnswers& out);

}  // namespace sorrelby
