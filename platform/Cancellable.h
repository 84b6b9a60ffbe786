#pragma once
// A handle on something that runs later or keeps calling back (a timer, an observer):
// cancelling the handle, assigning another to it or destroying it stops that for
// good. Move-only; an empty handle cancels nothing. Used on the thread that made it.

#include <functional>
#include <utility>

namespace sorrelby {

class Cancellable {
 public:
  Cancellable() = default;
  explicit Cancellable(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Cancellable(Cancellable&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
  Cancellable& operator=(Cancellable&& other) noexcept {
    if (this != &other) {
      cancel();
      cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
  }
  Cancellable(const Cancellable&) = delete;
  Cancellable& operator=(const Cancellable&) = delete;
  ~Cancellable() { cancel(); }

  // Stops what the handle stands for; a second call does nothing. Cancelling a timer
  // that already fired changes nothing.
  void cancel() {
    if (auto action = std::exchange(cancel_, nullptr)) action();
  }
  // Whether the handle still stands for something that it can cancel.
  explicit operator bool() const noexcept { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

}  // namespace sorrelby
