// The state the views are shown with keeps its promises: each thing's status on the
// fixture's Wednesday, and every status at least once.

#include "tests/support/DemoState.h"

#include <gtest/gtest.h>

#include <set>

#include "core/engine/Engine.h"

namespace sorrelby {
namespace demo_state_test {

TEST(DemoState, EveryThingHasTheStatusItPromisesAndEveryStatusShows) {
  const CalendarDate wednesday = CalendarDate::fromYearMonthDay(2025, 3, 5);
  for (const char* language : {"fr", "en"}) {
    const GlobalState state = DemoState::make(wednesday, language);
    std::set<Status> shown;
    for (const auto& promise : DemoState::promises()) {
      const auto tracker = state.trackers.lookup(promise.trackerId);
      ASSERT_NE(tracker, nullptr) << promise.trackerId;
      EngineInput input;
      input.today = wednesday;
      input.tracker = tracker->value;
      input.occurrences = state.occurrencesOf(promise.trackerId);
      input.anchors = state.anchorsOf(promise.trackerId);
      const Cycle cycle = Engine::computeCycle(input);
      EXPECT_EQ(rawText(cycle.status), rawText(promise.status)) << promise.trackerId << " " << language;
      shown.insert(cycle.status);
      EXPECT_FALSE(tracker->value.title.empty()) << promise.trackerId;
    }
    EXPECT_EQ(shown.size(), 9u) << "every status";
    EXPECT_EQ(state.trackers.size(), DemoState::promises().size());
  }
  const GlobalState english = DemoState::make(wednesday, "en");
  EXPECT_EQ(english.trackers.lookup("demo-dentist")->value.title, "Dentist");
  EXPECT_NE(english.contacts.lookup("demo-lea"), nullptr);
  EXPECT_NE(english.categories.lookup("garden"), nullptr);
  EXPECT_EQ(english.trackers.lookup("demo-eyes")->value.groupId, "family");
}

}  // namespace
}  // namespace sorrelby
