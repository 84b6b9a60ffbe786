#pragma once
// A D-Bus session bus of a test's own, in a temporary folder that stands for the
// user's HOME and XDG folders (XDG_RUNTIME_DIR 0700): dbus-daemon with our own
// configuration and no service folders, so that nothing is activated over the
// developer's files, and on demand gnome-keyring's secret service. Both are stopped
// by their pids and the folder is removed when the object goes.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/Subprocess.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {

class PrivateSessionBus {
 public:
  // Starts the bus; throws std::runtime_error when it does not come up.
  PrivateSessionBus();
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  const std::string& address() const noexcept { return address_; }
  const std::filesystem::path& home() const noexcept { return home_; }
  const std::filesystem::path& folder() const noexcept { return folder_.path(); }

  // What processes on this bus see: HOME, the XDG folders, DBUS_SESSION_BUS_ADDRESS,
  // and no display or keyring of the desktop.
  EnvironmentChanges variables() const;
  // Sets those variables in this process (before anything binds the session bus).
  void exportToThisProcess() const;

  // Starts gnome-keyring-daemon's secret service on the bus. With a password, a
  // default "login" keyring unlocked by it (made when missing), so nothing prompts;
  // without, no keyring is unlocked. Returns once "org.freedesktop.secrets" has an
  // owner; throws std::runtime_error when it gets none.
  void startKeyring(const std::optional<std::string>& password);
  // Whether a name has an owner on the bus now.
  bool hasOwner(const std::string& name) const;
  // Waits until the name has an owner (told by the bus), at most `limitMilliseconds`;
  // returns whether it has one.
  bool waitForOwner(const std::string& name, unsigned limitMilliseconds = 30000) const;

 private:
  TempFolder folder_;
  std::filesystem::path home_;
  std::filesystem::path runtime_;
  std::string address_;
  std::unique_ptr<Subprocess> bus_;
  std::unique_ptr<Subprocess> keyring_;
};

}  // namespace sorrelby
