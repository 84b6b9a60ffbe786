#pragma once
// The signals that ask the program to end (SIGTERM, SIGINT, SIGHUP), brought to the
// main thread: the handler only writes the signal's number into a pipe, which the
// event loop watches, so that `received` is told on the main thread like any other
// event. One instance per process, for the whole run; destroying it puts the
// default handlers back.

#include <QObject>
#include <QSocketNotifier>

namespace sorrelby {

class QuitSignals final : public QObject {
  Q_OBJECT

 public:
  // Throws std::system_error when the pipe cannot be made or a handler not set.
  explicit QuitSignals(QObject* parent = nullptr);
  ~QuitSignals() override;
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

 signals:
  // One of the signals arrived.
  void received(int signal);

 private:
  void drain();

  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace sorrelby
