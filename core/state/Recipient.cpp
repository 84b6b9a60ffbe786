#include "core/state/Recipient.h"

#include <algorithm>
#include <map>

#include "core/engine/Tracker.h"
#include "core/text/Text.h"
#include "core/values/Hashing.h"
#include "core/values/JSONValue.h"

namespace sorrelby {
namespace {

constexpr std::string_view contactPrefix = "contact.";
constexpr std::string_view groupPrefix = "group.";

}  // namespace

Recipient Recipient::parsing(std::string_view text) {
  if (text.starts_with(contactPrefix)) return contact(std::string(text.substr(contactPrefix.size())));
  if (text.starts_with(groupPrefix)) return group(std::string(text.substr(groupPrefix.size())));
  return user();
}

std::string Recipient::text() const {
  switch (kind_) {
    case Kind::user:
      return "user";
    case Kind::contact:
      return std::string(contactPrefix) + id_;
    case Kind::group:
      return std::string(groupPrefix) + id_;
  }
  return "user";
}

bool operator==(const Recipient& a, const Recipient& b) {
  return a.kind_ == b.kind_ && Text::canonicallyEqual(a.id_, b.id_);
}

JSONValue toJSON(const Recipient& recipient) { return JSONValue(recipient.text()); }

void fromJSON(const JSONValue& json, Recipient& out) { out = Recipient::parsing(json.asString()); }

namespace Profiles {

Recipient recipient(const Tracker& of) {
  if (of.contactId) return Recipient::contact(*of.contactId);
  if (of.groupId) return Recipient::group(*of.groupId);
  return Recipient::user();
}

std::set<std::string> groupIds(std::string_view contactId, const std::vector<GroupMember>& memberships,
                               const std::set<std::string>& groups) {
  std::set<std::string> result;
  for (const auto& member : memberships) {
    if (member.contactId == contactId && groups.contains(member.groupId)) result.insert(member.groupId);
  }
  return result;
}

std::set<std::string> memberIds(std::string_view groupId, const std::vector<GroupMember>& memberships,
                                const std::set<std::string>& contacts) {
  std::set<std::string> result;
  for (const auto& member : memberships) {
    if (member.groupId == groupId && contacts.contains(member.contactId)) result.insert(member.contactId);
  }
  return result;
}

std::vector<ContactGroup> orderedGroups(const std::vector<ContactGroup>& groups, const std::set<std::string>& deleted,
                                        std::string_view locale) {
  std::vector<ContactGroup> result;
  result.reserve(groups.size() + ContactGroup::originalIds.size());

  for (std::size_t position = 0; position < ContactGroup::originalIds.size(); ++position) {
    const std::string_view id = ContactGroup::originalIds[position];
    const auto given = std::find_if(groups.begin(), groups.end(), [id](const ContactGroup& g) { return g.id == id; });
    if (given != groups.end()) {
      result.push_back(*given);
    } else if (!deleted.contains(std::string(id))) {
      result.push_back(ContactGroup{std::string(id), std::nullopt, static_cast<std::int64_t>(position)});
    }
  }

  struct Keyed {
    const ContactGroup* group;
    std::string name;  // lowercased under the locale
  };
  std::vector<Keyed> others;
  for (const auto& group : groups) {
    const bool builtIn = std::find(ContactGroup::originalIds.begin(), ContactGroup::originalIds.end(), group.id) !=
                         ContactGroup::originalIds.end();
    if (!builtIn) others.push_back({&group, Text::lowercased(group.name.value_or(""), locale)});
  }
  std::stable_sort(others.begin(), others.end(), [](const Keyed& a, const Keyed& b) {
    if (a.group->sortOrder != b.group->sortOrder) return a.group->sortOrder < b.group->sortOrder;
    return Text::compareCanonical(a.name, b.name) < 0;
  });
  for (const auto& keyed : others) result.push_back(*keyed.group);
  return result;
}

}  // namespace Profiles
}  // namespace sorrelby

std::size_t std::hash<sorrelby::Recipient>::operator()(const sorrelby::Recipient& recipient) const {
  std::size_t seed = static_cast<std::size_t>(recipient.kind());
  sorrelby::detail::hashCombine(seed, sorrelby::Text::canonicalHash(recipient.id()));
  return seed;
}
