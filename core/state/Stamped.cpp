#include "core/state/Stamped.h"

namespace sorrelby {

namespace detail {

JSONValue stampedJSON(JSONValue value, const std::string& updatedAt, const std::string& updatedBy) {
  JSONObject object;
  object.set("value", std::move(value));
  object.set("updatedAt", JSONValue(updatedAt));
  object.set("updatedBy", JSONValue(updatedBy));
  return JSONValue(std::move(object));
}

void appendStampedText(std::string& out, const JSONValue& value, const std::string& updatedAt,
                       const std::string& updatedBy) {
  // The members in canonical key order: updatedAt, updatedBy, value.
  out += "{\"updatedAt\":";
  JSONValue(updatedAt).appendCanonicalText(out);
  out += ",\"updatedBy\":";
  JSONValue(updatedBy).appendCanonicalText(out);
  out += ",\"value\":";
  value.appendCanonicalText(out);
  out += '}';
}

const JSONObject& stampedObject(const JSONValue& json) { return json.asObject(); }

}  // namespace detail

JSONValue toJSON(const Tombstone& tombstone) {
  JSONObject object;
  put(object, "deletedAt", tombstone.deletedAt);
  put(object, "deletedBy", tombstone.deletedBy);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, Tombstone& out) {
  const JSONObject& object = json.asObject();
  out = Tombstone{required<std::string>(object, "deletedAt"), required<std::string>(object, "deletedBy")};
}

OpaqueRecord::OpaqueRecord(JSONValue json) {
  const JSONObject& object = json.asObject();
  updatedAt_ = required<std::string>(object, "updatedAt");
  updatedBy_ = required<std::string>(object, "updatedBy");
  json_ = std::move(json);
}

}  // namespace sorrelby
