#pragma once
// A small book for the pile panel's tests, in the model over fakes. Today is Monday
// 2026-01-05.
// - to place: "a1", "a2", "a3" (titles A, B, C), never done, due long ago;
// - planned: "p1" booked on Wednesday, "t1" a task planned on Thursday;
// - estimated: "e1", done a month ago at 10:00, back in a year;
// - done: "d1", done once on Friday (ended, nothing to bookmark), and e1's done time.

#include "core/state/GlobalState.h"
#include "tests/Sorrelby/model/ListingFixtures.h"

namespace sorrelby::pile {

inline GlobalState panelState() {
  using namespace listing;
  GlobalState state;
  add(state, thing("a1", Schedule::interval(DateDuration(1, 0, 0, 0)), "A"));
  add(state, thing("a2", Schedule::interval(DateDuration(1, 0, 0, 0)), "B"));
  add(state, thing("a3", Schedule::interval(DateDuration(1, 0, 0, 0)), "C"));
  add(state, thing("p1"));
  add(state, "p1", appointment("p1-1", monday.adding(2), "10:00"));
  Tracker task = thing("t1", Schedule::interval(DateDuration(1, 0, 0, 0)), "Plants");
  task.rule.mode = Mode::task;
  add(state, task);
  add(state, "t1", appointment("t1-1", monday.adding(3), "09:00"));
  add(state, thing("e1"));
  add(state, "e1", appointment("e1-1", monday.adding(-30), "10:00", true));
  add(state, thing("d1", Schedule::once(), "Passport"));
  add(state, "d1", appointment("d1-1", monday.adding(-3), "10:00", true));
  return state;
}

}  // namespace sorrelby::pile
