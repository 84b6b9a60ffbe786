#pragma once
// What the sync notice banner shows, read from the sync driver: whether a notice is
// shown, its text key, whether it can be closed, and its two actions. It reads again
// at every change of the driver and once when the unreachable notice becomes due,
// the one change that time alone makes. Main thread only.

#include <optional>
#include <string>

#include <QObject>
#include <QString>

#include "core/cloud/SyncNotice.h"
#include "platform/Cancellable.h"

namespace sorrelby {

class AppModel;
class Clock;
class SyncNoticeSource;

class SyncNoticeBannerState final : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  // "sync.notice.<kind>", or "sync.notice.bookUnavailable" for an unreachable notice
  // whose last failure was this computer's book; empty while nothing is shown.
  Q_PROPERTY(QString textKey READ textKey NOTIFY changed)
  // The notice's kind ("paused"...); empty while nothing is shown.
  Q_PROPERTY(QString kind READ kind NOTIFY changed)
  Q_PROPERTY(bool dismissible READ dismissible NOTIFY changed)

 public:
  // The failure code of a book this computer could not write.
  static constexpr const char* bookUnavailableCode = "book_unavailable";

  // Every reference must outlive the state.
  SyncNoticeBannerState(SyncNoticeSource& source, AppModel& model, Clock& clock, QObject* parent = nullptr);
  ~SyncNoticeBannerState() override;

  bool shown() const noexcept { return shown_.has_value(); }
  const std::optional<SyncNotice::Notice>& shownNotice() const noexcept { return shown_; }
  QString textKey() const;
  QString kind() const;
  bool dismissible() const noexcept { return shown_ && shown_->isDismissible(); }

  // The settings window at the backup tab.
  Q_INVOKABLE void openSettings();
  // Saves the dismissal of the shown notice; nothing when none is shown or it cannot be closed.
  Q_INVOKABLE void dismiss();

 signals:
  void changed();

 private:
  void read();

  SyncNoticeSource& source_;
  AppModel& model_;
  Clock& clock_;
  std::optional<SyncNotice::Notice> shown_;
  bool bookUnavailable_ = false;
  Cancellable due_;
};

}  // namespace sorrelby
