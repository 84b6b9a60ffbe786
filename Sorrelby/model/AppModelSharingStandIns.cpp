// Least forms of what the contacts and the sharing read from work that is built apart:
// the user's groups and a group's members, the saving of the sharing name and the
// listing's entries of several ids. Each is swapped for
// its own operation (AppModel.h says which) once that operation exists.

#include <algorithm>
#include <utility>

#include <QPointer>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/sync/CloudSync.h"
#include "Sorrelby/sync/SyncStatus.h"
#include "core/sharing/ShareEndpoints.h"
#include "core/text/Text.h"
#include "platform/time/MainExecutor.h"

namespace sorrelby {

std::vector<ContactGroup> AppModel::groupsStandIn() const {
  std::vector<ContactGroup> groups;
  for (const std::string_view id : ContactGroup::originalIds) {
    if (!state_.groups.lookup(std::string(id))) {
      if (auto builtIn = group(std::string(id))) groups.push_back(std::move(*builtIn));
    }
  }
  std::vector<ContactGroup> records;
  for (const auto& [rowId, row] : state_.groups) records.push_back(row.value);
  std::ranges::stable_sort(records, {}, &ContactGroup::sortOrder);
  groups.insert(groups.end(), records.begin(), records.end());
  return groups;
}

std::vector<Contact> AppModel::groupMembersStandIn(const std::string& groupId) const {
  std::vector<Contact> members;
  for (const auto& [rowId, row] : state_.groupMembers) {
    if (row.value.groupId != groupId) continue;
    if (auto member = contact(row.value.contactId)) members.push_back(std::move(*member));
  }
  std::stable_sort(members.begin(), members.end(),
                   [this](const Contact& a, const Contact& b) { return contactPrecedes(a, b); });
  return members;
}

void AppModel::setShareNameStandIn(std::string_view name) {
  const std::string trimmed = Text::trimmed(name);
  if (trimmed.empty() || shareName() == trimmed) return;
  saveSetting(shareNameKey, trimmed);
}

}  // namespace sorrelby
