#include "core/cloud/FileBodies.h"

#include "core/values/JSONCoding.h"

namespace sorrelby {

void fromJSON(const JSONValue& json, FileEntry& out) {
  const JSONObject& object = json.asObject();
  out = FileEntry{required<std::string>(object, "name"),      required<std::string>(object, "deviceId"),
                  required<std::int64_t>(object, "size"),     required<std::string>(object, "etag"),
                  required<std::string>(object, "updatedAt"), required<bool>(object, "deviceRemoved")};
}

void fromJSON(const JSONValue& json, VersionEntry& out) {
  const JSONObject& object = json.asObject();
  out = VersionEntry{required<std::string>(object, "deviceId"), required<std::string>(object, "source"),
                     required<std::string>(object, "day"), required<std::int64_t>(object, "size")};
}

}  // namespace sorrelby
