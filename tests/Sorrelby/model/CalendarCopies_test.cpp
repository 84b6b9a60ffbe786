// Calendar copies of own events, following the changes made on them, and the
// calendar side of undo: over the fake calendar store through the real calendar
// service and adapter, with the window's undo stack attached.

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/Messages.h"
#include "core/merge/StateEdits.h"
#include "tests/Sorrelby/model/CommitFixtures.h"

namespace sorrelby {
namespace calendar_copies_test {

using Button = AppModel::Toast::Button;
using AgendaUndo = AppModel::AgendaUndo;
using Kind = CopyPass::Follow::Kind;

CalendarDate day(int d) { return CalendarDate::fromYearMonthDay(2026, 1, d); }

AgendaUndo agendaRecord(std::optional<WallTime> time, std::optional<std::string> calendarId, bool writesOnUndo,
                        std::optional<AgendaUndo::MovedFrom> movedFrom = std::nullopt) {
  AgendaUndo record;
  record.day = day(9);
  record.time = time;
  record.calendarId = std::move(calendarId);
  record.writesOnUndo = writesOnUndo;
  record.movedFrom = movedFrom;
  return record;
}

// Today is Monday 5 January 2026 (UTC). "home" is the destination calendar.
class CopiesWorld : public CommitWorld {
 public:
  CopiesWorld() {
    world.calendarStore.addSource({"src", "On this computer", CalendarStore::SourceType::local});
    world.calendarStore.addCalendar({"home", "Home", DisplayColor{}, true, "src"});
    world.calendarStore.addCalendar({"work", "Work", DisplayColor{}, true, "src"});
    model.setAgendaAccess(CalendarService::Access::granted);
    model.saveTracker(thing("t1", "Dentist"));
  }

  // Books the thing on the day at the time: an own event and, in "home", its copy.
  void book(int onDay, std::optional<std::string> time = "10:00") {
    ASSERT_TRUE(model.applyTrackerChange(Action::book(day(onDay), std::move(time)), "t1", false));
  }
  const Occurrence& occurrence() const {
    for (const auto& [id, record] : model.state().occurrences) return record.value.occurrence;
    throw std::logic_error("no occurrence");
  }
  std::string eventId() const { return *occurrence().eventId; }
  // The store's events of one calendar.
  std::vector<CalendarStore::Event> stored(const std::string& calendar) const {
    std::vector<CalendarStore::Event> found;
    for (const auto& event : world.calendarStore.storedEvents()) {
      if (event.fields().calendarIdentifier == calendar) found.push_back(event);
    }
    return found;
  }
  // The copy of the own event, as the store holds it.
  CalendarStore::Event copy() const {
    const auto link = model.copyLinks().at(eventId());
    return *world.calendarStore.event(*link.localId);
  }
  std::string toastText() const { return model.toast() ? model.toast()->message : ""; }
  void pause() {
    Tracker paused = model.state().trackers.lookup("t1")->value;
    paused.state = TrackerState::paused;
    model.saveTracker(paused);
  }
};

Instant instantAt(CalendarDate on, WallTime time) {
  return dateOn(time, noonDate(on, Calendar::utc()), Calendar::utc());
}
Instant at(int onDay, int hour) { return instantAt(day(onDay), WallTime{hour * 60}); }

// ---- The copy run ----

TEST(CopyRun, ABookedEventGetsItsCopyLinkAndUidWithoutAnotherStep) {
  CopiesWorld w;
  const auto changes = w.changes();
  w.book(7);

  ASSERT_EQ(w.stored("home").size(), 1u);
  const CalendarStore::Event copy = w.copy();
  EXPECT_EQ(copy.fields().start, at(7, 10));
  EXPECT_EQ(copy.fields().title, "Dentist");
  const Stamped<Event>& record = *w.model.state().events.lookup(w.eventId());
  EXPECT_EQ(record.value.copyUid, copy.externalIdentifier);
  EXPECT_EQ(record.updatedBy, w.device());
  EXPECT_EQ(w.changes(), changes + 2);  // the booking, then the uid
  EXPECT_EQ(w.stack.undoCount(), 1u);  // the booking's step only
  EXPECT_TRUE(w.model.pendingCopies().empty());
  EXPECT_FALSE(w.model.isSyncingCopies());
  EXPECT_TRUE(w.world.defaults().data(AppModel::copyLinksKey));
}

TEST(CopyRun, AnEditThatChangesNoEventTouchesNoCalendarAndSavesNoLinks) {
  CopiesWorld w;
  w.book(7);
  const auto calls = w.world.calendarStore.calls().size();
  const auto links = w.model.linksRevision();

  w.edit("a", "1");  // an empty set of events
  w.model.syncCalendarCopies(std::nullopt);  // a full run: the copy is in line

  EXPECT_EQ(w.world.calendarStore.calls().size(), calls);
  EXPECT_EQ(w.model.linksRevision(), links);
}

TEST(CopyRun, AFullRunLeavesOldEventsAloneAndSettlesTheLinksOfDeletedOnes) {
  CopiesWorld w;
  w.book(7);
  const std::string id = w.eventId();
  const std::string localId = *w.model.copyLinks().at(id).localId;
  w.model.setTodayOverride(day(9));  // the event is from the day before yesterday

  w.world.calendarStore.loseEvent(localId);
  w.model.syncCalendarCopies(std::nullopt);
  EXPECT_TRUE(w.model.copyLinks().contains(id));  // not looked at
  EXPECT_EQ(w.occurrence().appointmentDate, day(7));

  // Gone from the book without a copy run: the next full run settles it whatever its date.
  w.model.setTodayOverride(day(20));
  w.model.commitState([&](GlobalState& state, const std::string& stamp, const std::string& device) {
    removeEvent(state, id, stamp, device);
  });
  w.model.syncCalendarCopies(std::nullopt);
  EXPECT_FALSE(w.model.copyLinks().contains(id) && !w.model.copyLinks().at(id).gone);
}

TEST(CopyRun, ARefusedCopyIsWrittenAtTheNextRunAndDroppedWithoutAccess) {
  CopiesWorld w;
  w.world.calendarStore.refuseSaves("disk full");
  w.book(7);
  EXPECT_TRUE(w.stored("home").empty());
  EXPECT_EQ(w.model.pendingCopies(), (std::map<std::string, std::string>{{w.eventId(), "home"}}));

  w.world.calendarStore.refuseSaves(std::nullopt);
  w.edit("a", "1");
  EXPECT_EQ(w.stored("home").size(), 1u);
  EXPECT_TRUE(w.model.copyLinks().contains(w.eventId()));
  EXPECT_TRUE(w.model.pendingCopies().empty());

  CopiesWorld denied;
  denied.world.calendarStore.refuseSaves("disk full");
  denied.book(7);
  ASSERT_FALSE(denied.model.pendingCopies().empty());
  denied.model.setAgendaAccess(CalendarService::Access::denied);
  denied.edit("a", "2");
  EXPECT_TRUE(denied.model.pendingCopies().empty());
}

// ---- Following the copies ----

struct FollowCase {
  const char* name;
  Kind kind;
  std::optional<int> onDay;
  std::optional<std::string> time;
  enum class Before { booked, done, paused, unknownEvent } before;
  // Expected: the appointment day afterwards (none: taken out), the toast, the link kept
  // (a cancelled appointment loses its event, and the edit's copy run settles the link).
  std::optional<int> appointment;
  std::string toast;
  bool linkKept;
};

TEST(CopyFollow, EachKindOfFollowByTheStateOfItsOccurrence) {
  const std::string title = "Dentist";
  const std::vector<FollowCase> cases = {
      {"move, booked", Kind::moveBase, 9, "14:00", FollowCase::Before::booked, 9,
       "moved", true},
      {"move whole-day, booked", Kind::moveBase, 9, std::nullopt, FollowCase::Before::booked, 9, "movedDay", true},
      {"move, done", Kind::moveBase, 9, "14:00", FollowCase::Before::done, 7, "", true},
      {"move, paused", Kind::moveBase, 9, "14:00", FollowCase::Before::paused, 7, "", true},
      {"delete, booked", Kind::deleteBase, 7, std::nullopt, FollowCase::Before::booked, std::nullopt, "removed", false},
      {"delete, paused", Kind::deleteBase, 7, std::nullopt, FollowCase::Before::paused, 7, "", true},
      {"copy back, booked elsewhere", Kind::copyBack, 9, "10:00", FollowCase::Before::booked, 7, "", false},
      {"copy back, paused", Kind::copyBack, 9, "10:00", FollowCase::Before::paused, 7, "", false},
      {"copy back, missing", Kind::copyBack, 9, "10:00", FollowCase::Before::unknownEvent, 7, "", false},
      {"copy back, yesterday", Kind::copyBack, 4, "10:00", FollowCase::Before::booked, 7, "", false},
  };
  for (const FollowCase& c : cases) {
    SCOPED_TRACE(c.name);
    CopiesWorld w;
    w.book(7);
    const std::string eventId = w.eventId();
    if (c.before == FollowCase::Before::done) {
      ASSERT_TRUE(w.model.applyTrackerChange(Action::complete(day(5)), "t1", false));
    }
    if (c.before == FollowCase::Before::paused) w.pause();
    ASSERT_TRUE(w.model.copyLinks().contains(eventId));
    w.model.showToast("Earlier", std::nullopt, Button::none);
    const auto steps = w.stack.undoCount();

    if (c.before == FollowCase::Before::unknownEvent) {  // no occurrence names the event any more
      Occurrence unlinked = w.occurrence();
      unlinked.eventId.reset();
      w.model.commitState([&](GlobalState& state, const std::string& stamp, const std::string& device) {
        setOccurrences(state, {unlinked}, "t1", stamp, device);
      });
    }
    w.model.applyCopyFollow({c.kind, eventId, c.onDay ? std::optional(day(*c.onDay)) : std::nullopt, c.time});

    const std::string dayText = c.onDay ? weekdayShortText(day(*c.onDay)) : "";
    std::string expected = "Earlier";
    if (c.toast == "moved") expected = formatFollowedAgendaToast(title, dayText, formatTimeText(*c.time));
    if (c.toast == "movedDay") expected = localizedFormat("toast.followedAgendaDay", {title, dayText});
    if (c.toast == "removed") expected = localizedFormat("toast.removedFromAgenda", {title});
    EXPECT_EQ(w.toastText(), expected);
    if (c.before != FollowCase::Before::done) {
      EXPECT_EQ(w.occurrence().appointmentDate, c.appointment ? std::optional(day(*c.appointment)) : std::nullopt);
    }
    EXPECT_EQ(w.stack.undoCount(), steps + (c.toast.empty() ? 0u : 1u));
    EXPECT_EQ(w.model.copyLinks().contains(eventId), c.linkKept);
  }
}

TEST(CopyFollow, ARefusedChangeKeepsTheEarlierErrorAndShowsNothing) {
  CopiesWorld w;
  w.book(7);
  w.model.setErrorMessage("Earlier error");
  const GlobalState before = w.model.state();

  // An appointment before the day it was booked is refused by the engine.
  w.model.applyCopyFollow({Kind::moveBase, w.eventId(), day(1), "10:00"});

  EXPECT_EQ(w.model.errorMessage(), "Earlier error");
  EXPECT_FALSE(w.model.toast());
  EXPECT_TRUE(w.model.state() == before);
}

TEST(CopyFollow, AMovedCopyMovesTheAppointmentAndUndoMovesTheCopyBack) {
  CopiesWorld w;
  w.book(7);
  const std::string localId = *w.model.copyLinks().at(w.eventId()).localId;
  w.world.clock.advance(60);
  ASSERT_TRUE(w.world.services().calendar().moveEvent(localId, day(8), 9 * 60, 60));

  w.model.syncCalendarCopies(std::nullopt);
  EXPECT_EQ(w.occurrence().appointmentDate, day(8));
  EXPECT_EQ(w.occurrence().appointmentTime, "09:00");
  EXPECT_EQ(w.toastText(), formatFollowedAgendaToast("Dentist", weekdayShortText(day(8)), formatTimeText("09:00")));
  EXPECT_EQ(w.copy().fields().start, at(8, 9));

  ASSERT_TRUE(w.model.undoFromToast());
  EXPECT_EQ(w.occurrence().appointmentDate, day(7));
  EXPECT_EQ(w.copy().fields().start, at(7, 10));  // the undo's copy run, not followed back
  EXPECT_EQ(w.occurrence().appointmentTime, "10:00");
}

// ---- Records of state steps ----

TEST(AgendaUndoReplay, EachKindOfRecordOnUndoAndRedo) {
  CopiesWorld w;
  w.book(7);
  const std::string occurrenceId = w.occurrence().id;
  const auto linkUid = [&](const std::optional<BookingEvent>& event) {
    w.model.commitState([&](GlobalState& state, const std::string& stamp, const std::string& device) {
      setCalendarEventUid(state, event ? event->uid : std::nullopt, occurrenceId, stamp, device);
    });
  };
  const auto booking = [&](int onDay, std::optional<std::int64_t> minute) {
    auto event = w.world.services().calendar().addBookingEvent("Dentist", day(onDay), minute, 60, std::nullopt, "work");
    linkUid(event);
    return event;
  };
  const auto replay = [&](AgendaUndo record) {
    record.occurrenceId = occurrenceId;
    record.title = "Dentist";
    w.model.editStateWithUndo([&] {
      w.model.saveSetting("n", std::to_string(w.model.stateRevision()));
      w.model.addPendingAgendaUndo(record);
    });
    ASSERT_TRUE(w.model.undo());
  };
  const auto startOf = [&](const std::string& calendar) {
    const auto events = w.stored(calendar);
    return events.size() == 1 ? std::optional(events.front().fields().start) : std::nullopt;
  };

  {  // removes on undo; its reverse writes on undo
    SCOPED_TRACE("removes");
    booking(9, 10 * 60);
    replay(agendaRecord(WallTime{600}, "work", false));
    EXPECT_EQ(startOf("work"), std::nullopt);
    ASSERT_TRUE(w.model.redo());
    EXPECT_EQ(startOf("work"), at(9, 10));
    EXPECT_EQ(w.occurrence().calendarEventUid, w.stored("work").front().externalIdentifier);
    ASSERT_TRUE(w.model.undo());
    EXPECT_EQ(startOf("work"), std::nullopt);
  }
  {  // moved back, then forward again
    SCOPED_TRACE("moves");
    booking(9, 10 * 60);
    replay(agendaRecord(WallTime{600}, std::nullopt, false, AgendaUndo::MovedFrom{day(8), WallTime{14 * 60}}));
    EXPECT_EQ(startOf("work"), at(8, 14));
    ASSERT_TRUE(w.model.redo());
    EXPECT_EQ(startOf("work"), at(9, 10));
    w.world.services().calendar().removeEvent(w.stored("work").front().eventIdentifier);
  }
  const WallTime defaultStart = w.world.services().calendar().slotRules().defaultStart;
  const std::vector<std::tuple<const char*, std::optional<WallTime>, std::optional<std::string>, std::string, Instant>>
      writes = {
          {"at its time, in its calendar", WallTime{11 * 60}, "work", "work", at(9, 11)},
          {"at the default start, in the destination", std::nullopt, std::nullopt, "home",
           instantAt(day(9), defaultStart)},
      };
  for (const auto& [name, time, calendar, expectedCalendar, start] : writes) {
    SCOPED_TRACE(name);
    linkUid(std::nullopt);
    const auto before = w.stored(expectedCalendar).size();
    replay(agendaRecord(time, calendar, true));
    const auto events = w.stored(expectedCalendar);
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(events.back().fields().start, start);
    EXPECT_EQ(w.occurrence().calendarEventUid, events.back().externalIdentifier);
    w.world.services().calendar().removeEvent(events.back().eventIdentifier);
  }
  {  // its booking event still there: linked again only
    SCOPED_TRACE("links again");
    const auto event = booking(9, 10 * 60);
    linkUid(std::nullopt);
    w.model.commitState([&](GlobalState& state, const std::string& stamp, const std::string& device) {
      setCalendarEventUid(state, event->uid, occurrenceId, stamp, device);
    });
    const auto count = w.world.calendarStore.storedEvents().size();
    replay(agendaRecord(WallTime{600}, "work", true));
    EXPECT_EQ(w.world.calendarStore.storedEvents().size(), count);
    EXPECT_EQ(w.occurrence().calendarEventUid, event->uid);
  }
}

// ---- Event steps ----

TEST(EventSteps, UndoWritesTheDeletedEventAgainAndRedoRemovesIt) {
  CopiesWorld w;
  const EventDraft draft{"Lunch", at(6, 12), at(6, 13), false, "", "work"};
  w.model.registerEventUndo(draft);

  ASSERT_TRUE(w.model.undo());
  ASSERT_EQ(w.stored("work").size(), 1u);
  EXPECT_EQ(w.stored("work").front().fields().title, "Lunch");
  EXPECT_EQ(w.toastText(), localizedString("toast.undoneAny"));
  EXPECT_EQ(w.model.toast()->button, Button::redo);

  ASSERT_TRUE(w.model.redoFromToast());
  EXPECT_TRUE(w.stored("work").empty());
  EXPECT_EQ(w.toastText(), localizedString("toast.redoneAny"));
  EXPECT_EQ(w.stack.undoCount(), 1u);
}

TEST(EventSteps, AnEventThatCannotBeWrittenAgainSaysSoAndLeavesNoRedo) {
  CopiesWorld w;
  w.model.registerEventUndo({"Lunch", at(6, 12), at(6, 13), false, "", "gone-calendar"});

  ASSERT_TRUE(w.model.undo());
  EXPECT_EQ(w.model.errorMessage(), localizedString("event.saveFailed"));
  EXPECT_FALSE(w.model.toast());
  EXPECT_EQ(w.stack.redoCount(), 0u);
}

}  // namespace calendar_copies_test
}  // namespace sorrelby
