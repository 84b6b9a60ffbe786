#pragma once
// The updater of a Linux build: the package manager brings new versions, so nothing
// here can check. Everything reads false, a check does nothing, and the menu item for
// checking stays disabled.

#include "platform/updates/Updater.h"

namespace sorrelby {

class NoUpdater final : public Updater {
 public:
  bool isAvailable() const override;
  bool canCheckForUpdates() const override;
  // Tells false once; the value never changes.
  Cancellable observeCanCheckForUpdates(std::function<void(bool)> observer) override;
  bool automaticallyChecks() const override;
  void setAutomaticallyChecks(bool value) override;
  bool automaticallyDownloads() const override;
  void setAutomaticallyDownloads(bool value) override;
  void checkForUpdates() override;
};

}  // namespace sorrelby
