// The real clock on Qt's event loop: short timers in order, a wall-clock deadline,
// work posted from a worker, and a change of zone seen through a watched link in a
// temporary folder (never the system's own).

#include "platform/time/SystemClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/time/QtMainExecutor.h"
#include "tests/support/QtEvents.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace system_clock_test {

SystemClock::Options inFolder(const TempFolder& folder, const std::string& zone) {
  const auto link = folder.path() / "localtime";
  std::filesystem::create_symlink("/usr/share/zoneinfo/" + zone, link);
  return SystemClock::Options{link, std::nullopt};
}

TEST(SystemClock, ShortTimersFireInDeadlineOrderAndCancelledOnesNever) {
  coreApplication();
  TempFolder folder;
  SystemClock clock(inFolder(folder, "UTC"));
  std::vector<std::string> fired;
  Cancellable second = clock.after(0.03, [&] { fired.push_back("second"); });
  Cancellable gone = clock.after(0.01, [&] { fired.push_back("gone"); });
  Cancellable first = clock.after(0.02, [&] { fired.push_back("first"); });
  Cancellable now = clock.after(0, [&] { fired.push_back("now"); });
  EXPECT_TRUE(fired.empty());
  gone.cancel();
  ASSERT_TRUE(processEventsUntil([&] { return fired.size() >= 3; }));
  EXPECT_EQ(fired, (std::vector<std::string>{"now", "first", "second"}));
}

TEST(SystemClock, AWallClockDeadlineFires) {
  coreApplication();
  TempFolder folder;
  SystemClock clock(inFolder(folder, "UTC"));
  const Instant deadline = clock.now().adding(0.05);
  std::optional<Instant> firedAt;
  Cancellable timer = clock.at(deadline, [&] { firedAt = clock.now(); });
  ASSERT_TRUE(processEventsUntil([&] { return firedAt.has_value(); }));
  EXPECT_GE(*firedAt, deadline);
}

TEST(SystemClock, AWorkersPostRunsOnTheMainThread) {
  coreApplication();
  QtMainExecutor main;
  const auto mainThread = std::this_thread::get_id();
  std::vector<int> order;
  std::thread::id ranOn;
  std::thread worker([&] {
    main.post([&] {
      ranOn = std::this_thread::get_id();
      order.push_back(1);
    });
    main.post([&] { order.push_back(2); });
  });
  worker.join();
  EXPECT_TRUE(order.empty());  // nothing runs before the main thread's next turn
  ASSERT_TRUE(processEventsUntil([&] { return order.size() == 2; }));
  EXPECT_EQ(ranOn, mainThread);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(SystemClock, SeesTheZoneChangeThroughTheWatchedLink) {
  coreApplication();
  TempFolder folder;
  SystemClock clock(inFolder(folder, "Europe/Paris"));
  EXPECT_EQ(clock.zone(), "Europe/Paris");
  int changes = 0;
  Cancellable observing = clock.observe(Clock::Event::timeZoneChanged, [&] { ++changes; });

  writeFile(folder.path() / "unrelated", "x");  // another file of the folder tells nothing
  const auto replacement = folder.path() / "localtime.new";
  std::filesystem::create_symlink("../usr/share/zoneinfo/America/New_York", replacement);
  std::filesystem::rename(replacement, folder.path() / "localtime");  // as timedatectl replaces it
  ASSERT_TRUE(processEventsUntil([&] { return changes > 0; }));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(clock.zone(), "America/New_York");
}

TEST(SystemClock, TheTzVariableStandsForTheRun) {
  coreApplication();
  TempFolder folder;
  auto options = inFolder(folder, "Europe/Paris");
  options.fixedZone = ":Asia/Tokyo";
  EXPECT_EQ(SystemClock(options).zone(), "Asia/Tokyo");
  options.fixedZone = "/usr/share/zoneinfo/Africa/Dakar";
  EXPECT_EQ(SystemClock(options).zone(), "Africa/Dakar");
}

}  // namespace system_clock_test
}  // namespace sorrelby
