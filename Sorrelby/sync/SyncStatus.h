#pragma once
// What the app model reads of the sync driver: whether backup is on, why it last
// stopped, and the account's devices as the driver last saved them, each with a
// signal when it changes. The driver implements it; tests set it by hand
// (tests/support/FakeSyncStatus.h). Main thread only.

#include <optional>
#include <string_view>
#include <vector>

#include <QObject>

#include "core/cloud/AccountBodies.h"

namespace sorrelby {

class SyncStatus : public QObject {
  Q_OBJECT

 public:
  // Raw texts "off" and "on".
  enum class Phase { off, on };
  // Why backup last stopped without the user asking. Raw texts "unauthenticated",
  // "device_removed", "newDevice" and "accountDeleted": the saved state keeps them.
  enum class Stop { signedOut, deviceRemoved, newDevice, accountDeleted };

  // On while a session token is held.
  virtual Phase phase() const = 0;
  virtual std::optional<Stop> stop() const = 0;
  // The account's devices in the order the service listed them; none before the
  // list was first read.
  virtual std::optional<std::vector<AccountDevice>> devices() const = 0;
  // Whether a backup service is set to speak to; without one nothing offers backup.
  bool hasService() const noexcept { return hasService_; }

 signals:
  void phaseChanged();
  void stopChanged();
  void devicesChanged();
  void hasServiceChanged();

 protected:
  explicit SyncStatus(QObject* parent = nullptr);
  void setHasService(bool value);

 private:
  bool hasService_ = true;
};

std::string_view rawText(SyncStatus::Phase phase) noexcept;
std::optional<SyncStatus::Phase> phaseFromRawText(std::string_view text);
std::string_view rawText(SyncStatus::Stop stop) noexcept;
std::optional<SyncStatus::Stop> stopFromRawText(std::string_view text);

}  // namespace sorrelby
