#pragma once
// For whom a thing is tracked: the user, one contact, or a group of contacts;
// and the profile queries the contacts screens and the app model share.

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/state/Contact.h"

namespace sorrelby {

class JSONValue;
struct Tracker;

// The ids are not checked against the synced state: a recipient may name a
// contact or group that does not exist.
class Recipient {
 public:
  enum class Kind { user, contact, group };  // hashing feeds the position: 0, 1, 2

  Recipient() = default;  // the user
  static Recipient user() { return {}; }
  static Recipient contact(std::string id) { return {Kind::contact, std::move(id)}; }
  static Recipient group(std::string id) { return {Kind::group, std::move(id)}; }

  // Reads "contact." + id, "group." + id (case-sensitive prefixes, tested in this
  // order); every other text, "user" and the empty text included, is the user.
  // Never fails; the id may be empty or hold full stops and prefixes itself.
  static Recipient parsing(std::string_view text);
  // "user", "contact." + id or "group." + id.
  std::string text() const;

  Kind kind() const noexcept { return kind_; }
  // The contact or group id; empty for the user.
  const std::string& id() const noexcept { return id_; }

  // Same kind and canonically equivalent ids.
  friend bool operator==(const Recipient& a, const Recipient& b);

 private:
  Recipient(Kind kind, std::string id) : kind_(kind), id_(std::move(id)) {}

  Kind kind_ = Kind::user;
  std::string id_;
};

// One JSON string holding the text form.
JSONValue toJSON(const Recipient& recipient);
// Fails (DecodingError) only when the value is not a string.
void fromJSON(const JSONValue& json, Recipient& out);

namespace Profiles {

// The thing's contact when it has one, otherwise its group, otherwise the user.
Recipient recipient(const Tracker& of);

// The group ids of the memberships of `contactId` whose group is in `groups`
// (the app passes the ids of the ordered groups).
std::set<std::string> groupIds(std::string_view contactId, const std::vector<GroupMember>& memberships,
                               const std::set<std::string>& groups);
// The contact ids of the memberships of `groupId` whose contact is in `contacts`
// (the app passes the ids of the contacts table).
std::set<std::string> memberIds(std::string_view groupId, const std::vector<GroupMember>& memberships,
                                const std::set<std::string>& contacts);

// The groups as the screens list them: the built-in groups first, in their fixed
// order (a given record as it is; otherwise a default group at its position, unless
// its id is in `deleted`), then the other groups by sortOrder, then by name
// (absent = empty) lowercased under `locale` in text order, then in given order.
// Where given groups share an id, the first counts for a built-in id.
std::vector<ContactGroup> orderedGroups(const std::vector<ContactGroup>& groups, const std::set<std::string>& deleted,
                                        std::string_view locale);

}  // namespace Profiles
}  // namespace sorrelby

template <>
struct std::hash<sorrelby::Recipient> {
  std::size_t operator()(const sorrelby::Recipient& recipient) const;
};
