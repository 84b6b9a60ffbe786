#pragma once
// The network as Qt's network information sees it: the system's default backend
// (NetworkManager), else any backend that tells reachability (without NetworkManager,
// Debian's "glib" one). Only "disconnected" counts as down; with no backend at all
// the network counts as up, so that nothing waits for a report that never comes.
// Create and start it on the main thread, once a QCoreApplication exists.

#include <memory>
#include <optional>
#include <string>

#include "platform/network/NetworkMonitor.h"

class QObject;

namespace sorrelby {

class QtNetworkMonitor final : public NetworkMonitor {
 public:
  QtNetworkMonitor();
  ~QtNetworkMonitor() override;
  QtNetworkMonitor(const QtNetworkMonitor&) = delete;
  QtNetworkMonitor& operator=(const QtNetworkMonitor&) = delete;

  void start(std::function<void(bool satisfied)> handler) override;
  // The backend in use once started; none when none could be loaded.
  std::optional<std::string> backendName() const;

 private:
  std::unique_ptr<QObject> context_;  // the handler's calls end with it
  std::function<void(bool)> handler_;
};

}  // namespace sorrelby
