// The derived agenda record as a pure build over one small state, and as the model's
// cache. Today is Monday 2026-01-05, the clock at 09:00 UTC.

#include <gtest/gtest.h>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/ListingBuild.h"
#include "tests/Sorrelby/model/ListingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace derived_test {

using namespace listing;

const CalendarDate wednesday = monday.adding(2);
const CalendarDate thursday = monday.adding(3);

Occurrence withEvent(Occurrence occurrence, std::optional<std::string> eventId, std::optional<std::string> uid = {}) {
  occurrence.eventId = std::move(eventId);
  occurrence.calendarEventUid = std::move(uid);
  return occurrence;
}

GlobalState agendaState() {
  GlobalState state;
  // Two open bookings of one thing (its cycle fails, its bookings stay).
  add(state, thing("a"));
  add(state, "a", withEvent(appointment("a1", wednesday, "10:00"), "ev-a1"));
  add(state, "a", withEvent(appointment("a2", thursday, "11:00"), std::nullopt, "uid-a2"));
  // A paused thing's booking.
  Tracker paused = thing("p");
  paused.state = TrackerState::paused;
  add(state, paused);
  add(state, "p", withEvent(appointment("p1", wednesday, "10:00"), "ev-p1", "uid-p1"));
  // Three booked things: a time, none, an unreadable one.
  add(state, thing("s1"));
  add(state, thing("s2"));
  add(state, thing("s3"));
  add(state, "s1", withEvent(appointment("s1o", wednesday, "09:05"), "ev-s1"));
  add(state, "s2", appointment("s2o", wednesday));
  add(state, "s3", appointment("s3o", thursday, "25:00"));
  Event own;
  own.id = "ev-s1";
  own.copyUid = "copy-s1";
  state.events.set("ev-s1", Stamped<Event>(own, "2026-01-02T10:00:00.000Z", "device-a"));
  // Done appointments of each kind of schedule.
  add(state, thing("iv"));
  add(state, thing("se", Schedule::seasonal(MonthDay::fromMonthDay(3, 1), MonthDay::fromMonthDay(10, 31))));
  add(state, thing("ar", Schedule::anchor("birthday", DateDuration(0, 1, 0, 0), true)));
  add(state, thing("an", Schedule::anchor("birthday", DateDuration(0, 1, 0, 0), false)));
  add(state, thing("on", Schedule::once()));
  add(state, "iv", appointment("iv0", monday.adding(-200), "08:30", true));
  add(state, "iv", appointment("iv1", monday.adding(-10), "08:30", true));
  for (const char* id : {"se", "ar", "an", "on"}) add(state, id, appointment(std::string(id) + "1", monday.adding(-20), {}, true));
  return state;
}

TEST(DerivedBuild, OneSmallAgendaFieldByField) {
  const GlobalState state = agendaState();
  const AppModelTypes::Listing listing = buildListing(state, monday, LocalDateTime(monday, 540));
  std::map<std::string, AppModelTypes::BookingLink> bookingLinks;
  bookingLinks["s3o"].eventId = "sys-s3";
  CopyPass::Links copyLinks;
  copyLinks["ev-s1"].localId = "loc-s1";
  SlotRules rules;
  rules.defaultStart = WallTime{540};
  const AppModelTypes::Derived derived = buildDerived(state, listing, bookingLinks, copyLinks, rules, monday);

  // Open bookings: both of "a", none of the paused thing.
  std::set<std::string> open;
  for (const auto& booking : derived.openBookings) open.insert(booking.occurrence.id);
  EXPECT_EQ(open, (std::set<std::string>{"a1", "a2", "s1o", "s2o", "s3o"}));
  EXPECT_TRUE(derived.bookingByTracker.contains("a"));
  EXPECT_FALSE(derived.bookingByTracker.contains("p"));
  EXPECT_EQ(derived.bookingByEventId.at("ev-a1").occurrence.id, "a1");
  EXPECT_EQ(derived.bookingByUid.at("uid-a2").occurrence.id, "a2");
  EXPECT_EQ(derived.bookingByEventId.at("loc-s1").occurrence.id, "s1o");
  EXPECT_EQ(derived.bookingByUid.at("copy-s1").occurrence.id, "s1o");
  EXPECT_EQ(derived.bookingByEventId.at("sys-s3").occurrence.id, "s3o");
  EXPECT_FALSE(derived.bookingByEventId.contains("ev-p1"));
  EXPECT_FALSE(derived.bookingByUid.contains("uid-p1"));

  // Hidden: the own event, its copy by local id and uid, the linked system event.
  for (const char* id : {"ev-s1", "loc-s1", "sys-s3"}) EXPECT_TRUE(derived.hiddenIds.contains(id)) << id;
  EXPECT_TRUE(derived.hiddenUids.contains("copy-s1"));
  EXPECT_TRUE(derived.hiddenIds.contains("ev-p1"));  // still listed and drawn: its event is masked

  // Slots.
  const auto& onWednesday = derived.slotsByDay.at(wednesday);
  ASSERT_EQ(onWednesday.size(), 3u);  // s1, s2 and the paused thing
  const auto slotOf = [&](const std::string& id) {
    for (const auto& [day, onDay] : derived.slotsByDay) {
      for (const auto& slot : onDay) {
        if (slot.entry.tracker.id == id) return slot;
      }
    }
    ADD_FAILURE() << "no slot " << id;
    return AppModelTypes::Slot{};
  };
  EXPECT_EQ(slotOf("s1").start, WallTime{545});
  EXPECT_FALSE(slotOf("s1").isWholeDay);
  EXPECT_EQ(slotOf("s1").id(), "appointment-s1");
  EXPECT_EQ(slotOf("s2").start, WallTime{540});
  EXPECT_TRUE(slotOf("s2").isWholeDay);
  EXPECT_EQ(slotOf("s3").day, thursday);
  EXPECT_EQ(slotOf("s3").start, WallTime{540});
  EXPECT_TRUE(slotOf("s3").isWholeDay);

  // Done slots: `once` by schedule.
  const std::map<std::string, bool> once = {{"iv1", false}, {"se1", false}, {"ar1", false}, {"an1", true}, {"on1", true}};
  for (const auto& [occurrenceId, expected] : once) {
    ASSERT_TRUE(derived.doneById.contains(occurrenceId)) << occurrenceId;
    EXPECT_EQ(derived.doneById.at(occurrenceId).once, expected) << occurrenceId;
  }
  const auto& iv1 = derived.doneById.at("iv1");
  EXPECT_EQ(iv1.id(), "done-iv1");
  EXPECT_EQ(iv1.title, "Dentist");
  EXPECT_EQ(iv1.day, monday.adding(-10));
  EXPECT_EQ(iv1.start, WallTime{510});
  EXPECT_FALSE(derived.doneById.at("on1").start.has_value());
  EXPECT_EQ(derived.doneByDay.at(monday.adding(-10)).size(), 1u);

  // Linked events.
  EXPECT_EQ(derived.linkedIds, (std::set<std::string>{"ev-s1", "loc-s1", "sys-s3"}));
  EXPECT_EQ(derived.linkedUids, (std::set<std::string>{"copy-s1", "uid-a2", "uid-p1"}));
}

class DerivedModel : public ::testing::Test {
 protected:
  ModelWorld world;
  AppModel& model = world.start();
};

TEST_F(DerivedModel, LooksSlotsUpAndTakesTheLatestDoneSlot) {
  model.setState(agendaState());
  EXPECT_EQ(model.daySlots(wednesday).size(), 3u);
  EXPECT_TRUE(model.daySlots(monday.adding(5)).empty());
  EXPECT_TRUE(model.doneSlots(monday.adding(5)).empty());
  EXPECT_FALSE(model.doneSlot(std::nullopt).has_value());
  EXPECT_FALSE(model.doneSlot("nothing").has_value());
  EXPECT_EQ(model.lastDoneSlot("iv")->occurrenceId, "iv1");
  EXPECT_FALSE(model.lastDoneSlot("s1").has_value());
}

TEST_F(DerivedModel, SavedLinksAndAPassedAppointmentRebuildIt) {
  GlobalState state;
  add(state, thing("a"));
  add(state, "a", appointment("a1", monday, "09:30"));
  model.setState(state);
  EXPECT_FALSE(model.doneSlot("a1").has_value());
  EXPECT_EQ(model.daySlots(monday).size(), 1u);

  model.saveBookingLinks();
  EXPECT_EQ(model.derived().linksRevision, model.linksRevision());

  // 09:31: the appointment has passed; the done slot shows at once, not at the next change.
  world.clock.advance(31 * 60);
  EXPECT_EQ(model.passingRevision(), 1);
  ASSERT_TRUE(model.doneSlot("a1").has_value());
  EXPECT_EQ(model.doneSlot("a1")->day, monday);
}

}  // namespace derived_test
}  // namespace sorrelby
