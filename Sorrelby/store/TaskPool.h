#pragma once
// A few threads that run batches of tasks (TaskRunner) beside the thread that
// hands a batch out. A task may hand out a batch of its own: the thread that
// waits for a batch runs tasks of any open batch meanwhile, so nothing waits
// on a task that no thread will take.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "core/values/Tasks.h"

namespace sorrelby {

// The cores this process may run on (its affinity, which a machine's count of
// cores overstates when the process is held to a few of them); at least one.
std::size_t usableCores();

class TaskPool {
 public:
  // `helpers` threads beside the callers; none runs every batch on its caller.
  explicit TaskPool(std::size_t helpers);
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;
  ~TaskPool();

  // Runs every task once, on this thread and the helpers; returns when all have
  // run, rethrowing the first exception that one threw.
  void run(std::vector<Task>& tasks);
  // run, as a TaskRunner; valid while the pool lives.
  TaskRunner runner() {
    return [this](std::vector<Task>& tasks) { run(tasks); };
  }

 private:
  struct Batch {
    std::vector<Task>* tasks;
    std::size_t next = 0;     // the first task that no thread has taken
    std::size_t running = 0;  // tasks taken and not yet done
    std::exception_ptr error;
  };
  // Takes the next task of the newest open batch and runs it; `lock` is held
  // before and after, not while the task runs.
  void runOne(std::unique_lock<std::mutex>& lock);
  void work();

  std::mutex mutex_;
  // Told when a batch opens, a task ends, or the pool stops.
  std::condition_variable changed_;
  // Batches with tasks not yet taken, the newest last.
  std::vector<Batch*> open_;
  bool stopping_ = false;
  std::vector<std::jthread> threads_;
};

}  // namespace sorrelby
