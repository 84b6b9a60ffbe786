#pragma once
// Waits on the views: Qt's events run until a condition holds. The ceiling is the time
// a broken run takes to fail on two busy cores, not the time the window should take.

#include <QTest>

#include <utility>

namespace sorrelby {

inline constexpr int kViewWaitLimit = 20'000;

// Runs Qt's events until `condition` holds or the ceiling passes; whether it held.
template <typename Condition>
bool waitUntil(Condition&& condition) {
  return QTest::qWaitFor(std::forward<Condition>(condition), kViewWaitLimit);
}

}  // namespace sorrelby
