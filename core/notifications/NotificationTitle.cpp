#include "core/notifications/NotificationTitle.h"

#include <algorithm>

#include "core/notifications/PlannerValues.h"
#include "core/text/Text.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace {

std::string_view kindText(NotificationTitle::Kind kind) {
  switch (kind) {
    case NotificationTitle::Kind::firstName: return "firstName";
    case NotificationTitle::Kind::fullName: return "fullName";
    case NotificationTitle::Kind::group: return "group";
    case NotificationTitle::Kind::none: return "none";
  }
  return "none";
}

}  // namespace

NotificationTitle NotificationTitle::forProfile(const std::optional<std::string>& profileId,
                                                std::span<const Contact> contacts) {
  if (!profileId || *profileId == NotificationPlanner::selfProfileId) return none();
  const auto contact = std::find_if(contacts.begin(), contacts.end(),
                                    [&](const Contact& c) { return Text::canonicallyEqual(c.id, *profileId); });
  if (contact == contacts.end()) return group(*profileId);
  return contact->firstName.empty() ? fullName(*profileId) : firstName(contact->firstName);
}

JSONValue toJSON(const NotificationTitle& title) {
  JSONObject o;
  put(o, "kind", kindText(title.kind()));
  if (title.kind() != NotificationTitle::Kind::none) put(o, "value", title.value());
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, NotificationTitle& out) {
  const JSONObject& o = json.asObject();
  const std::string kind = required<std::string>(o, "kind");
  std::string value = optional<std::string>(o, "value").value_or(std::string());
  if (kind == kindText(NotificationTitle::Kind::firstName)) {
    out = NotificationTitle::firstName(std::move(value));
  } else if (kind == kindText(NotificationTitle::Kind::fullName)) {
    out = NotificationTitle::fullName(std::move(value));
  } else if (kind == kindText(NotificationTitle::Kind::group)) {
    out = NotificationTitle::group(std::move(value));
  } else {
    out = NotificationTitle::none();
  }
}

}  // namespace sorrelby
