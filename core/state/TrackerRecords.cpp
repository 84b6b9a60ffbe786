#include "core/state/TrackerRecords.h"

#include "core/values/JSONCoding.h"

namespace sorrelby {

JSONValue toJSON(const OccurrenceRecord& record) {
  JSONObject object;
  put(object, "trackerId", record.trackerId);
  put(object, "occurrence", record.occurrence);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, OccurrenceRecord& out) {
  const JSONObject& object = json.asObject();
  OccurrenceRecord record;
  record.trackerId = required<std::string>(object, "trackerId");
  record.occurrence = required<Occurrence>(object, "occurrence");
  out = std::move(record);
}

std::optional<JSONValue> unknownPartAfterReading(const JSONValue& stored, const OccurrenceRecord& record) {
  // The members that toJSON(record) writes: "trackerId" as a text, "occurrence" as an object.
  return stored.unknownPartBy([&record](std::string_view name, const JSONValue& member) -> std::optional<JSONValue> {
    if (name == "trackerId") return std::nullopt;
    if (name == "occurrence") return unknownPartAfterReading(member, record.occurrence);
    return member;
  });
}

JSONValue toJSON(const AnchorRecord& record) {
  JSONObject object;
  put(object, "trackerId", record.trackerId);
  put(object, "key", record.key);
  put(object, "date", record.date);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, AnchorRecord& out) {
  const JSONObject& object = json.asObject();
  AnchorRecord record;
  record.trackerId = required<std::string>(object, "trackerId");
  record.key = required<std::string>(object, "key");
  record.date = required<CalendarDate>(object, "date");
  out = std::move(record);
}

}  // namespace sorrelby
