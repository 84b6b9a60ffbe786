#include "Sorrelby/shell/SyncNoticeBannerState.h"

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/shell/SyncNoticeSource.h"
#include "platform/time/Clock.h"

namespace sorrelby {

SyncNoticeBannerState::SyncNoticeBannerState(SyncNoticeSource& source, AppModel& model, Clock& clock,
                                             QObject* parent)
    : QObject(parent), source_(source), model_(model), clock_(clock) {
  connect(&source_, &SyncNoticeSource::changed, this, &SyncNoticeBannerState::read);
  read();
}

SyncNoticeBannerState::~SyncNoticeBannerState() = default;

void SyncNoticeBannerState::read() {
  const Instant now = clock_.now();
  const std::optional<SyncNotice::Notice> notice = source_.notice(now);
  std::optional<SyncNotice::Notice> shown;
  if (SyncNotice::shows(notice, source_.dismissedNotice())) shown = notice;
  const std::optional<std::string> error = source_.lastError();
  const bool bookUnavailable = shown && shown->kind == SyncNotice::Kind::unreachable && error == bookUnavailableCode;

  // The unreachable notice comes with time alone: read again at its moment, once.
  due_.cancel();
  const std::optional<Instant> due = source_.unreachableDue();
  if (due && *due > now) due_ = clock_.at(*due, [this] { read(); });

  if (shown == shown_ && bookUnavailable == bookUnavailable_) return;
  shown_ = shown;
  bookUnavailable_ = bookUnavailable;
  emit changed();
}

QString SyncNoticeBannerState::textKey() const {
  if (!shown_) return {};
  if (bookUnavailable_) return QStringLiteral("sync.notice.bookUnavailable");
  return QStringLiteral("sync.notice.") + kind();
}

QString SyncNoticeBannerState::kind() const {
  if (!shown_) return {};
  const std::string_view raw = SyncNotice::rawText(shown_->kind);
  return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
}

void SyncNoticeBannerState::openSettings() { model_.openSettings(AppModel::SettingsTab::backup); }

void SyncNoticeBannerState::dismiss() {
  if (!shown_ || !shown_->isDismissible()) return;
  const SyncNotice::Notice notice = *shown_;
  source_.dismissNotice(notice);
  // A driver that saved the key tells its change; reading again covers one that did not.
  read();
}

}  // namespace sorrelby
