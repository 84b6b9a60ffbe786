#pragma once
// The program's link to its software updates: the backend's can-check state and its
// two automatic settings as properties that the views bind to (the menu item that
// checks for updates, the general settings tab), and the check the user asks for.
// One per process, made with the application's scenes and kept to the end; it keeps
// nothing of its own between runs. Main thread only.
//
// On Linux the backend is NoUpdater: the package manager brings new versions, so the
// check item stays disabled and the settings may hide the two toggles (`isAvailable`).

#include <memory>

#include <QObject>

#include "platform/Cancellable.h"
#include "platform/updates/Updater.h"

namespace sorrelby {

class AppUpdater final : public QObject {
  Q_OBJECT
  // Whether a check can start now; false until the backend tells its first value.
  Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
  // Whether the backend checks for updates by itself.
  Q_PROPERTY(bool automaticallyChecks READ automaticallyChecks WRITE setAutomaticallyChecks NOTIFY
                 automaticallyChecksChanged)
  // Whether the backend downloads the updates it finds by itself.
  Q_PROPERTY(bool automaticallyDownloads READ automaticallyDownloads WRITE setAutomaticallyDownloads NOTIFY
                 automaticallyDownloadsChanged)
  // Whether this build updates itself at all; the settings hide the toggles when not.
  Q_PROPERTY(bool isAvailable READ isAvailable CONSTANT)

 public:
  // Reads the two settings from the backend (never writes them) and takes its
  // can-check value at once, then each change.
  explicit AppUpdater(std::shared_ptr<Updater> backend, QObject* parent = nullptr);
  // Ends the subscription, then lets go of the backend.
  ~AppUpdater() override;
  AppUpdater(const AppUpdater&) = delete;
  AppUpdater& operator=(const AppUpdater&) = delete;

  bool canCheckForUpdates() const noexcept { return canCheckForUpdates_; }
  bool automaticallyChecks() const noexcept { return automaticallyChecks_; }
  bool automaticallyDownloads() const noexcept { return automaticallyDownloads_; }
  bool isAvailable() const;

  // Each stores the value, tells a change, and writes the backend's setting every
  // time, also when the value did not change.
  void setAutomaticallyChecks(bool value);
  void setAutomaticallyDownloads(bool value);

  // The user's check for updates; the backend shows its own windows.
  Q_INVOKABLE void checkForUpdates();

 signals:
  void canCheckForUpdatesChanged();
  void automaticallyChecksChanged();
  void automaticallyDownloadsChanged();

 private:
  void setCanCheckForUpdates(bool value);

  bool canCheckForUpdates_ = false;
  bool automaticallyChecks_ = false;
  bool automaticallyDownloads_ = false;
  std::shared_ptr<Updater> backend_;
  Cancellable canCheckObservation_;  // declared after backend_: ends first
};

}  // namespace sorrelby
