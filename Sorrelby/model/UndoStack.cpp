#include "Sorrelby/model/UndoStack.h"

#include <algorithm>

namespace sorrelby {

UndoStack::UndoStack(QObject* parent) : QObject(parent) {}

UndoStack::~UndoStack() = default;

void UndoStack::registerUndo(Handler handler, std::int64_t mark) {
  if (running_ != Running::none) {
    building_.push_back({std::move(handler), mark});
    return;
  }
  const bool couldUndo = canUndo();
  const bool couldRedo = canRedo();
  redoGroups_.clear();
  if (level_ > 0) {
    open_.push_back({std::move(handler), mark});
  } else {
    undoGroups_.push_back(Group{{std::move(handler), mark}});
  }
  tell(couldUndo, couldRedo);
}

void UndoStack::beginGroup() { ++level_; }

void UndoStack::endGroup() {
  if (level_ == 0) return;
  if (--level_ > 0 || open_.empty()) return;
  const bool couldUndo = canUndo();
  undoGroups_.push_back(std::exchange(open_, {}));
  tell(couldUndo, canRedo());
}

bool UndoStack::carries(const std::vector<Group>& groups, std::int64_t mark) {
  if (groups.empty()) return false;
  const Group& top = groups.back();
  return std::any_of(top.begin(), top.end(), [mark](const Registration& r) { return r.mark == mark; });
}

bool UndoStack::nextUndoCarries(std::int64_t mark) const { return carries(undoGroups_, mark); }

bool UndoStack::nextRedoCarries(std::int64_t mark) const { return carries(redoGroups_, mark); }

bool UndoStack::undo() { return run(undoGroups_, redoGroups_, Running::undo); }

bool UndoStack::redo() { return run(redoGroups_, undoGroups_, Running::redo); }

bool UndoStack::run(std::vector<Group>& from, std::vector<Group>& to, Running running) {
  if (from.empty() || level_ > 0 || running_ != Running::none) return false;
  const bool couldUndo = canUndo();
  const bool couldRedo = canRedo();
  Group group = std::move(from.back());
  from.pop_back();
  running_ = running;
  building_.clear();
  // The flag goes down whatever a handler does.
  struct Reset {
    Running& running;
    ~Reset() { running = Running::none; }
  } reset{running_};
  for (auto registration = group.rbegin(); registration != group.rend(); ++registration) {
    registration->handler();
  }
  if (!building_.empty()) to.push_back(std::exchange(building_, {}));
  running_ = Running::none;
  tell(couldUndo, couldRedo);
  return true;
}

void UndoStack::removeAll() {
  const bool couldUndo = canUndo();
  const bool couldRedo = canRedo();
  undoGroups_.clear();
  redoGroups_.clear();
  open_.clear();
  level_ = 0;
  tell(couldUndo, couldRedo);
}

void UndoStack::tell(bool couldUndo, bool couldRedo) {
  if (canUndo() != couldUndo) emit canUndoChanged();
  if (canRedo() != couldRedo) emit canRedoChanged();
}

}  // namespace sorrelby
