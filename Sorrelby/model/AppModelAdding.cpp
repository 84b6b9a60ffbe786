// Adding a thing: its records (with a contact made with it, that contact's groups and
// its due day) and its last completion as one undoable step, then a toast telling
// when it comes back, and the views following it.

#include <QUuid>

#include <algorithm>

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "core/engine/ThingDraft.h"
#include "core/layout/Lines.h"
#include "core/merge/StateEdits.h"
#include "core/text/Text.h"

namespace sorrelby {

namespace {

std::string lowerUuid() {
  return Text::lowercasedPerScalar(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
}

}  // namespace

std::string AppModel::addThing(const NewTracker& newTracker, const std::optional<Contact>& newContact,
                               const std::set<std::string>& groupIds) {
  const std::string id = newTracker.suggestionId.value_or("custom") + "-" + lowerUuid();
  Tracker tracker;
  tracker.id = id;
  tracker.entryId = newTracker.suggestionId;
  tracker.title = newTracker.title;
  tracker.category = newTracker.category;
  tracker.contactId = newContact ? std::optional(newContact->id) : newTracker.contactId;
  tracker.groupId = newTracker.groupId;
  tracker.startDate = today();
  tracker.state = TrackerState::active;
  tracker.rule = newTracker.rule;
  tracker.note = newTracker.note ? Engine::thingNote(*newTracker.note) : std::nullopt;

  performUndoableEdit([&] {
    saveNewThing(newContact, groupIds, tracker, newTracker, id);
    if (!newTracker.lastDone) return;
    applyTrackerChange(Action::addPastCompletion(*newTracker.lastDone), id, false);
  });

  const Listing& current = listing();
  std::string text;
  if (std::ranges::find(current.lists.toPlace, id) != current.lists.toPlace.end() && current.holds(id)) {
    text = localizedFormat("toast.added", {tracker.title});
  } else if (const std::optional<Entry> found = entry(id); !found) {
    text = localizedFormat("toast.addedAny", {tracker.title});
  } else if (const std::optional<ComingBack> back = Engine::comingBack(found->cycle); !back) {
    text = localizedFormat("toast.addedAny", {tracker.title});
  } else if (back->toTheDay) {
    text = localizedFormat("toast.addedNextDay", {tracker.title, dayMonthLongText(back->date)});
  } else {
    text = localizedFormat("toast.addedNext", {tracker.title, monthYearText(back->date)});
  }
  showToast(std::move(text), std::nullopt, Toast::Button::undo);
  setFollowedChange(FollowedChange{id, QUuid::createUuid()});
  return id;
}

void AppModel::saveNewThing(const std::optional<Contact>& newContact, const std::set<std::string>& groupIds,
                            const Tracker& tracker, const NewTracker& newTracker, const std::string& trackerId) {
  commitState([&](GlobalState& state, const std::string& at, const std::string& by) {
    writeNewThingRecords(state, at, by, newContact, groupIds, tracker, newTracker, trackerId);
  });
}

void AppModel::writeNewThingRecords(GlobalState& state, const std::string& at, const std::string& by,
                                    const std::optional<Contact>& newContact, const std::set<std::string>& groupIds,
                                    const Tracker& tracker, const NewTracker& newTracker,
                                    const std::string& trackerId) {
  if (newContact) {
    setContact(state, *newContact, at, by);
    for (const std::string& groupId : groupIds) {
      const std::string membershipId = GroupMember::id(groupId, newContact->id);
      if (state.groupMembers.lookup(membershipId) != nullptr) continue;
      stamp(state.groupMembers, membershipId, GroupMember{groupId, newContact->id}, at, by);
      state.tombstones.erase(GlobalState::tombstoneKey("groupMembers", membershipId));
    }
  }
  stamp(state.trackers, trackerId, tracker, at, by);
  state.tombstones.erase(GlobalState::tombstoneKey("trackers", trackerId));
  if (newTracker.dueDate) setAnchor(state, newTracker.dueDate, Engine::anchorKey(newTracker.rule), trackerId, at, by);
}

}  // namespace sorrelby
