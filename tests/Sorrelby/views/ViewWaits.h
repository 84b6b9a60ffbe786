#pragma once
// Waits on the views: Qt's events run until a condition holds. The ceiling is the time
// a broken run takes to fail on two busy cores, not the time the window should take.

#include <QObject>
#include <QQuickWindow>
#include <QTest>

#include <utility>

namespace sorrelby {

inline constexpr int kViewWaitLimit = 20'000;

// Runs Qt's events until `condition` holds or the ceiling passes; whether it held.
template <typename Condition>
bool waitUntil(Condition&& condition) {
  return QTest::qWaitFor(std::forward<Condition>(condition), kViewWaitLimit);
}

// Runs Qt's events until `window` has drawn a frame asked for after this call: what was
// just loaded or changed is on screen, its bindings, layouts and polish done. Whether
// one was drawn.
inline bool waitForNextFrame(QQuickWindow* window) {
  if (!window) return false;
  int frames = 0;
  const QMetaObject::Connection counting =
      QObject::connect(window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
  window->update();
  const bool drawn = waitUntil([&frames] { return frames > 0; });
  QObject::disconnect(counting);
  return drawn;
}

}  // namespace sorrelby
