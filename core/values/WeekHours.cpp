#include "core/values/WeekHours.h"

#include "core/values/JSONCoding.h"

namespace sorrelby {

JSONValue toJSON(const WeekHours& hours) {
  JSONObject object;
  put(object, "start", hours.start);
  put(object, "end", hours.end);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, WeekHours& out) {
  const JSONObject& object = json.asObject();
  out = WeekHours{.start = required<std::int64_t>(object, "start"), .end = required<std::int64_t>(object, "end")};
}

}  // namespace sorrelby
