#include "Sorrelby/program/ProgramShell.h"

#include <QDesktopServices>
#include <QWindow>

#include <cstdio>
#include <utility>

#include "Sorrelby/views/shell/RootTypes.h"
#include "platform/updates/NoUpdater.h"

namespace sorrelby {
namespace {

QStringList launchTexts(const QStringList& arguments) { return arguments.mid(1); }

}  // namespace

std::optional<int> forwardToFirstInstance(SingleInstance& instance, const QStringList& arguments) {
  const SingleInstance::Message message{
      .texts = launchTexts(arguments),
      .activationToken = qEnvironmentVariable("XDG_ACTIVATION_TOKEN"),
  };
  switch (instance.start(message)) {
    case SingleInstance::Role::first:
      return std::nullopt;
    case SingleInstance::Role::forwarded:
      return 0;
    case SingleInstance::Role::unreachable:
      std::fputs("sorrelby: another Sorrelby holds this data folder but does not answer\n", stderr);
      return std::nullopt;
    case SingleInstance::Role::tooLong:
      std::fprintf(stderr,
                   "sorrelby: the arguments are too long to hand to the Sorrelby already running "
                   "(more than %lld KiB); nothing was sent\n",
                   static_cast<long long>(SingleInstance::maxMessageBytes / 1024));
      return 2;
    case SingleInstance::Role::untrusted:
      std::fputs("sorrelby: the program answering for this data folder belongs to another user; "
                 "nothing was handed to it\n",
                 stderr);
      return std::nullopt;
    case SingleInstance::Role::unguarded:
      std::fputs("sorrelby: no folder private to this user for the single-instance lock; "
                 "later launches will not reach this one\n",
                 stderr);
      return std::nullopt;
  }
  return std::nullopt;
}

AppShell::Options programShellOptions(CloudSync& cloud) {
  AppShell::Options options;
  options.lastPass = AppDelegate::driverPass(cloud);
  options.hideWindows = [] {
    for (QWindow* window : QGuiApplication::topLevelWindows()) window->hide();
  };
  return options;
}

ProgramShell::ProgramShell(AppShell& shell, AppModel* model, SingleInstance& instance)
    : shell_(shell), model_(model), instance_(instance), updater_(std::make_shared<NoUpdater>()) {
  if (model != nullptr) makeCommands(*model);
  // The settings window binds the updater.
  Updaters::provide(&updater_);
}

void ProgramShell::makeCommands(AppModel& model) {
  commands_ = std::make_unique<MenuCommands>(model, updater_, MenuCommands::modelOperations(model),
                                             [](const QUrl& url) { QDesktopServices::openUrl(url); });
  shell_.setCommands(commands_.get());
}

void ProgramShell::setModel(AppModel& model) {
  if (model_ != nullptr) return;
  model_ = &model;
  makeCommands(model);
  openLinks(std::exchange(pendingLinks_, {}));
}

void ProgramShell::launch(QQmlApplicationEngine& engine, const QStringList& arguments) {
  if (!engine.rootObjects().isEmpty()) window_ = qobject_cast<QWindow*>(engine.rootObjects().front());
  shell_.launch();
  openLinks(launchTexts(arguments));
  QObject::connect(&instance_, &SingleInstance::received, &shell_,
                   [this](const QStringList& texts, const QString& token) {
                     openLinks(texts);
                     QWindow* window = window_.data();
                     if (window == nullptr) return;
                     // The launcher's token lets the compositor raise the window.
                     if (!token.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
                     window->show();
                     window->raise();
                     window->requestActivate();
                     if (!token.isEmpty()) qunsetenv("XDG_ACTIVATION_TOKEN");
                   });
}

void ProgramShell::openLinks(const QStringList& texts) {
  AppModel* model = model_.data();
  if (model == nullptr) {
    if (shell_.loading()) pendingLinks_.append(texts);
    return;
  }
  for (const QString& text : texts) model->openSigninLink(text.toStdString());
}

}  // namespace sorrelby
