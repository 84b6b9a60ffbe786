// The undo stack's rules, each case a short script over handlers that log their
// name with the stack's flag ("u" undoing, "r" redoing) and, unless they are
// one-way, register themselves again.

#include <QSignalSpy>

#include <sstream>
#include <string>
#include <vector>

#include "Sorrelby/model/UndoStack.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace undo_stack_test {

struct Script {
  const char* name;
  std::vector<std::string> steps;  // "a" registers a (again on each run), "a!" one-way, "(", ")", "u", "r", "x"
  std::string log;
  std::size_t undoCount;
  std::size_t redoCount;
};

class ScriptRunner {
 public:
  void run(const std::vector<std::string>& steps) {
    for (const std::string& step : steps) {
      if (step == "(") {
        stack.beginGroup();
      } else if (step == ")") {
        stack.endGroup();
      } else if (step == "u") {
        stack.undo();
      } else if (step == "r") {
        stack.redo();
      } else if (step == "x") {
        stack.removeAll();
      } else {
        reg(step.substr(0, 1), step.size() == 1);
      }
    }
  }
  void reg(const std::string& name, bool again) {
    stack.registerUndo([this, name, again] {
      log << name << (stack.isUndoing() ? "u" : stack.isRedoing() ? "r" : "-") << ' ';
      if (again) reg(name, again);
    });
  }

  UndoStack stack;
  std::ostringstream log;
};

TEST(UndoStack, Scripts) {
  const Script scripts[] = {
      {"two registrations are two steps", {"a", "b", "u"}, "bu ", 1, 1},
      {"undo then redo puts the step back", {"a", "u", "r"}, "au ar ", 1, 0},
      {"a registration outside undo and redo empties redo", {"a", "u", "b"}, "au ", 1, 0},
      {"redo keeps the redo steps below", {"a", "b", "u", "u", "r"}, "bu au ar ", 1, 1},
      {"a group runs last first, and comes back as a group", {"(", "a", "b", ")", "u", "r"}, "bu au ar br ", 1, 0},
      {"nested groups make one step", {"(", "(", "a", ")", "b", ")", "u"}, "bu au ", 0, 1},
      {"an empty group is no step", {"(", ")"}, "", 0, 0},
      {"a stray end does nothing", {")", "a"}, "", 1, 0},
      {"no undo while a group is open", {"a", "(", "u"}, "", 1, 0},
      {"a handler that registers nothing leaves no redo", {"a!", "u"}, "au ", 0, 0},
      {"removeAll empties both stacks", {"a", "b", "u", "x"}, "bu ", 0, 0},
      {"undo and redo of nothing do nothing", {"u", "r"}, "", 0, 0},
  };
  for (const Script& script : scripts) {
    ScriptRunner runner;
    runner.run(script.steps);
    EXPECT_EQ(runner.log.str(), script.log) << script.name;
    EXPECT_EQ(runner.stack.undoCount(), script.undoCount) << script.name;
    EXPECT_EQ(runner.stack.redoCount(), script.redoCount) << script.name;
    EXPECT_FALSE(runner.stack.isUndoing() || runner.stack.isRedoing()) << script.name;
  }
}

TEST(UndoStack, GroupingLevelMarksAndObservedFlags) {
  coreApplication();
  UndoStack stack;
  QSignalSpy undoSpy(&stack, &UndoStack::canUndoChanged);
  QSignalSpy redoSpy(&stack, &UndoStack::canRedoChanged);

  stack.beginGroup();
  stack.beginGroup();
  EXPECT_EQ(stack.groupingLevel(), 2);
  stack.registerUndo([] {}, 7);
  stack.endGroup();
  EXPECT_FALSE(stack.canUndo());  // the outer group is still open
  stack.registerUndo([] {}, 8);
  stack.endGroup();
  EXPECT_EQ(stack.groupingLevel(), 0);
  EXPECT_TRUE(stack.canUndo());
  EXPECT_EQ(undoSpy.count(), 1);
  EXPECT_TRUE(stack.nextUndoCarries(7));
  EXPECT_TRUE(stack.nextUndoCarries(8));
  EXPECT_FALSE(stack.nextUndoCarries(9));
  EXPECT_FALSE(stack.nextRedoCarries(7));

  stack.registerUndo([&stack] { stack.registerUndo([] {}, 11); }, 9);
  EXPECT_EQ(undoSpy.count(), 1);  // could undo already
  EXPECT_TRUE(stack.nextUndoCarries(9));
  ASSERT_TRUE(stack.undo());
  EXPECT_TRUE(stack.nextRedoCarries(11));
  EXPECT_TRUE(stack.nextUndoCarries(7));
  EXPECT_EQ(redoSpy.count(), 1);

  stack.removeAll();
  EXPECT_EQ(undoSpy.count(), 2);
  EXPECT_EQ(redoSpy.count(), 2);
  EXPECT_FALSE(stack.canUndo() || stack.canRedo());
}

}  // namespace undo_stack_test
}  // namespace sorrelby
