// The people things are for and the user's categories: contacts, groups and their
// memberships as the screens list them, the name of a thing's recipient, and the
// edits behind the contact, group and categories sheets and the share name.

#include <algorithm>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/ContactName.h"
#include "Sorrelby/model/AppModel.h"
#include "core/merge/StateEdits.h"
#include "core/sharing/Sharing.h"
#include "core/state/Recipient.h"
#include "core/text/Text.h"

namespace sorrelby {

namespace {

std::vector<GroupMember> memberships(const GlobalState& state) {
  std::vector<GroupMember> all;
  for (const auto& [id, record] : state.groupMembers) all.push_back(record.value);
  return all;
}

std::optional<std::string> trimmedOrNone(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string trimmed = Text::trimmed(*text);
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

// Deletes a contact or a group with the things addressed to it (the tracker field
// `field` names it), their calendar bookings from today on and their memberships, as
// one undoable step.
void deleteWithThings(AppModel& model, const std::string& id, OptionalText Tracker::*field,
                      const AppModel::RecordEdit& edit) {
  const CalendarDate day = model.today();
  std::set<std::string> trackerIds;
  for (const auto& [trackerId, record] : model.state().trackers) {
    if (record.value.*field == id) trackerIds.insert(trackerId);
  }
  model.performUndoableEdit([&] {
    model.removeBookingEvents(trackerIds);
    model.commitContactEdit(trackerIds, day, id, edit);
  });
}

}  // namespace

// ---- Lookups ----

std::vector<Contact> AppModel::contacts() const {
  std::vector<Contact> all;
  for (const auto& [id, record] : state_.contacts) all.push_back(record.value);
  std::ranges::stable_sort(all, [this](const Contact& a, const Contact& b) { return contactPrecedes(a, b); });
  return all;
}

std::vector<ContactGroup> AppModel::listedGroups(const GlobalState& state) {
  std::vector<ContactGroup> stored;
  for (const auto& [id, record] : state.groups) stored.push_back(record.value);
  std::set<std::string> deleted;
  for (const std::string_view id : ContactGroup::originalIds) {
    if (state.tombstones.contains(GlobalState::tombstoneKey("groups", id))) deleted.emplace(id);
  }
  return Profiles::orderedGroups(stored, deleted, formattingLocale().getName());
}

std::vector<ContactGroup> AppModel::groups() const { return listedGroups(state_); }

std::vector<Contact> AppModel::groupMembers(const std::string& groupId) const {
  std::set<std::string> contactIds;
  for (const auto& [id, record] : state_.contacts) contactIds.insert(id);
  const std::set<std::string> members = Profiles::memberIds(groupId, memberships(state_), contactIds);
  std::vector<Contact> found;
  for (Contact& contact : contacts()) {
    if (members.contains(contact.id)) found.push_back(std::move(contact));
  }
  return found;
}

std::set<std::string> AppModel::contactGroups(const std::string& contactId) const {
  std::set<std::string> listed;
  for (const ContactGroup& group : groups()) listed.insert(group.id);
  return Profiles::groupIds(contactId, memberships(state_), listed);
}

std::optional<std::string> AppModel::recipientName(const Tracker& tracker) const {
  if (tracker.contactId) {
    if (const std::optional<Contact> found = contact(*tracker.contactId)) return displayName(*found);
  }
  if (const std::optional<ContactGroup> found = group(tracker.groupId)) {
    return found->name ? *found->name : builtInName(found->id);
  }
  return std::nullopt;
}

std::vector<AppModel::Entry> AppModel::entriesForRecipient(const Recipient& recipient) {
  std::vector<Entry> found;
  for (const Entry& entry : listing().entries) {
    if (Profiles::recipient(entry.tracker) == recipient) found.push_back(entry);
  }
  return found;
}

// ---- Contacts and groups ----

std::string AppModel::saveContact(const Contact& contact, const std::optional<std::set<std::string>>& groupIds) {
  Contact cleaned = contact;
  cleaned.firstName = Text::trimmed(contact.firstName);
  cleaned.lastName = trimmedOrNone(contact.lastName);
  cleaned.location = trimmedOrNone(contact.location);
  editStateWithUndo([&] {
    commitState([&](GlobalState& state, const std::string& at, const std::string& by) {
      writeContactRecords(state, at, by, cleaned, groupIds);
    });
  });
  return cleaned.id;
}

void AppModel::writeContactRecords(GlobalState& state, const std::string& at, const std::string& by,
                                   const Contact& contact, const std::optional<std::set<std::string>>& groupIds) {
  setContact(state, contact, at, by);
  if (!groupIds) return;
  // The stored groups, and the built-in groups listed without a record: the contact
  // sheet offers those too, and a tick on one must not be dropped.
  std::set<std::string> visited;
  for (const auto& [id, record] : state.groups) visited.insert(id);
  for (const ContactGroup& group : listedGroups(state)) visited.insert(group.id);
  for (const std::string& groupId : visited) {
    setGroupMembers(state, groupIds->contains(groupId), groupId, contact.id, at, by);
  }
}

void AppModel::deleteContact(const std::string& contactId) {
  deleteWithThings(*this, contactId, &Tracker::contactId, removeContact);
}

std::string AppModel::saveGroup(const ContactGroup& group, const std::set<std::string>& memberIds) {
  ContactGroup cleaned = group;
  if (group.name) cleaned.name = Text::trimmed(*group.name);
  editStateWithUndo([&] {
    commitState([&](GlobalState& state, const std::string& at, const std::string& by) {
      writeGroupRecords(state, at, by, cleaned, memberIds);
    });
  });
  return cleaned.id;
}

void AppModel::writeGroupRecords(GlobalState& state, const std::string& at, const std::string& by,
                                 const ContactGroup& group, const std::set<std::string>& memberIds) {
  setGroup(state, group, at, by);
  // A group equal to its record writes nothing, but saving it again still brings back
  // a deleted built-in group.
  state.tombstones.erase(GlobalState::tombstoneKey("groups", group.id));
  std::vector<std::string> contactIds;
  for (const auto& [id, record] : state.contacts) contactIds.push_back(id);
  for (const std::string& contactId : contactIds) {
    setGroupMembers(state, memberIds.contains(contactId), group.id, contactId, at, by);
  }
}

void AppModel::deleteGroup(const std::string& groupId) {
  deleteWithThings(*this, groupId, &Tracker::groupId, removeGroup);
}

// ---- Categories and the share name ----

void AppModel::writeCategoryRecords(GlobalState& state, const std::string& at, const std::string& by,
                                    const std::vector<Category>& changed, const std::vector<std::string>& removed) {
  for (const Category& category : changed) {
    if (const auto* stored = state.categories.lookup(category.id); stored != nullptr && stored->value == category) {
      continue;
    }
    stamp(state.categories, category.id, category, at, by);
    state.tombstones.erase(GlobalState::tombstoneKey("categories", category.id));
  }
  for (const std::string& id : removed) {
    if (state.categories.erase(id)) state.tombstones.set(GlobalState::tombstoneKey("categories", id), Tombstone{at, by});
  }
}

void AppModel::saveCategories(const CategorySaving& saving) {
  commitState([&](GlobalState& state, const std::string& at, const std::string& by) {
    writeCategoryRecords(state, at, by, saving.upserts, saving.removals);
  });
}

void AppModel::saveCategoriesWithUndo(const CategorySaving& saving) {
  editStateWithUndo([&] { saveCategories(saving); });
}

void AppModel::setShareName(std::string_view name) {
  const std::string trimmed = Text::trimmed(name);
  if (trimmed.empty()) return;
  const std::string key(Sharing::nameSettingKey);
  if (const Stamped<std::string>* stored = state_.settings.lookup(key); stored != nullptr && stored->value == trimmed) {
    return;
  }
  saveSetting(key, trimmed);
}

}  // namespace sorrelby
