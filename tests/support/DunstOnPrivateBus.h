#pragma once
// A real notification server for tests: dunst on a private session bus, drawing on an
// Xvfb display of its own (-displayfd picks a free one, no TCP). Both are stopped by
// their pids; the developer's own desktop is never touched.

#include <memory>
#include <string>

#include "tests/support/PrivateSessionBus.h"
#include "tests/support/Subprocess.h"

namespace sorrelby {

class DunstOnPrivateBus {
 public:
  // Starts Xvfb, then dunst with `configuration` as the text of its configuration file;
  // returns once dunst owns "org.freedesktop.Notifications". Throws std::runtime_error
  // when either does not come up.
  DunstOnPrivateBus(const PrivateSessionBus& bus, const std::string& configuration);
  ~DunstOnPrivateBus();
  DunstOnPrivateBus(const DunstOnPrivateBus&) = delete;
  DunstOnPrivateBus& operator=(const DunstOnPrivateBus&) = delete;

  // ":<n>", the display Xvfb took.
  const std::string& display() const noexcept { return display_; }

 private:
  std::unique_ptr<Subprocess> xvfb_;
  std::unique_ptr<Subprocess> dunst_;
  std::string display_;
};

}  // namespace sorrelby
