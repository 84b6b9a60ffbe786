// Committing changes of the synced state: the local commit and its record writers,
// the restore behind undo and redo, and the states the sync driver hands over.
//
// The book is written on the database's serial queue, so writes reach the disk in
// commit order; a commit never waits for its write. A failed write is rolled back
// and said by the database, and the next write carries the same rows again: the
// installed state keeps the edit.

#include <string>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/store/StateStore.h"
#include "Sorrelby/sync/CloudSync.h"
#include "core/journal/MassDeletion.h"
#include "core/merge/LocalWrite.h"
#include "core/merge/Merge.h"
#include "core/merge/StateEdits.h"
#include "core/news/NewsRules.h"
#include "core/state/ReaderProfile.h"
#include "core/sync/StateRevert.h"
#include "platform/Diagnostics.h"

namespace sorrelby {

namespace {

// The nine tables, for the restore.
const std::set<std::string, std::less<>>& allTables() {
  static const std::set<std::string, std::less<>> tables(GlobalState::tableNames.begin(),
                                                         GlobalState::tableNames.end());
  return tables;
}

}  // namespace

void AppModel::queueBookWrite(const GlobalState& state) {
  // The future is dropped: the write runs on its own, in order after the earlier ones.
  (void)stateStore_.database().writeBookAsync(state);
  stateStore_.setLastSavedAt(commitStamp());
}

void AppModel::commitState(const StateEdit& edit) {
  // Before the book is read there is nothing to edit: an edit now would be written
  // over a book that was never loaded.
  if (loading_) {
    say("AppModel: an edit before the book is read was refused");
    return;
  }
  const GlobalState previous = state_;
  const std::string stamp = commitStamp();
  const std::string& device = stateStore_.deviceId();
  GlobalState edited = previous;
  edit(edited, stamp, device);
  setState(LocalWrite::settle(edited, previous, stamp, device));
  queueBookWrite(state_);
  cloud_.noteChange();
}

void AppModel::saveTracker(const Tracker& tracker, const std::optional<CalendarDate>& anchorDate) {
  commitState([&](GlobalState& state, const std::string& stamp, const std::string& device) {
    // Written without comparing with the stored record, so that it is synced again.
    const Stamped<Tracker>* stored = state.trackers.lookup(tracker.id);
    state.trackers.set(tracker.id, stored ? stored->replacing(tracker, stamp, device)
                                          : Stamped<Tracker>(tracker, stamp, device));
    state.tombstones.erase(GlobalState::tombstoneKey("trackers", tracker.id));
    const auto* anchor = tracker.rule.schedule.ifAnchor();
    if (anchor || anchorDate) setAnchor(state, anchorDate, anchor ? anchor->key : "due", tracker.id, stamp, device);
  });
}

void AppModel::removeTrackerAndSave(const Tracker& tracker) {
  commitState([&](GlobalState& state, const std::string& stamp, const std::string& device) {
    removeTracker(state, tracker.id, stamp, device);
  });
}

void AppModel::storeEvent(const Event& event) {
  commitState([&](GlobalState& state, const std::string& stamp, const std::string& device) {
    setEvent(state, event, stamp, device);
  });
}

void AppModel::saveSetting(std::string_view key, const std::optional<std::string>& value) {
  const std::string name(key);
  commitState([&](GlobalState& state, const std::string& stamp, const std::string& device) {
    setSetting(state, name, value, stamp, device);
  });
}

void AppModel::saveNewsRead(const std::string& text) { saveSetting(NewsRules::readKey, text); }

void AppModel::saveReaderProfile(const ReaderProfile& profile) {
  commitState([&](GlobalState& state, const std::string& stamp, const std::string& device) {
    applyReaderProfile(state, stamp, device, profile);
  });
}

void AppModel::applyReaderProfile(GlobalState& state, const std::string& stamp, const std::string& deviceId,
                                  const ReaderProfile& profile) {
  using Key = ReaderProfile::SettingKey;
  const auto set = [&](std::string_view key, const std::optional<std::string>& value) {
    setSetting(state, std::string(key), value, stamp, deviceId);
  };
  set(Key::birthYear, profile.birthYear ? std::optional(std::to_string(*profile.birthYear)) : std::nullopt);
  std::optional<std::string> attributes;
  for (const std::string& attribute : profile.attributes) {  // a set: sorted already
    attributes = attributes ? *attributes + "," + attribute : attribute;
  }
  set(Key::attributes, attributes);
  set(Key::postalCode, profile.postalCode);
  set(Key::country, profile.country);
  set(Key::sex, std::nullopt);
}

void AppModel::restoreState(const GlobalState& target, const GlobalState& other) {
  commitState([&](GlobalState& state, const std::string& stamp, const std::string& device) {
    revert(state, target, other, stamp, device, allTables());
  });
}

void AppModel::receiveState(const GlobalState& received) {
  GlobalState merged = Merge::merge({state_, received});
  if (merged == state_) {
    // The book holds what the driver merged before the call returns: the driver
    // reads it next. A failure is said by the database and retried by the next write.
    (void)stateStore_.database().writeBook(state_);
    stateStore_.setLastSavedAt(commitStamp());
    return;
  }
  const GlobalState old = state_;
  setState(std::move(merged));
  queueBookWrite(state_);
  syncCalendarCopies(changedEventIds(old, state_));
}

void AppModel::putBackDeletions(const std::set<std::string>& keys, const GlobalState& held) {
  const GlobalState old = state_;
  setState(MassDeletion::putBack(keys, state_, held));
  queueBookWrite(state_);
  syncCalendarCopies(changedEventIds(old, state_));
}

}  // namespace sorrelby
