#pragma once
// The sync driver's notice side as a test sets it: the driver's status, the stall
// delay, the saved dismissal and the last failure, with the core's notice rule over
// them, the way the driver answers. Each setter tells `changed`; dismissals are
// recorded.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Sorrelby/shell/SyncNoticeSource.h"

namespace sorrelby {

class FakeSyncNoticeSource final : public SyncNoticeSource {
 public:
  static constexpr std::int64_t stallDelay = 3600;

  explicit FakeSyncNoticeSource(QObject* parent = nullptr) : SyncNoticeSource(parent) {}

  std::optional<SyncNotice::Notice> notice(Instant now) const override {
    return SyncNotice::notice(state_, now, stallDelay);
  }
  std::optional<Instant> unreachableDue() const override {
    if (!state_.signedIn || !state_.failingSince) return std::nullopt;
    return state_.failingSince->adding(static_cast<double>(stallDelay));
  }
  std::optional<std::string> dismissedNotice() const override { return dismissed_; }
  std::optional<std::string> lastError() const override { return lastError_; }
  void dismissNotice(const SyncNotice::Notice& notice) override {
    dismissals.push_back(notice);
    dismissed_ = notice.dismissalKey();
    emit changed();
  }

  void setState(SyncNotice::State state) {
    state_ = std::move(state);
    emit changed();
  }
  void setDismissed(std::optional<std::string> key) {
    dismissed_ = std::move(key);
    emit changed();
  }
  void setLastError(std::optional<std::string> code) {
    lastError_ = std::move(code);
    emit changed();
  }

  std::vector<SyncNotice::Notice> dismissals;

 private:
  SyncNotice::State state_;
  std::optional<std::string> dismissed_;
  std::optional<std::string> lastError_;
};

}  // namespace sorrelby
