#pragma once
// The window's undo manager: two stacks of groups of handlers. Undo runs the top
// group of the undo stack with isUndoing set; whatever a handler registers meanwhile
// forms the group pushed on the redo stack. Redo runs the top group of the redo
// stack with isRedoing set, and what its handlers register goes back on the undo
// stack. A registration made outside undo and redo empties the redo stack.
//
// Outside undo and redo, a registration made with no group open is a group of its
// own; beginGroup and endGroup (nested, counted by groupingLevel) gather the
// registrations made between them into one group. There is no grouping by event
// loop turn: two registrations in one turn are two steps.
//
// A registration may carry a mark, a number the caller chooses (the model numbers
// its changes with it); nextUndoCarries and nextRedoCarries tell whether the group
// that undo or redo would run holds a registration with that mark.
//
// Within a group the handlers run in the reverse order of their registration. The
// stacks have no depth limit. Main thread only; canUndo and canRedo are observed by
// the Edit menu.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <QObject>

namespace sorrelby {

class UndoStack final : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool canUndo READ canUndo NOTIFY canUndoChanged)
  Q_PROPERTY(bool canRedo READ canRedo NOTIFY canRedoChanged)

 public:
  using Handler = std::function<void()>;
  // The mark of a registration that carries none.
  static constexpr std::int64_t noMark = 0;

  explicit UndoStack(QObject* parent = nullptr);
  ~UndoStack() override;
  UndoStack(const UndoStack&) = delete;
  UndoStack& operator=(const UndoStack&) = delete;

  // Registers a handler: into the group being built while undoing or redoing, into
  // the open group, or as a group of its own.
  void registerUndo(Handler handler, std::int64_t mark = noMark);

  bool isUndoing() const noexcept { return running_ == Running::undo; }
  bool isRedoing() const noexcept { return running_ == Running::redo; }
  int groupingLevel() const noexcept { return level_; }
  void beginGroup();
  // Closes the innermost group; the outermost one, when it holds a registration, is
  // pushed on the undo stack. Without an open group it does nothing.
  void endGroup();

  bool canUndo() const noexcept { return !undoGroups_.empty(); }
  bool canRedo() const noexcept { return !redoGroups_.empty(); }
  std::size_t undoCount() const noexcept { return undoGroups_.size(); }
  std::size_t redoCount() const noexcept { return redoGroups_.size(); }
  bool nextUndoCarries(std::int64_t mark) const;
  bool nextRedoCarries(std::int64_t mark) const;

  // Run the top group; false (and nothing done) when there is none, when a group
  // is open, or while undoing or redoing.
  Q_INVOKABLE bool undo();
  Q_INVOKABLE bool redo();
  // Empties both stacks and drops the open group.
  void removeAll();

 signals:
  void canUndoChanged();
  void canRedoChanged();

 private:
  enum class Running { none, undo, redo };
  struct Registration {
    Handler handler;
    std::int64_t mark;
  };
  using Group = std::vector<Registration>;

  static bool carries(const std::vector<Group>& groups, std::int64_t mark);
  bool run(std::vector<Group>& from, std::vector<Group>& to, Running running);
  // Calls the changed signals whose value differs from the one given.
  void tell(bool couldUndo, bool couldRedo);

  std::vector<Group> undoGroups_;
  std::vector<Group> redoGroups_;
  // The group the open grouping gathers, outside undo and redo.
  Group open_;
  // The group the running undo or redo gathers.
  Group building_;
  int level_ = 0;
  Running running_ = Running::none;
};

}  // namespace sorrelby
