#pragma once
// Pieces of work that touch nothing in common, handed to whoever runs them: the
// core keeps no threads, so a caller that has some runs the pieces side by side,
// and without one they run in order on the calling thread.

#include <functional>
#include <vector>

namespace sorrelby {

using Task = std::function<void()>;

// Runs every task once and returns when all have run, rethrowing the first
// exception that one threw. A task may hand out tasks of its own to the same runner.
using TaskRunner = std::function<void(std::vector<Task>&)>;

inline void runTasks(const TaskRunner& runner, std::vector<Task>& tasks) {
  if (runner && tasks.size() > 1) {
    runner(tasks);
    return;
  }
  for (Task& task : tasks) task();
}

}  // namespace sorrelby
