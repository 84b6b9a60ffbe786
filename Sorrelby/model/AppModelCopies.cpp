// Calendar copies of the program's own events: the copy run after every change of
// the synced state, its passes over the copy pass, and the copy uids written back.
//
// A run looks at the own events a change touched (or, for a full run, at every own
// event from yesterday on), hands them with their links and the copies still to
// write to the copy pass through a fresh SystemCalendar, keeps the links the pass
// gives back, and follows the changes the user made to copies in the calendars
// (AppModelCopyFollow.cpp) when a window's undo stack can take them back. A copy
// that could not be written waits in pendingCopies for the next run.

#include <algorithm>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/services/SystemCalendar.h"
#include "Sorrelby/store/StateStore.h"
#include "Sorrelby/sync/CloudSync.h"
#include "core/merge/StateEdits.h"
#include "core/values/Checked.h"
#include "core/values/JSONCoding.h"
#include "platform/Diagnostics.h"
#include "platform/defaults/UserDefaults.h"

namespace sorrelby {

void AppModel::syncCalendarCopies(const std::optional<std::set<std::string>>& eventIds) {
  if (agendaAccess_ != CalendarService::Access::granted) {
    pendingCopies_.clear();
    return;
  }
  if (isSyncingCopies_) return;  // the follows' own edits land here; the second pass covers them
  if (eventIds && eventIds->empty() && pendingCopies_.empty()) return;

  isSyncingCopies_ = true;
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{isSyncingCopies_};

  const std::vector<CopyPass::Follow> follows = runCopyPass(eventIds);
  const UndoStack* stack = undoManager_.data();
  if (follows.empty() || stack == nullptr || stack->isUndoing() || stack->isRedoing()) return;

  std::set<std::string> followed;
  for (const CopyPass::Follow& follow : follows) {
    applyCopyFollow(follow);
    followed.insert(follow.eventId);
  }
  (void)runCopyPass(followed);  // its follows wait for a later run
}

std::vector<CopyPass::Follow> AppModel::runCopyPass(const std::optional<std::set<std::string>>& eventIds) {
  const CalendarDate day = today();
  const CalendarDate yesterday = day.adding(-1);
  const std::map<std::string, std::string> pending = std::exchange(pendingCopies_, {});

  std::map<std::string, CalendarDate> bookedOn;
  for (const auto& [id, record] : state_.occurrences) {
    const Occurrence& occurrence = record.value.occurrence;
    if (occurrence.eventId && occurrence.bookedOn) bookedOn[*occurrence.eventId] = *occurrence.bookedOn;
  }

  const auto asked = [&](const std::string& id) { return eventIds && eventIds->contains(id); };
  std::vector<CopyPass::Base> bases;
  for (const auto& [id, record] : state_.events) {
    const Event& event = record.value;
    if (!pending.contains(event.id) && !(!eventIds && !(event.startDate < yesterday)) && !asked(event.id)) continue;
    const auto booked = bookedOn.find(event.id);
    bases.push_back({event, record.updatedAt,
                     booked == bookedOn.end() ? std::nullopt : std::optional(booked->second)});
  }
  CopyPass::Links handed;
  for (const auto& [id, link] : copyLinks_) {
    bool take = pending.contains(id) || asked(id);
    if (!take && !eventIds) {
      const Stamped<Event>* event = state_.events.lookup(id);
      take = event == nullptr || !(event->value.startDate < yesterday);
    }
    if (take) handed.emplace(id, link);
  }
  if (bases.empty() && handed.empty()) return {};

  SystemCalendar agenda(calendar_);
  CopyPass::Report report = CopyPass::run(agenda, bases, handed, pending, day);

  CopyPass::Links links = report.links;
  for (const auto& [id, link] : copyLinks_) {
    if (!handed.contains(id)) links.emplace(id, link);  // the report's link wins on a shared key
  }
  if (links != copyLinks_) {
    copyLinks_ = std::move(links);
    saveCopyLinks();
    reloadVisibleEvents();
  }
  if (!report.uids.empty()) storeCopyUids(report.uids);

  // A copy the calendar refused waits for the next run, in the calendar it was meant for.
  for (const std::string& id : report.unwritten) {
    const auto calendar = pending.find(id);
    if (calendar == pending.end()) continue;
    pendingCopies_.try_emplace(id, calendar->second);
    if (unwrittenCopiesSaid_.insert(id).second) say("AppModel: the calendar copy of event " + id + " was not written");
  }
  for (const auto& [id, calendar] : pending) {
    if (std::find(report.unwritten.begin(), report.unwritten.end(), id) == report.unwritten.end()) {
      unwrittenCopiesSaid_.erase(id);
    }
  }
  return std::move(report.follows);
}

void AppModel::storeCopyUids(const std::map<std::string, std::string>& uids) {
  commitState([&](GlobalState& state, const std::string& stamp, const std::string& device) {
    for (const auto& [id, uid] : uids) {
      const Stamped<Event>* record = state.events.lookup(id);
      if (record == nullptr) continue;
      Event event = record->value;
      event.copyUid = uid;
      setEvent(state, event, stamp, device);
    }
  });
}

}  // namespace sorrelby
