#pragma once
// dbus-monitor watching a bus for the messages of some match rules, its output read as
// it comes through Qt's event loop: what really crossed the bus, in its own words.
// Stopped by its pid.

#include <QSocketNotifier>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/Subprocess.h"

namespace sorrelby {

class BusMonitor {
 public:
  // Returns once the monitor is in place; throws std::runtime_error when it is not.
  BusMonitor(const std::string& busAddress, const std::vector<std::string>& matchRules);
  ~BusMonitor();
  BusMonitor(const BusMonitor&) = delete;
  BusMonitor& operator=(const BusMonitor&) = delete;

  // Runs Qt's events until the output holds `text` `times` times (or the limit has
  // passed); returns whether it does.
  bool waitFor(const std::string& text, std::size_t times = 1,
               std::chrono::milliseconds limit = std::chrono::seconds(30));
  // How often `text` occurs in what was read so far.
  std::size_t count(const std::string& text) const;
  const std::string& output() const { return output_; }

 private:
  void read();

  std::unique_ptr<Subprocess> process_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::string output_;
};

}  // namespace sorrelby
