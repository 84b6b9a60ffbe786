#pragma once
// Drafting a thing from the answers of the thing form: which date question to ask,
// and the rule, first due day and last done day that the answers give.

#include <optional>
#include <string>
#include <string_view>

#include "core/engine/DateQuestion.h"
#include "core/engine/Engine.h"
#include "core/engine/ThingAnswers.h"
#include "core/engine/Tracker.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

class JSONValue;

struct ThingDraft {
  // The rule of the tracker to create or update.
  Rule rule;
  // The first due day, when the answers give one.
  std::optional<CalendarDate> dueDate;
  // The day the thing was last done, when the answers give one.
  std::optional<CalendarDate> lastDone;

  friend bool operator==(const ThingDraft&, const ThingDraft&) = default;
};

JSONValue toJSON(const ThingDraft& draft);
// "rule" is required.
void fromJSON(const JSONValue& json, ThingDraft& out);

namespace Engine {

// A one-off thing due on the day stored under its "due" anchor: the anchor schedule
// with key dueAnchorKey, a zero offset and no renewal.
inline const Schedule onceByDate = Schedule::anchor(std::string(dueAnchorKey), DateDuration(), false);

// The date question for these answers.
DateQuestion dateQuestion(const ThingAnswers& answers);

// The draft of the answers. Never fails: a due day that cannot be computed (a span
// beyond any calendar) is left absent, and an error of the `asap` probe gives today.
ThingDraft draft(const ThingAnswers& answers, CalendarDate today);

// The anchor key under which a new thing with this rule keeps its first due day:
// the schedule's own key for an anchor schedule, dueAnchorKey otherwise.
std::string anchorKey(const Rule& rule);

// The note as typed, with CR LF and lone CR made LF and white space and line ends
// trimmed at both ends; absent when nothing is left.
std::optional<std::string> thingNote(std::string_view text);

}  // namespace Engine
}  // namespace sorrelby
