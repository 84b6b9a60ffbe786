#include "platform/updates/NoUpdater.h"

namespace sorrelby {

bool NoUpdater::isAvailable() const { return false; }

bool NoUpdater::canCheckForUpdates() const { return false; }

Cancellable NoUpdater::observeCanCheckForUpdates(std::function<void(bool)> observer) {
  observer(false);
  return Cancellable();
}

bool NoUpdater::automaticallyChecks() const { return false; }

void NoUpdater::setAutomaticallyChecks(bool) {}

bool NoUpdater::automaticallyDownloads() const { return false; }

void NoUpdater::setAutomaticallyDownloads(bool) {}

void NoUpdater::checkForUpdates() {}

}  // namespace sorrelby
