#pragma once
// One worker thread that runs blocks one after another, in the order they were queued.
//
// `async` queues a block and returns at once with a future of its result;
// `sync` queues it and waits. A block queued from the queue's own thread runs
// at once, in place, instead of waiting for itself. Destruction runs every
// block still queued, then joins the thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

namespace sorrelby {

class SerialQueue {
 public:
  explicit SerialQueue(std::string label);
  ~SerialQueue();
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;

  const std::string& label() const noexcept { return label_; }
  // True on the queue's own thread.
  bool isCurrent() const noexcept { return std::this_thread::get_id() == worker_.get_id(); }

  template <class F>
  auto async(F&& block) -> std::future<std::invoke_result_t<std::decay_t<F>&>> {
    using Result = std::invoke_result_t<std::decay_t<F>&>;
    auto task = std::make_shared<std::packaged_task<Result()>>(std::forward<F>(block));
    auto future = task->get_future();
    enqueue([task] { (*task)(); });
    return future;
  }

  // Runs the block on the queue and waits for it; its exception reaches the caller.
  template <class F>
  auto sync(F&& block) -> std::invoke_result_t<std::decay_t<F>&> {
    if (isCurrent()) return block();
    return async(std::forward<F>(block)).get();
  }

 private:
  void enqueue(std::function<void()> block);
  void run();

  std::string label_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> blocks_;
  bool stopping_ = false;
  std::thread worker_;  // last: starts once everything above is ready
};

}  // namespace sorrelby
