#include "core/engine/PresumedTelling.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "core/engine/Engine.h"
#include "core/engine/EngineConfig.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

JSONValue toJSON(const PresumedTelling& telling) {
  JSONObject o;
  put(o, "trackerId", telling.trackerId);
  put(o, "day", telling.day);
  put(o, "told", telling.told);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, PresumedTelling& out) {
  const JSONObject& o = json.asObject();
  PresumedTelling t;
  t.trackerId = optional<std::string>(o, "trackerId");
  t.day = optional<CalendarDate>(o, "day");
  t.told = required<std::vector<std::string>>(o, "told");
  out = std::move(t);
}

namespace Engine {

PresumedTelling presumedToTell(const std::vector<ListedThing>& things, CalendarDate today,
                               const std::set<std::string>& told) {
  const CalendarDate cutoff = today.adding(-EngineConfig::presumedTellDays);

  // Only recent presumed-done cycles can be told. Sorting just those keeps the order
  // they have among all the things, since the sort is stable.
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < things.size(); ++i) {
    const Cycle& c = things[i].cycle;
    if (c.presumedDone && c.presumedDoneOn && *c.presumedDoneOn >= cutoff) candidates.push_back(i);
  }
  PresumedTelling result;
  if (candidates.empty()) return result;

  std::stable_sort(candidates.begin(), candidates.end(), [&things](std::size_t a, std::size_t b) {
    return thingOrder(things[a].tracker, things[a].cycle, things[b].tracker, things[b].cycle);
  });

  // The occurrences of a tracker id are those of the first thing listed with it.
  std::unordered_map<std::string_view, std::size_t> firstWithId;
  for (std::size_t i = 0; i < things.size(); ++i) firstWithId.emplace(things[i].tracker.id, i);

  for (std::size_t i : candidates) {
    const ListedThing& thing = things[i];
    const CalendarDate day = *thing.cycle.presumedDoneOn;
    const auto& occurrences = things[firstWithId.at(thing.tracker.id)].occurrences;
    const auto occurrence = std::find_if(occurrences.begin(), occurrences.end(), [day](const Occurrence& o) {
      return o.isOpen() && o.appointmentDate == day;
    });
    if (occurrence == occurrences.end() || told.contains(occurrence->id)) continue;
    // An id named twice (a thing listed twice, or occurrences of several things read
    // without an id) is told once; each thing still competes for the headline.
    if (std::find(result.told.begin(), result.told.end(), occurrence->id) == result.told.end()) {
      result.told.push_back(occurrence->id);
    }
    if (!result.day || *result.day < day) {
      result.trackerId = thing.tracker.id;
      result.day = day;
    }
  }
  return result;
}

bool isDoneInAgenda(const Occurrence& occurrence, CalendarDate today, const std::optional<LocalDateTime>& now) {
  if (!occurrence.appointmentDate) return false;
  if (occurrence.outcome) return *occurrence.outcome == Outcome::done;
  return isPast(occurrence, today, now);
}

}  // namespace Engine
}  // namespace sorrelby
