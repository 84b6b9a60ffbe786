#pragma once
// The commands of the main window's menu bar, each a call on the model with its
// enabled state as a property; the QML menu bar only binds them.
//
//   File: new thing (Ctrl+N) and new event (Ctrl+Shift+N), both disabled while a
//         sheet or confirmation is up; settings (Ctrl+Comma); quit (Ctrl+Q, the
//         shell's quit path).
//   Edit: undo (Ctrl+Z) and redo (Ctrl+Shift+Z), enabled by the undo stack.
//   View: the four agenda modes (Ctrl+1 to Ctrl+4): the agenda screen first, then
//         the mode.
//   Help: the guide (F1) and the official site, "https://" + the web host + the
//         localized path, opened through the opener; a text that makes no valid
//         address opens nothing, and both are disabled while the web host is a
//         placeholder that never resolves. Check for updates, enabled by the
//         updater. About.
//
// A disabled command does nothing when it is called anyway (a shortcut that fires
// before the binding catches up). Main thread only.

#include <functional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "Sorrelby/model/AppModel.h"

namespace sorrelby {

class AppUpdater;
class UndoStack;

class MenuCommands final : public QObject {
  Q_OBJECT
  // New thing and new event: false while a sheet or confirmation is up.
  Q_PROPERTY(bool canCreate READ canCreate NOTIFY canCreateChanged)
  Q_PROPERTY(bool canUndo READ canUndo NOTIFY undoStateChanged)
  Q_PROPERTY(bool canRedo READ canRedo NOTIFY undoStateChanged)
  // The updater's canCheckForUpdates.
  Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
  // The titles of the four agenda modes, day to year.
  Q_PROPERTY(QStringList agendaModeTitles READ agendaModeTitles CONSTANT)
  Q_PROPERTY(bool hasWebSite READ hasWebSite CONSTANT)

 public:
  // The model operations the commands call. Each may be empty: an empty test answers
  // false, an empty action does nothing. modelOperations() gives the program's set.
  struct Operations {
    // A sheet or confirmation of the main window is up.
    std::function<bool()> hasOpenSheet;
    // Opens the event sheet for a new event.
    std::function<void()> startNewEvent;
    // Asks for the settings window.
    std::function<void()> openSettings;
    std::function<bool()> canUndo;
    std::function<bool()> canRedo;
    std::function<void()> undo;
    std::function<void()> redo;
  };
  // The operations of the model, for the program. Call operationsChanged() when what
  // canUndo or canRedo read changes; the sheet flags are watched here.
  static Operations modelOperations(AppModel& model);

  // Opens a web address: QDesktopServices in the program, a recorder in tests.
  using Opener = std::function<void(const QUrl&)>;

  // Over the run's model and updater, which must outlive the commands.
  MenuCommands(AppModel& model, AppUpdater& updater, Operations operations, Opener open,
               QObject* parent = nullptr);

  // Reads the enabled states of undo and redo again whenever `stack`'s change; the
  // stack must be the one the operations read (the model's attached stack).
  void followUndoStack(UndoStack& stack);

  bool canCreate() const;
  bool canUndo() const;
  bool canRedo() const;
  bool canCheckForUpdates() const;
  QStringList agendaModeTitles() const;

  // Whether the web host names a site: not a placeholder (Domains::isPlaceholder).
  static bool hasWebSite();
  // The web address of a help item: "https://" + `webHost` + the localized text of
  // `pathKey` ("brand.guidePath", "brand.homePath"); none when that text is no valid
  // address or the host is a placeholder.
  static std::optional<QUrl> helpLink(std::string_view webHost, const std::string& pathKey);

  // ---- The commands ----
  Q_INVOKABLE void newThing();
  Q_INVOKABLE void newEvent();
  Q_INVOKABLE void openSettings();
  Q_INVOKABLE void undo();
  Q_INVOKABLE void redo();
  // `index` 0 to 3: day, week, month, year; other indexes do nothing.
  Q_INVOKABLE void showAgendaMode(int index);
  Q_INVOKABLE void openGuide();
  Q_INVOKABLE void openOfficialSite();
  Q_INVOKABLE void checkForUpdates();
  // Asks for the about dialog.
  Q_INVOKABLE void about();

 public slots:
  // Reads the enabled states again and tells those that changed.
  void operationsChanged();

 signals:
  void canCreateChanged();
  void undoStateChanged();
  void canCheckForUpdatesChanged();
  void aboutRequested();

 private:
  void openHelp(const char* pathKey);

  QPointer<AppModel> model_;
  AppUpdater& updater_;
  Operations operations_;
  Opener open_;
  bool canCreate_ = false;
  bool canUndo_ = false;
  bool canRedo_ = false;
};

}  // namespace sorrelby
