// The model's start: launch overrides, the stored state, the refreshes from the
// calendars it wires, and callbacks that outlive the model.

#include <QSignalSpy>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/ListingBuild.h"
#include "Sorrelby/store/DataFolder.h"
#include "Sorrelby/sync/CloudSync.h"
#include "core/state/Contact.h"
#include "tests/Sorrelby/model/ListingFixtures.h"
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
    EXPECT_EQ(AppModel::todayOverrideIn(world.defaults()), row.override);
    EXPECT_EQ(AppModel::listingMomentAt(world.clock.now(), row.override), (ListingMoment{model.today(), model.now()}));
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

// A stored state with a thing for someone (moved into contacts) and an appointment
// of today at 09:00, the fake clock's start: what the listing shows of it depends on
// the minute it is worked out for.
GlobalState bookedToday() {
  GlobalState stored = stateWith(sampleThing("t1", "Mamie"));
  listing::add(stored, listing::thing("t2"));
  listing::add(stored, "t2", listing::appointment("o1", monday, "09:00"));
  return stored;
}

// The listing worked out on the reading thread is taken whole when it was made for
// the model's own day and minute, and equals the one the model makes; made for
// another minute, it is worked out again.
TEST(StartupBook, APreparedListingIsTakenOnlyForTheModelsOwnMoment) {
  const GlobalState stored = bookedToday();
  for (const int minutesEarlier : {0, 1}) {
    SCOPED_TRACE(minutesEarlier);
    ModelWorld world;
    world.start();
    world.dropModel();
    world.clock.advance(60);  // 09:01: the appointment has just passed
    ListingMoment moment = AppModel::listingMomentAt(world.clock.now(), std::nullopt);
    moment.now = LocalDateTime(moment.today, moment.now.minutes() - minutesEarlier);
    auto prepared = std::make_unique<PreparedListing>(prepareListing(stored, moment));
    const AppModel::Entry* handed = prepared->listing.entries.data();

    AppModel model(world.services().services(&world.syncStatus), std::move(prepared));
    EXPECT_EQ(model.state(), stored.migrated());
    EXPECT_EQ(model.stateRevision(), 1);
    const AppModel::Listing& shown = model.listing();
    listing::expectSameListing(shown, buildListing(stored.migrated(), model.today(), model.now()));
    EXPECT_EQ(shown.entries.data() == handed, minutesEarlier == 0);
    EXPECT_EQ(model.listingCache()->builds, 1);
    // An edit after the start works from the handed keeper as from its own.
    model.setState(stateWith(sampleThing("t3")));
    listing::expectSameListing(model.listing(), buildListing(stateWith(sampleThing("t3")), model.today(), model.now()));
  }
}

// The model the program makes before the read: it takes no edit and writes nothing
// until the book comes; the book then goes in with its listing, which a view told of
// the new state reads as it was handed, not worked out again.
TEST(StartupBook, AModelMadeBeforeTheReadTakesNoEditUntilTheBookIsInstalled) {
  const GlobalState stored = bookedToday();
  ModelWorld world;
  world.start();
  world.dropModel();
  AppModel model(world.services().services(&world.syncStatus), AppModel::BookPending{});
  EXPECT_TRUE(model.isLoading());
  EXPECT_EQ(model.state(), GlobalState{});

  QSignalSpy told(&model, &AppModel::stateChanged);
  model.saveTracker(sampleThing("early"));
  model.saveSetting("someSetting", "on");
  EXPECT_EQ(model.state(), GlobalState{});
  EXPECT_EQ(told.count(), 0);
  EXPECT_FALSE(world.store().load().has_value());

  auto prepared = std::make_unique<PreparedListing>(
      prepareListing(stored, AppModel::listingMomentAt(world.clock.now(), std::nullopt)));
  const AppModel::Entry* handed = prepared->listing.entries.data();
  std::vector<bool> readHanded;
  QObject::connect(&model, &AppModel::stateChanged, [&] {
    readHanded.push_back(model.listing().entries.data() == handed && model.listingCache()->builds == 1);
  });
  QSignalSpy listed(&model, &AppModel::listingChanged);
  model.installBook(std::nullopt, std::move(prepared));
  EXPECT_FALSE(model.isLoading());
  EXPECT_GE(listed.count(), 1);
  EXPECT_EQ(model.state(), stored.migrated());
  EXPECT_EQ(readHanded, std::vector<bool>{true});
  listing::expectSameListing(model.listing(), buildListing(stored.migrated(), model.today(), model.now()));
  // Once: a later installBook changes nothing.
  model.installBook(stateWith(sampleThing("late")), nullptr);
  EXPECT_EQ(model.state(), stored.migrated());

  // Now an edit is taken, and written.
  model.saveTracker(sampleThing("t9"));
  EXPECT_NE(model.state().trackers.lookup("t9"), nullptr);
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
