#pragma once
// Whether the network is up, for the sync driver's network rule: only that the path
// is usable matters, not how.

#include <functional>

namespace sorrelby {

class NetworkMonitor {
 public:
  virtual ~NetworkMonitor() = default;
  // Starts watching (once): `handler` is told the value on the main thread's next
  // turn, then again after each change the system reports, always on the main thread.
  virtual void start(std::function<void(bool satisfied)> handler) = 0;
};

}  // namespace sorrelby
