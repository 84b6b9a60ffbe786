#pragma once
// How the app model puts a user's edit into the synced state: each operation
// changes one kind of record of a state in place, stamps what it writes with
// the save's stamp `at` and this device's id `by`, and keeps the tombstones
// consistent: writing a record clears its tombstone, removing one leaves a
// tombstone under "table/id". None of them fails; an id the state does not
// hold makes a removal do nothing (apart from the tombstones that removing a
// tracker or a group always leaves).
//
// These are the state's edit operations (GlobalState.setSetting and so on),
// written as free functions beside the store rather than as members of the
// value type.

#include <optional>
#include <string>
#include <vector>

#include "core/engine/Occurrence.h"
#include "core/state/Contact.h"
#include "core/state/Event.h"
#include "core/state/GlobalState.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

// A value: stamped unless the stored text is the same (canonically equal).
// None: the setting is removed, and a tombstone left when there was one.
void setSetting(GlobalState& state, const std::string& key, const std::optional<std::string>& value,
                const std::string& at, const std::string& by);

// Stamped unless an equal record is stored under its id.
void setEvent(GlobalState& state, const Event& event, const std::string& at, const std::string& by);
void removeEvent(GlobalState& state, const std::string& eventId, const std::string& at, const std::string& by);
void setContact(GlobalState& state, const Contact& contact, const std::string& at, const std::string& by);
void setGroup(GlobalState& state, const ContactGroup& group, const std::string& at, const std::string& by);

// Member: a membership is written under groupId.contactId only when no record
// stands there. Not member: the record is removed, leaving a tombstone.
void setGroupMembers(GlobalState& state, bool member, const std::string& groupId, const std::string& contactId,
                     const std::string& at, const std::string& by);

// A date is stamped under trackerId.key on every call, even when unchanged.
// None removes the record, leaving a tombstone when there was one.
void setAnchor(GlobalState& state, const std::optional<CalendarDate>& date, const std::string& key,
               const std::string& trackerId, const std::string& at, const std::string& by);

// Makes the tracker's occurrences those of the list: the tracker's records
// missing from it are removed and tombstoned; each listed occurrence is
// stamped unless an equal occurrence is stored under its id.
void setOccurrences(GlobalState& state, const std::vector<Occurrence>& occurrences, const std::string& trackerId,
                    const std::string& at, const std::string& by);

// Sets the uid of the occurrence stored under `occurrenceId` when it differs,
// and stamps the record; tombstones are not touched.
void setCalendarEventUid(GlobalState& state, const std::optional<std::string>& calendarEventUid,
                         const std::string& occurrenceId, const std::string& at, const std::string& by);

// Removes the tracker (its tombstone is always left) with its occurrences and anchors.
void removeTracker(GlobalState& state, const std::string& trackerId, const std::string& at, const std::string& by);
// Removes the contact with the trackers that are its own and its memberships.
void removeContact(GlobalState& state, const std::string& contactId, const std::string& at, const std::string& by);
// Removes the group (its tombstone is always left) with its trackers and memberships.
void removeGroup(GlobalState& state, const std::string& groupId, const std::string& at, const std::string& by);

}  // namespace sorrelby
