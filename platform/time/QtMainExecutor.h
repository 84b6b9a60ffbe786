#pragma once
// The main thread's queue on Qt's event loop: work posted from any thread runs as a
// queued call on the thread that created the executor (create it on the main thread).

#include <memory>

#include "platform/time/MainExecutor.h"

class QObject;

namespace sorrelby {

class QtMainExecutor final : public MainExecutor {
 public:
  QtMainExecutor();
  ~QtMainExecutor() override;
  QtMainExecutor(const QtMainExecutor&) = delete;
  QtMainExecutor& operator=(const QtMainExecutor&) = delete;

  void post(std::function<void()> work) override;

 private:
  std::unique_ptr<QObject> context_;  // lives on the main thread; queued calls run there
};

}  // namespace sorrelby
