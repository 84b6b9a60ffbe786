#pragma once
// What the main window shows of the run as a whole, and the end of the run.
//
// The window is titled and headed with "app.name" and has one status line: how many
// things the book holds, or why the book could not be opened (then there is no
// model and nothing is ever written).
//
// Quitting (closing the window, Ctrl+Q, SIGTERM, SIGINT, SIGHUP) writes the whole
// state to the book first. When that write fails the quit is refused and the window
// shows "quit.saveFailed" with two answers: try again (write again, then quit) or quit
// anyway, losing the last changes. Once the book is written the sync driver may push
// the last unsent changes; the run ends when that push is over. `finished` gives the
// exit status: 1 only when the user quit anyway. Main thread only.

#include <optional>
#include <string>

#include <QObject>
#include <QPointer>
#include <QString>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/store/StateStore.h"

namespace sorrelby {

class AppShell final : public QObject {
  Q_OBJECT
  // The program's name ("app.name").
  Q_PROPERTY(QString title READ title CONSTANT)
  // How many things the book holds, or why it could not be opened.
  Q_PROPERTY(QString statusLine READ statusLine NOTIFY statusLineChanged)
  // The book could be opened: there is a model.
  Q_PROPERTY(bool hasModel READ hasModel CONSTANT)
  // "quit.saveFailed" while a quit is refused; empty otherwise.
  Q_PROPERTY(QString quitFailure READ quitFailure NOTIFY quitFailureChanged)
  // ---- Split layout ----
  // The compact layouts of the agenda, news, detail and form views: off in this desktop
  // window, on under the launch argument "-compact true" (the user default "compact",
  // read once and never written), so that they can be seen and tested.
  Q_PROPERTY(bool isCompact READ isCompact CONSTANT)

 public:
  // Over the run's model.
  explicit AppShell(AppModel& model, QObject* parent = nullptr);
  // Without a model: the book could not be opened, for this reason.
  explicit AppShell(const StateStore::Unavailable& unavailable, QObject* parent = nullptr);
  explicit AppShell(const BookDatabase::Failure& unreadable, QObject* parent = nullptr);

  QString title() const;
  QString statusLine() const;
  bool hasModel() const noexcept { return !model_.isNull(); }
  QString quitFailure() const;
  // Whether the run is over (finished was told).
  bool isFinished() const noexcept { return finished_; }
  // ---- Split layout ----
  static constexpr const char* compactKey = "compact";
  bool isCompact() const noexcept { return compact_; }

  // The text of a string-table key in the language the program runs in.
  Q_INVOKABLE QString localized(const QString& key) const;

  // Asks to end the run: writes the book, then the driver's last push, then finishes.
  // A failed write refuses the quit and shows quitFailure. Nothing happens once finished
  // or while the last push is under way.
  Q_INVOKABLE void requestQuit();
  // The first answer to a refused quit: the same as requestQuit.
  Q_INVOKABLE void retryQuit();
  // The second answer: ends the run without the last changes (status 1).
  Q_INVOKABLE void quitAnyway();
  // Quits as requestQuit does, then starts the program again with the same arguments
  // (a new language takes effect so). False, with nothing quit, when the program's
  // file cannot be started any more, or when the quit is refused.
  Q_INVOKABLE bool relaunch();

 signals:
  void statusLineChanged();
  void quitFailureChanged();
  // The run is over; the program exits with `status`. Told once.
  void finished(int status);

 private:
  void finish(int status);
  void setQuitFailure(bool failed);

  QPointer<AppModel> model_;
  // Why the book could not be opened; the model is then absent.
  QString unavailable_;
  bool quitFailed_ = false;
  bool pushing_ = false;
  bool finished_ = false;
  // ---- Split layout ----
  bool compact_ = false;
};

}  // namespace sorrelby
