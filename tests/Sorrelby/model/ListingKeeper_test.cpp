// The kept listing and derived record against full builds of the same state, over
// random sequences of edits (things added, edited, removed; occurrences booked,
// completed, removed; anchors; events moved; a step back to an earlier state as undo
// does, and forward again as redo; a merge of another device's edits; a revert), and
// how many things each update works out again. Today in the fixtures is Monday 2026-01-05.

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <random>
#include <vector>

#include "Sorrelby/model/ListingBuild.h"
#include "core/engine/Engine.h"
#include "core/engine/ListedThing.h"
#include "core/layout/BookingEvents.h"
#include "core/layout/Lists.h"
#include "core/merge/Merge.h"
#include "tests/Sorrelby/model/ListingFixtures.h"

namespace sorrelby {
namespace listing_keeper_test {

using namespace listing;
using Listing = AppModelTypes::Listing;

const LocalDateTime nine(monday, 540);

void expectSameDerived(const AppModelTypes::Derived& kept, const AppModelTypes::Derived& full,
                       const std::string& step) {
  EXPECT_EQ(kept.openBookings, full.openBookings) << step;
  EXPECT_EQ(kept.bookingByTracker, full.bookingByTracker) << step;
  EXPECT_EQ(kept.bookingByEventId, full.bookingByEventId) << step;
  EXPECT_EQ(kept.bookingByUid, full.bookingByUid) << step;
  EXPECT_EQ(kept.hiddenIds, full.hiddenIds) << step;
  EXPECT_EQ(kept.hiddenUids, full.hiddenUids) << step;
  EXPECT_EQ(kept.slotsByDay, full.slotsByDay) << step;
  EXPECT_EQ(kept.doneByDay, full.doneByDay) << step;
  EXPECT_EQ(kept.doneById, full.doneById) << step;
  EXPECT_EQ(kept.linkedIds, full.linkedIds) << step;
  EXPECT_EQ(kept.linkedUids, full.linkedUids) << step;
}

// The listing made the plain way, as a reference: every thing worked out from all its
// records, the lists and the display over all of them.
Listing plainListing(const GlobalState& state, CalendarDate today, LocalDateTime now) {
  std::vector<const Tracker*> trackers;
  for (const auto& [rowId, row] : state.trackers) trackers.push_back(&row.value);
  std::ranges::stable_sort(trackers, [](const Tracker* a, const Tracker* b) { return a->id < b->id; });
  Listing listing;
  std::vector<Engine::ListedThing> things;
  for (const Tracker* tracker : trackers) {
    const EngineInput input{.today = today,
                            .tracker = *tracker,
                            .occurrences = state.occurrencesOf(tracker->id),
                            .anchors = state.anchorsOf(tracker->id),
                            .now = now};
    try {
      things.emplace_back(*tracker, Engine::computeCycle(input), input.occurrences);
    } catch (const std::exception&) {
      continue;  // named in failures: the keeper's own test of that is ListingBuild's
    }
    try {
      if (auto next = Engine::next(input)) listing.nextTimes.emplace(tracker->id, std::move(*next));
    } catch (const std::exception&) {
    }
  }
  for (const std::size_t index : Engine::listOrder(things)) {
    listing.entries.push_back({.tracker = things[index].tracker, .cycle = things[index].cycle});
  }
  // The lookup: every position in id order, of an id listed twice the first.
  const auto idAt = [&listing](std::size_t at) -> const std::string& { return listing.entries[at].tracker.id; };
  for (std::size_t at = 0; at < listing.entries.size(); ++at) listing.byId.push_back(at);
  std::ranges::stable_sort(listing.byId, {}, idAt);
  const auto twice = std::ranges::unique(listing.byId, {}, idAt);
  listing.byId.erase(twice.begin(), twice.end());
  listing.lists = Engine::lists(things, today);
  listing.display = BookingEvents::display(things, today, now);
  return listing;
}

class Edits {
 public:
  explicit Edits(unsigned seed) : random_(seed) {}

  // One random edit of `state`; its name, and how many things it touched at most.
  std::pair<std::string, std::size_t> apply(GlobalState& state, std::vector<GlobalState>& history) {
    const std::string id = "t" + std::to_string(pick(12));
    const std::string stamp = "2026-01-0" + std::to_string(3 + pick(5)) + "T10:00:" + two(pick(60)) + ".000Z";
    switch (pick(12)) {
      case 0: {  // a thing added or edited
        Tracker tracker = thing(id, pick(4) == 0 ? Schedule::interval(DateDuration(0, 6, 0, 0))
                                                 : Schedule::interval(DateDuration(1, 0, 0, 0)),
                                "Title " + std::to_string(pick(100)));
        tracker.startDate = monday.adding(-365 - static_cast<int>(pick(200)));
        state.trackers.set(id, Stamped<Tracker>(tracker, stamp, "device-a"));
        return {"tracker " + id, 1};
      }
      case 1:  // a thing removed
        state.trackers.erase(id);
        return {"tracker removed " + id, 1};
      case 2: {  // booked
        Occurrence booked = appointment(id + "-o" + std::to_string(pick(6)), monday.adding(pick(60) - 30),
                                        pick(2) ? std::optional<std::string>("1" + std::to_string(pick(10)) + ":00")
                                                : std::nullopt);
        // Its own event, or a system event's uid, now and then.
        if (pick(3) == 0) booked.eventId = "e" + std::to_string(pick(4));
        if (pick(3) == 0) booked.calendarEventUid = "uid-" + std::to_string(pick(4));
        add(state, id, booked, stamp);
        return {"booked " + booked.id, 2};  // an id may pass from one thing to another
      }
      case 3: {  // completed
        const OccurrenceIndex::Range range = state.occurrenceRangeOf(id);
        if (range.empty()) return {"nothing to complete", 0};
        Occurrence done = range[pick(range.size())];
        done.outcome = Outcome::done;
        done.completedOn = monday.adding(-static_cast<int>(pick(20)));
        add(state, id, done, stamp);
        return {"completed " + done.id, 1};
      }
      case 10: {  // done without a booking, by someone or not, recently or long ago
        Occurrence done{.id = id + "-d" + std::to_string(pick(4))};
        done.outcome = Outcome::done;
        done.completedOn = monday.adding(-static_cast<int>(pick(800)));
        if (pick(2) == 0) done.doneBy = "contact-1";
        add(state, id, done, stamp);
        return {"done " + done.id, 1};
      }
      case 4: {  // an occurrence removed
        const OccurrenceIndex::Range range = state.occurrenceRangeOf(id);
        if (range.empty()) return {"nothing to remove", 0};
        state.occurrences.erase(range.entries()[pick(range.size())].rowId());
        return {"occurrence removed", 1};
      }
      case 5: {  // an anchor set
        state.anchors.set(id + ".due", Stamped<AnchorRecord>(AnchorRecord{id, "due", monday.adding(pick(100))},
                                                             stamp, "device-a"));
        return {"anchor " + id, 1};
      }
      case 6: {  // an event moved: no thing changes
        Event event;
        event.id = "e" + std::to_string(pick(4));
        event.title = "Event";
        event.startDate = monday.adding(pick(14));
        event.endDate = event.startDate;
        event.allDay = true;
        if (pick(2) == 0) event.copyUid = "copy-" + event.id;
        state.events.set(event.id, Stamped<Event>(event, stamp, "device-a"));
        return {"event " + event.id, 0};
      }
      case 7:  // undo: back to an earlier state
        if (history.size() < 2) return {"nothing to undo", 0};
        redo_ = state;
        state = history[history.size() - 2 - pick(std::min<std::size_t>(history.size() - 1, 3))];
        return {"undo", everything};
      case 8:  // redo
        if (!redo_) return {"nothing to redo", 0};
        state = *redo_;
        redo_.reset();
        return {"redo", everything};
      case 9: {  // another device's edits merged
        GlobalState other = history[pick(history.size())];
        Tracker tracker = thing(id, Schedule::interval(DateDuration(2, 0, 0, 0)), "From elsewhere");
        other.trackers.set(id, Stamped<Tracker>(tracker, "2026-01-09T10:00:00.000Z", "device-b"));
        add(other, id, appointment(id + "-b", monday.adding(pick(30)), "09:00"), "2026-01-09T10:00:00.000Z");
        state = Merge::merge({state, other});
        return {"merge", everything};
      }
      default: {  // a revert of one thing's records to an earlier state's
        const GlobalState& earlier = history[pick(history.size())];
        if (const auto* row = earlier.trackers.lookup(id)) {
          state.trackers.set(id, *row);
        } else {
          state.trackers.erase(id);
        }
        return {"revert " + id, 1};
      }
    }
  }

  static constexpr std::size_t everything = static_cast<std::size_t>(-1);

 private:
  std::size_t pick(std::size_t below) { return std::uniform_int_distribution<std::size_t>(0, below - 1)(random_); }
  static std::string two(std::size_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

  std::mt19937 random_;
  std::optional<GlobalState> redo_;
};

// A system event linked to one booking, a calendar copy of one own event.
const std::map<std::string, AppModelTypes::BookingLink> bookingLinks = [] {
  std::map<std::string, AppModelTypes::BookingLink> links;
  links["t1-o1"].eventId = "system-1";
  links["t2-o0"].eventId = "system-2";
  return links;
}();
const CopyPass::Links copyLinks = [] {
  CopyPass::Links links;
  links["e1"].localId = "local-e1";
  return links;
}();
const SlotRules rules = [] {
  SlotRules slotRules;
  slotRules.defaultStart = WallTime{540};
  return slotRules;
}();

TEST(ListingKeeper, ListingAndDerivedEqualAFullBuildAfterEveryEditWorkingOutOnlyWhatChanged) {
  for (const unsigned seed : {1u, 2u, 3u, 17u, 101u, 4242u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Edits edits(seed);
    GlobalState state;
    for (int t = 0; t < 8; ++t) {
      const std::string id = "t" + std::to_string(t);
      add(state, thing(id));
      add(state, id, appointment(id + "-o0", monday.adding(t * 5 - 20), "10:00", t % 2 == 0));
    }
    std::vector<GlobalState> history{state};
    ListingKeeper keeper;
    DerivedKeeper derivedKeeper;
    // The listing each update gave goes back to the next; now and then a copy of it
    // with its lookup emptied, which the keeper must not read.
    Listing given = keeper.update(state, monday, nine);
    for (int step = 0; step < 80; ++step) {
      const auto [name, touched] = edits.apply(state, history);
      history.push_back(state);
      const std::string where = "step " + std::to_string(step) + ": " + name;
      if (step % 7 == 3) {
        Listing copy = given;
        copy.byId.clear();
        given = std::move(copy);
      }
      const std::size_t buildsBefore = keeper.builds();
      const bool givenBack = step % 7 != 3;
      Listing kept = keeper.update(state, monday, nine, std::move(given));
      const Listing full = buildListing(state, monday, nine);
      expectSameListing(kept, full, where);
      Listing plain = plainListing(state, monday, nine);
      plain.failures = full.failures;
      expectSameListing(full, plain, where);
      expectSameDerived(derivedKeeper.update(state, kept, bookingLinks, copyLinks, rules, monday),
                        buildDerived(state, full, bookingLinks, copyLinks, rules, monday), where);
      if (touched != Edits::everything && step > 0) {
        EXPECT_LE(keeper.workedOut(), touched) << where;
        EXPECT_LE(derivedKeeper.rowsRead(), touched) << where;
        // The listing given back takes the changed things without a rebuild.
        if (givenBack) {
          EXPECT_EQ(keeper.builds(), buildsBefore) << where;
        }
      }
      given = std::move(kept);
      if (HasFailure()) return;
    }
  }
}

TEST(ListingKeeper, AnOccurrenceMaskedByTwoThingsStaysMaskedWhileEitherMasksIt) {
  // Rows of two things come to hold one occurrence id, each the thing's current booking.
  GlobalState state;
  for (const char* id : {"a", "b", "c"}) add(state, thing(id));
  const auto book = [&state](const std::string& trackerId, CalendarDate day) {
    state.occurrences.set(trackerId + "-shared",
                          Stamped<OccurrenceRecord>(OccurrenceRecord{trackerId, appointment("shared", day, "10:00")},
                                                    "2026-01-02T10:00:00.000Z", "device-a"));
  };
  book("b", monday.adding(4));
  ListingKeeper keeper;
  Listing listing = keeper.update(state, monday, nine);
  const auto step = [&](const std::string& name) {
    listing = keeper.update(state, monday, nine, std::move(listing));
    expectSameListing(listing, buildListing(state, monday, nine), name);
  };
  book("a", monday.adding(3));
  step("a books it too");
  ASSERT_EQ(listing.display.masked, std::vector<std::string>{"shared"});
  book("a", monday.adding(5));
  step("a moves it");
  state.occurrences.erase("a-shared");
  step("a drops it");
  EXPECT_EQ(listing.display.masked, std::vector<std::string>{"shared"});
  add(state, "c", appointment("c1", monday.adding(2), "09:00"));
  step("c alone");
}

TEST(ListingKeeper, ATrackerIdHeldByTwoRowsIsListedByARebuild) {
  GlobalState state;
  for (const char* id : {"a", "b"}) {
    add(state, thing(id));
    add(state, id, appointment(std::string(id) + "1", monday.adding(2), "10:00"));
  }
  ListingKeeper keeper;
  Listing listing = keeper.update(state, monday, nine);
  const auto step = [&](const std::string& name) {
    const std::size_t builds = keeper.builds();
    listing = keeper.update(state, monday, nine, std::move(listing));
    expectSameListing(listing, buildListing(state, monday, nine), name);
    return keeper.builds() - builds;
  };
  state.trackers.set("a-again", Stamped<Tracker>(thing("a", Schedule::interval(DateDuration(0, 1, 0, 0)), "Other"),
                                                 "2026-01-03T10:00:00.000Z", "device-a"));
  EXPECT_EQ(step("a second row of a"), 1u);
  add(state, "a", appointment("a2", monday.adding(4), "11:00"));
  EXPECT_EQ(step("an edit of a"), 1u);
  state.trackers.erase("a-again");
  EXPECT_EQ(step("the second row gone"), 1u);
  add(state, "b", appointment("b2", monday.adding(5)));
  EXPECT_EQ(step("an edit of b"), 0u);
}

TEST(ListingKeeper, ANewTodayOrAForgetWorksOutEveryThingAgain) {
  GlobalState state;
  for (const char* id : {"a", "b", "c"}) {
    add(state, thing(id));
    add(state, id, appointment(std::string(id) + "1", monday.adding(1), "10:00"));
  }
  ListingKeeper keeper;
  keeper.update(state, monday, nine);
  EXPECT_EQ(keeper.workedOut(), 3u);
  keeper.update(state, monday, nine);
  EXPECT_EQ(keeper.workedOut(), 0u);

  const CalendarDate tuesday = monday.adding(1);
  const LocalDateTime tuesdayNoon(tuesday, 720);
  expectSameListing(keeper.update(state, tuesday, tuesdayNoon), buildListing(state, tuesday, tuesdayNoon), "today");
  EXPECT_EQ(keeper.workedOut(), 3u);

  // The appointments of today passed at 10:00: the model forgets, all are worked out at the new moment.
  keeper.forget();
  const LocalDateTime later(tuesday, 780);
  expectSameListing(keeper.update(state, tuesday, later), buildListing(state, tuesday, later), "forget");
  EXPECT_EQ(keeper.workedOut(), 3u);
}

}  // namespace listing_keeper_test
}  // namespace sorrelby
