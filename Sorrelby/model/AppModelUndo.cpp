// The undoable edit and the state steps of undo and redo.
//
// One step per outermost edit: it holds the state before the edit and the state
// after it, with the agenda records its changes collected. Replaying it restores
// `before` over the current state as a new local edit (records other devices changed
// since stay), tells the user in a toast and registers the way back.
//
// Every outermost edit, replay and event step is a numbered change. The steps a
// change registers carry its number, and so does a toast shown during it, or after it
// before the next one: the toast's button then acts only while that step is the next
// to undo (redo), and a change that registered no step leaves its toast without a
// button. The Edit menu acts on the top step whatever the toast shows.

#include <QCoreApplication>
#include <QThread>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "core/values/TableDiff.h"

namespace sorrelby {

// ---- The frame ----

AppModel::EditFrame::EditFrame(AppModel& model)
    : model_(model), before_(model.state_), outermost_(model.undoDepth_ == 0) {
  if (outermost_) {
    model_.beginChange();
    model_.setToast(std::nullopt);
  }
  ++model_.undoDepth_;
}

AppModel::EditFrame::~EditFrame() {
  if (finished_) return;
  // The change did not return: its records go, and nothing is registered.
  --model_.undoDepth_;
  if (outermost_) {
    model_.pendingAgendaUndos_.clear();
    model_.endChange();
  }
}

void AppModel::EditFrame::finish() {
  finished_ = true;
  --model_.undoDepth_;
  if (!outermost_) return;
  const GlobalState after = model_.state_;
  std::vector<AgendaUndo> records = std::exchange(model_.pendingAgendaUndos_, {});
  if (!(after == before_)) model_.registerStateUndo(before_, after, std::move(records));
  model_.syncCalendarCopies(changedEventIds(before_, after));
  model_.endChange();
}

void AppModel::addPendingAgendaUndo(AgendaUndo record) { pendingAgendaUndos_.push_back(std::move(record)); }

void AppModel::storeEventWithUndo(const Event& event) {
  performUndoableEdit([&] { storeEvent(event); });
}

// ---- What changed between two states ----

namespace {

bool eventDiffers(const std::string& id, const GlobalState& old, const GlobalState& now) {
  const Stamped<Event>* a = old.events.lookup(id);
  const Stamped<Event>* b = now.events.lookup(id);
  if (a == nullptr || b == nullptr) return (a == nullptr) != (b == nullptr);
  return !(a->value == b->value);
}

}  // namespace

std::set<std::string> AppModel::changedEventIds(const std::set<std::string>& ids, const GlobalState& old,
                                                const GlobalState& now) {
  std::set<std::string> changed;
  for (const std::string& id : ids) {
    if (eventDiffers(id, old, now)) changed.insert(id);
  }
  return changed;
}

std::set<std::string> AppModel::changedEventIds(const GlobalState& old, const GlobalState& now) {
  // The rows the two tables share are skipped; the others are compared by value.
  std::set<std::string> changed;
  detail::diffTables(
      now.events, old.events,
      [&](const std::string& id, const Stamped<Event>& row) {
        const Stamped<Event>* before = old.events.lookup(id);
        if (before == nullptr || !(before->value == row.value)) changed.insert(id);
      },
      [&](const std::string& id) { changed.insert(id); });
  return changed;
}

std::set<std::string> AppModel::touchedTrackerIds(const GlobalState& first, const GlobalState& second) {
  std::set<std::string> touched;
  detail::diffTables(
      second.trackers, first.trackers,
      [&](const std::string& id, const Stamped<Tracker>& row) {
        const Stamped<Tracker>* other = first.trackers.lookup(id);
        if (other == nullptr || !(other->value == row.value)) touched.insert(id);
      },
      [&](const std::string& id) { touched.insert(id); });
  detail::diffTables(
      second.occurrences, first.occurrences,
      [&](const std::string& id, const Stamped<OccurrenceRecord>& row) {
        const Stamped<OccurrenceRecord>* other = first.occurrences.lookup(id);
        if (other == nullptr) {
          touched.insert(row.value.trackerId);
        } else if (!(other->value == row.value)) {
          touched.insert(other->value.trackerId);  // the first state's record
        }
      },
      [&](const std::string& id) {
        // A row gone from the second state is one the first state holds.
        if (const auto* gone = first.occurrences.lookup(id)) touched.insert(gone->value.trackerId);
      });
  return touched;
}

std::vector<AppModel::AgendaUndo> AppModel::reversedAgendaUndos(const std::vector<AgendaUndo>& records) {
  std::vector<AgendaUndo> reversed;
  reversed.reserve(records.size());
  for (const AgendaUndo& record : records) {
    AgendaUndo back = record;
    if (record.movedFrom) {
      back.day = record.movedFrom->day;
      back.time = record.movedFrom->time;
      back.movedFrom = AgendaUndo::MovedFrom{record.day, record.time};
    } else {
      back.writesOnUndo = !record.writesOnUndo;
    }
    reversed.push_back(std::move(back));
  }
  return reversed;
}

// ---- Steps ----

void AppModel::registerStateUndo(GlobalState before, GlobalState after, std::vector<AgendaUndo> agendaUndos) {
  if (undoManager_.isNull()) return;
  const QPointer<AppModel> self(this);
  registerStep([self, before = std::move(before), after = std::move(after), agendaUndos = std::move(agendaUndos)] {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    if (AppModel* model = self.data()) model->replayStateUndo(before, after, agendaUndos);
  });
}

void AppModel::replayStateUndo(const GlobalState& before, const GlobalState& after,
                               const std::vector<AgendaUndo>& agendaUndos) {
  beginChange();
  const UndoStack* stack = undoManager_.data();
  const bool wasRedo = stack != nullptr && stack->isRedoing();
  const GlobalState old = state_;
  restoreState(before, after);
  replayCalendarSide(old, agendaUndos);

  const std::set<std::string> touched = touchedTrackerIds(before, after);
  std::optional<std::string> subject;
  std::optional<std::string> title;
  if (touched.size() == 1) {
    subject = *touched.begin();
    if (const Stamped<Tracker>* tracker = before.trackers.lookup(*subject)) {
      title = tracker->value.title;
    } else if (const Stamped<Tracker>* later = after.trackers.lookup(*subject)) {
      title = later->value.title;
    }
  }
  std::string message;
  if (title && !title->empty()) {
    message = localizedFormat(wasRedo ? "toast.redone" : "toast.undone", {*title});
  } else {
    message = localizedString(wasRedo ? "toast.redoneAny" : "toast.undoneAny");
  }
  showToast(std::move(message), std::nullopt, wasRedo ? Toast::Button::undo : Toast::Button::redo);
  if (subject) setFollowedChange(FollowedChange{*subject, QUuid::createUuid()});
  registerStateUndo(after, before, reversedAgendaUndos(agendaUndos));
  endChange();
}

// ---- The undo stack ----

void AppModel::attachUndoStack(UndoStack* stack) {
  const bool first = undoManager_.isNull();
  undoManager_ = stack;
  // The bookings the passes without a stack could not decide on, then the
  // announcement, which waits for a window: the first stack is a trigger for both.
  if (first && stack != nullptr) {
    followBookings();
    announcePresumedDone();
  }
}

bool AppModel::undo() {
  UndoStack* stack = undoManager_.data();
  return stack != nullptr && stack->undo();
}

bool AppModel::redo() {
  UndoStack* stack = undoManager_.data();
  return stack != nullptr && stack->redo();
}

bool AppModel::undoFromToast() {
  UndoStack* stack = undoManager_.data();
  const std::optional<std::int64_t> change = toastChange();
  if (stack == nullptr || !change || toast_->button != Toast::Button::undo) return false;
  return stack->nextUndoCarries(*change) && stack->undo();
}

bool AppModel::redoFromToast() {
  UndoStack* stack = undoManager_.data();
  const std::optional<std::int64_t> change = toastChange();
  if (stack == nullptr || !change || toast_->button != Toast::Button::redo) return false;
  return stack->nextRedoCarries(*change) && stack->redo();
}

// ---- Numbered changes ----

void AppModel::beginChange() {
  ++changeNumber_;
  changeOpen_ = true;
  changeRegistered_ = false;
}

void AppModel::endChange() {
  changeOpen_ = false;
  if (changeRegistered_ || toastChange() != changeNumber_) return;
  // The change left no step: its toast has nothing to take back.
  toastStep_.reset();
  Toast plain = *toast_;
  plain.button = Toast::Button::none;
  setToast(std::move(plain));
}

}  // namespace sorrelby
