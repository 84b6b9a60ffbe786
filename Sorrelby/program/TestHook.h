#pragma once
// A driver for the end-to-end tests, off unless the program is started with the
// test-only launch argument "--test-hook=<socket path>". It listens on that local
// socket (made only by this user, in a folder the test owns) and answers one JSON
// object per line:
//   {"op":"find","name":N}        -> {"ok":true,"found":b,"visible":b,"text":T,"count":k,"selected":b,
//                                     "box":[x,y,w,h],"opacity":o}
//   {"op":"window"}               -> {"ok":true,"visible":b,"active":b,"title":T}
//   {"op":"hide"}                 -> hides the window (a later launch shows it again)
//   {"op":"names"}                -> {"ok":true,"names":[...]} (every visible accessible name)
//   {"op":"click","name":N,"count":c} -> presses and releases the mouse on the item's middle,
//                                    c times (2: a double click)
//   {"op":"keys","text":T}        -> types T to the item that has the focus
//   {"op":"key","key":K,"modifiers":M}  -> one key (Qt::Key values)
//   {"op":"firstFrame"}           -> {"ok":true,"frame":ns} once the window's first frame is
//                                    shown: the steady clock's time (CLOCK_MONOTONIC, in ns)
//   {"op":"loaded"}               -> {"ok":true,"loaded":ns,"shown":ns}: when the read of the book
//                                    ended (the model made, or the reason shown), and the
//                                    first frame after that; null until then
//   {"op":"timeline"}             -> {"ok":true,"firstFrame":ns,"readStarted":ns,...,"shown":ns}: the
//                                    moments of the start (StartTimeline.h), null while not reached
//   {"op":"quit"}                 -> asks the shell to quit, as the window's close button does
// Items are found by their accessible names, as a screen reader finds them; with
// several, the last shown one in the order of the window's items, which is drawn on
// top (a sheet over the window); "selected" tells whether any shown one is selected.

#include <QByteArray>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>

#include <functional>
#include <optional>

namespace sorrelby {

class TestHook : public QObject {
  Q_OBJECT

 public:
  // The socket path of "--test-hook=<path>" among the arguments; none without it.
  static std::optional<QString> socketFrom(const QStringList& arguments);
  // The arguments without the test-only ones (this driver's and the shifted clock's),
  // for the rest of the program.
  static QStringList withoutTestArguments(const QStringList& arguments);

  // Listens on `socket` over `window`; `quit` is what the window's close button does.
  TestHook(QQuickWindow& window, const QString& socket, std::function<void()> quit);
  ~TestHook() override;

  bool listening() const { return server_.isListening(); }
  // The read of the book is over (with a model or a reason); the next frame shows it.
  void markLoaded();

 private:
  void accept();
  QByteArray answer(const QByteArray& line);
  static qint64 steadyNanoseconds();

  QPointer<QQuickWindow> window_;
  // The window of the last click, which keys go to.
  QPointer<QQuickWindow> typedInto_;
  QLocalServer server_;
  std::function<void()> quit_;
  std::optional<qint64> firstFrame_;
  std::optional<qint64> loaded_;
  std::optional<qint64> shown_;
  QElapsedTimer clock_;
};

}  // namespace sorrelby
