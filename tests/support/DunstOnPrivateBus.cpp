#include "tests/support/DunstOnPrivateBus.h"

#include <unistd.h>

#include <stdexcept>

#include "tests/support/TempFolder.h"

namespace sorrelby {

DunstOnPrivateBus::DunstOnPrivateBus(const PrivateSessionBus& bus, const std::string& configuration) {
  const auto folder = bus.folder();
  Subprocess::Options xvfbOptions;
  xvfbOptions.environment = environmentWith(bus.variables());
  xvfbOptions.extraPipeFd = 3;
  xvfbOptions.log = folder / "xvfb.log";
  xvfb_ = std::make_unique<Subprocess>(std::vector<std::string>{"Xvfb", "-displayfd", "3", "-nolisten", "tcp"},
                                       xvfbOptions);
  // The display number is written once the server accepts connections.
  std::string printed;
  char buffer[64];
  while (printed.find('\n') == std::string::npos) {
    const ssize_t n = ::read(xvfb_->extraFd(), buffer, sizeof buffer);
    if (n <= 0) throw std::runtime_error("DunstOnPrivateBus: Xvfb did not start, see " + xvfbOptions.log.string());
    printed.append(buffer, static_cast<std::size_t>(n));
  }
  display_ = ":" + printed.substr(0, printed.find('\n'));

  const auto configurationFile = folder / "dunstrc";
  writeFile(configurationFile, configuration);
  EnvironmentChanges variables = bus.variables();
  variables["DISPLAY"] = display_;
  Subprocess::Options dunstOptions;
  dunstOptions.environment = environmentWith(variables);
  dunstOptions.log = folder / "dunst.log";
  dunst_ = std::make_unique<Subprocess>(std::vector<std::string>{"dunst", "-conf", configurationFile.string()},
                                        dunstOptions);
  if (!bus.waitForOwner("org.freedesktop.Notifications")) {
    throw std::runtime_error("DunstOnPrivateBus: dunst did not come up, see " + dunstOptions.log.string());
  }
}

DunstOnPrivateBus::~DunstOnPrivateBus() {
  dunst_.reset();  // stopped by its pid, before its display
  xvfb_.reset();
}

}  // namespace sorrelby
