// The undoable edit, the replay of its steps, and what the toast's buttons may take back.

#include "Sorrelby/formatting/Localized.h"
#include "tests/Sorrelby/model/CommitFixtures.h"
#include "tests/core/merge/MergeFixtures.h"

namespace sorrelby {
namespace undo_test {

using Button = AppModel::Toast::Button;
using AgendaUndo = AppModel::AgendaUndo;

AgendaUndo record(std::string occurrenceId) {
  AgendaUndo result;
  result.occurrenceId = std::move(occurrenceId);
  result.title = "Dentist";
  result.day = CalendarDate::fromYearMonthDay(2026, 2, 3);
  return result;
}

// ---- The frame ----

TEST(UndoableEdit, NestedEditsMakeOneStepBackToTheOuterState) {
  CommitWorld w;
  w.model.saveSetting("a", "0");
  const GlobalState before = w.model.state();

  const int result = w.model.editStateWithUndo([&] {
    w.model.saveSetting("a", "1");
    w.model.addPendingAgendaUndo(record("o1"));
    w.model.showToast("Done", std::nullopt, Button::undo);
    w.model.editStateWithUndo([&] {
      EXPECT_EQ(w.model.undoDepth(), 2);
      w.model.saveSetting("b", "1");
      w.model.addPendingAgendaUndo(record("o2"));
    });
    EXPECT_EQ(w.model.pendingAgendaUndos().size(), 2u);  // the outer edit hands them over
    return 7;
  });

  EXPECT_EQ(result, 7);
  EXPECT_EQ(w.model.undoDepth(), 0);
  EXPECT_TRUE(w.model.pendingAgendaUndos().empty());
  EXPECT_EQ(w.stack.undoCount(), 1u);
  ASSERT_TRUE(w.model.toast());  // the nested edit kept it
  EXPECT_EQ(w.model.toast()->message, "Done");
  EXPECT_EQ(w.model.toast()->button, Button::undo);

  ASSERT_TRUE(w.model.undo());
  EXPECT_EQ(w.setting("a"), "0");
  EXPECT_EQ(w.setting("b"), std::nullopt);
  EXPECT_TRUE(w.tombstoned("settings/b"));
  EXPECT_EQ(w.stack.redoCount(), 1u);
}

TEST(UndoableEdit, AnEditThatChangesNothingRegistersNothing) {
  CommitWorld w;
  w.edit("a", "1");
  w.model.showToast("Earlier", std::nullopt, Button::undo);
  const auto revision = w.model.stateRevision();

  w.model.editStateWithUndo([&] {
    w.model.saveSetting("a", "1");  // the value it has
    w.model.addPendingAgendaUndo(record("o1"));
  });

  EXPECT_EQ(w.model.stateRevision(), revision + 1);  // committed all the same
  EXPECT_EQ(w.stack.undoCount(), 1u);
  EXPECT_TRUE(w.model.pendingAgendaUndos().empty());
  EXPECT_FALSE(w.model.toast());
}

TEST(UndoableEdit, TwoEditsInOneTurnAreTwoSteps) {
  CommitWorld w;
  w.edit("a", "1");
  w.edit("a", "2");
  EXPECT_EQ(w.stack.undoCount(), 2u);
  w.model.undo();
  EXPECT_EQ(w.setting("a"), "1");
}

TEST(UndoableEdit, ADepthLeftByAnExceptionComesBack) {
  CommitWorld w;
  EXPECT_THROW(w.model.editStateWithUndo([&]() -> int {
    w.model.saveSetting("a", "1");
    throw std::runtime_error("refused");
  }),
               std::runtime_error);
  EXPECT_EQ(w.model.undoDepth(), 0);
  EXPECT_FALSE(w.stack.canUndo());
  w.edit("b", "1");
  EXPECT_EQ(w.stack.undoCount(), 1u);
}

TEST(UndoableEdit, WithoutAStackNothingIsRegisteredNorLater) {
  CommitWorld w(false);
  w.edit("a", "1");
  w.model.attachUndoStack(&w.stack);
  EXPECT_FALSE(w.stack.canUndo());
  EXPECT_FALSE(w.model.undo());
  EXPECT_EQ(w.setting("a"), "1");
}

// ---- Undo and redo ----

TEST(UndoRedo, OneThingNamesItAndTheAgendaFollowsIt) {
  CommitWorld w;
  w.model.saveTracker(thing("t1", "Dentist"));
  Tracker changed = thing("t1", "Dentist");
  changed.note = "bring the card";
  w.model.editStateWithUndo([&] { w.model.saveTracker(changed); });

  ASSERT_TRUE(w.model.undo());
  ASSERT_TRUE(w.model.toast());
  EXPECT_EQ(w.model.toast()->message, "Undone: Dentist.");
  EXPECT_EQ(w.model.toast()->button, Button::redo);
  EXPECT_EQ(w.model.toast()->masked, std::nullopt);
  ASSERT_TRUE(w.model.followedChange());
  EXPECT_EQ(w.model.followedChange()->trackerId, "t1");
  EXPECT_EQ(w.model.state().trackers.at("t1").value.note, std::nullopt);
  const QUuid followed = w.model.followedChange()->id;

  ASSERT_TRUE(w.model.redo());
  EXPECT_EQ(w.model.toast()->message, "Redone: Dentist.");
  EXPECT_EQ(w.model.toast()->button, Button::undo);
  EXPECT_NE(w.model.followedChange()->id, followed);
  EXPECT_EQ(w.model.state().trackers.at("t1").value.note, "bring the card");
}

TEST(UndoRedo, TheToastTexts) {
  struct Case {
    const char* name;
    std::function<void(AppModel&)> change;
    const char* undone;
    const char* redone;
  };
  const Case cases[] = {
      {"two things",
       [](AppModel& m) {
         m.saveTracker(thing("t1", "Dentist"));
         m.saveTracker(thing("t2", "Vet"));
       },
       "Change undone.", "Change redone."},
      {"settings only", [](AppModel& m) { m.saveSetting("a", "1"); }, "Change undone.", "Change redone."},
      {"a title ending in a period", [](AppModel& m) { m.saveTracker(thing("t1", "Call Dr.")); }, "Undone: Call Dr.",
       "Redone: Call Dr."},
      {"one occurrence of a thing",
       [](AppModel& m) {
         m.commitState([](GlobalState& state, const std::string& at, const std::string& by) {
           setOccurrences(state, {testing::openOccurrence("o1")}, "t9", at, by);
         });
       },
       "Change undone.", "Change redone."},  // a thing without a record: no title
  };
  for (const Case& c : cases) {
    CommitWorld w;
    w.model.editStateWithUndo([&] { c.change(w.model); });
    w.model.undo();
    EXPECT_EQ(w.model.toast()->message, c.undone) << c.name;
    w.model.redo();
    EXPECT_EQ(w.model.toast()->message, c.redone) << c.name;
  }
}

TEST(UndoRedo, AChangeFromElsewhereStays) {
  CommitWorld w;
  w.edit("a", "1");
  GlobalState remote = w.model.state();
  remote.settings.set("b", testing::setting("theirs", "2030-01-01T00:00:00.000Z", "other"));
  w.model.receiveState(remote);

  w.model.undo();

  EXPECT_EQ(w.setting("a"), std::nullopt);
  EXPECT_EQ(w.setting("b"), "theirs");
}

TEST(UndoRedo, RedoGivesTheEditedValuesWithNewStamps) {
  CommitWorld w;
  w.edit("a", "1");
  const std::string edited = w.stampOf("a");
  w.world.clock.advance(1);
  w.model.undo();
  w.world.clock.advance(1);
  w.model.redo();
  EXPECT_EQ(w.setting("a"), "1");
  EXPECT_GT(w.stampOf("a"), edited);
  EXPECT_EQ(w.model.state().settings.at("a").updatedBy, w.device());
  EXPECT_EQ(w.stack.undoCount(), 1u);
  EXPECT_EQ(w.stack.redoCount(), 0u);
}

TEST(UndoRedo, ReversedRecords) {
  const CalendarDate day = CalendarDate::fromYearMonthDay(2026, 2, 3);
  const CalendarDate other = CalendarDate::fromYearMonthDay(2026, 2, 5);
  const WallTime nine{9 * 60};
  AgendaUndo written = record("o1");
  written.writesOnUndo = false;
  AgendaUndo removed = record("o2");
  removed.writesOnUndo = true;
  removed.time = nine;
  removed.place = "Clinic";
  removed.calendarId = "cal";
  AgendaUndo moved = record("o3");
  moved.time = nine;
  moved.movedFrom = AgendaUndo::MovedFrom{other, std::nullopt};

  const std::vector<AgendaUndo> reversed = AppModel::reversedAgendaUndos({written, removed, moved});

  ASSERT_EQ(reversed.size(), 3u);
  EXPECT_TRUE(reversed[0].writesOnUndo);
  EXPECT_FALSE(reversed[1].writesOnUndo);
  EXPECT_EQ(reversed[1].place, "Clinic");
  EXPECT_EQ(reversed[1].calendarId, "cal");
  EXPECT_EQ(reversed[1].time, nine);
  EXPECT_EQ(reversed[2].day, other);
  EXPECT_EQ(reversed[2].time, std::nullopt);
  EXPECT_EQ(reversed[2].movedFrom, (AgendaUndo::MovedFrom{day, nine}));
  EXPECT_FALSE(reversed[2].writesOnUndo);
  EXPECT_EQ(AppModel::reversedAgendaUndos(reversed), (std::vector<AgendaUndo>{written, removed, moved}));
}

TEST(UndoRedo, TouchedTrackersAndChangedEvents) {
  GlobalState first;
  first.trackers.set("same", Stamped<Tracker>(thing("same", "A"), testing::T(1), "d"));
  first.trackers.set("gone", Stamped<Tracker>(thing("gone", "B"), testing::T(1), "d"));
  first.occurrences.set("o1", testing::occurrenceRecord("x", testing::openOccurrence("o1"), testing::T(1), "d"));
  first.events.set("e1", Stamped<Event>(testing::event("e1", "Lunch"), testing::T(1), "d"));
  first.events.set("e2", Stamped<Event>(testing::event("e2", "Tea"), testing::T(1), "d"));
  GlobalState second = first;
  second.trackers.set("same", Stamped<Tracker>(thing("same", "A"), testing::T(2), "e"));  // restamped only
  second.trackers.erase("gone");
  second.occurrences.set("o1", testing::occurrenceRecord("y", testing::openOccurrence("o1"), testing::T(1), "d"));
  second.events.set("e1", Stamped<Event>(testing::event("e1", "Lunch"), testing::T(2), "e"));  // restamped only
  second.events.set("e2", Stamped<Event>(testing::event("e2", "Coffee"), testing::T(1), "d"));
  second.events.set("e3", Stamped<Event>(testing::event("e3", "New"), testing::T(1), "d"));

  EXPECT_EQ(AppModel::touchedTrackerIds(first, second), (std::set<std::string>{"gone", "x"}));
  EXPECT_EQ(AppModel::changedEventIds(first, second), (std::set<std::string>{"e2", "e3"}));
  EXPECT_EQ(AppModel::changedEventIds({"e1", "e2", "e9"}, first, second), (std::set<std::string>{"e2"}));
}

// ---- The toast's buttons ----

TEST(ToastButtons, ActOnlyOnTheStepOfTheirChange) {
  struct Case {
    const char* name;
    bool attached;
    std::function<void(CommitWorld&)> show;
    Button button;             // the toast's button once shown
    bool undoes;               // undoFromToast takes back the edit of "a"
  };
  const auto editShowing = [](CommitWorld& w, std::optional<std::string> value) {
    w.model.editStateWithUndo([&] {
      w.model.saveSetting("a", value);
      w.model.showToast("Done", std::nullopt, Button::undo);
    });
  };
  const Case cases[] = {
      {"a change that registered its step", true, [&](CommitWorld& w) { editShowing(w, "2"); }, Button::undo, true},
      {"a change that registered nothing", true, [&](CommitWorld& w) { editShowing(w, "1"); }, Button::none, false},
      {"shown after a change that registered nothing", true,
       [](CommitWorld& w) {
         w.edit("a", "1");
         w.model.showToast("Hint", std::nullopt, Button::undo);
       },
       Button::none, false},
      {"shown after a change that registered its step", true,
       [](CommitWorld& w) {
         w.edit("a", "2");
         w.model.showToast("Done", std::nullopt, Button::undo);
       },
       Button::undo, true},
      {"a change before the stack was attached", false, [&](CommitWorld& w) { editShowing(w, "2"); }, Button::none,
       false},
      {"a step registered after it", true,
       [&](CommitWorld& w) {
         editShowing(w, "2");
         w.model.registerStateUndo(w.model.state(), w.model.state(), {});  // outside any change
       },
       Button::undo, false},
  };
  for (const Case& c : cases) {
    CommitWorld w(c.attached);
    w.edit("a", "1");
    c.show(w);
    ASSERT_TRUE(w.model.toast()) << c.name;
    EXPECT_EQ(w.model.toast()->button, c.button) << c.name;
    const std::size_t before = w.stack.undoCount();
    EXPECT_EQ(w.model.undoFromToast(), c.undoes) << c.name;
    EXPECT_EQ(w.stack.undoCount(), c.undoes ? before - 1 : before) << c.name;
    if (c.undoes) {
      EXPECT_EQ(w.setting("a"), "1") << c.name;
    }
  }
}

TEST(ToastButtons, RedoFromTheUndoToastAndTheEditMenu) {
  CommitWorld w;
  w.edit("a", "1");
  w.edit("a", "2");
  ASSERT_TRUE(w.model.undo());  // the Edit menu
  EXPECT_EQ(w.model.toast()->button, Button::redo);
  EXPECT_FALSE(w.model.undoFromToast());  // a redo toast
  ASSERT_TRUE(w.model.redoFromToast());
  EXPECT_EQ(w.setting("a"), "2");
  EXPECT_EQ(w.model.toast()->button, Button::undo);
  ASSERT_TRUE(w.model.undoFromToast());  // the redo's own step
  EXPECT_EQ(w.setting("a"), "1");

  // A hint without a button: the Edit menu still takes the top step.
  w.model.showToast("Hint", std::nullopt, Button::none);
  EXPECT_FALSE(w.model.undoFromToast());
  ASSERT_TRUE(w.model.undo());
  EXPECT_EQ(w.setting("a"), std::nullopt);

  w.model.closeToast();
  EXPECT_FALSE(w.model.toast());
  EXPECT_FALSE(w.model.redoFromToast());
}

}  // namespace undo_test
}  // namespace sorrelby
