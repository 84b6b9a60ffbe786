#include "Sorrelby/shell/CloudSyncNotices.h"

#include "Sorrelby/resources/SyncTiming.h"
#include "Sorrelby/sync/CloudSync.h"

namespace sorrelby {

CloudSyncNotices::CloudSyncNotices(CloudSync& driver, QObject* parent) : SyncNoticeSource(parent), driver_(driver) {
  // Everything the notice is worked out from: the session, the stop, the saved state
  // (failures, dismissal), the update request, a held mass deletion, the last failure.
  connect(&driver, &SyncStatus::phaseChanged, this, &SyncNoticeSource::changed);
  connect(&driver, &SyncStatus::stopChanged, this, &SyncNoticeSource::changed);
  connect(&driver, &CloudSync::savedChanged, this, &SyncNoticeSource::changed);
  connect(&driver, &CloudSync::needsUpdateChanged, this, &SyncNoticeSource::changed);
  connect(&driver, &CloudSync::massDeletionChanged, this, &SyncNoticeSource::changed);
  connect(&driver, &CloudSync::lastErrorChanged, this, &SyncNoticeSource::changed);
}

std::optional<SyncNotice::Notice> CloudSyncNotices::notice(Instant now) const { return driver_.notice(now); }

std::optional<Instant> CloudSyncNotices::unreachableDue() const {
  const auto& since = driver_.saved().failingSince;
  if (driver_.phase() != SyncStatus::Phase::on || !since) return std::nullopt;
  return since->adding(static_cast<double>(driver_.timing().stalledAfterSeconds));
}

std::optional<std::string> CloudSyncNotices::dismissedNotice() const { return driver_.saved().dismissedNotice; }

std::optional<std::string> CloudSyncNotices::lastError() const { return driver_.lastError(); }

void CloudSyncNotices::dismissNotice(const SyncNotice::Notice& notice) { driver_.dismissNotice(notice); }

}  // namespace sorrelby
