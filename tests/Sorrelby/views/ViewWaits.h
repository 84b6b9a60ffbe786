#pragma once
// Waits on the views: Qt's events run until a condition holds. The ceiling is the time
// a broken run takes to fail on two busy cores, not the time the window should take.

#include <QElapsedTimer>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <utility>
#include <vector>

namespace sorrelby {

inline constexpr int kViewWaitLimit = 20'000;

// Runs Qt's events until `condition` holds or the ceiling passes; whether it held.
template <typename Condition>
bool waitUntil(Condition&& condition) {
  return QTest::qWaitFor(std::forward<Condition>(condition), kViewWaitLimit);
}

namespace view_waits {

// Where every shown item is drawn and how: its place in the window, size, opacity and
// scale, in tree order. Two equal readings one animation tick apart: nothing moves.
// A loader still loading or a popup still entering counts as moving.
inline bool readScene(QQuickItem* item, std::vector<double>& out) {
  if (!item->isVisible()) return true;
  if (item->inherits("QQuickLoader") && item->property("status").toInt() == 2) return false;
  const QPointF place = item->mapToScene(QPointF(0, 0));
  out.insert(out.end(), {place.x(), place.y(), item->width(), item->height(), item->opacity(), item->scale()});
  for (QQuickItem* child : item->childItems()) {
    if (!readScene(child, out)) return false;
  }
  return true;
}

inline bool popupsEntered(QQuickWindow* window) {
  for (QObject* object : window->findChildren<QObject*>()) {
    if (!object->inherits("QQuickPopup")) continue;
    if (object->property("visible").toBool() && !object->property("opened").toBool()) return false;
  }
  return true;
}

}  // namespace view_waits

// Runs Qt's events until the window stands still: no popup mid-entrance, no loader
// loading, and no item moved, resized or faded for a few animation ticks (a sheet's
// entrance, a toast's arrival). For pictures: what is saved then is the settled screen.
inline bool waitUntilSettled(QQuickWindow* window) {
  if (window == nullptr) return false;
  constexpr qint64 stillFor = 120;  // about seven ticks at 60 Hz
  std::vector<double> last;
  QElapsedTimer still;
  still.start();
  return QTest::qWaitFor(
      [&] {
        std::vector<double> now;
        if (!view_waits::popupsEntered(window) || !view_waits::readScene(window->contentItem(), now) ||
            now != last) {
          last = std::move(now);
          still.restart();
          return false;
        }
        return still.elapsed() >= stillFor;
      },
      kViewWaitLimit);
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
