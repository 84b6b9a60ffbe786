#include "core/engine/EngineInput.h"

#include "core/engine/Engine.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

EngineInput EngineInput::counted() const {
  EngineInput result = *this;
  result.occurrences = Engine::counting(occurrences);
  return result;
}

JSONValue toJSON(const EngineInput& input) {
  JSONObject anchors;
  for (const auto& [key, day] : input.anchors) anchors.set(key, toJSON(day));
  JSONObject o;
  put(o, "today", input.today);
  put(o, "tracker", input.tracker);
  put(o, "occurrences", input.occurrences);
  o.set("anchors", JSONValue(std::move(anchors)));
  put(o, "now", input.now);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, EngineInput& out) {
  const JSONObject& o = json.asObject();
  EngineInput input;
  input.today = required<CalendarDate>(o, "today");
  input.tracker = required<Tracker>(o, "tracker");
  input.occurrences = optional<std::vector<Occurrence>>(o, "occurrences").value_or(std::vector<Occurrence>{});
  if (const JSONValue* anchors = o.find("anchors"); anchors != nullptr && !anchors->isNull()) {
    for (const auto& [key, day] : anchors->asObject()) input.anchors.insert_or_assign(key, decodeAs<CalendarDate>(day));
  }
  input.now = optional<LocalDateTime>(o, "now");
  out = std::move(input);
}

}  // namespace sorrelby
