#pragma once
// The sync driver's status as a test sets it: each setter stores the value and tells
// its changed signal when the value differs.

#include <optional>
#include <utility>
#include <vector>

#include "Sorrelby/sync/SyncStatus.h"

namespace sorrelby {

class FakeSyncStatus final : public SyncStatus {
 public:
  explicit FakeSyncStatus(QObject* parent = nullptr) : SyncStatus(parent) {}

  Phase phase() const override { return phase_; }
  std::optional<Stop> stop() const override { return stop_; }
  std::optional<std::vector<AccountDevice>> devices() const override { return devices_; }

  void setPhase(Phase phase) {
    if (std::exchange(phase_, phase) != phase) emit phaseChanged();
  }
  void setStop(std::optional<Stop> stop) {
    if (std::exchange(stop_, stop) != stop) emit stopChanged();
  }
  using SyncStatus::setHasService;
  void setDevices(std::optional<std::vector<AccountDevice>> devices) {
    if (devices_ == devices) return;
    devices_ = std::move(devices);
    emit devicesChanged();
  }

 private:
  Phase phase_ = Phase::off;
  std::optional<Stop> stop_;
  std::optional<std::vector<AccountDevice>> devices_;
};

}  // namespace sorrelby
