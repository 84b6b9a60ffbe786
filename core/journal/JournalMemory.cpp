#include "core/journal/JournalMemory.h"

#include <string>

#include "core/values/JSONCoding.h"
#include "core/values/JSONValue.h"

namespace sorrelby {

JSONValue toJSON(const JournalMemory& memory) {
  std::string accountText;
  appendJSONText(accountText, memory.account);
  JSONValue::Array skipped;
  skipped.reserve(memory.skipped.size());
  for (std::int64_t number : memory.skipped) skipped.emplace_back(number);
  JSONObject object;
  put(object, "epoch", memory.epoch);
  put(object, "cursor", memory.cursor);
  put(object, "base", memory.base);
  put(object, "version", memory.version);
  object.set("skipped", JSONValue(std::move(skipped)));
  object.set("account", JSONValue::parse(accountText));
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, JournalMemory& out) {
  const JSONObject& object = json.asObject();
  JournalMemory memory;
  memory.epoch = required<std::int64_t>(object, "epoch");
  memory.cursor = required<std::int64_t>(object, "cursor");
  memory.base = required<std::int64_t>(object, "base");
  memory.version = required<std::int64_t>(object, "version");
  for (const JSONValue& number : requiredMember(object, "skipped").asArray()) {
    memory.skipped.insert(decodeAs<std::int64_t>(number));
  }
  memory.account = required<GlobalState>(object, "account");
  out = std::move(memory);
}

}  // namespace sorrelby
