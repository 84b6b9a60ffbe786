#include "Sorrelby/shell/AppDelegate.h"

#include <QCoreApplication>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/sync/CloudSync.h"

namespace sorrelby {

AppDelegate::LastPass AppDelegate::driverPass(CloudSync& cloud) {
  return LastPass{
      .start = [&cloud](AppModel&, PassDone done) { return cloud.quitPass(std::move(done)); },
      .apply = [&cloud](AppModel&, const std::optional<JournalReport>& report) { cloud.applyQuitReport(report); },
  };
}

AppDelegate::AppDelegate(Options options, QObject* parent) : QObject(parent), options_(std::move(options)) {}

AppDelegate::TerminateReply AppDelegate::applicationShouldTerminate() {
  if (ended_) return TerminateReply::now;
  if (waiting_) return TerminateReply::later;
  AppModel* model = model_.data();
  if (model == nullptr) {
    end(0);  // nothing was handed over, so nothing is written
    return TerminateReply::now;
  }
  // Writes and, when written, stamps lastSavedAt with the corrected clock.
  if (model->saveBeforeQuit()) {
    setSaveFailed(true);
    return TerminateReply::cancel;
  }
  setSaveFailed(false);
  return runLastPass(*model, 0);
}

void AppDelegate::quitAnyway() {
  if (ended_ || waiting_) return;
  setSaveFailed(false);
  AppModel* model = model_.data();
  if (model == nullptr) {
    end(1);
    return;
  }
  runLastPass(*model, 1);
}

AppDelegate::TerminateReply AppDelegate::runLastPass(AppModel& model, int status) {
  if (!options_.lastPass.start) {
    end(status);
    return TerminateReply::now;
  }
  // The completion may come from any thread: it only queues the rest on the main
  // thread, through the application object, which outlives every run.
  QPointer<AppDelegate> self(this);
  waiting_ = true;
  const bool started = options_.lastPass.start(model, [self, status](std::optional<JournalReport> report) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, status, report = std::move(report)] {
          if (AppDelegate* delegate = self.data()) delegate->passDone(report, status);
        },
        Qt::QueuedConnection);
  });
  if (!started) {
    waiting_ = false;
    end(status);
    return TerminateReply::now;
  }
  if (options_.hideWindows) options_.hideWindows();
  return TerminateReply::later;
}

void AppDelegate::passDone(const std::optional<JournalReport>& report, int status) {
  if (ended_) return;
  if (AppModel* model = model_.data(); model != nullptr && options_.lastPass.apply) {
    options_.lastPass.apply(*model, report);
  }
  waiting_ = false;
  end(status);
}

void AppDelegate::end(int status) {
  if (ended_) return;
  ended_ = true;
  if (options_.exit) options_.exit(status);
}

void AppDelegate::setSaveFailed(bool failed) {
  if (saveFailed_ == failed) return;
  saveFailed_ = failed;
  emit saveFailedChanged();
}

}  // namespace sorrelby
