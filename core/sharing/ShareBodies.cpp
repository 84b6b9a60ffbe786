#include "core/sharing/ShareBodies.h"

#include <new>

#include "core/values/JSONCoding.h"

namespace sorrelby {

JSONValue toJSON(const SharedLink& link) {
  JSONObject o;
  put(o, "id", link.id);
  put(o, "thingId", link.thingId);
  put(o, "recipient", link.recipient);
  put(o, "url", link.url);
  put(o, "createdAt", link.createdAt);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, SharedLink& out) {
  const JSONObject& o = json.asObject();
  out = SharedLink{required<std::string>(o, "id"), required<std::string>(o, "thingId"),
                   required<std::string>(o, "recipient"), required<std::string>(o, "url"),
                   required<std::string>(o, "createdAt")};
}

void fromJSON(const JSONValue& json, CardReceipt& out) {
  const JSONObject& o = json.asObject();
  out = CardReceipt{required<bool>(o, "stored"), required<std::string>(o, "writtenAt")};
}

void fromJSON(const JSONValue& json, ShareNews& out) {
  const JSONObject& o = json.asObject();
  ShareNews news;
  news.last = required<std::int64_t>(o, "last");
  for (const JSONValue& item : requiredMember(o, "completions").asArray()) {
    try {
      news.completions.push_back(decodeAs<ShareCompletion>(item));
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception&) {
      // A missing or mistyped member, or a day that names no day.
      ++news.unreadable;
    }
  }
  out = std::move(news);
}

}  // namespace sorrelby
