#include "Sorrelby/services/AppUpdater.h"

#include <QPointer>
#include <utility>

namespace sorrelby {

AppUpdater::AppUpdater(std::shared_ptr<Updater> backend, QObject* parent)
    : QObject(parent), backend_(std::move(backend)) {
  automaticallyChecks_ = backend_->automaticallyChecks();
  automaticallyDownloads_ = backend_->automaticallyDownloads();
  // The backend tells its values on the main thread; one may still be on its way
  // when this wrapper goes, hence the weak hold.
  canCheckObservation_ = backend_->observeCanCheckForUpdates([self = QPointer<AppUpdater>(this)](bool value) {
    if (self) self->setCanCheckForUpdates(value);
  });
}

AppUpdater::~AppUpdater() = default;

bool AppUpdater::isAvailable() const { return backend_->isAvailable(); }

void AppUpdater::setAutomaticallyChecks(bool value) {
  if (value != automaticallyChecks_) {
    automaticallyChecks_ = value;
    emit automaticallyChecksChanged();
  }
  backend_->setAutomaticallyChecks(automaticallyChecks_);
}

void AppUpdater::setAutomaticallyDownloads(bool value) {
  if (value != automaticallyDownloads_) {
    automaticallyDownloads_ = value;
    emit automaticallyDownloadsChanged();
  }
  backend_->setAutomaticallyDownloads(automaticallyDownloads_);
}

void AppUpdater::checkForUpdates() { backend_->checkForUpdates(); }

void AppUpdater::setCanCheckForUpdates(bool value) {
  if (value == canCheckForUpdates_) return;
  canCheckForUpdates_ = value;
  emit canCheckForUpdatesChanged();
}

}  // namespace sorrelby
