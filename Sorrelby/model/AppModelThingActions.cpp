// What the model does with the user's action on a thing: it phrases what comes next
// by running the action on a copy of the thing's engine input, applies the action as
// one undoable step, and tells the result in a toast with an undo button. Also the
// small entry points that follow the thing in the pile afterwards, take back a done
// item dropped on the pile, and toggle a bookmark.

#include <algorithm>

#include <QUuid>

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/ActionToast.h"
#include "Sorrelby/model/AppModel.h"
#include "core/engine/Engine.h"
#include "core/engine/EngineError.h"
#include "core/layout/Lines.h"

namespace sorrelby {

namespace {

// The first open occurrence of the thing in the state, in occurrence-id order.
std::optional<Occurrence> firstOpenOccurrence(const GlobalState& state, const std::string& trackerId) {
  std::vector<Occurrence> occurrences = state.occurrencesOf(trackerId);
  std::sort(occurrences.begin(), occurrences.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  const auto open = std::ranges::find_if(occurrences, [](const Occurrence& o) { return o.isOpen(); });
  if (open == occurrences.end()) return std::nullopt;
  return *open;
}

// Sets the flag for the life of one change.
class AnimatedChange {
 public:
  explicit AnimatedChange(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~AnimatedChange() { flag_ = was_; }
  AnimatedChange(const AnimatedChange&) = delete;
  AnimatedChange& operator=(const AnimatedChange&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

// ---- Drop questions ----

std::string AppModel::simulatedId(std::int64_t index) { return "simulated-" + std::to_string(index); }

std::optional<std::string> AppModel::dropQuestion(const std::vector<Action>& actions,
                                                  const std::string& trackerId) const {
  const Stamped<Tracker>* record = state_.trackers.lookup(trackerId);
  if (record == nullptr || actions.empty()) return std::nullopt;
  const Tracker& tracker = record->value;
  const Action::Kind last = actions.back().kind();
  const bool completion = last == Action::Kind::complete || last == Action::Kind::editCompletion;
  if (tracker.rule.happensOnce()) {
    if (completion) return localizedString("drop.ask.once");
    return std::nullopt;
  }
  std::optional<ComingBack> back;
  try {
    EngineInput input = engineInput(tracker);
    for (std::size_t index = 0; index < actions.size(); ++index) {
      const std::string id = simulatedId(static_cast<std::int64_t>(index));
      input.occurrences = Engine::apply(actions[index], input, [&id] { return id; });
    }
    const std::optional<Cycle> next = completion ? std::optional(Engine::computeCycle(input)) : Engine::next(input);
    if (!next) return std::nullopt;
    back = Engine::comingBack(*next);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!back) return std::nullopt;
  const char* key = completion ? (back->toTheDay ? "drop.ask.nextDay" : "drop.ask.next")
                               : (back->toTheDay ? "drop.ask.thenDay" : "drop.ask.then");
  const std::string parameter = back->toTheDay ? dayMonthLongText(back->date) : monthYearText(back->date);
  return localizedFormat(key, {parameter});
}

// ---- Actions ----

bool AppModel::perform(const Action& action, const std::string& trackerId) {
  const Stamped<Tracker>* record = state_.trackers.lookup(trackerId);
  if (record == nullptr) return false;
  const Tracker tracker = record->value;
  const std::vector<Occurrence> occurrences = state_.occurrencesOf(trackerId);
  const std::optional<std::string> question = dropQuestion({action}, trackerId);
  return applyActionWithUndo(action, trackerId, tracker, occurrences, question);
}

bool AppModel::applyActionWithUndo(const Action& action, const std::string& trackerId, const Tracker& tracker,
                                   const std::vector<Occurrence>& occurrences,
                                   const std::optional<std::string>& dropQuestion) {
  return performUndoableEdit([&] { return applyAction(action, trackerId, tracker, occurrences, dropQuestion); });
}

bool AppModel::applyAction(const Action& action, const std::string& trackerId, const Tracker& tracker,
                           const std::vector<Occurrence>& occurrences,
                           const std::optional<std::string>& dropQuestion) {
  {
    // No reduce-motion setting is read on this desktop: the change always animates.
    const AnimatedChange animated(animatesChange_);
    if (!applyTrackerChange(action, trackerId, false)) return false;
  }

  ActionToastFacts facts{.title = tracker.title, .rule = tracker.rule, .snoozeDay = today()};
  const std::optional<Occurrence> open = firstOpenOccurrence(state_, trackerId);
  switch (action.kind()) {
    case Action::Kind::complete:
      if (const auto listed = entry(trackerId)) facts.comingBack = Engine::comingBack(listed->cycle);
      break;
    case Action::Kind::book: {
      if (!open) break;
      std::optional<std::string> calendarId;
      if (open->eventId) {
        if (const auto pending = pendingCopies_.find(*open->eventId); pending != pendingCopies_.end()) {
          calendarId = pending->second;
        }
      }
      if (!calendarId) {
        if (const auto link = bookingLinks_.find(open->id); link != bookingLinks_.end()) {
          calendarId = link->second.calendarId;
        }
      }
      if (calendarId) {
        const auto info = calendar_.calendarInfo(*calendarId);
        facts.calendarName = info ? info->title : std::string();
      }
      break;
    }
    case Action::Kind::snooze:
      if (open && open->snoozedUntil) facts.snoozeDay = *open->snoozedUntil;
      break;
    case Action::Kind::notDone:
      if (const auto& id = std::get<Action::NotDone>(action.value).occurrenceId) {
        const auto found = std::ranges::find_if(occurrences, [&](const Occurrence& o) { return o.id == *id; });
        if (found != occurrences.end()) {
          facts.notDoneDay = found->appointmentDate ? found->appointmentDate : found->completedOn;
        }
      }
      break;
    default:
      break;
  }
  ActionToast toast = actionToast(action, facts, dropQuestion, localizedString("settings.hiddenName"));
  showToast(std::move(toast.message), std::move(toast.masked), Toast::Button::undo);
  return true;
}

bool AppModel::performAndFollow(const std::string& trackerId, const Action& action) {
  if (!perform(action, trackerId)) return false;
  if (selection_ == Selection::booking(trackerId)) setSelection(std::nullopt);
  setChosenTrackerId(trackerId);
  showFollowedInPile(trackerId);
  setFollowedChange(FollowedChange{trackerId, QUuid::createUuid()});
  return true;
}

AppModel::DropOutcome AppModel::dropDoneOnPile(const std::string& occurrenceId) {
  const auto slot = doneSlot(occurrenceId);
  if (!slot) return DropOutcome::nothingDone;
  return markDoneItemNotDone(slot->occurrenceId, slot->trackerId) ? DropOutcome::applied : DropOutcome::nothingDone;
}

bool AppModel::markDoneItemNotDone(const std::string& occurrenceId, const std::string& trackerId) {
  if (selection_ == Selection::done(occurrenceId)) setSelection(std::nullopt);
  return performAndFollow(trackerId, Action::notDone(occurrenceId));
}

void AppModel::toggleBookmark(const std::string& trackerId) {
  const Listing& current = listing();
  const Entry* found = current.entryOf(trackerId);
  if (found == nullptr) return;
  const bool bookmarked = found->cycle.bookmarked;
  bool applied = false;
  {
    const AnimatedChange animated(animatesChange_);
    applied = applyTrackerChange(Action::bookmark(!bookmarked), trackerId, false);
  }
  if (applied) setFollowedChange(FollowedChange{trackerId, QUuid::createUuid()});
}

}  // namespace sorrelby
