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

AppShell::AppShell(AppModel& model, StateStore& store, const UserDefaults& defaults, QObject* parent)
    : AppShell(model, store, defaults, Options{}, parent) {}

AppShell::AppShell(AppModel& model, StateStore& store, const UserDefaults& defaults, Options options, QObject* parent)
    : Relauncher(parent),
      model_(&model),
      onLaunch_(options.onLaunch),
      delegate_(delegateOptions(options)),
      compact_(defaults.boolValue(compactKey).value_or(false)) {
  connect(&delegate_, &AppDelegate::saveFailedChanged, this, &AppShell::quitFailureChanged);
  takeModel(model, store);
}

AppShell::AppShell(const UserDefaults& defaults, Options options, QObject* parent)
    : Relauncher(parent),
      onLaunch_(options.onLaunch),
      loading_(true),
      delegate_(delegateOptions(options)),
      compact_(defaults.boolValue(compactKey).value_or(false)) {
  connect(&delegate_, &AppDelegate::saveFailedChanged, this, &AppShell::quitFailureChanged);
}

void AppShell::takeModel(AppModel& model, StateStore& store) {
  model_ = &model;
  connect(&model, &AppModel::stateChanged, this, &AppShell::statusLineChanged);
  if (const auto setAside = store.database().setAsideFile()) {
    setAsideNotice_ = text(localizedFormat("window.bookSetAside", {setAside->fileName, setAside->reason}));
  }
}

void AppShell::setModel(AppModel& model, StateStore& store) {
  if (!loading_) return;
  loading_ = false;
  takeModel(model, store);
  if (launched_) handOverModel();
  emit hasModelChanged();
  emit loadingChanged();
  emit statusLineChanged();
  if (!setAsideNotice_.isEmpty()) emit setAsideNoticeChanged();
}

void AppShell::failLoad(const BookDatabase::Failure& unreadable) {
  if (!loading_) return;
  loading_ = false;
  unavailable_ = text(localizedFormat("window.bookUnavailable", {unreadable.message()}));
  emit loadingChanged();
  emit statusLineChanged();
}

AppShell::AppShell(const StateStore::Unavailable& unavailable, QObject* parent)
    : Relauncher(parent), delegate_(delegateOptions({})) {
  unavailable_ = unavailable.reason() == StateStore::Unavailable::Reason::folderHeld
                     ? text(localizedString("window.bookHeld"))
                     : text(localizedFormat("window.bookUnavailable", {unavailable.what()}));
}

AppShell::AppShell(const BookDatabase::Failure& unreadable, QObject* parent)
    : Relauncher(parent), delegate_(delegateOptions({})) {
  unavailable_ = text(localizedFormat("window.bookUnavailable", {unreadable.message()}));
}

QString AppShell::title() const { return text(localizedString("app.name")); }

QString AppShell::statusLine() const {
  const AppModel* model = model_.data();
  if (model == nullptr) return loading_ ? text(localizedString("window.loadingBook")) : unavailable_;
  const auto things = static_cast<std::int64_t>(model->state().trackers.size());
  return text(localizedCount("window.bookThings", things));
}

QString AppShell::localized(const QString& key) const { return text(localizedString(key.toStdString())); }

QString AppShell::quitFailure() const {
  return delegate_.saveFailed() ? text(localizedString("quit.saveFailed")) : QString();
}

void AppShell::dismissSetAsideNotice() {
  if (setAsideNotice_.isEmpty()) return;
  setAsideNotice_.clear();
  emit setAsideNoticeChanged();
}

AppDelegate::Options AppShell::delegateOptions(const Options& options) {
  return AppDelegate::Options{
      .lastPass = options.lastPass,
      .exit = [this](int status) { emit finished(status); },
      .hideWindows = options.hideWindows,
  };
}

void AppShell::setCommands(QObject* commands) {
  if (commands_ == commands) return;
  commands_ = commands;
  emit commandsChanged();
}

void AppShell::launch() {
  if (launched_) return;
  launched_ = true;
  handOverModel();
}

void AppShell::handOverModel() {
  AppModel* model = model_.data();
  if (model == nullptr) return;
  if (onLaunch_) onLaunch_(*model);
  delegate_.setModel(model);
}

void AppShell::requestQuit() { delegate_.applicationShouldTerminate(); }

void AppShell::retryQuit() { requestQuit(); }

void AppShell::quitAnyway() { delegate_.quitAnyway(); }

bool AppShell::relaunch() {
  if (delegate_.hasEnded() || delegate_.isWaiting()) return false;
  Relaunch again{currentProgramFile(), {}};
  for (const QString& argument : QCoreApplication::arguments()) again.arguments.push_back(argument.toStdString());
  return relaunchApp(std::move(again), [this] {
    requestQuit();
    return delegate_.hasEnded() || delegate_.isWaiting();
  });
}

}  // namespace sorrelby
