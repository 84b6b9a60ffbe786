// The model's start: launch overrides, the stored state, the refreshes from the
// calendars it wires, and callbacks that outlive the model.

#include <QSignalSpy>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/store/DataFolder.h"
#include "Sorrelby/sync/CloudSync.h"
#include "core/state/Contact.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace startup_test {

const CalendarDate monday = CalendarDate::fromYearMonthDay(2026, 1, 5);

struct OverrideCase {
  std::vector<std::string> arguments;
  std::optional<CalendarDate> override;
  AppModel::Screen screen;
};

TEST(StartupOverrides, TodayAndScreenFromTheLaunchArguments) {
  const CalendarDate march7 = CalendarDate::fromYearMonthDay(2025, 3, 7);
  const std::vector<OverrideCase> cases = {
      {{"-today", "2025-03-07", "-screen", "news"}, march7, AppModel::Screen::news},
      {{"-today", "2025-03-07", "-screen", "bogus"}, march7, AppModel::Screen::agenda},
      {{"-today", "2025-03-07"}, march7, AppModel::Screen::agenda},
      {{"-today", "2025-02-30", "-screen", "news"}, std::nullopt, AppModel::Screen::news},
      {{"-today", "2025-02-30", "-screen", "bogus"}, std::nullopt, AppModel::Screen::agenda},
      {{"-today", "2025-3-7", "-screen", "News"}, std::nullopt, AppModel::Screen::agenda},
      {{"-screen", "news"}, std::nullopt, AppModel::Screen::news},
      {{"-screen", "bogus"}, std::nullopt, AppModel::Screen::agenda},
  };
  for (const OverrideCase& row : cases) {
    SCOPED_TRACE(::testing::PrintToString(row.arguments));
    ModelWorld world(row.arguments);
    AppModel& model = world.start();
    EXPECT_EQ(model.todayOverride(), row.override);
    EXPECT_EQ(model.today(), row.override.value_or(monday));
    EXPECT_EQ(world.services().cloud().callbacks().currentDay(), row.override.value_or(monday));
    EXPECT_EQ(model.screen(), row.screen);
    EXPECT_EQ(model.search(), "");
    // Launch arguments are never written.
    EXPECT_FALSE(world.defaults().persistentValue(AppModel::todayKey).has_value());
    EXPECT_FALSE(world.defaults().persistentValue(AppModel::screenKey).has_value());
  }
}

TEST(StartupBook, AnEmptyBookKeepsTheEmptyStateAtRevisionZero) {
  ModelWorld world;
  world.start();
  AppModel& model = world.restart();
  EXPECT_EQ(model.state(), GlobalState{});
  EXPECT_EQ(model.stateRevision(), 0);
}

TEST(StartupBook, AStoredStateIsInstalledWithItsForWhomMoved) {
  ModelWorld world;
  world.start();
  const GlobalState stored = stateWith(sampleThing("t1", "Mamie"));
  ASSERT_FALSE(world.store().database().writeBook(stored).has_value());

  AppModel& model = world.restart();
  EXPECT_EQ(model.stateRevision(), 1);
  EXPECT_EQ(model.state(), stored.migrated());
  EXPECT_FALSE(model.state().needsMigration());
  EXPECT_EQ(model.state().contacts.size(), 1u);
}

TEST(StartupBook, AFolderHeldByAnotherRunStopsTheStartAndWritesNothing) {
  ModelWorld world;
  DataFolder::Lock other(world.dataFolder());
  try {
    world.start();
    FAIL() << "the start went on over a held folder";
  } catch (const StateStore::Unavailable& error) {
    EXPECT_EQ(error.reason(), StateStore::Unavailable::Reason::folderHeld);
  }
  EXPECT_FALSE(world.hasModel());
  EXPECT_FALSE(std::filesystem::exists(world.dataFolder() / "book.sqlite"));
}

TEST(StartupRefresh, ActivationDayAndZoneChangesEachRefreshFromTheCalendars) {
  ModelWorld world;
  AppModel& model = world.start();
  QSignalSpy told(&model, &AppModel::calendarsRevisionChanged);
  const std::int64_t first = model.calendarsRevision();

  world.activity.activate();
  EXPECT_EQ(model.calendarsRevision(), first + 1);
  world.clock.setZone("Europe/Paris");  // 10:00 there: the same day
  EXPECT_EQ(model.calendarsRevision(), first + 2);
  world.clock.advance(15 * 3600);  // past midnight in Paris and in UTC
  EXPECT_EQ(model.calendarsRevision(), first + 3);
  world.calendarStore.fireChange();
  world.main.runPosted();
  EXPECT_EQ(model.calendarsRevision(), first + 4);
  EXPECT_EQ(told.count(), 4);
}

TEST(StartupRefresh, TheCalendarAccessFollowsTheStore) {
  ModelWorld world;
  world.calendarStore.setStatus(CalendarStore::AuthorizationStatus::notDetermined);
  AppModel& model = world.start();
  EXPECT_EQ(model.agendaAccess(), CalendarService::Access::notDetermined);
  QSignalSpy told(&model, &AppModel::agendaAccessChanged);
  world.services().calendar().requestAccess([] {});
  world.main.runPosted();
  ASSERT_EQ(world.services().calendar().access(), CalendarService::Access::granted);
  world.calendarStore.fireChange();
  world.main.runPosted();
  EXPECT_EQ(model.agendaAccess(), CalendarService::Access::granted);
  EXPECT_EQ(told.count(), 1);
  world.calendarStore.fireChange();
  world.main.runPosted();
  EXPECT_EQ(told.count(), 1);
}

TEST(StartupCallbacks, OnceTheModelIsGoneTheyDoNothingOrGiveTheirDefault) {
  ModelWorld world({"-today", "2025-03-07"});
  world.start().setState(stateWith(sampleThing("t1", std::nullopt)));
  CloudSync& cloud = world.services().cloud();
  EXPECT_FALSE(cloud.callbacks().currentState().trackers.empty());

  world.dropModel();
  EXPECT_EQ(cloud.callbacks().currentState(), GlobalState{});
  EXPECT_EQ(cloud.callbacks().currentDay(), monday);
  cloud.callbacks().onDevices();
  world.calendarStore.fireChange();
  world.main.runPosted();
  world.activity.activate();
  world.clock.setZone("Asia/Tokyo");
  world.clock.advance(2 * 86400);
  // Only the sync driver's background interval, which belongs to the services.
  EXPECT_EQ(world.clock.pendingTimers(), 1u);
}

}  // namespace startup_test
}  // namespace sorrelby
