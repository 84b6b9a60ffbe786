#pragma once
// A small book of contacts and groups for the contacts screen and the sharing: four
// contacts, a named group whose one member is Bob Martin, the built-in work group
// without a record, and the family group as a record without a name.

#include <optional>
#include <string>
#include <utility>

#include "core/state/GlobalState.h"

namespace sorrelby {

inline constexpr const char* sharingStamp = "2026-01-02T10:00:00.000Z";

inline void addContact(GlobalState& state, std::string id, std::string first, std::optional<std::string> last,
                       std::optional<std::string> location = std::nullopt) {
  Contact contact;
  contact.id = id;
  contact.firstName = std::move(first);
  contact.lastName = std::move(last);
  contact.location = std::move(location);
  state.contacts.set(id, Stamped<Contact>(std::move(contact), sharingStamp, "device-a"));
}

inline void addGroup(GlobalState& state, std::string id, std::optional<std::string> name, std::int64_t sortOrder) {
  ContactGroup group;
  group.id = id;
  group.name = std::move(name);
  group.sortOrder = sortOrder;
  state.groups.set(id, Stamped<ContactGroup>(std::move(group), sharingStamp, "device-a"));
}

inline void addMember(GlobalState& state, std::string groupId, std::string contactId) {
  GroupMember member{.groupId = std::move(groupId), .contactId = std::move(contactId)};
  const std::string id = member.id();
  state.groupMembers.set(id, Stamped<GroupMember>(std::move(member), sharingStamp, "device-a"));
}

inline GlobalState contactsBook() {
  GlobalState state;
  addContact(state, "c-marie", "Marie", "Curie", "Paris Nord");
  addContact(state, "c-helene", "Helene", std::nullopt);
  addContact(state, "c-bob", "Bob", "Martin", "Lyon");
  addContact(state, "c-zola", "", "Zola");
  addGroup(state, "g-choir", "Choir", 1);
  addGroup(state, ContactGroup::familyId.data(), std::nullopt, 2);
  addMember(state, "g-choir", "c-bob");
  return state;
}

}  // namespace sorrelby
