// The window's status line and the end of a run: the book written before quitting,
// a failed write refusing the quit until the user tries again or quits anyway; the
// window's wait for the book read after it is up.

#include <QSignalSpy>

#include <filesystem>
#include <fstream>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/shell/AppShell.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/Sorrelby/shell/RefusedWrites.h"

namespace sorrelby {
namespace app_shell_test {

GlobalState oneThing() { return stateWith(sampleThing()); }

class AppShellTest : public ::testing::Test {
 protected:
  AppShellTest() : strings_(shippedResources(), "en") {}

  ModelWorld world;

 private:
  MainBundleScope strings_;
};

TEST_F(AppShellTest, TheStatusLineCountsTheBooksThings) {
  AppModel& model = world.start();
  AppShell shell(model, world.store(), world.defaults());
  EXPECT_EQ(shell.title(), "Sorrelby");
  EXPECT_EQ(shell.statusLine(), "0 things in your book");
  QSignalSpy told(&shell, &AppShell::statusLineChanged);
  model.setState(oneThing());
  EXPECT_EQ(told.count(), 1);
  EXPECT_EQ(shell.statusLine(), "1 thing in your book");
}

TEST_F(AppShellTest, WithoutABookTheLineSaysWhyAndQuittingWritesNothing) {
  AppShell held(StateStore::Unavailable(StateStore::Unavailable::Reason::folderHeld, "held"));
  EXPECT_FALSE(held.hasModel());
  EXPECT_EQ(held.statusLine().toStdString(), localizedString("window.bookHeld"));
  AppShell unopenable(StateStore::Unavailable(StateStore::Unavailable::Reason::bookUnopenable, "disk I/O error"));
  EXPECT_EQ(unopenable.statusLine(), "Your book could not be opened: disk I/O error");

  QSignalSpy finished(&held, &AppShell::finished);
  held.requestQuit();
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
}

TEST_F(AppShellTest, AnUnreadableBookSetAsideAtTheStartIsToldOnceWithItsNewName) {
  {
    AppModel& model = world.start();
    AppShell first(model, world.store(), world.defaults());
    EXPECT_EQ(first.setAsideNotice(), "");
  }
  world.stop();
  std::filesystem::remove(world.dataFolder() / "book.sqlite-wal");
  std::filesystem::remove(world.dataFolder() / "book.sqlite-shm");
  std::ofstream(world.dataFolder() / "book.sqlite", std::ios::binary | std::ios::trunc) << std::string(4096, 'x');

  AppModel& model = world.start();
  AppShell shell(model, world.store(), world.defaults());
  const std::string notice = shell.setAsideNotice().toStdString();
  EXPECT_NE(notice.find("“book.unreadable-"), std::string::npos) << notice;
  EXPECT_NE(notice.find("Reason: file is not a database"), std::string::npos) << notice;
  QSignalSpy told(&shell, &AppShell::setAsideNoticeChanged);
  shell.dismissSetAsideNotice();
  shell.dismissSetAsideNotice();
  EXPECT_EQ(told.count(), 1);
  EXPECT_EQ(shell.setAsideNotice(), "");
}

TEST_F(AppShellTest, ASuccessfulQuitStampsTheSaveWithTheCorrectedClock) {
  AppModel& model = world.start();
  world.store().setClockOffset(2.5);
  model.setState(oneThing());
  AppShell shell(model, world.store(), world.defaults());
  shell.launch();
  QSignalSpy finished(&shell, &AppShell::finished);
  shell.requestQuit();
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
  EXPECT_EQ(world.store().lastSavedAt(), "2026-01-05T09:00:02.500Z");
  shell.requestQuit();  // told once
  EXPECT_EQ(finished.count(), 1);
}

struct FailedQuitCase {
  const char* name;
  bool retry;  // else quit anyway
  int status;
  bool saved;
};

TEST_F(AppShellTest, AFailedWriteRefusesTheQuitUntilTheUserAnswers) {
  for (const FailedQuitCase& row : {FailedQuitCase{"try again once writable", true, 0, true},
                                    FailedQuitCase{"quit anyway", false, 1, false}}) {
    SCOPED_TRACE(row.name);
    ModelWorld run;
    AppModel& model = run.start();
    model.setState(oneThing());
    AppShell shell(model, run.store(), run.defaults());
    shell.launch();
    QSignalSpy finished(&shell, &AppShell::finished);
    {
      auto refused = std::make_unique<RefusedWrites>(run.dataFolder() / "book.sqlite");
      ::testing::internal::CaptureStdout();
      shell.requestQuit();
      ::testing::internal::GetCapturedStdout();
      EXPECT_EQ(finished.count(), 0);
      EXPECT_EQ(run.store().lastSavedAt(), std::nullopt);
      EXPECT_EQ(shell.quitFailure().toStdString(), localizedString("quit.saveFailed"));
    }
    if (row.retry) {
      shell.retryQuit();
    } else {
      shell.quitAnyway();
    }
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), row.status);
    EXPECT_EQ(run.store().lastSavedAt().has_value(), row.saved);
    EXPECT_EQ(run.restart().state(), row.saved ? oneThing() : GlobalState{});
  }
}

TEST_F(AppShellTest, TheLaunchRunsOnceAndHandsTheModelToTheQuit) {
  AppModel& model = world.start();
  model.setState(oneThing());
  int launches = 0;
  AppShell::Options options;
  options.onLaunch = [&](AppModel& m) {
    EXPECT_EQ(&m, &model);
    ++launches;
  };
  AppShell shell(model, world.store(), world.defaults(), options);
  QSignalSpy finished(&shell, &AppShell::finished);
  shell.requestQuit();  // before the launch: no model to write
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(world.store().lastSavedAt(), std::nullopt);

  AppShell launched(model, world.store(), world.defaults(), options);
  launched.launch();
  launched.launch();
  EXPECT_EQ(launches, 1);
  EXPECT_EQ(launched.delegate().model(), &model);
  launched.requestQuit();
  EXPECT_TRUE(launched.isFinished());
  EXPECT_TRUE(world.store().lastSavedAt().has_value());
}

TEST_F(AppShellTest, WhileTheBookIsReadThereIsNothingToEditAndTheLaunchWaitsForTheModel) {
  int launches = 0;
  AppShell::Options options;
  options.onLaunch = [&](AppModel&) { ++launches; };
  AppShell shell(world.defaults(), options);
  EXPECT_TRUE(shell.loading());
  EXPECT_FALSE(shell.hasModel());
  EXPECT_EQ(shell.commands(), nullptr);
  EXPECT_EQ(shell.statusLine(), "Opening your book…");
  shell.launch();
  EXPECT_EQ(launches, 0);
  EXPECT_EQ(shell.delegate().model(), nullptr);

  QSignalSpy hasModel(&shell, &AppShell::hasModelChanged);
  QSignalSpy loading(&shell, &AppShell::loadingChanged);
  AppModel& model = world.start();
  model.setState(oneThing());
  shell.setModel(model, world.store());
  shell.setModel(model, world.store());  // once
  EXPECT_EQ(hasModel.count(), 1);
  EXPECT_EQ(loading.count(), 1);
  EXPECT_FALSE(shell.loading());
  EXPECT_EQ(shell.statusLine(), "1 thing in your book");
  EXPECT_EQ(launches, 1);
  EXPECT_EQ(shell.delegate().model(), &model);
  shell.requestQuit();
  EXPECT_TRUE(shell.isFinished());
  EXPECT_TRUE(world.store().lastSavedAt().has_value());
}

TEST_F(AppShellTest, ABookUnreadableOnceTheWindowIsUpIsToldAndAQuitWritesNothing) {
  AppShell shell(world.defaults(), {});
  shell.launch();
  QSignalSpy status(&shell, &AppShell::statusLineChanged);
  shell.failLoad(BookDatabase::Failure("file is not a database"));
  EXPECT_FALSE(shell.loading());
  EXPECT_FALSE(shell.hasModel());
  EXPECT_EQ(status.count(), 1);
  EXPECT_EQ(shell.statusLine(), "Your book could not be opened: file is not a database");

  QSignalSpy finished(&shell, &AppShell::finished);
  shell.requestQuit();
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
}

TEST(AppShellCompactTest, TheCompactLayoutsOnlyUnderTheLaunchArgument) {
  MainBundleScope strings(shippedResources(), "en");
  for (const bool compact : {false, true}) {
    ModelWorld world(compact ? std::vector<std::string>{"-compact", "true"} : std::vector<std::string>{});
    AppModel& model = world.start();
    AppShell shell(model, world.store(), world.defaults());
    EXPECT_EQ(shell.isCompact(), compact);
    EXPECT_FALSE(world.defaults().persistentValue(AppShell::compactKey).has_value());
  }
  AppShell without(StateStore::Unavailable(StateStore::Unavailable::Reason::folderHeld, "held"));
  EXPECT_FALSE(without.isCompact());
}

}  // namespace app_shell_test
}  // namespace sorrelby
