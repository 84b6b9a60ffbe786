#include "core/state/Contact.h"

#include "core/values/Hashing.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

std::string GroupMember::id(std::string_view groupId, std::string_view contactId) {
  std::string result;
  result.reserve(groupId.size() + 1 + contactId.size());
  result.append(groupId).append(".").append(contactId);
  return result;
}

JSONValue toJSON(const Contact& contact) {
  JSONObject object;
  put(object, "id", contact.id);
  put(object, "firstName", contact.firstName);
  put(object, "lastName", contact.lastName);
  put(object, "location", contact.location);
  put(object, "notifyMode", contact.notifyMode);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, Contact& out) {
  const JSONObject& object = json.asObject();
  Contact contact;
  contact.id = required<std::string>(object, "id");
  contact.firstName = required<std::string>(object, "firstName");
  contact.lastName = optional<std::string>(object, "lastName");
  contact.location = optional<std::string>(object, "location");
  contact.notifyMode = optional<NotificationPlanner::NotifyMode>(object, "notifyMode");
  out = std::move(contact);
}

JSONValue toJSON(const ContactGroup& group) {
  JSONObject object;
  put(object, "id", group.id);
  put(object, "name", group.name);
  put(object, "sortOrder", group.sortOrder);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, ContactGroup& out) {
  const JSONObject& object = json.asObject();
  ContactGroup group;
  group.id = required<std::string>(object, "id");
  group.name = optional<std::string>(object, "name");
  group.sortOrder = optional<std::int64_t>(object, "sortOrder").value_or(0);
  out = std::move(group);
}

JSONValue toJSON(const GroupMember& member) {
  JSONObject object;
  put(object, "groupId", member.groupId);
  put(object, "contactId", member.contactId);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, GroupMember& out) {
  const JSONObject& object = json.asObject();
  out = GroupMember{required<std::string>(object, "groupId"), required<std::string>(object, "contactId")};
}

}  // namespace sorrelby

std::size_t std::hash<sorrelby::Contact>::operator()(const sorrelby::Contact& c) const noexcept {
  return sorrelby::detail::hashFields(c.id, c.firstName, c.lastName, c.location, c.notifyMode);
}

std::size_t std::hash<sorrelby::ContactGroup>::operator()(const sorrelby::ContactGroup& g) const noexcept {
  return sorrelby::detail::hashFields(g.id, g.name, g.sortOrder);
}

std::size_t std::hash<sorrelby::GroupMember>::operator()(const sorrelby::GroupMember& m) const noexcept {
  return sorrelby::detail::hashFields(m.groupId, m.contactId);
}
