#include "tests/support/QtEvents.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

namespace sorrelby {

QCoreApplication& coreApplication() {
  if (auto* existing = QCoreApplication::instance()) return *existing;
  static int argc = 1;
  static char name[] = "sorrelby-tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
  return application;
}

bool processEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  coreApplication();
  bool expired = false;
  QObject guard;
  QTimer::singleShot(limit, &guard, [&expired] { expired = true; });
  QEventLoop loop;
  while (!done() && !expired) loop.processEvents(QEventLoop::WaitForMoreEvents);
  return done();
}

}  // namespace sorrelby
