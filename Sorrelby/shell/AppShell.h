#pragma once
// What the main window shows of the run as a whole, and the end of the run.
//
// The window is titled and headed with "app.name" and has one status line: how many
// things the book holds, that it is being read, or why the book could not be opened
// (then there is no model and nothing is ever written).
//
// The program shows its window before the book is read: the shell then starts
// without a model, loading, and gets the model (or the reason the book could not be
// read) once the read is over. Until then there is nothing to edit: no model, no
// commands.
//
// Quitting (closing the window, Ctrl+Q, SIGTERM, SIGINT, SIGHUP) goes through the
// run's AppDelegate (AppDelegate.h): the book written first, a failed write refused
// with "quit.saveFailed" and two answers (try again, or quit anyway, losing the last
// changes), then the sync driver's last pass. `finished` gives the exit status: 1
// only when the user quit anyway. The delegate gets the model from `launch`, the
// task run once the main window is up; before that a quit writes nothing. Main
// thread only.

#include <functional>
#include <optional>
#include <string>

#include <QObject>
#include <QPointer>
#include <QString>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/services/Relauncher.h"
#include "Sorrelby/shell/AppDelegate.h"
#include "Sorrelby/store/BookDatabase.h"
#include "Sorrelby/store/StateStore.h"

namespace sorrelby {

class AppShell final : public sorrelby::Relauncher {
  Q_OBJECT
  // The program's name ("app.name").
  Q_PROPERTY(QString title READ title CONSTANT)
  // How many things the book holds, or why it could not be opened.
  Q_PROPERTY(QString statusLine READ statusLine NOTIFY statusLineChanged)
  // The book could be opened and is read: there is a model.
  Q_PROPERTY(bool hasModel READ hasModel NOTIFY hasModelChanged)
  // The book is being read: neither a model nor a reason yet.
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  // "quit.saveFailed" while a quit is refused; empty otherwise.
  Q_PROPERTY(QString quitFailure READ quitFailure NOTIFY quitFailureChanged)
  // The book this run found unreadable and moved away before starting a fresh one:
  // the notice to show once ("window.bookSetAside"); empty otherwise or once dismissed.
  Q_PROPERTY(QString setAsideNotice READ setAsideNotice NOTIFY setAsideNoticeChanged)
  // The menu bar's commands; none without a model.
  Q_PROPERTY(QObject* commands READ commands NOTIFY commandsChanged)
  // ---- Split layout ----
  // The compact layouts of the agenda, news, detail and form views: off in this desktop
  // window, on under the launch argument "-compact true" (the user default "compact",
  // read once and never written), so that they can be seen and tested.
  Q_PROPERTY(bool isCompact READ isCompact CONSTANT)

 public:
  // What the end of a run and the launch use besides the model.
  struct Options {
    // The last pass at quit: the sync driver's (AppDelegate::driverPass) in the
    // program; none: the run ends at once.
    AppDelegate::LastPass lastPass;
    // Hides the windows while the last pass runs.
    std::function<void()> hideWindows;
    // The launch's own work with the model: the dock badge's start.
    std::function<void(AppModel&)> onLaunch;
  };

  // Over the run's model, the store it was read from and the user defaults (the
  // compact layouts), which outlive the shell.
  AppShell(AppModel& model, StateStore& store, const UserDefaults& defaults, QObject* parent = nullptr);
  AppShell(AppModel& model, StateStore& store, const UserDefaults& defaults, Options options,
           QObject* parent = nullptr);
  // Without a model yet: the book is being read; setModel or failLoad ends that.
  AppShell(const UserDefaults& defaults, Options options, QObject* parent = nullptr);
  // Without a model: the book could not be opened, for this reason.
  explicit AppShell(const StateStore::Unavailable& unavailable, QObject* parent = nullptr);
  explicit AppShell(const BookDatabase::Failure& unreadable, QObject* parent = nullptr);

  QString title() const;
  QString statusLine() const;
  bool hasModel() const noexcept { return !model_.isNull(); }
  bool loading() const noexcept { return loading_; }
  // The end of the read: the model of the book, made on the main thread (it outlives
  // the shell), or the reason it could not be read. Each once, and only while loading.
  void setModel(AppModel& model, StateStore& store);
  void failLoad(const BookDatabase::Failure& unreadable);
  QString quitFailure() const;
  QString setAsideNotice() const { return setAsideNotice_; }
  Q_INVOKABLE void dismissSetAsideNotice();
  // Whether the run is over (finished was told).
  bool isFinished() const noexcept { return delegate_.hasEnded(); }
  AppDelegate& delegate() noexcept { return delegate_; }
  QObject* commands() const { return commands_.data(); }
  // The program's menu commands, kept by their owner.
  void setCommands(QObject* commands);

  // The launch task, once the main window is up; later calls do nothing. Runs
  // onLaunch with the model, then hands the model to the delegate; while loading,
  // that waits for the model.
  void launch();
  // ---- Split layout ----
  static constexpr const char* compactKey = "compact";
  bool isCompact() const noexcept { return compact_; }

  // The text of a string-table key in the language the program runs in.
  Q_INVOKABLE QString localized(const QString& key) const;

  // Asks to end the run (AppDelegate::applicationShouldTerminate). Nothing happens
  // once finished or while the last pass is under way.
  Q_INVOKABLE void requestQuit();
  // The first answer to a refused quit: the same as requestQuit.
  Q_INVOKABLE void retryQuit();
  // The second answer: ends the run without the last changes (status 1), after the
  // last pass.
  Q_INVOKABLE void quitAnyway();
  // Quits as requestQuit does, then starts the program again with the same arguments
  // (a new language takes effect so). False, with nothing quit, when the program's
  // file cannot be started any more, or when the quit is refused.
  Q_INVOKABLE bool relaunch() override;

 signals:
  void statusLineChanged();
  void hasModelChanged();
  void loadingChanged();
  void quitFailureChanged();
  void setAsideNoticeChanged();
  void commandsChanged();
  // The run is over; the program exits with `status`. Told once.
  void finished(int status);

 private:
  AppDelegate::Options delegateOptions(const Options& options);
  void takeModel(AppModel& model, StateStore& store);
  void handOverModel();

  QPointer<AppModel> model_;
  // Why the book could not be opened; the model is then absent.
  QString unavailable_;
  QString setAsideNotice_;
  std::function<void(AppModel&)> onLaunch_;
  QPointer<QObject> commands_;
  bool launched_ = false;
  bool loading_ = false;
  AppDelegate delegate_;
  // ---- Split layout ----
  bool compact_ = false;
};

}  // namespace sorrelby
