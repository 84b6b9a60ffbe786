// The end of a run: the book written and stamped before anything else, then the last
// pass of the sync driver; the answer now or later, and the exit once the pass is
// over. The pass here is a stand-in that the test finishes, from another thread.

#include "Sorrelby/shell/AppDelegate.h"

#include <QCoreApplication>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/Sorrelby/shell/RefusedWrites.h"

namespace sorrelby {
namespace app_delegate_test {

using Reply = AppDelegate::TerminateReply;

// A run's delegate over a model, with the last pass and the exit recorded.
struct Quit {
  explicit Quit(bool passStarts) : starts(passStarts) {
    delegate.setModel(&world.start());
    world.model().setState(stateWith(sampleThing()));
  }

  AppDelegate::Options options() {
    return AppDelegate::Options{
        .lastPass =
            {
                .start =
                    [this](AppModel&, AppDelegate::PassDone done) {
                      events.push_back("pass");
                      pending = std::move(done);
                      return starts;
                    },
                .apply =
                    [this](AppModel&, const std::optional<JournalReport>& report) {
                      events.push_back(report ? "apply " + std::to_string(report->sent) : "apply none");
                    },
            },
        .exit = [this](int status) { events.push_back("exit " + std::to_string(status)); },
        .hideWindows = [this] { events.push_back("hide"); },
    };
  }

  // Finishes the pass from another thread, then runs the main thread's events until
  // the run has ended.
  void finishPass(std::optional<JournalReport> report) {
    std::thread([done = std::move(pending), report] { done(report); }).join();
    processEventsUntil([this] { return delegate.hasEnded(); });
  }

  bool starts;
  ModelWorld world;
  std::vector<std::string> events;
  AppDelegate::PassDone pending;
  AppDelegate delegate{options()};
};

JournalReport sentReport(std::int64_t sent) {
  JournalReport report(GlobalState{}, JournalMemory{});
  report.sent = sent;
  return report;
}

using Events = std::vector<std::string>;

class AppDelegateTest : public ::testing::Test {
 protected:
  AppDelegateTest() : strings_(shippedResources(), "en") {}

 private:
  MainBundleScope strings_;
};

TEST_F(AppDelegateTest, WithoutAModelTheRunEndsAtOnceAndNothingIsWritten) {
  Quit quit(true);
  quit.delegate.setModel(nullptr);
  EXPECT_EQ(quit.delegate.applicationShouldTerminate(), Reply::now);
  EXPECT_EQ(quit.events, (Events{"exit 0"}));
  EXPECT_EQ(quit.world.store().lastSavedAt(), std::nullopt);
  EXPECT_EQ(quit.world.restart().state(), GlobalState{});
}

TEST_F(AppDelegateTest, NothingToSendEndsAtOnceAfterTheWriteAndTheCorrectedStamp) {
  Quit quit(false);
  quit.world.clock.setNow(Instant::fromSeconds(1'767'607'200));  // 2026-01-05T10:00:00.000Z
  quit.world.store().setClockOffset(2.5);
  EXPECT_EQ(quit.delegate.applicationShouldTerminate(), Reply::now);
  EXPECT_EQ(quit.events, (Events{"pass", "exit 0"}));
  EXPECT_EQ(quit.world.store().lastSavedAt(), "2026-01-05T10:00:02.500Z");
  EXPECT_EQ(quit.delegate.applicationShouldTerminate(), Reply::now);  // told once
  EXPECT_EQ(quit.events.size(), 2U);
  EXPECT_EQ(quit.world.restart().state(), stateWith(sampleThing()));
}

struct PassCase {
  const char* name;
  std::optional<JournalReport> report;
  const char* applied;
};

TEST_F(AppDelegateTest, AStartedPassHoldsTheRunUntilItsReportIsApplied) {
  for (const PassCase& row : {PassCase{"no report (the wait ran out)", std::nullopt, "apply none"},
                              PassCase{"a report", sentReport(3), "apply 3"}}) {
    SCOPED_TRACE(row.name);
    Quit quit(true);
    EXPECT_EQ(quit.delegate.applicationShouldTerminate(), Reply::later);
    EXPECT_TRUE(quit.delegate.isWaiting());
    const auto stamp = quit.world.store().lastSavedAt();
    ASSERT_TRUE(stamp.has_value());

    // A second request while waiting changes nothing.
    quit.world.clock.advance(5);
    EXPECT_EQ(quit.delegate.applicationShouldTerminate(), Reply::later);
    quit.delegate.quitAnyway();
    EXPECT_EQ(quit.world.store().lastSavedAt(), stamp);
    EXPECT_EQ(quit.events, (Events{"pass", "hide"}));

    quit.finishPass(row.report);
    EXPECT_EQ(quit.events, (Events{"pass", "hide", row.applied, "exit 0"}));
  }
}

TEST_F(AppDelegateTest, AFailedWriteRefusesTheQuitAndQuitAnywayStillRunsTheLastPass) {
  Quit quit(true);
  {
    RefusedWrites refused(quit.world.dataFolder() / "book.sqlite");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(quit.delegate.applicationShouldTerminate(), Reply::cancel);
    ::testing::internal::GetCapturedStdout();
  }
  EXPECT_TRUE(quit.delegate.saveFailed());
  EXPECT_EQ(quit.world.store().lastSavedAt(), std::nullopt);
  EXPECT_TRUE(quit.events.empty());  // no pass, no exit

  quit.delegate.quitAnyway();
  EXPECT_FALSE(quit.delegate.saveFailed());
  EXPECT_EQ(quit.events, (Events{"pass", "hide"}));
  quit.finishPass(sentReport(1));
  EXPECT_EQ(quit.events, (Events{"pass", "hide", "apply 1", "exit 1"}));
  EXPECT_EQ(quit.world.store().lastSavedAt(), std::nullopt);
}

TEST_F(AppDelegateTest, QuitAnywayWithNothingToSendEndsAtOnceWithStatusOne) {
  Quit quit(false);
  quit.delegate.quitAnyway();
  EXPECT_EQ(quit.events, (Events{"pass", "exit 1"}));
}

}  // namespace app_delegate_test
}  // namespace sorrelby
