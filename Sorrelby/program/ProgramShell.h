#pragma once
// What the executable adds to the shell over the window system: the election of one
// process per data folder (a later launch hands its arguments over and ends), the
// menu bar's commands with the updater and the browser, the hidden windows while the
// last pass runs, and the launch task once the main window is up. Main thread only.

#include <memory>
#include <optional>

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QStringList>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/shell/AppShell.h"
#include "Sorrelby/services/AppUpdater.h"
#include "Sorrelby/shell/MenuCommands.h"
#include "platform/instance/SingleInstance.h"

namespace sorrelby {

// Elects this process for its data folder. Returns the exit status when another
// process took the arguments (0) or they are too long to hand over (2, said on
// standard error); none when this one goes on (first, or the holder did not answer
// or is another user's: it then meets the held folder).
std::optional<int> forwardToFirstInstance(SingleInstance& instance, const QStringList& arguments);

// The shell's options of the program: the windows hidden while the last pass runs.
AppShell::Options programShellOptions(CloudSync& cloud);

class ProgramShell {
 public:
  // Over the run's shell and model (none when the book could not be opened, or
  // while it is read).
  ProgramShell(AppShell& shell, AppModel* model, SingleInstance& instance);

  // The model once the book is read: the menu commands, then the links that came
  // meanwhile. Once.
  void setModel(AppModel& model);

  // Once the main window is up: the launch task, the program's own arguments as
  // links, then each later launch's links, raising the window.
  void launch(QQmlApplicationEngine& engine, const QStringList& arguments);

 private:
  void openLinks(const QStringList& texts);
  void makeCommands(AppModel& model);

  AppShell& shell_;
  QPointer<AppModel> model_;
  SingleInstance& instance_;
  AppUpdater updater_;
  std::unique_ptr<MenuCommands> commands_;
  QPointer<QWindow> window_;
  // Links handed over while the book is read, opened once it is.
  QStringList pendingLinks_;
};

}  // namespace sorrelby
