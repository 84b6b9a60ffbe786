#include "Sorrelby/store/TaskPool.h"

#include <sched.h>

#include <algorithm>

namespace sorrelby {

std::size_t usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    return static_cast<std::size_t>(CPU_COUNT(&set));
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

TaskPool::TaskPool(std::size_t helpers) {
  threads_.reserve(helpers);
  for (std::size_t i = 0; i < helpers; ++i) threads_.emplace_back([this] { work(); });
}

TaskPool::~TaskPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  threads_.clear();  // joins
}

void TaskPool::run(std::vector<Task>& tasks) {
  if (threads_.empty() || tasks.size() <= 1) {
    for (Task& task : tasks) task();
    return;
  }
  Batch batch{&tasks, 0, 0, nullptr};
  std::unique_lock lock(mutex_);
  open_.push_back(&batch);
  changed_.notify_all();
  // Its own tasks first, then any other batch's while the last of its own end elsewhere.
  while (batch.next < tasks.size() || batch.running > 0) {
    if (!open_.empty()) {
      runOne(lock);
    } else {
      changed_.wait(lock);
    }
  }
  if (batch.error) std::rethrow_exception(batch.error);
}

void TaskPool::runOne(std::unique_lock<std::mutex>& lock) {
  Batch& batch = *open_.back();
  Task& task = (*batch.tasks)[batch.next++];
  if (batch.next == batch.tasks->size()) open_.pop_back();
  ++batch.running;
  lock.unlock();
  std::exception_ptr error;
  try {
    task();
  } catch (...) {
    error = std::current_exception();
  }
  lock.lock();
  if (error && !batch.error) batch.error = error;
  // The batch's caller may return as soon as this is seen: it is not touched after.
  if (--batch.running == 0 && batch.next == batch.tasks->size()) changed_.notify_all();
}

void TaskPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !open_.empty(); });
    if (stopping_) return;
    runOne(lock);
  }
}

}  // namespace sorrelby
