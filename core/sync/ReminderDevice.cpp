#include "core/sync/ReminderDevice.h"

#include "core/text/Text.h"
#include "core/values/JSONCoding.h"

namespace sorrelby::ReminderDevice {

JSONValue toJSON(const Member& member) {
  JSONObject object;
  put(object, "id", member.id);
  put(object, "platform", member.platform);
  put(object, "createdAt", member.createdAt);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, Member& out) {
  const JSONObject& object = json.asObject();
  out = Member{required<std::string>(object, "id"), required<std::string>(object, "platform"),
               required<std::string>(object, "createdAt")};
}

bool memberOrder(const Member& a, const Member& b) {
  if (const int order = Text::compareCanonical(a.createdAt, b.createdAt); order != 0) return order < 0;
  return Text::compareCanonical(a.id, b.id) < 0;
}

std::string sender(const std::optional<std::string>& chosen, const std::optional<std::vector<Member>>& devices,
                   const std::string& thisDevice) {
  if (!devices || devices->empty()) return thisDevice;
  if (chosen) {
    const bool listed = std::ranges::any_of(
        *devices, [&](const Member& member) { return Text::compareCanonical(member.id, *chosen) == 0; });
    if (listed) return *chosen;
  }
  // The first of the sorted members that is a phone, else the first sorted member: the
  // least member of each kind, with no need to sort a copy.
  const Member* oldest = nullptr;
  const Member* oldestPhone = nullptr;
  for (const Member& member : *devices) {
    if (oldest == nullptr || memberOrder(member, *oldest)) oldest = &member;
    if (isPhone(member.platform) && (oldestPhone == nullptr || memberOrder(member, *oldestPhone))) {
      oldestPhone = &member;
    }
  }
  return oldestPhone != nullptr ? oldestPhone->id : oldest->id;
}

}  // namespace sorrelby::ReminderDevice
