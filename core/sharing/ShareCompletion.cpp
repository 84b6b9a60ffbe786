#include "core/sharing/ShareCompletion.h"

#include "core/values/JSONCoding.h"

namespace sorrelby {

JSONValue toJSON(const ShareCompletion& completion) {
  JSONObject o;
  put(o, "id", completion.id);
  put(o, "thingId", completion.thingId);
  put(o, "day", completion.day);
  put(o, "doneBy", completion.doneBy);
  put(o, "closes", completion.closes);
  put(o, "recordedAt", completion.recordedAt);
  put(o, "cancelledAt", completion.cancelledAt);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, ShareCompletion& out) {
  const JSONObject& o = json.asObject();
  out = ShareCompletion{required<std::string>(o, "id"),         required<std::string>(o, "thingId"),
                        required<CalendarDate>(o, "day"),       required<std::string>(o, "doneBy"),
                        optional<std::string>(o, "closes"),     required<std::string>(o, "recordedAt"),
                        optional<std::string>(o, "cancelledAt")};
}

}  // namespace sorrelby
