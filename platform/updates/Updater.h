#pragma once
// The software-update backend behind the app's AppUpdater: whether a check for a new
// version can start now, the two automatic settings, and a check the user asks for.
// Used on the main thread.

#include <functional>

#include "platform/Cancellable.h"

namespace sorrelby {

class Updater {
 public:
  virtual ~Updater() = default;

  // Whether this build can update itself at all; when not, the settings may hide
  // the update toggles.
  virtual bool isAvailable() const = 0;

  virtual bool canCheckForUpdates() const = 0;
  // Tells `observer` the current value at once, inside this call (the wrapper is up
  // to date when it is made), then each new value, until the handle is cancelled.
  [[nodiscard]] virtual Cancellable observeCanCheckForUpdates(std::function<void(bool)> observer) = 0;

  virtual bool automaticallyChecks() const = 0;
  virtual void setAutomaticallyChecks(bool value) = 0;
  virtual bool automaticallyDownloads() const = 0;
  virtual void setAutomaticallyDownloads(bool value) = 0;

  // Starts a check that the user asked for; the backend shows its own windows.
  virtual void checkForUpdates() = 0;
};

}  // namespace sorrelby
