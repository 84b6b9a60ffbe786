#include "tests/support/BusMonitor.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/QtEvents.h"

namespace sorrelby {

BusMonitor::BusMonitor(const std::string& busAddress, const std::vector<std::string>& matchRules) {
  coreApplication();
  Subprocess::Options options;
  options.captureOutput = true;
  std::vector<std::string> argv = {"dbus-monitor", "--address", busAddress};
  argv.insert(argv.end(), matchRules.begin(), matchRules.end());
  process_ = std::make_unique<Subprocess>(argv, options);
  ::fcntl(process_->outputFd(), F_SETFL, ::fcntl(process_->outputFd(), F_GETFL) | O_NONBLOCK);
  notifier_ = std::make_unique<QSocketNotifier>(process_->outputFd(), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { read(); });
  // The bus takes the monitor's unique name back once it has become a monitor.
  if (!waitFor("member=NameLost")) throw std::runtime_error("BusMonitor: dbus-monitor did not start");
}

BusMonitor::~BusMonitor() {
  notifier_.reset();
  process_.reset();  // stopped by its pid
}

bool BusMonitor::waitFor(const std::string& text, std::size_t times, std::chrono::milliseconds limit) {
  return processEventsUntil([&] { return count(text) >= times; }, limit);
}

std::size_t BusMonitor::count(const std::string& text) const {
  std::size_t found = 0;
  for (std::size_t at = output_.find(text); at != std::string::npos; at = output_.find(text, at + text.size())) {
    ++found;
  }
  return found;
}

void BusMonitor::read() {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(process_->outputFd(), buffer, sizeof buffer);
    if (n > 0) {
      output_.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0) notifier_->setEnabled(false);  // the monitor ended
    return;
  }
}

}  // namespace sorrelby
