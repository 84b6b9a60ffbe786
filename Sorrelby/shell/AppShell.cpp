#include "Sorrelby/shell/AppShell.h"

#include <QCoreApplication>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppLanguageOverride.h"
#include "Sorrelby/sync/CloudSync.h"
#include "platform/defaults/UserDefaults.h"

namespace sorrelby {
namespace {

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

AppShell::AppShell(AppModel& model, QObject* parent)
    : QObject(parent), model_(&model), compact_(model.defaults().boolValue(compactKey).value_or(false)) {
  connect(&model, &AppModel::stateChanged, this, &AppShell::statusLineChanged);
}

AppShell::AppShell(const StateStore::Unavailable& unavailable, QObject* parent) : QObject(parent) {
  unavailable_ = unavailable.reason() == StateStore::Unavailable::Reason::folderHeld
                     ? text(localizedString("window.bookHeld"))
                     : text(localizedFormat("window.bookUnavailable", {unavailable.what()}));
}

AppShell::AppShell(const BookDatabase::Failure& unreadable, QObject* parent) : QObject(parent) {
  unavailable_ = text(localizedFormat("window.bookUnavailable", {unreadable.message()}));
}

QString AppShell::title() const { return text(localizedString("app.name")); }

QString AppShell::statusLine() const {
  const AppModel* model = model_.data();
  if (model == nullptr) return unavailable_;
  const auto things = static_cast<std::int64_t>(model->state().trackers.size());
  return text(localizedCount("window.bookThings", things));
}

QString AppShell::localized(const QString& key) const { return text(localizedString(key.toStdString())); }

QString AppShell::quitFailure() const { return quitFailed_ ? text(localizedString("quit.saveFailed")) : QString(); }

void AppShell::requestQuit() {
  if (finished_ || pushing_) return;
  AppModel* model = model_.data();
  if (model == nullptr) {
    finish(0);  // nothing was loaded, so nothing is written
    return;
  }
  if (model->saveBeforeQuit()) {
    setQuitFailure(true);
    return;
  }
  setQuitFailure(false);
  pushing_ = model->cloud().quitPass(
      [self = QPointer<AppShell>(this), cloud = QPointer<CloudSync>(&model->cloud())](
          std::optional<JournalReport> report) {
        if (CloudSync* driver = cloud.data()) driver->applyQuitReport(report);
        if (AppShell* shell = self.data()) shell->finish(0);
      });
  if (!pushing_) finish(0);
}

void AppShell::retryQuit() { requestQuit(); }

void AppShell::quitAnyway() {
  if (finished_) return;
  finish(1);
}

bool AppShell::relaunch() {
  if (finished_ || pushing_) return false;
  Relaunch again{currentProgramFile(), {}};
  for (const QString& argument : QCoreApplication::arguments()) again.arguments.push_back(argument.toStdString());
  return relaunchApp(std::move(again), [this] {
    requestQuit();
    return finished_ || pushing_;
  });
}

void AppShell::finish(int status) {
  if (finished_) return;
  finished_ = true;
  emit finished(status);
}

void AppShell::setQuitFailure(bool failed) {
  if (quitFailed_ == failed) return;
  quitFailed_ = failed;
  emit quitFailureChanged();
}

}  // namespace sorrelby
