#pragma once
// The sync driver as the sync notice banner reads it: its notice, the moment a failing
// series becomes an unreachable notice, its saved dismissal and last failure, told
// again at every change of what these answer. Main thread only.

#include "Sorrelby/shell/SyncNoticeSource.h"

namespace sorrelby {

class CloudSync;

class CloudSyncNotices final : public SyncNoticeSource {
  Q_OBJECT

 public:
  // The driver must outlive this object.
  explicit CloudSyncNotices(CloudSync& driver, QObject* parent = nullptr);

  std::optional<SyncNotice::Notice> notice(Instant now) const override;
  std::optional<Instant> unreachableDue() const override;
  std::optional<std::string> dismissedNotice() const override;
  std::optional<std::string> lastError() const override;
  void dismissNotice(const SyncNotice::Notice& notice) override;

 private:
  CloudSync& driver_;
};

}  // namespace sorrelby
