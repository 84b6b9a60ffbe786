#pragma once
// A network monitor whose value the test sets; it speaks through the main-thread
// queue as the real one does.

#include <functional>

#include "platform/network/NetworkMonitor.h"
#include "platform/time/MainExecutor.h"

namespace sorrelby {

class FakeNetworkMonitor final : public NetworkMonitor {
 public:
  explicit FakeNetworkMonitor(MainExecutor& main, bool satisfied = true) : main_(main), satisfied_(satisfied) {}

  void start(std::function<void(bool satisfied)> handler) override {
    handler_ = std::move(handler);
    post();
  }
  // A path update: posted to the handler once started, also when the value is the same.
  void set(bool satisfied) {
    satisfied_ = satisfied;
    if (handler_) post();
  }
  bool isStarted() const { return static_cast<bool>(handler_); }

 private:
  void post() {
    main_.post([handler = handler_, satisfied = satisfied_] { handler(satisfied); });
  }

  MainExecutor& main_;
  bool satisfied_;
  std::function<void(bool)> handler_;
};

}  // namespace sorrelby
