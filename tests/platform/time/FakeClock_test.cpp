// The fake clock that the tests of the model and the services run on: timers in
// deadline order, cancelling, timers set by timers, zero delays, posts, midnights,
// suspends, clock and zone changes.

#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace sorrelby {
namespace fake_clock_test {

struct Script {
  FakeClock& clock;
  FakeMainExecutor& main;
  std::vector<std::string>& log;
  std::vector<Cancellable>& handles;
  const Instant start = clock.now();

  // Logs "name@seconds since the start" when called.
  std::function<void()> note(std::string name) {
    return [this, name] { log.push_back(name + "@" + std::to_string(std::lround(start.secondsUntil(clock.now())))); };
  }
  void after(double seconds, std::string name) { handles.push_back(clock.after(seconds, note(std::move(name)))); }
  void at(double seconds, std::string name) { handles.push_back(clock.at(start.adding(seconds), note(std::move(name)))); }
};

struct TimerCase {
  const char* name;
  std::function<void(Script&)> arrange;
  double advance;
  std::vector<std::string> expected;
};

TEST(FakeClock, FiresTimersAsATableOfCasesSays) {
  const TimerCase cases[] = {
      {"deadline order across both clocks",
       [](Script& s) {
         s.after(3, "c");
         s.after(1, "a");
         s.at(2, "b");
       },
       5,
       {"a@1", "b@2", "c@3"}},
      {"equal deadlines in the order set",
       [](Script& s) {
         s.after(1, "x");
         s.at(1, "y");
         s.after(1, "z");
       },
       1,
       {"x@1", "y@1", "z@1"}},
      {"not yet due stays pending",
       [](Script& s) {
         s.after(1, "a");
         s.after(10, "late");
       },
       5,
       {"a@1"}},
      {"cancelled before it is due",
       [](Script& s) {
         s.after(1, "gone");
         s.after(2, "kept");
         s.handles[0].cancel();
       },
       5,
       {"kept@2"}},
      {"cancelled by an earlier timer due at the same moment",
       [](Script& s) {
         s.handles.push_back(s.clock.after(1, [&s] { s.handles[1].cancel(); }));
         s.after(1, "gone");
       },
       1,
       {}},
      {"a handle assigned again cancels the pending timer",
       [](Script& s) {
         s.after(1, "first");
         s.handles[0] = s.clock.after(2, s.note("second"));
       },
       5,
       {"second@2"}},
      {"a timer set inside a callback fires when due within the advance",
       [](Script& s) {
         s.handles.push_back(s.clock.after(1, [&s] {
           s.note("outer")();
           s.after(1, "inner");
           s.after(10, "beyond");
         }));
       },
       5,
       {"outer@1", "inner@2"}},
      {"zero and negative delays fire on the next advance, after a deadline already passed",
       [](Script& s) {
         s.after(0, "zero");
         s.after(-5, "negative");
         s.at(-10, "past deadline");
         s.after(NAN, "not a number");
       },
       0,
       {"past deadline@0", "zero@0", "negative@0", "not a number@0"}},
      {"each timer's posts run before the next timer",
       [](Script& s) {
         s.handles.push_back(s.clock.after(1, [&s] {
           s.note("t1")();
           s.main.post(s.note("posted by t1"));
         }));
         s.after(1, "t2");
       },
       1,
       {"t1@1", "posted by t1@1", "t2@1"}},
  };
  for (const TimerCase& c : cases) {
    FakeMainExecutor main;
    FakeClock clock(FakeClock::defaultStart, "UTC", &main);
    std::vector<std::string> log;
    std::vector<Cancellable> handles;
    handles.reserve(8);
    Script script{clock, main, log, handles};
    c.arrange(script);
    EXPECT_TRUE(log.empty()) << c.name << ": fired inside the call that set it";
    clock.advance(c.advance);
    EXPECT_EQ(log, c.expected) << c.name;
    EXPECT_EQ(std::lround(script.start.secondsUntil(clock.now())), std::lround(c.advance)) << c.name;
  }
}

TEST(FakeClock, TellsEachLocalMidnightItPasses) {
  // 2026-03-28 23:00 in Paris (22:00 UTC); the night after the 28th skips 02:00 to 03:00.
  FakeClock clock(Instant::fromSeconds(1'774'735'200), "Europe/Paris");
  std::vector<double> changes;
  const Cancellable observing =
      clock.observe(Clock::Event::dayChanged, [&] { changes.push_back(clock.now().secondsSince1970); });
  clock.advance(2 * 86400);
  // Midnight of the 29th is 23:00 UTC (+01:00); of the 30th and the 31st 22:00 UTC
  // (+02:00), the last one exactly at the end of the advance.
  EXPECT_EQ(changes, (std::vector<double>{1'774'738'800, 1'774'821'600, 1'774'908'000}));
}

TEST(FakeClock, ContinuousTimersFireOnWakingWallDeadlinesFollowTheClock) {
  FakeClock clock;  // 09:00 UTC
  const Instant start = clock.now();
  std::vector<std::string> log;
  auto note = [&](std::string name) {
    return [&, name] { log.push_back(name + "@" + std::to_string(std::lround(start.secondsUntil(clock.now())))); };
  };
  std::vector<Cancellable> handles;
  handles.push_back(clock.after(60, note("continuous")));
  handles.push_back(clock.observe(Clock::Event::woke, note("woke")));
  handles.push_back(clock.observe(Clock::Event::dayChanged, note("day")));
  handles.push_back(clock.observe(Clock::Event::clockChanged, note("clock")));
  handles.push_back(clock.observe(Clock::Event::timeZoneChanged, note("zone")));
  clock.sleep(600);
  EXPECT_EQ(log, (std::vector<std::string>{"continuous@600", "woke@600"}));

  log.clear();
  handles.push_back(clock.at(start.adding(3600), note("wall")));
  handles.push_back(clock.after(3600, note("continuous")));
  clock.setNow(start.adding(7200));  // the clock is set two hours on: only the wall deadline passed
  EXPECT_EQ(log, (std::vector<std::string>{"wall@7200", "clock@7200"}));

  log.clear();
  clock.setZone("Asia/Tokyo");  // 11:10 UTC is 20:10 in Tokyo: the same day
  clock.setZone("Pacific/Kiritimati");  // +14: already tomorrow
  clock.setZone("Pacific/Kiritimati");
  EXPECT_EQ(log, (std::vector<std::string>{"zone@7200", "zone@7200", "day@7200"}));
  EXPECT_EQ(clock.pendingTimers(), 1u);
}

}  // namespace fake_clock_test
}  // namespace sorrelby
