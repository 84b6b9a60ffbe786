#pragma once
// The people that things are for: contacts, groups of contacts and memberships.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/state/NotifyMode.h"

namespace sorrelby {

class JSONValue;

struct Contact {
  // The row id in the contacts table: "contact-" and a lowercase UUID, or a slug of a name.
  std::string id;
  std::string firstName;
  std::optional<std::string> lastName;
  std::optional<std::string> location;
  // How the user is told about this contact's things; absent when never chosen.
  std::optional<NotificationPlanner::NotifyMode> notifyMode;

  // legacyId(forName:): "contact-" and a slug of the name, for contacts made from the
  // free texts of older things (defined with that migration, ForWhomMigration.cpp).
  static std::string legacyId(std::string_view forName);

  friend bool operator==(const Contact&, const Contact&) = default;
};

struct ContactGroup {
  // "family" or "work" for a built-in group, otherwise "group-" and a lowercase UUID.
  std::string id;
  // Absent for a built-in group whose name the user never changed.
  std::optional<std::string> name;
  // Position among the groups, smaller first.
  std::int64_t sortOrder = 0;

  // The built-in groups, which exist without a row.
  static constexpr std::string_view familyId = "family";
  static constexpr std::string_view workId = "work";
  static constexpr std::array<std::string_view, 2> originalIds = {familyId, workId};

  friend bool operator==(const ContactGroup&, const ContactGroup&) = default;
};

// One contact's membership of one group; filed under id().
struct GroupMember {
  std::string groupId;
  std::string contactId;

  // groupId + "." + contactId: the row id of a membership.
  static std::string id(std::string_view groupId, std::string_view contactId);
  std::string id() const { return id(groupId, contactId); }

  friend bool operator==(const GroupMember&, const GroupMember&) = default;
};

// Optional keys are written only when present and read as absent when missing or
// null; "sortOrder" is always written and reads as 0 when missing or null.
JSONValue toJSON(const Contact& contact);
void fromJSON(const JSONValue& json, Contact& out);
JSONValue toJSON(const ContactGroup& group);
void fromJSON(const JSONValue& json, ContactGroup& out);
JSONValue toJSON(const GroupMember& member);
void fromJSON(const JSONValue& json, GroupMember& out);

}  // namespace sorrelby

template <>
struct std::hash<sorrelby::Contact> {
  std::size_t operator()(const sorrelby::Contact& contact) const noexcept;
};
template <>
struct std::hash<sorrelby::ContactGroup> {
  std::size_t operator()(const sorrelby::ContactGroup& group) const noexcept;
};
template <>
struct std::hash<sorrelby::GroupMember> {
  std::size_t operator()(const sorrelby::GroupMember& member) const noexcept;
};
