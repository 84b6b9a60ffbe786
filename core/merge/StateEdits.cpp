#include "core/merge/StateEdits.h"

#include <set>
#include <string_view>
#include <utility>

#include "core/text/Text.h"

namespace sorrelby {

namespace {

void leaveTombstone(GlobalState& state, std::string_view table, std::string_view id, const std::string& at,
                    const std::string& by) {
  state.tombstones.set(GlobalState::tombstoneKey(table, id), Tombstone{at, by});
}

void clearTombstone(GlobalState& state, std::string_view table, std::string_view id) {
  state.tombstones.erase(GlobalState::tombstoneKey(table, id));
}

// Removes the row; when there was one, leaves its tombstone.
template <class T>
void removeRow(GlobalState& state, StampedTable<T>& table, std::string_view tableName, const std::string& id,
               const std::string& at, const std::string& by) {
  if (table.erase(id)) leaveTombstone(state, tableName, id, at, by);
}

// Stamps `value` under `id` unless an equal value is stored there, and clears its tombstone.
template <class T>
void setRow(GlobalState& state, StampedTable<T>& table, std::string_view tableName, const std::string& id,
            const T& value, const std::string& at, const std::string& by) {
  if (const auto* stored = table.lookup(id); stored != nullptr && stored->value == value) return;
  stamp(table, id, value, at, by);
  clearTombstone(state, tableName, id);
}

// Removes the trackers, each leaving its tombstone, with every occurrence and
// anchor record that names one of them. Each table is walked once, as it stood
// before the walk.
void removeTrackers(GlobalState& state, const std::set<std::string, std::less<>>& trackerIds,
                    const std::string& at, const std::string& by) {
  if (trackerIds.empty()) return;
  for (const auto& id : trackerIds) {
    state.trackers.erase(id);
    leaveTombstone(state, "trackers", id, at, by);
  }
  const auto occurrences = state.occurrences;
  for (const auto& [id, record] : occurrences) {
    if (trackerIds.contains(record.value.trackerId)) {
      state.occurrences.erase(id);
      leaveTombstone(state, "occurrences", id, at, by);
    }
  }
  const auto anchors = state.anchors;
  for (const auto& [id, record] : anchors) {
    if (trackerIds.contains(record.value.trackerId)) {
      state.anchors.erase(id);
      leaveTombstone(state, "anchors", id, at, by);
    }
  }
}

// Removes each membership whose `contactId` (or `groupId`) is `id`, by the row
// id its two parts make, leaving a tombstone where a row was removed.
template <class Select>
void removeMemberships(GlobalState& state, Select&& select, const std::string& at, const std::string& by) {
  const auto memberships = state.groupMembers;
  for (const auto& [rowId, record] : memberships) {
    if (!select(record.value)) continue;
    removeRow(state, state.groupMembers, "groupMembers", GroupMember::id(record.value.groupId, record.value.contactId),
              at, by);
  }
}

}  // namespace

void setSetting(GlobalState& state, const std::string& key, const std::optional<std::string>& value,
                const std::string& at, const std::string& by) {
  if (!value) {
    removeRow(state, state.settings, "settings", key, at, by);
    return;
  }
  if (const auto* stored = state.settings.lookup(key); stored != nullptr && Text::canonicallyEqual(stored->value, *value)) {
    return;
  }
  stamp(state.settings, key, *value, at, by);
  clearTombstone(state, "settings", key);
}

void setEvent(GlobalState& state, const Event& event, const std::string& at, const std::string& by) {
  setRow(state, state.events, "events", event.id, event, at, by);
}

void removeEvent(GlobalState& state, const std::string& eventId, const std::string& at, const std::string& by) {
  removeRow(state, state.events, "events", eventId, at, by);
}

void setContact(GlobalState& state, const Contact& contact, const std::string& at, const std::string& by) {
  setRow(state, state.contacts, "contacts", contact.id, contact, at, by);
}

void setGroup(GlobalState& state, const ContactGroup& group, const std::string& at, const std::string& by) {
  setRow(state, state.groups, "groups", group.id, group, at, by);
}

void setGroupMembers(GlobalState& state, bool member, const std::string& groupId, const std::string& contactId,
                     const std::string& at, const std::string& by) {
  const std::string id = GroupMember::id(groupId, contactId);
  if (!member) {
    removeRow(state, state.groupMembers, "groupMembers", id, at, by);
    return;
  }
  if (state.groupMembers.contains(id)) return;
  stamp(state.groupMembers, id, GroupMember{groupId, contactId}, at, by);
  clearTombstone(state, "groupMembers", id);
}

void setAnchor(GlobalState& state, const std::optional<CalendarDate>& date, const std::string& key,
               const std::string& trackerId, const std::string& at, const std::string& by) {
  const std::string id = trackerId + "." + key;
  if (!date) {
    removeRow(state, state.anchors, "anchors", id, at, by);
    return;
  }
  stamp(state.anchors, id, AnchorRecord{trackerId, key, *date}, at, by);
  clearTombstone(state, "anchors", id);
}

void setOccurrences(GlobalState& state, const std::vector<Occurrence>& occurrences, const std::string& trackerId,
                    const std::string& at, const std::string& by) {
  std::set<std::string_view> given;
  for (const auto& occurrence : occurrences) given.insert(occurrence.id);

  const auto before = state.occurrences;
  for (const auto& [id, record] : before) {
    if (record.value.trackerId == trackerId && !given.contains(id)) {
      state.occurrences.erase(id);
      leaveTombstone(state, "occurrences", id, at, by);
    }
  }
  for (const auto& occurrence : occurrences) {
    // Only the occurrence is compared, not the tracker its record names.
    if (const auto* stored = state.occurrences.lookup(occurrence.id);
        stored != nullptr && stored->value.occurrence == occurrence) {
      continue;
    }
    stamp(state.occurrences, occurrence.id, OccurrenceRecord{trackerId, occurrence}, at, by);
    clearTombstone(state, "occurrences", occurrence.id);
  }
}

void setCalendarEventUid(GlobalState& state, const std::optional<std::string>& calendarEventUid,
                         const std::string& occurrenceId, const std::string& at, const std::string& by) {
  const auto* stored = state.occurrences.lookup(occurrenceId);
  if (stored == nullptr || stored->value.occurrence.calendarEventUid == calendarEventUid) return;
  OccurrenceRecord record = stored->value;
  record.occurrence.calendarEventUid = calendarEventUid;
  stamp(state.occurrences, occurrenceId, std::move(record), at, by);
}

void removeTracker(GlobalState& state, const std::string& trackerId, const std::string& at, const std::string& by) {
  removeTrackers(state, {trackerId}, at, by);
}

void removeContact(GlobalState& state, const std::string& contactId, const std::string& at, const std::string& by) {
  std::set<std::string, std::less<>> trackerIds;
  for (const auto& [id, record] : state.trackers) {
    if (record.value.contactId == contactId) trackerIds.insert(id);
  }
  removeTrackers(state, trackerIds, at, by);
  removeMemberships(state, [&](const GroupMember& m) { return m.contactId == contactId; }, at, by);
  removeRow(state, state.contacts, "contacts", contactId, at, by);
}

void removeGroup(GlobalState& state, const std::string& groupId, const std::string& at, const std::string& by) {
  std::set<std::string, std::less<>> trackerIds;
  for (const auto& [id, record] : state.trackers) {
    if (record.value.groupId == groupId) trackerIds.insert(id);
  }
  removeTrackers(state, trackerIds, at, by);
  removeMemberships(state, [&](const GroupMember& m) { return m.groupId == groupId; }, at, by);
  state.groups.erase(groupId);
  leaveTombstone(state, "groups", groupId, at, by);
}

}  // namespace sorrelby
