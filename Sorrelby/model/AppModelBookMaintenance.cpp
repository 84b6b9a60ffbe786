// Work on the local book as a whole: erasing this computer's copy of the user's
// data, and the start-up clean-up of the recovery reminders that an earlier form of
// backup created.

#include <set>
#include <vector>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/store/BookDatabase.h"
#include "Sorrelby/store/StateStore.h"

namespace sorrelby {

std::optional<BookDatabase::Failure> AppModel::eraseLocalBook() {
  setState(GlobalState{});
  // The queue is serial: the wipe runs after every write queued before it.
  std::optional<BookDatabase::Failure> failure = stateStore_.database().wipe();
  stateStore_.setLastSavedAt(commitStamp());
  if (UndoStack* stack = undoManager()) stack->removeAll();

  bookingLinks_.clear();
  saveBookingLinks();
  copyLinks_.clear();
  saveCopyLinks();
  pendingCopies_.clear();
  announcedDone_.clear();
  saveAnnouncedDone();

  setSelectedTrackerId(std::nullopt);
  setAdding(false);
  setErrorMessage(std::nullopt);
  closeToast();
  return failure;
}

void AppModel::removeRecoveryReminders() {
  const std::set<std::string, std::less<>> titles{localizedString("backup.recovery.reminder"),
                                                  localizedString("backup.recovery.reminderBefore")};
  // In id order; each removal changes the state, so the things are taken first.
  std::vector<Tracker> candidates;
  for (const auto& [id, row] : state_.trackers) {
    if (row.value.state == TrackerState::active && titles.contains(row.value.title)) candidates.push_back(row.value);
  }
  for (const Tracker& tracker : candidates) {
    const std::optional<Entry> found = entry(tracker.id);
    if (found && found->cycle.status == Status::ended) continue;
    removeTrackerAndSave(tracker);
  }
}

}  // namespace sorrelby
