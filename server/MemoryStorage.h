#pragma once
// The storage in memory, behind one lock: for tests and for the fake service.
// Its transactions do not roll back: what `work` wrote before it threw stays.

#include <memory>
#include <mutex>

#include "server/Storage.h"

namespace sorrelby::server {

class MemoryStorage : public Storage {
 public:
  MemoryStorage();
  ~MemoryStorage() override;
  void transact(const std::function<void(Transaction&)>& work) override;

 private:
  struct Records;
  std::mutex mutex_;
  std::unique_ptr<Records> records_;
};

}  // namespace sorrelby::server
