// The contacts screen's two lists under the search field: the contacts whose display
// name or location match, in contact order, and the groups whose name or one of whose
// members' display names match, in the groups' order. The words are matched as every
// search field of the program matches them; a search without words keeps everything.

#include <algorithm>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/formatting/ContactName.h"
#include "core/layout/ListSearch.h"

namespace sorrelby {

std::vector<Contact> AppModel::searchedContacts() const {
  std::vector<Contact> contacts;
  for (const auto& [rowId, row] : state_.contacts) contacts.push_back(row.value);
  std::stable_sort(contacts.begin(), contacts.end(),
                   [this](const Contact& a, const Contact& b) { return contactPrecedes(a, b); });
  std::erase_if(contacts, [this](const Contact& contact) {
    const std::string name = displayName(contact);
    const std::string_view location = contact.location ? std::string_view(*contact.location) : std::string_view();
    return !ListSearch::matches(search_, {std::string_view(name), location});
  });
  return contacts;
}

std::vector<ContactGroup> AppModel::searchedGroups() const {
  std::vector<ContactGroup> found = groups();
  std::erase_if(found, [this](const ContactGroup& group) { return !groupMatchesSearch(group); });
  return found;
}

bool AppModel::groupMatchesSearch(const ContactGroup& group) const {
  std::vector<std::string> candidates{groupName(group)};
  for (const Contact& member : groupMembers(group.id)) candidates.push_back(displayName(member));
  return ListSearch::matches(search_, std::span<const std::string>(candidates));
}

std::string AppModel::groupName(const ContactGroup& group) {
  if (group.name) return *group.name;
  return builtInName(group.id);
}

}  // namespace sorrelby
