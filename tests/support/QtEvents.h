#pragma once
// Qt's event loop in tests: one QCoreApplication per test program, and running its
// events until something has happened (never a sleep: the wait ends with the event).

#include <chrono>
#include <functional>

class QCoreApplication;

namespace sorrelby {

// The program's QCoreApplication, made on first use and kept to the end.
QCoreApplication& coreApplication();

// Runs Qt's events until `done` gives true, or until `limit` has passed; returns
// done(). The limit only keeps a broken test from hanging.
bool processEventsUntil(const std::function<bool()>& done,
                        std::chrono::milliseconds limit = std::chrono::seconds(30));

}  // namespace sorrelby
