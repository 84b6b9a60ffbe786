#pragma once
// A mutex that lets its waiters in the order they came. Under load, a plain
// mutex lets the thread that just unlocked take it again before the one it
// woke can run, and a few requests then wait many turns: their answer comes
// far later than the others'. Here each waiter is woken alone, when its turn
// comes, and the lock passes to it directly.

#include <condition_variable>
#include <deque>
#include <mutex>

namespace sorrelby::server {

class FairMutex {
 public:
  void lock() {
    std::unique_lock guard(mutex_);
    if (!held_ && waiting_.empty()) {
      held_ = true;
      return;
    }
    Waiter waiter;
    waiting_.push_back(&waiter);
    waiter.turn.wait(guard, [&] { return waiter.given; });
  }

  // True while another thread waits for it.
  bool contended() {
    std::lock_guard guard(mutex_);
    return !waiting_.empty();
  }

  void unlock() {
    std::lock_guard guard(mutex_);
    if (waiting_.empty()) {
      held_ = false;
      return;
    }
    // Still held: it passes to the first waiter.
    Waiter* next = waiting_.front();
    waiting_.pop_front();
    next->given = true;
    next->turn.notify_one();
  }

 private:
  struct Waiter {
    std::condition_variable turn;
    bool given = false;
  };
  std::mutex mutex_;
  bool held_ = false;
  std::deque<Waiter*> waiting_;
};

}  // namespace sorrelby::server
