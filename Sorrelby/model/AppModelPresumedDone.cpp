// The presumed-done announcement: when a booked appointment has passed without word
// of how it went, the engine presumes it done; the model says so once, in a toast
// naming the thing and the day, and keeps the ids it told in "agenda.announcedDone"
// so that the same appointment is not told twice. Moving today back before an
// announced appointment forgets it, so that it is told again once past.

#include <set>
#include <string_view>

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "core/engine/EngineConfig.h"
#include "core/engine/ListedThing.h"
#include "core/engine/PresumedTelling.h"

namespace sorrelby {

void AppModel::announcePresumedDone() {
  if (!undoManager_ || toast_) return;
  const Listing& current = listing();
  // Only things with a recent presumed-done cycle can be told: the engine reads the
  // others' occurrences only when they share a tracker id with one of those, so
  // the rest are not copied (most often none is left).
  const CalendarDate cutoff = today().adding(-EngineConfig::presumedTellDays);
  std::set<std::string_view> candidates;
  for (const Entry& listed : current.entries) {
    const Cycle& cycle = listed.cycle;
    if (cycle.presumedDone && cycle.presumedDoneOn && *cycle.presumedDoneOn >= cutoff) {
      candidates.insert(listed.tracker.id);
    }
  }
  if (candidates.empty()) return;
  std::vector<Engine::ListedThing> things;
  for (const Entry& listed : current.entries) {
    if (!candidates.contains(listed.tracker.id)) continue;
    things.emplace_back(listed.tracker, listed.cycle, state_.occurrencesOf(listed.tracker.id));
  }
  const PresumedTelling telling = Engine::presumedToTell(things, today(), announcedDone_);
  if (!telling.trackerId || !telling.day) return;
  const std::optional<Entry> named = entry(telling.trackerId);
  if (!named) return;
  announcedDone_.insert(telling.told.begin(), telling.told.end());
  saveAnnouncedDone();
  const std::string day = weekdayShortText(*telling.day);
  showToast(localizedFormat("toast.presumedDone", {named->tracker.title, day}), std::nullopt, Toast::Button::none);
}

bool AppModel::keepsAnnounced(const GlobalState& state, const std::string& occurrenceId, CalendarDate today) {
  const auto* row = state.occurrences.lookup(occurrenceId);
  if (!row) return true;
  const auto& appointment = row->value.occurrence.appointmentDate;
  return !appointment || *appointment < today;
}

void AppModel::pruneAnnouncedDone() {
  const CalendarDate day = today();
  std::erase_if(announcedDone_, [&](const std::string& id) { return !keepsAnnounced(state_, id, day); });
  saveAnnouncedDone();
}

}  // namespace sorrelby
