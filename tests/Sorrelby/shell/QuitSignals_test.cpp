// The quit signals reach the main thread as events, each one told.

#include <gtest/gtest.h>

#include <signal.h>

#include <vector>

#include "Sorrelby/shell/QuitSignals.h"
#include "tests/support/QtEvents.h"

namespace sorrelby {
namespace quit_signals_test {

TEST(QuitSignals, EachSignalIsToldOnTheEventLoop) {
  coreApplication();
  std::vector<int> told;
  {
    QuitSignals signalsWatched;
    QObject::connect(&signalsWatched, &QuitSignals::received, [&told](int number) { told.push_back(number); });
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) ASSERT_EQ(::raise(number), 0);
    EXPECT_TRUE(told.empty());  // never inside the handler
    EXPECT_TRUE(processEventsUntil([&told] { return told.size() == 3; }));
    EXPECT_EQ(told, (std::vector<int>{SIGTERM, SIGINT, SIGHUP}));
  }
  // Gone: the default handlers are back.
  struct sigaction current {};
  ASSERT_EQ(::sigaction(SIGTERM, nullptr, &current), 0);
  EXPECT_EQ(current.sa_handler, SIG_DFL);
}

}  // namespace quit_signals_test
}  // namespace sorrelby
