#pragma once
// What the sync notice banner reads of the sync driver: the notice at a moment, the
// saved dismissal, the code of the last failure, and the dismissal itself, with one
// signal for any change of what these answer (a change of time alone excepted). The
// driver implements it; tests set a fake. Main thread only.

#include <optional>
#include <string>

#include <QObject>

#include "core/cloud/SyncNotice.h"
#include "core/values/Instant.h"

namespace sorrelby {

class SyncNoticeSource : public QObject {
  Q_OBJECT

 public:
  // The notice of the driver's state at `now`, or none.
  virtual std::optional<SyncNotice::Notice> notice(Instant now) const = 0;
  // While syncing keeps failing, the moment the unreachable notice becomes due (the
  // start of the failures plus the stall delay); none otherwise.
  virtual std::optional<Instant> unreachableDue() const = 0;
  // The saved key of the last dismissed notice.
  virtual std::optional<std::string> dismissedNotice() const = 0;
  // The code of the last failure ("book_unavailable", "offline", ...), none after a success.
  virtual std::optional<std::string> lastError() const = 0;
  // Saves the notice's dismissal key.
  virtual void dismissNotice(const SyncNotice::Notice& notice) = 0;

 signals:
  void changed();

 protected:
  explicit SyncNoticeSource(QObject* parent = nullptr);
};

}  // namespace sorrelby
