// Erasing this computer's copy of the book, and the start-up clean-up of the
// recovery reminders an earlier form of backup left.

#include <sqlite3.h>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/store/StateStore.h"
#include "platform/defaults/UserDefaults.h"
#include "tests/Sorrelby/model/CommitFixtures.h"

namespace sorrelby {
namespace book_maintenance_test {

// Runs `sql` on the book file through a connection of its own.
void runOnBook(const std::filesystem::path& folder, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "book.sqlite").c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A model with a thing removed (a tombstone), an undo step, a selection, the add
// sheet, an error and a toast.
void fill(CommitWorld& w) {
  w.model.saveTracker(thing("t1", "Dentist"));
  w.model.saveTracker(thing("t2", "Boiler"));
  w.model.editStateWithUndo([&] { w.model.removeTrackerAndSave(thing("t2", "Boiler")); });
  ASSERT_FALSE(w.model.state().tombstones.empty());
  ASSERT_TRUE(w.stack.canUndo());
  w.model.setSelectedTrackerId("t1");
  w.model.setAdding(true);
  w.model.setErrorMessage("The calendar is read-only.");
  w.model.showToast("Removed", std::nullopt, AppModel::Toast::Button::undo);
}

void expectErased(CommitWorld& w) {
  EXPECT_EQ(w.model.state(), GlobalState{});
  EXPECT_FALSE(w.stack.canUndo());
  EXPECT_FALSE(w.stack.canRedo());
  EXPECT_EQ(w.model.selectedTrackerId(), std::nullopt);
  EXPECT_FALSE(w.model.isAdding());
  EXPECT_EQ(w.model.errorMessage(), std::nullopt);
  EXPECT_EQ(w.model.toast(), std::nullopt);
  EXPECT_TRUE(w.model.bookingLinks().empty());
  EXPECT_TRUE(w.model.copyLinks().empty());
  EXPECT_TRUE(w.model.pendingCopies().empty());
  const UserDefaults& defaults = w.world.defaults();
  EXPECT_EQ(defaults.stringArray(AppModel::announcedDoneKey), std::vector<std::string>{});
  for (const char* key : {AppModel::bookingLinksKey, AppModel::copyLinksKey}) {
    EXPECT_EQ(defaults.data(key), "{}") << key;
  }
}

TEST(EraseLocalBook, EmptiesTheStateTheBookAndWhatCouldBeUndone) {
  CommitWorld w;
  fill(w);
  const auto savedBefore = w.world.store().lastSavedAt();
  w.world.clock.advance(5);
  const std::int64_t changes = w.changes();

  EXPECT_EQ(w.model.eraseLocalBook(), std::nullopt);

  expectErased(w);
  EXPECT_NE(w.world.store().lastSavedAt(), savedBefore);
  EXPECT_EQ(w.changes(), changes);  // the sync driver is not told
  EXPECT_EQ(w.world.store().database().readBook(), GlobalState{});  // no line, no tombstone
}

TEST(EraseLocalBook, AWipeThatFailsIsToldAndTheStateIsEmptiedAllTheSame) {
  CommitWorld w;
  fill(w);
  (void)w.world.store().database().writeBook(w.model.state());
  runOnBook(w.world.dataFolder(),
            "CREATE TRIGGER keep BEFORE DELETE ON line BEGIN SELECT RAISE(ABORT, 'read-only'); END;");

  EXPECT_NE(w.model.eraseLocalBook(), std::nullopt);

  expectErased(w);
  // Once the book can be written again, the next commit's write drops what the wipe left.
  runOnBook(w.world.dataFolder(), "DROP TRIGGER keep;");
  w.model.saveSetting("k", "1");
  EXPECT_EQ(w.world.store().database().readBook(), w.model.state());
}

// The stored book of the recovery test: every title in English unless said.
GlobalState recoveryBook(CalendarDate today) {
  GlobalState state;
  const auto put = [&](Tracker tracker) {
    tracker.startDate = today.adding(-60);
    const std::string id = tracker.id;
    state.trackers.set(id, Stamped<Tracker>(std::move(tracker), "2026-01-02T10:00:00.000Z", "device-a"));
  };
  const std::string reminder = "Check your backup recovery code";
  const std::string before = "Your backup recovery code is due for a check";
  put(thing("r1", reminder));
  put(thing("r2", before));
  // Ended: a once thing, done.
  put(thing("r3", before, Schedule::once()));
  Occurrence done;
  done.id = "o1";
  done.outcome = Outcome::done;
  done.completedOn = today.adding(-5);
  state.occurrences.set("r3.o1", Stamped<OccurrenceRecord>(OccurrenceRecord{"r3", done}, "2026-01-02T10:00:00.000Z",
                                                            "device-a"));
  Tracker paused = thing("r4", reminder);
  paused.state = TrackerState::paused;
  put(paused);
  put(thing("r5", "Vérifier le code de récupération de la sauvegarde"));
  put(thing("r6", "Dentist"));
  return state;
}

TEST(RecoveryReminders, AStartAfterLeavingTheVaultRemovesTheActiveUnendedOnes) {
  for (const bool left : {true, false}) {
    SCOPED_TRACE(left ? "left the vault" : "no earlier backup");
    ModelWorld world;
    ResourceBundle::setMain(shippedResources(), "en");
    AppModel& first = world.start();
    ASSERT_EQ(localizedString("backup.recovery.reminder"), "Check your backup recovery code");
    const GlobalState book = recoveryBook(first.today());
    ASSERT_EQ(world.store().database().writeBook(book), std::nullopt);
    const std::string savedKey = world.services().cloud().savedKey();
    world.stop();
    if (left) world.defaults().set(savedKey, DefaultsValue(DefaultsValue::Data{R"({"vaultId":"v1"})"}));

    AppModel& model = world.restart();

    ASSERT_EQ(world.services().cloud().leftTheVault(), left);
    const auto& trackers = model.state().trackers;
    EXPECT_EQ(trackers.lookup("r1") == nullptr, left);
    EXPECT_EQ(trackers.lookup("r2") == nullptr, left);
    EXPECT_EQ(model.state().tombstones.contains("trackers/r1"), left);
    for (const char* kept : {"r3", "r4", "r5", "r6"}) EXPECT_TRUE(trackers.lookup(kept)) << kept;
    EXPECT_TRUE(model.state().occurrences.lookup("r3.o1"));
    ResourceBundle::setMain(nullptr);
  }
}

}  // namespace book_maintenance_test
}  // namespace sorrelby
