#include "core/engine/ThingAnswers.h"

#include "core/values/JSONCoding.h"

namespace sorrelby {

JSONValue toJSON(const ThingAnswers& answers) {
  JSONObject o;
  put(o, "base", answers.base);
  put(o, "isOwn", answers.isOwn);
  put(o, "hasHistory", answers.hasHistory);
  put(o, "comesBack", answers.comesBack);
  put(o, "every", answers.every);
  put(o, "mode", answers.mode);
  put(o, "waitDays", answers.waitDays);
  put(o, "date", answers.date);
  put(o, "lastDone", answers.lastDone);
  put(o, "validUntil", answers.validUntil);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, ThingAnswers& out) {
  const JSONObject& o = json.asObject();
  ThingAnswers a;
  a.base = optional<Rule>(o, "base");
  a.isOwn = required<bool>(o, "isOwn");
  a.hasHistory = required<bool>(o, "hasHistory");
  a.comesBack = required<bool>(o, "comesBack");
  a.every = required<DateDuration>(o, "every");
  a.mode = required<Mode>(o, "mode");
  a.waitDays = required<std::int64_t>(o, "waitDays");
  a.date = optional<DateAnswer>(o, "date");
  a.lastDone = optional<CalendarDate>(o, "lastDone");
  a.validUntil = optional<CalendarDate>(o, "validUntil");
  out = std::move(a);
}

}  // namespace sorrelby
