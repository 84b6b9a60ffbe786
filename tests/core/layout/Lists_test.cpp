// The lists of the pile panel, the to-do list and the agenda, from listed things and
// from engine inputs.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/engine/Engine.h"
#include "core/layout/Lists.h"
#include "core/values/JSONValue.h"
#include "tests/support/Dates.h"

namespace sorrelby {
namespace lists_test {

using Ids = std::vector<std::string>;

using testing::D;

const CalendarDate today = D("2025-06-14");

// A listed thing titled with its id; `edit` fills in the cycle's other fields.
template <class Edit>
Engine::ListedThing thing(const std::string& id, Status status, std::optional<Urgency> urgency, Edit edit,
                          std::vector<Occurrence> occurrences = {}) {
  Cycle cycle(id, status);
  cycle.urgency = urgency;
  edit(cycle);
  return Engine::ListedThing(Tracker{.id = id, .title = id, .startDate = D("2020-01-01")}, cycle,
                             std::move(occurrences));
}

Engine::ListedThing thing(const std::string& id, Status status, std::optional<Urgency> urgency = std::nullopt) {
  return thing(id, status, urgency, [](Cycle&) {});
}

Occurrence done(const std::string& id, const char* day) {
  return Occurrence{.id = id, .outcome = Outcome::done, .completedOn = D(day)};
}

// One thing of every kind the lists tell apart, given out of their list order:
// mark, late, dentist, call, nap, vet, soon, qtr, plain, far, ask, bye, gone, quiet.
std::vector<Engine::ListedThing> everyKind() {
  return {
      thing("far", Status::scheduled, Urgency::later, [](Cycle& c) { c.dueDate = D("2026-01-10"); }),
      thing("quiet", Status::paused),
      thing("call", Status::toBook, Urgency::now, [](Cycle& c) { c.dueDate = D("2025-06-20"); },
            // Exactly twelve months ago is out of the done window; the day after is in.
            {done("o-call-old", "2024-06-14"), done("o-call", "2024-06-15")}),
      thing("late", Status::overdue, Urgency::late,
            [](Cycle& c) {
              c.dueDate = D("2025-05-01");
              c.momentEnd = D("2025-06-01");
            },
            {done("o-late", "2025-03-01")}),
      thing("vet", Status::booked, Urgency::month,
            [](Cycle& c) {
              c.dueDate = D("2025-06-28");
              c.appointmentDate = D("2025-06-18");
              c.appointmentTime = "18:00";
              // A presumed completion has no upper bound.
              c.presumedDone = true;
              c.presumedDoneOn = D("2025-06-20");
            }),
      thing("gone", Status::ended, std::nullopt,
            [](Cycle& c) {
              c.presumedDone = true;
              c.presumedDoneOn = D("2025-06-10");
            }),
      thing("nap", Status::toDo, Urgency::now,
            [](Cycle& c) {
              c.dueDate = D("2025-06-25");
              c.snoozed = true;
              c.snoozedUntil = D("2025-06-21");
              c.actionDate = D("2025-06-21");
            }),
      thing("soon", Status::scheduled, Urgency::month,
            [](Cycle& c) {
              c.dueDate = D("2025-07-10");
              c.actionDate = D("2025-06-30");
            },
            {done("o-soon", "2025-03-01")}),
      thing("bye", Status::dismissed),
      thing("plain", Status::booked, std::nullopt, [](Cycle& c) { c.dueDate = D("2025-06-01"); }),
      thing("ask", Status::needsInput),
      thing("qtr", Status::scheduled, Urgency::quarter, [](Cycle& c) { c.dueDate = D("2025-08-20"); },
            {Occurrence{.id = "o-skip", .outcome = Outcome::skipped, .completedOn = D("2025-05-01")},
             Occurrence{.id = "o-missed", .outcome = Outcome::missed, .completedOn = D("2025-05-02")}}),
      thing("dentist", Status::booked, Urgency::now,
            [](Cycle& c) {
              c.dueDate = D("2025-06-10");
              c.appointmentDate = D("2025-06-18");
              c.appointmentTime = "09:30";
            },
            {done("o-dentist", "2025-06-14"), done("o-dentist-next", "2025-06-15"),
             Occurrence{.id = "o-open", .appointmentDate = D("2025-06-18")}}),
      thing("mark", Status::toDo, Urgency::month,
            [](Cycle& c) {
              c.dueDate = D("2025-07-01");
              c.bookmarked = true;
            }),
  };
}

TEST(Lists, EveryKindOfThingInEveryList) {
  Lists expected;
  expected.toPlace = {"mark", "late", "call"};
  expected.upcoming = {"nap", "soon"};
  expected.bands = {"mark", "late", "call", "nap", "soon"};
  expected.coming = {.soon = {"dentist", "nap", "vet", "soon"}, .quarter = {"qtr"}, .later = {"far"}};
  expected.done = {
      {"presumed-vet", "vet", D("2025-06-20"), true},  {"o-dentist", "dentist", D("2025-06-14"), false},
      {"presumed-gone", "gone", D("2025-06-10"), true}, {"o-late", "late", D("2025-03-01"), false},
      {"o-soon", "soon", D("2025-03-01"), false},       {"o-call", "call", D("2024-06-15"), false},
  };
  expected.moment = {"mark", "late", "call", "ask"};
  // The booked thing without a day counts as booked today.
  expected.planned = {"plain", "dentist", "vet"};
  expected.estimated = {"nap", "soon", "qtr", "far"};
  expected.todo = {.now = {"late", "dentist", "call", "nap"}, .month = {"mark", "vet", "soon"}, .quarter = {"qtr"},
                   .later = {"far"}};
  expected.year = {"mark", "late", "dentist", "call", "nap", "vet", "soon", "qtr", "plain", "far", "ask", "quiet"};
  expected.actionable = 4;
  expected.headline = {.toPlace = 3, .late = 1, .nextId = "nap", .nextDate = D("2025-06-21")};

  const Lists lists = Engine::lists(everyKind(), today);
  EXPECT_EQ(lists, expected);
  EXPECT_EQ(lists.actionable, static_cast<std::int64_t>(lists.moment.size()));
  EXPECT_EQ(lists.coming.all(), (Ids{"dentist", "nap", "vet", "soon", "qtr", "far"}));
  EXPECT_EQ(Engine::bandsList(everyKind()), expected.bands);
}

TEST(Lists, NoThingsGiveTheEmptyLists) {
  EXPECT_EQ(Engine::lists(std::vector<Engine::ListedThing>{}, today), Lists{});
  EXPECT_EQ(Engine::lists(std::vector<EngineInput>{}), Lists{});
  const Lists empty;
  EXPECT_EQ(empty.actionable, 0);
  EXPECT_FALSE(empty.headline.nextId || empty.headline.nextDate);
}

TEST(Lists, ThingsEqualInOrderKeepTheirInputOrder) {
  const auto same = [](const std::string& id) {
    Cycle cycle(id, Status::toDo);
    cycle.urgency = Urgency::now;
    cycle.dueDate = D("2025-06-20");
    return Engine::ListedThing(Tracker{.id = id, .title = "Same", .contactId = "ann"}, cycle, {});
  };
  EXPECT_EQ(Engine::lists({same("c"), same("a"), same("b")}, today).toPlace, (Ids{"c", "a", "b"}));
}

// A listed thing keeps its texts' hashes from when it was made: titles and persons edited
// in place since order as those of things made anew.
TEST(Lists, TextsEditedInPlaceOrderAsThoseOfNewThings) {
  const auto made = [](const std::string& id, const std::string& title, const std::string& person) {
    Cycle cycle(id, Status::toDo);
    cycle.urgency = Urgency::now;
    return Engine::ListedThing(Tracker{.id = id, .title = title, .contactId = person}, cycle, {});
  };
  std::vector<Engine::ListedThing> edited{made("z", "Zed", "ann"), made("a", "Zed", "ann"), made("b", "Alpha", "ann"),
                                          made("c", "Alpha", "ann")};
  // a, hashed as z's title, now ties with b; c comes after every other.
  edited[1].tracker.title = "Alpha";
  edited[3].tracker.contactId = "bob";
  std::vector<Engine::ListedThing> anew;
  for (const Engine::ListedThing& t : edited) anew.emplace_back(t.tracker, t.cycle, t.occurrences);
  EXPECT_EQ(Engine::lists(edited, today).toPlace, (Ids{"a", "b", "z", "c"}));
  EXPECT_EQ(Engine::lists(edited, today), Engine::lists(anew, today));
  EXPECT_EQ(Engine::listOrder(edited), Engine::listOrder(anew));
}

TEST(Lists, BookmarkedUpcomingComesFirstInTheBands) {
  const auto snoozedMark = thing("s", Status::toBook, Urgency::now, [](Cycle& c) {
    c.snoozed = true;
    c.bookmarked = true;
  });
  const Lists lists = Engine::lists({thing("p", Status::toDo, Urgency::late), snoozedMark}, today);
  EXPECT_EQ(lists.toPlace, Ids{"p"});
  EXPECT_EQ(lists.upcoming, Ids{"s"});
  EXPECT_EQ(lists.bands, (Ids{"s", "p"}));
}

TEST(Lists, SnoozedOverdueIsNeitherToPlaceNorLate) {
  const auto snoozed = thing("s", Status::overdue, Urgency::late, [](Cycle& c) { c.snoozed = true; });
  const Lists lists = Engine::lists({snoozed, thing("o", Status::overdue, Urgency::late)}, today);
  EXPECT_EQ(lists.toPlace, Ids{"o"});
  EXPECT_EQ(lists.headline.late, 1);
  EXPECT_EQ(lists.actionable, 1);
  EXPECT_EQ(lists.coming.soon, Ids{"s"});
}

TEST(Lists, BookedOnTheSameDayAndTimeKeepTheListOrder) {
  const auto booked = [](const std::string& id, Urgency urgency, std::optional<CalendarDate> day,
                         std::optional<std::string> time) {
    return thing(id, Status::booked, urgency, [&](Cycle& c) {
      c.appointmentDate = day;
      c.appointmentTime = time;
    });
  };
  // In list order: a (now), b (month), c (quarter), d (later).
  const std::vector<Engine::ListedThing> things{
      booked("d", Urgency::later, D("2025-06-14"), "08:00"), booked("c", Urgency::quarter, D("2025-06-15"), "09:30"),
      booked("b", Urgency::month, D("2025-06-15"), "09:30"), booked("a", Urgency::now, std::nullopt, std::nullopt)};
  // a counts as today with an empty time, before d at 08:00 today.
  EXPECT_EQ(Engine::lists(things, today).planned, (Ids{"a", "d", "b", "c"}));
}

TEST(Lists, BookedTimesCompareAsTextsByteByByte) {
  // Times past eight bytes, a time that is the start of another, one with a zero byte and
  // one with a byte above 127: texts in byte order, on one day (all later: list order is theirs).
  const std::vector<std::string> times = {"10:00:00.5", "10:00:00.4", "10:00", std::string("10:00\0", 6), "\xC3\xA9", "9:00"};
  std::vector<Engine::ListedThing> things;
  for (std::size_t i = 0; i < times.size(); ++i) {
    things.push_back(thing("t" + std::to_string(i), Status::booked, Urgency::later, [&](Cycle& c) {
      c.appointmentDate = today;
      c.appointmentTime = times[i];
    }));
  }
  EXPECT_EQ(Engine::lists(things, today).planned, (Ids{"t2", "t3", "t1", "t0", "t5", "t4"}));
}

TEST(Lists, EqualEarliestActionDaysHeadlineTheFirstInOrder) {
  const auto upcoming = [](const std::string& id, const char* due, const char* action) {
    return thing(id, Status::scheduled, Urgency::month, [&](Cycle& c) {
      c.dueDate = D(due);
      c.actionDate = D(action);
    });
  };
  // In list order (by due day): first, second, third.
  const Lists lists = Engine::lists({upcoming("third", "2025-06-27", "2025-06-18"),
                                     upcoming("second", "2025-06-26", "2025-06-19"),
                                     upcoming("first", "2025-06-25", "2025-06-18")},
                                    today);
  EXPECT_EQ(lists.headline.nextId, "first");
  EXPECT_EQ(lists.headline.nextDate, D("2025-06-18"));
}

TEST(Lists, ATrackerIdListedTwiceShowsItsFirstThingAtBothPlaces) {
  // The second "x" sorts first (late) but shows the first "x" (to book, now).
  const std::vector<Engine::ListedThing> things{thing("x", Status::toBook, Urgency::now),
                                                thing("y", Status::toDo, Urgency::now),
                                                thing("x", Status::overdue, Urgency::late)};
  const Lists lists = Engine::lists(things, today);
  EXPECT_EQ(lists.toPlace, (Ids{"x", "x", "y"}));
  EXPECT_EQ(lists.headline.late, 0);
  EXPECT_EQ(lists.todo.now, (Ids{"x", "x", "y"}));
}

// The done list as its comment tells it: each place's completions of the last twelve
// months in stored order, then its presumed completion, places in list order (a tracker
// id listed twice shows its first thing at both), sorted by day, the most recent first.
// The presumed rows' ids are kept by `texts`.
std::vector<DoneTime> doneAsTold(const std::vector<Engine::ListedThing>& things, SharedTexts& texts) {
  const CalendarDate from = today.addingMonths(-12);
  std::vector<DoneTime> rows;
  for (const std::size_t i : Engine::listOrder(things)) {
    const auto& shown = *std::ranges::find_if(
        things, [&](const Engine::ListedThing& t) { return t.tracker.id == things[i].tracker.id; });
    for (const Occurrence& o : shown.occurrences) {
      if (o.isDone() && o.completedOn && *o.completedOn > from && *o.completedOn <= today) {
        rows.push_back({o.id, shown.tracker.id, *o.completedOn, false});
      }
    }
    const Cycle& c = shown.cycle;
    if (c.presumedDone && c.presumedDoneOn && *c.presumedDoneOn > from) {
      rows.push_back({texts.keep("presumed-" + shown.tracker.id), shown.tracker.id, *c.presumedDoneOn, true});
    }
  }
  std::ranges::stable_sort(rows, [](const DoneTime& a, const DoneTime& b) { return a.day > b.day; });
  return rows;
}

// Many completions on few days, on even seeds some places sharing a tracker id, some presumed ones,
// and now and then a presumed day far ahead that spreads the days out.
TEST(Lists, DoneRowsGoByDayThenPlaceThenStoredOrder) {
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::vector<Engine::ListedThing> things;
    const std::size_t count = 5 + random() % 40;
    for (std::size_t t = 0; t < count; ++t) {
      // Odd seeds give every thing an id of its own.
      const std::string id = "t" + std::to_string(seed % 2 ? t : random() % (count + count / 4));
      std::vector<Occurrence> occurrences;
      for (std::size_t k = random() % 6; k > 0; --k) {
        occurrences.push_back(Occurrence{.id = id + "-" + std::to_string(occurrences.size()),
                                         .outcome = random() % 5 ? Outcome::done : Outcome::skipped,
                                         .completedOn = today.adding(-static_cast<std::int64_t>(random() % 20))});
      }
      const auto urgency = static_cast<Urgency>(random() % 5);
      const auto presumed = random() % 4;
      const std::int64_t ahead = seed % 3 == 0 ? 100'000 : 3;
      things.push_back(thing(
          id, Status::scheduled, urgency,
          [&](Cycle& c) {
            c.presumedDone = presumed != 0;
            if (presumed == 1) c.presumedDoneOn = today.adding(-static_cast<std::int64_t>(random() % 20));
            if (presumed == 2) c.presumedDoneOn = today.adding(ahead);
          },
          std::move(occurrences)));
    }
    SharedTexts texts;
    EXPECT_EQ(Engine::lists(things, today).done, doneAsTold(things, texts));
  }
}

// The lists as the comments of Lists tell them, list by list over the places in the
// order of thingOrder (a stable sort), each place showing the first thing of its id.
Lists listsAsTold(const std::vector<Engine::ListedThing>& things) {
  std::vector<std::size_t> order(things.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
    return Engine::thingOrder(things[a].tracker, things[a].cycle, things[b].tracker, things[b].cycle);
  });
  std::vector<const Engine::ListedThing*> places;
  for (const std::size_t i : order) {
    places.push_back(&*std::ranges::find_if(
        things, [&](const Engine::ListedThing& t) { return t.tracker.id == things[i].tracker.id; }));
  }
  const auto isToPlace = [](const Cycle& c) {
    return (c.status == Status::toBook || c.status == Status::toDo || c.status == Status::overdue) && !c.snoozed;
  };
  const auto isUpcoming = [](const Cycle& c) {
    return (c.status == Status::scheduled && c.urgency == Urgency::month) ||
           ((c.status == Status::toBook || c.status == Status::toDo || c.status == Status::overdue) && c.snoozed);
  };
  const auto isComing = [&](const Cycle& c) { return !isToPlace(c) && (c.urgency || isUpcoming(c)); };
  const auto ids = [&](auto keep) {
    Ids out;
    for (const auto* p : places) {
      if (keep(p->cycle)) out.push_back(p->tracker.id);
    }
    return out;
  };
  Lists l;
  l.toPlace = IdList(ids(isToPlace));
  l.upcoming = IdList(ids(isUpcoming));
  Ids bands;
  for (const bool bookmarked : {true, false}) {
    for (const Ids& part : {ids([&](const Cycle& c) { return c.bookmarked == bookmarked && isToPlace(c); }),
                            ids([&](const Cycle& c) { return c.bookmarked == bookmarked && isUpcoming(c); })}) {
      bands.insert(bands.end(), part.begin(), part.end());
    }
  }
  l.bands = IdList(bands);
  const auto soon = [&](const Cycle& c) { return isComing(c) && (isUpcoming(c) || c.urgency <= Urgency::month); };
  l.coming.soon = IdList(ids(soon));
  l.coming.quarter = IdList(ids([&](const Cycle& c) { return isComing(c) && !soon(c) && c.urgency == Urgency::quarter; }));
  l.coming.later = IdList(ids([&](const Cycle& c) { return isComing(c) && !soon(c) && c.urgency == Urgency::later; }));
  Ids moment = ids(isToPlace);
  for (const std::string& id : ids([](const Cycle& c) { return c.status == Status::needsInput; })) moment.push_back(id);
  l.moment = IdList(moment);
  std::vector<const Engine::ListedThing*> booked;
  for (const auto* p : places) {
    if (p->cycle.status == Status::booked) booked.push_back(p);
  }
  std::ranges::stable_sort(booked, [](const auto* a, const auto* b) {
    const auto key = [](const Cycle& c) {
      return std::pair(c.appointmentDate.value_or(today), c.appointmentTime.value_or(""));
    };
    return key(a->cycle) < key(b->cycle);
  });
  Ids planned;
  for (const auto* p : booked) planned.push_back(p->tracker.id);
  l.planned = IdList(planned);
  l.estimated = IdList(ids([&](const Cycle& c) {
    return isComing(c) && c.status != Status::needsInput && c.status != Status::booked;
  }));
  l.todo.now = IdList(ids([](const Cycle& c) { return c.urgency == Urgency::late || c.urgency == Urgency::now; }));
  l.todo.month = IdList(ids([](const Cycle& c) { return c.urgency == Urgency::month; }));
  l.todo.quarter = IdList(ids([](const Cycle& c) { return c.urgency == Urgency::quarter; }));
  l.todo.later = IdList(ids([](const Cycle& c) { return c.urgency == Urgency::later; }));
  l.year = IdList(ids([](const Cycle& c) { return c.status != Status::ended && c.status != Status::dismissed; }));
  l.actionable = static_cast<std::int64_t>(ids([](const Cycle& c) { return c.isActionable(); }).size());
  l.headline.toPlace = static_cast<std::int64_t>(l.toPlace.size());
  l.headline.late = static_cast<std::int64_t>(
      ids([&](const Cycle& c) { return isToPlace(c) && c.status == Status::overdue; }).size());
  for (const auto* p : places) {
    const auto& day = p->cycle.actionDate;
    if (isUpcoming(p->cycle) && day && (!l.headline.nextDate || *day < *l.headline.nextDate)) {
      l.headline.nextId = p->tracker.id;
      l.headline.nextDate = day;
    }
  }
  l.done = doneAsTold(things, l.doneTexts);
  return l;
}

// Generated listings, against the lists as told: few titles (one in two forms of the same
// text) and persons, so that the order has ties; stored histories out of the order of
// their days, with several completions on a day and some outside the done window; on odd
// seeds some things sharing a tracker id; presumed and appointment days far ahead on seeds
// divisible by 4.
TEST(Lists, GeneratedListingsGiveTheListsAsTold) {
  const std::vector<std::string> titles = {"Dentiste", "Contrôle", "Contro\u0302le", "車検", "Eye test", ""};
  for (const unsigned seed : {11u, 12u, 13u, 14u, 15u, 16u, 17u, 18u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto pick = [&random](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    const auto someDay = [&](int back, int ahead) { return today.adding(pick(back + ahead + 1) - back); };
    std::vector<Engine::ListedThing> things;
    const int count = 50 + pick(300);
    for (int t = 0; t < count; ++t) {
      const std::string id = "tracker-" + std::to_string(seed % 2 ? pick(count + count / 8) : t);
      std::vector<Occurrence> occurrences;
      for (int k = pick(14); k > 0; --k) {
        const Outcome outcome = pick(6) == 0 ? Outcome::skipped : Outcome::done;
        const OptionalDate day = pick(12) == 0 ? OptionalDate() : OptionalDate(someDay(500, 3));
        occurrences.push_back(Occurrence{.id = "occurrence-" + std::to_string(t) + "-" + std::to_string(k),
                                         .outcome = outcome,
                                         .completedOn = day});
      }
      Cycle cycle(id, static_cast<Status>(pick(9)));
      if (pick(6) != 0) cycle.urgency = static_cast<Urgency>(pick(5));
      cycle.snoozed = pick(4) == 0;
      cycle.bookmarked = pick(5) == 0;
      if (pick(4) != 0) cycle.dueDate = someDay(60, 400);
      if (pick(2) == 0) cycle.actionDate = someDay(10, 60);
      if (pick(3) == 0) cycle.appointmentDate = seed % 4 == 0 && pick(8) == 0 ? someDay(0, 90'000) : someDay(5, 30);
      if (pick(3) == 0) cycle.appointmentTime = std::vector<std::string>{"09:00", "14:30", "14:30:15.250", ""}[pick(4)];
      if (pick(4) == 0) {
        cycle.presumedDone = true;
        if (pick(5) != 0) cycle.presumedDoneOn = seed % 4 == 0 && pick(3) == 0 ? someDay(0, 90'000) : someDay(400, 0);
      }
      Tracker tracker{.id = id, .title = titles[pick(static_cast<int>(titles.size()))], .startDate = D("2020-01-01")};
      if (pick(3) != 0) tracker.contactId = "contact-" + std::to_string(pick(6));
      things.emplace_back(std::move(tracker), std::move(cycle), std::move(occurrences));
    }
    const Lists told = listsAsTold(things);
    EXPECT_EQ(Engine::lists(things, today), told);
    EXPECT_EQ(Engine::lists(things, today, Engine::listOrder(things)), told);
  }
}

// The planned list over generated booked things, against the stable sort by day and time
// text: times of one set per case, so that both the few short times and the others are
// met, with ties in day and time among things of tied or distinct titles and persons.
TEST(Lists, GeneratedBookingsArePlannedAsTold) {
  const std::string zero("14:3\0", 5);
  const struct {
    const char* name;
    std::vector<std::string> times;
  } cases[] = {
      {"a few short times", {"09:00", "14:30", "14:3", zero, "", "\xC3\xA9", "9:00", "14:30"}},
      {"short times with one of nine bytes", {"09:00", "14:30", "14:30:15", "14:30:15.", ""}},
      {"more short times than few", {}},
  };
  for (const auto& [name, fixedTimes] : cases) {
    SCOPED_TRACE(name);
    std::mt19937 random(7);
    const auto pick = [&random](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    std::vector<std::string> times = fixedTimes;
    if (times.empty()) {
      for (int minute = 0; minute < 40; ++minute) times.push_back("10:" + std::to_string(10 + minute));
    }
    std::vector<Engine::ListedThing> things;
    for (int t = 0; t < 400; ++t) {
      const std::string id = "t" + std::to_string(t);
      Cycle cycle(id, pick(4) == 0 ? Status::toBook : Status::booked);
      if (pick(4) != 0) cycle.urgency = static_cast<Urgency>(pick(5));
      if (pick(6) != 0) cycle.appointmentDate = today.adding(pick(12) - 2);
      if (pick(8) != 0) cycle.appointmentTime = times[static_cast<std::size_t>(pick(static_cast<int>(times.size())))];
      Tracker tracker{.id = id, .title = pick(2) == 0 ? "Dentiste" : "Contrôle", .startDate = D("2020-01-01")};
      if (pick(2) == 0) tracker.contactId = "contact-" + std::to_string(pick(3));
      things.emplace_back(std::move(tracker), std::move(cycle), std::vector<Occurrence>{});
    }
    EXPECT_EQ(Engine::lists(things, today).planned, listsAsTold(things).planned);
  }
}

TEST(ListedThing, DropsTheOpenOccurrencesThatACompletionCloses) {
  const Occurrence open{.id = "open", .appointmentDate = D("2025-06-01")};
  const Occurrence other{.id = "other"};
  Occurrence closing = done("closing", "2025-06-02");
  closing.closes = "open";
  const Engine::ListedThing listed(Tracker{.id = "t"}, Cycle("t", Status::scheduled), {open, closing, other});
  EXPECT_EQ(listed.occurrences, (std::vector<Occurrence>{closing, other}));
  // Nothing closed: the occurrences are kept as they came.
  const Engine::ListedThing untouched(Tracker{.id = "t"}, Cycle("t", Status::scheduled), {open, other});
  EXPECT_EQ(untouched.occurrences, (std::vector<Occurrence>{open, other}));
}

TEST(Lists, FromInputsLeavesOutOnlyTheInputWhoseCycleFails) {
  const auto input = [](const std::string& id, std::vector<Occurrence> occurrences) {
    EngineInput in;
    in.today = today;
    in.tracker = Tracker{.id = id,
                         .title = id,
                         .startDate = D("2025-01-01"),
                         .rule = Rule{Schedule::interval(DateDuration::ofMonths(6)), Mode::task, 0}};
    in.occurrences = std::move(occurrences);
    return in;
  };
  Occurrence closing = done("c", "2025-05-01");
  closing.closes = "stale";
  const std::vector<EngineInput> inputs{
      input("a", {}),
      // Two open occurrences: the engine refuses this thing.
      input("broken", {Occurrence{.id = "o1"}, Occurrence{.id = "o2"}}),
      input("b", {closing, Occurrence{.id = "stale", .appointmentDate = D("2025-04-01")}}),
  };
  std::vector<Engine::ListedThing> things;
  for (const EngineInput& in : {inputs[0], inputs[2]}) {
    things.emplace_back(in.tracker, Engine::computeCycle(in), in.occurrences);
  }
  const Lists fromInputs = Engine::lists(inputs);
  EXPECT_EQ(fromInputs, Engine::lists(things, today));
  EXPECT_EQ(fromInputs.year, (Ids{"a", "b"}));
  EXPECT_EQ(fromInputs.done, (std::vector<DoneTime>{{"c", "b", D("2025-05-01"), false}}));
}

// The kept lists against the lists made over every thing, over random things of every
// kind (ties in the list order, shared appointment days and times, done rows of one
// day) of which one to three change, go or come at each step.
TEST(ListsKeeper, KeptListsEqualListsMadeOverEveryThingAfterEachChange) {
  std::mt19937 random(20250614);
  const auto pick = [&random](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
  const auto someDay = [&](int span) { return today.adding(pick(2 * span + 1) - span); };
  const auto randomThing = [&](const std::string& id) {
    const Status status = static_cast<Status>(pick(9));
    const std::optional<Urgency> urgency =
        pick(5) == 0 ? std::nullopt : std::optional<Urgency>(static_cast<Urgency>(pick(5)));
    std::vector<Occurrence> occurrences;
    for (int i = pick(4); i > 0; --i) {
      occurrences.push_back(
          Occurrence{.id = id + "-" + std::to_string(i), .outcome = Outcome::done, .completedOn = someDay(400)});
    }
    Engine::ListedThing listed = thing(
        id, status, urgency,
        [&](Cycle& c) {
          c.snoozed = pick(4) == 0;
          c.bookmarked = pick(4) == 0;
          if (pick(3) != 0) c.dueDate = someDay(3);
          if (pick(2) == 0) c.actionDate = someDay(3);
          if (pick(2) == 0) c.appointmentDate = someDay(2);
          if (pick(2) == 0) c.appointmentTime = pick(2) == 0 ? "09:00" : "10:30";
          if (pick(4) == 0) {
            c.presumedDone = true;
            c.presumedDoneOn = someDay(400);
          }
        },
        std::move(occurrences));
    listed.tracker.title = std::string(1, static_cast<char>('a' + pick(3)));
    return listed;
  };

  // The things' places in list order, by id.
  class Places final : public Engine::ListsKeeper::Things {
   public:
    explicit Places(const std::vector<Engine::ListedThing>& things) : things_(things) { order(); }
    void order() {
      at_.clear();
      place_.clear();
      for (std::size_t i = 0; i < things_.size(); ++i) at_[things_[i].tracker.id] = i;
      const std::vector<std::size_t> listed = Engine::listOrder(things_);
      place_.resize(things_.size());
      for (std::size_t p = 0; p < listed.size(); ++p) place_[listed[p]] = p;
    }
    const Engine::ListedThing& thing(std::string_view id) const override { return things_[at_.at(std::string(id))]; }
    std::size_t place(std::string_view id) const override { return place_[at_.at(std::string(id))]; }

   private:
    const std::vector<Engine::ListedThing>& things_;
    std::map<std::string, std::size_t> at_;
    std::vector<std::size_t> place_;
  };

  std::vector<Engine::ListedThing> things;
  int made = 0;
  for (; made < 40; ++made) things.push_back(randomThing("t" + std::to_string(made)));
  Lists lists = Engine::lists(things, today);
  Places places(things);
  for (int step = 0; step < 300; ++step) {
    // A copy shares the lists' texts: the keeper's edits leave it as it was.
    const Lists before = lists;
    const std::string beforeText = toJSON(before).canonical();
    Engine::ListsKeeper keeper(lists, places, today);
    std::vector<std::size_t> changed;
    for (int i = 1 + pick(3); i > 0; --i) changed.push_back(static_cast<std::size_t>(pick(static_cast<int>(things.size()))));
    std::ranges::sort(changed);
    changed.erase(std::ranges::unique(changed).begin(), changed.end());
    for (const std::size_t i : changed) keeper.takeOut(things[i]);
    std::vector<std::string> putBack;
    for (auto i = changed.rbegin(); i != changed.rend(); ++i) {
      switch (things.size() > 20 ? pick(5) : 2) {
        case 0:  // gone
          things.erase(things.begin() + static_cast<std::ptrdiff_t>(*i));
          break;
        case 1:  // gone, and a new one
          things.erase(things.begin() + static_cast<std::ptrdiff_t>(*i));
          things.push_back(randomThing("t" + std::to_string(made++)));
          putBack.push_back(things.back().tracker.id);
          break;
        default:
          things[*i] = randomThing(things[*i].tracker.id);
          putBack.push_back(things[*i].tracker.id);
      }
    }
    places.order();
    for (const std::string& id : putBack) keeper.putIn(places.thing(id));
    keeper.finish();
    ASSERT_EQ(lists, Engine::lists(things, today)) << "step " << step;
    ASSERT_EQ(toJSON(before).canonical(), beforeText) << "step " << step;
  }
}

}  // namespace lists_test
}  // namespace sorrelby
