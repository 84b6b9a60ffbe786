// Moving the free-text for-whom of older trackers into contacts.
//
// Every record the migration makes or rewrites carries the stamps of the tracker it
// comes from, and contact ids derive from the text alone, so every device that
// migrates the same trackers derives the same records. Trackers are visited in
// ascending row id order (the table's own order): where two trackers with equal
// stamps name one contact, the first visited decides its first name, on every
// device and every launch.
//
// A contact, membership or group that the user deleted (it has a tombstone in the
// state) is not made again: the tracker still points to the contact's id, and the
// deletion stays made.

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "core/state/Contact.h"
#include "core/state/GlobalState.h"
#include "core/text/Text.h"

namespace sorrelby {
namespace {

constexpr std::string_view contactIdPrefix = "contact-";

bool isSlugCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// True when the offered stamps come before the entry's: updatedAt first, then
// updatedBy, both in text order. Equal stamps keep the entry.
template <class T>
bool isEarlier(const Stamped<T>& offer, const Stamped<T>& entry) {
  if (const int at = Text::compareCanonical(offer.updatedAt, entry.updatedAt); at != 0) return at < 0;
  return Text::compareCanonical(offer.updatedBy, entry.updatedBy) < 0;
}

template <class T>
void offer(std::map<std::string, Stamped<T>>& made, const std::string& id, Stamped<T> record) {
  const auto [entry, inserted] = made.try_emplace(id, record);
  if (!inserted && isEarlier(record, entry->second)) entry->second = std::move(record);
}

bool qualifies(const Tracker& tracker) { return tracker.forWhom.has_value() && !tracker.contactId.has_value(); }

}  // namespace

std::string Contact::legacyId(std::string_view forName) {
  // Lowercased scalar by scalar, so a letter's case never depends on its neighbours
  // (a capital sigma is σ at the end of a word too): the id is the same everywhere.
  const std::string lowered = Text::lowercasedPerScalar(Text::trimmed(forName));
  const std::string bare = Text::withoutNonspacingMarks(lowered);

  std::string id(contactIdPrefix);
  const std::size_t slugStart = id.size();
  bool pendingSeparator = false;
  // Every byte of a multi-byte scalar is outside a-z and 0-9, like the scalar itself.
  for (const char c : bare) {
    if (!isSlugCharacter(c)) {
      pendingSeparator = true;
      continue;
    }
    if (pendingSeparator && id.size() > slugStart) id.push_back('-');
    id.push_back(c);
    pendingSeparator = false;
  }
  if (id.size() > slugStart) return id;

  static constexpr char hexDigits[] = "0123456789abcdef";
  id.reserve(slugStart + 2 * lowered.size());
  for (const char c : lowered) {
    const auto byte = static_cast<unsigned char>(c);
    id.push_back(hexDigits[byte >> 4]);
    id.push_back(hexDigits[byte & 0x0F]);
  }
  return id;
}

bool GlobalState::needsMigration() const {
  return std::any_of(trackers.begin(), trackers.end(), [](const auto& row) { return qualifies(row.second.value); });
}

GlobalState GlobalState::migrated() const {
  if (!needsMigration()) return *this;

  GlobalState result = *this;
  std::map<std::string, Stamped<Contact>> madeContacts;
  std::map<std::string, Stamped<GroupMember>> madeMemberships;
  const std::string familyId(ContactGroup::familyId);

  for (const auto& [key, row] : trackers) {
    if (!qualifies(row.value)) continue;
    Stamped<Tracker> migratedRow = row;
    Tracker& tracker = migratedRow.value;
    std::string name = Text::trimmed(*tracker.forWhom);
    tracker.forWhom.reset();
    if (!name.empty()) {
      const std::string id = Contact::legacyId(name);
      tracker.contactId = id;
      offer(madeContacts, id,
            Stamped<Contact>(Contact{id, std::move(name), std::nullopt, std::nullopt, std::nullopt}, row.updatedAt,
                             row.updatedBy));
      offer(madeMemberships, GroupMember::id(familyId, id),
            Stamped<GroupMember>(GroupMember{familyId, id}, row.updatedAt, row.updatedBy));
    }
    result.trackers.set(key, std::move(migratedRow));
  }

  const auto deleted = [this](std::string_view table, std::string_view id) {
    return tombstones.contains(tombstoneKey(table, id));
  };
  const bool familyDeleted = deleted("groups", familyId);
  for (auto& [id, contact] : madeContacts) {
    if (!contacts.contains(id) && !deleted("contacts", id)) result.contacts.set(id, std::move(contact));
  }
  for (auto& [rowId, membership] : madeMemberships) {
    if (groupMembers.contains(rowId) || familyDeleted || deleted("groupMembers", rowId) ||
        deleted("contacts", membership.value.contactId)) {
      continue;
    }
    result.groupMembers.set(rowId, std::move(membership));
  }
  return result;
}

}  // namespace sorrelby
