// The local commit and its record writers, and the states the sync driver hands
// over: what is installed, stamped, written to the book and told to the driver.

#include <QSignalSpy>

#include <sqlite3.h>

#include <functional>

#include "core/state/ReaderProfile.h"
#include "tests/Sorrelby/model/CommitFixtures.h"
#include "tests/core/merge/MergeFixtures.h"

namespace sorrelby {
namespace commit_test {

using testing::T;

// The book text of one line, read through a connection of its own: what is on disk.
std::optional<std::string> lineOnDisk(const std::filesystem::path& folder, const std::string& table,
                                      const std::string& id) {
  sqlite3* db = nullptr;
  std::optional<std::string> text;
  if (sqlite3_open_v2((folder / "book.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT book FROM line WHERE tbl = ?1 AND id = ?2", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, id.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr) {
      text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return text;
}

TEST(Commit, AnEditThatChangesNothingStillRunsEveryStep) {
  CommitWorld w;
  w.model.saveSetting("k", "1");
  const GlobalState before = w.model.state();
  const auto revision = w.model.stateRevision();
  const auto changes = w.changes();
  const auto saved = w.world.store().lastSavedAt();
  w.world.clock.advance(1);
  QSignalSpy spy(&w.model, &AppModel::stateChanged);

  w.model.saveSetting("k", "1");

  EXPECT_EQ(spy.count(), 0);
  EXPECT_EQ(w.model.state(), before);
  EXPECT_EQ(w.model.stateRevision(), revision + 1);
  EXPECT_EQ(w.changes(), changes + 1);
  ASSERT_TRUE(saved && w.world.store().lastSavedAt());
  EXPECT_LT(*saved, *w.world.store().lastSavedAt());
}

TEST(Commit, StampIsTheClockPlusTheOffset) {
  CommitWorld w;
  w.world.clock.advance(3600.25);  // 10:00:00.250 UTC
  w.world.store().setClockOffset(90);

  w.model.saveSetting("k", "1");

  const Stamped<std::string>& record = *w.model.state().settings.lookup("k");
  EXPECT_EQ(record.updatedAt, "2026-01-05T10:01:30.250Z");
  EXPECT_EQ(record.updatedBy, w.device());
  EXPECT_EQ(w.world.store().lastSavedAt(), "2026-01-05T10:01:30.250Z");
}

TEST(Commit, EveryWriterInstallsOnceAndNotesOneChange) {
  CommitWorld w;
  w.model.saveTracker(thing("t1", "Dentist"));
  const GlobalState earlier = w.model.state();
  Event event;
  event.id = "event-1";
  event.title = "Lunch";
  const std::pair<const char*, std::function<void(AppModel&)>> writers[] = {
      {"commitState", [](AppModel& m) { m.commitState([](GlobalState&, const std::string&, const std::string&) {}); }},
      {"saveTracker", [](AppModel& m) { m.saveTracker(thing("t2", "Vet")); }},
      {"removeTrackerAndSave", [](AppModel& m) { m.removeTrackerAndSave(thing("t2", "Vet")); }},
      {"storeEvent", [&](AppModel& m) { m.storeEvent(event); }},
      {"saveSetting", [](AppModel& m) { m.saveSetting("k", "v"); }},
      {"saveNewsRead",
       [&](AppModel& m) {
         m.saveNewsRead("a,b");
         EXPECT_EQ(w.setting("news.read"), "a,b");
       }},
      {"saveReaderProfile", [](AppModel& m) { m.saveReaderProfile(ReaderProfile()); }},
      {"restoreState", [&](AppModel& m) { m.restoreState(earlier, m.state()); }},
      {"storeEventWithUndo", [&](AppModel& m) { m.storeEventWithUndo(event); }},
  };
  for (const auto& [name, write] : writers) {
    const auto revision = w.model.stateRevision();
    const auto changes = w.changes();
    write(w.model);
    EXPECT_EQ(w.model.stateRevision(), revision + 1) << name;
    EXPECT_EQ(w.changes(), changes + 1) << name;
    EXPECT_EQ(w.world.store().lastSavedAt()->size(), 24u) << name;
  }
  EXPECT_FALSE(w.model.state().trackers.contains("t2"));
  // The restore took back everything since `earlier`.
  EXPECT_EQ(w.setting("k"), std::nullopt);
  EXPECT_TRUE(w.model.state().events.contains("event-1"));  // stored again after it
}

TEST(Commit, SaveTrackerRecordsAndAnchors) {
  const Schedule anchored = Schedule::anchor("birth", DateDuration(), true);
  const CalendarDate day = CalendarDate::fromYearMonthDay(2026, 3, 1);
  const CalendarDate stored = CalendarDate::fromYearMonthDay(2020, 1, 1);
  struct Case {
    const char* name;
    Tracker tracker;
    std::optional<CalendarDate> anchorDate;
    // The anchor written (key, day), removed (key, none), or left (none).
    std::optional<std::pair<std::string, std::optional<CalendarDate>>> anchor;
  };
  const Case cases[] = {
      {"a deleted thing comes back", thing("gone", "Dentist"), std::nullopt, std::nullopt},
      {"an unchanged thing is written again", thing("t1", "Dentist"), std::nullopt, std::nullopt},
      {"an anchor schedule without a day removes its anchor", thing("t1", "Dentist", anchored), std::nullopt,
       std::pair{"t1.birth", std::optional<CalendarDate>()}},
      {"an anchor schedule writes the same day again", thing("t1", "Dentist", anchored), stored,
       std::pair{"t1.birth", std::optional(stored)}},
      {"another schedule with a day writes the due anchor", thing("t1", "Dentist"), day,
       std::pair{"t1.due", std::optional(day)}},
  };
  for (const Case& c : cases) {
    CommitWorld w;
    GlobalState initial;
    Stamped<Tracker> old(thing("t1", "Dentist"), T(1), "other");
    old.unknown = JSONValue(JSONObject{{"future", JSONValue("kept")}});
    initial.trackers.set("t1", old);
    initial.anchors.set("t1.birth", Stamped<AnchorRecord>(AnchorRecord{"t1", "birth", stored}, T(1), "other"));
    initial.anchors.set("t1.due", Stamped<AnchorRecord>(AnchorRecord{"t1", "due", stored}, T(1), "other"));
    initial.tombstones.set("trackers/gone", Tombstone{T(2), "other"});
    w.model.setState(initial);

    w.model.saveTracker(c.tracker, c.anchorDate);

    const GlobalState& state = w.model.state();
    const Stamped<Tracker>* record = state.trackers.lookup(c.tracker.id);
    ASSERT_NE(record, nullptr) << c.name;
    EXPECT_EQ(record->value, c.tracker) << c.name;
    EXPECT_EQ(record->updatedBy, w.device()) << c.name;
    EXPECT_NE(record->updatedAt, T(1)) << c.name;
    if (c.tracker.id == "t1") {
      EXPECT_EQ(record->unknown, old.unknown) << c.name;
    }
    EXPECT_FALSE(w.tombstoned("trackers/" + c.tracker.id)) << c.name;
    for (const std::string key : {"t1.birth", "t1.due"}) {
      const Stamped<AnchorRecord>* anchor = state.anchors.lookup(key);
      if (c.anchor && c.anchor->first == key) {
        if (c.anchor->second) {
          ASSERT_NE(anchor, nullptr) << c.name;
          EXPECT_EQ(anchor->value.date, *c.anchor->second) << c.name;
          EXPECT_EQ(anchor->updatedBy, w.device()) << c.name;
        } else {
          EXPECT_EQ(anchor, nullptr) << c.name;
          EXPECT_TRUE(w.tombstoned("anchors/" + key)) << c.name;
        }
      } else {
        ASSERT_NE(anchor, nullptr) << c.name << key;
        EXPECT_EQ(anchor->updatedAt, T(1)) << c.name << key;  // left alone
      }
    }
  }
}

TEST(Commit, ReaderProfileSettings) {
  CommitWorld w;
  GlobalState initial;
  initial.settings.set("profile.sex", testing::setting("f", T(1), "other"));
  initial.settings.set("profile.postalCode", testing::setting("75011", T(1), "other"));
  initial.settings.set("profile.country", testing::setting("FR", T(1), "other"));
  w.model.setState(initial);
  ReaderProfile profile;
  profile.attributes = {"children", "car"};
  profile.country = "FR";

  w.model.saveReaderProfile(profile);

  EXPECT_EQ(w.setting("profile.attributes"), "car,children");
  EXPECT_EQ(w.setting("profile.sex"), std::nullopt);
  EXPECT_TRUE(w.tombstoned("settings/profile.sex"));
  EXPECT_EQ(w.setting("profile.postalCode"), std::nullopt);
  EXPECT_EQ(w.stampOf("profile.country"), T(1));  // unchanged: not written
  // Never stored: removed without a tombstone.
  EXPECT_FALSE(w.tombstoned("settings/profile.birthYear"));

  profile.attributes.clear();
  w.model.saveReaderProfile(profile);
  EXPECT_EQ(w.setting("profile.attributes"), std::nullopt);
  EXPECT_TRUE(w.tombstoned("settings/profile.attributes"));
}

TEST(Commit, QuickCommitsReachTheBookInOrder) {
  CommitWorld w;
  w.model.saveSetting("a", "1");
  w.model.saveSetting("a", "2");
  w.model.saveSetting("b", "3");

  const GlobalState book = w.world.store().database().readBook();  // queued after the writes
  EXPECT_EQ(book, w.model.state());
  EXPECT_EQ(book.settings.at("a").value, "2");
  EXPECT_EQ(book.settings.at("b").value, "3");
}

// ---- States from the sync driver ----

TEST(ReceivedState, AnOlderStateInstallsNothingButTheBookIsWrittenFirst) {
  CommitWorld w;
  GlobalState current;
  current.settings.set("k", testing::setting("mine", "2026-01-05T09:00:00.000Z", "this"));
  w.model.setState(current);  // installed, not written
  ASSERT_EQ(lineOnDisk(w.world.dataFolder(), "settings", "k"), std::nullopt);
  GlobalState older;
  older.settings.set("k", testing::setting("theirs", T(1), "other"));
  const auto revision = w.model.stateRevision();
  const auto changes = w.changes();
  QSignalSpy spy(&w.model, &AppModel::stateChanged);

  w.world.services().cloud().callbacks().receive(older);

  EXPECT_NE(lineOnDisk(w.world.dataFolder(), "settings", "k"), std::nullopt);
  EXPECT_EQ(w.model.stateRevision(), revision);
  EXPECT_EQ(spy.count(), 0);
  EXPECT_EQ(w.changes(), changes);
  EXPECT_TRUE(w.world.store().lastSavedAt());
}

TEST(ReceivedState, ANewerStateInstallsWithoutNoteOrStep) {
  CommitWorld w;
  w.model.saveSetting("k", "mine");
  const auto revision = w.model.stateRevision();
  const auto changes = w.changes();
  GlobalState newer;
  newer.settings.set("k", testing::setting("theirs", "2030-01-01T00:00:00.000Z", "other"));

  w.world.services().cloud().callbacks().receive(newer);

  EXPECT_EQ(w.setting("k"), "theirs");
  EXPECT_EQ(w.model.stateRevision(), revision + 1);
  EXPECT_EQ(w.changes(), changes);
  EXPECT_FALSE(w.stack.canUndo());
  EXPECT_EQ(w.world.store().database().readBook(), w.model.state());
}

TEST(ReceivedState, PutBackRestoresTheNamedRecordsOnly) {
  CommitWorld w;
  GlobalState held;
  held.settings.set("a", testing::setting("1", T(1), "other"));
  held.settings.set("b", testing::setting("2", T(1), "other"));
  GlobalState current;
  current.tombstones.set("settings/a", Tombstone{T(5), "this"});
  current.tombstones.set("settings/b", Tombstone{T(5), "this"});
  w.model.setState(current);
  const auto changes = w.changes();

  w.world.services().cloud().callbacks().putBack({"settings/a"}, held);

  EXPECT_EQ(w.setting("a"), "1");
  EXPECT_FALSE(w.tombstoned("settings/a"));
  EXPECT_EQ(w.setting("b"), std::nullopt);
  EXPECT_TRUE(w.tombstoned("settings/b"));
  EXPECT_EQ(w.changes(), changes);
  EXPECT_FALSE(w.stack.canUndo());
}

}  // namespace commit_test
}  // namespace sorrelby
