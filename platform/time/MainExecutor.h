#pragma once
// The main thread's queue of work: what a worker hands back to the main thread, and
// what must run after the current call has returned rather than inside it.

#include <functional>

namespace sorrelby {

class MainExecutor {
 public:
  virtual ~MainExecutor() = default;
  // Runs `work` on the main thread's next turn, after whatever runs now; callable
  // from any thread. Work posted from one thread runs in the order it was posted.
  virtual void post(std::function<void()> work) = 0;
};

}  // namespace sorrelby
