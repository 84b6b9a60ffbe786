#pragma once
// Telling the user, once, which passed appointments the engine presumes done.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/engine/ListedThing.h"
#include "core/engine/Occurrence.h"
#include "core/values/CalendarDate.h"
#include "core/values/LocalDateTime.h"

namespace sorrelby {

class JSONValue;

// The presumed-done appointments to tell now, and the thing and day that headline
// the message. trackerId and day are both present or both absent.
struct PresumedTelling {
  std::optional<std::string> trackerId;
  std::optional<CalendarDate> day;
  // The ids of the open occurrences told now, in list order.
  std::vector<std::string> told;

  friend bool operator==(const PresumedTelling&, const PresumedTelling&) = default;
};

JSONValue toJSON(const PresumedTelling& telling);
// "told" is required; "trackerId" and "day" may be missing or null.
void fromJSON(const JSONValue& json, PresumedTelling& out);

namespace Engine {

// The presumed-done appointments of the last EngineConfig::presumedTellDays days whose
// occurrence id is not in `told`, in list order, each id once; the headline is the latest
// presumed-done day, the first in list order among equal days.
PresumedTelling presumedToTell(const std::vector<ListedThing>& things, CalendarDate today,
                               const std::set<std::string>& told);

// Whether the agenda shows the occurrence as done: an appointment that took place
// (closed as done) or has passed while still open. Without an appointment day, false.
bool isDoneInAgenda(const Occurrence& occurrence, CalendarDate today, const std::optional<LocalDateTime>& now);

}  // namespace Engine
}  // namespace sorrelby
