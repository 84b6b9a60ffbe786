// Following booked appointments and their events in a system calendar, over the fake
// store through the real calendar service, with the undo stack attached.

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/Messages.h"
#include "Sorrelby/model/BookingLinkCoding.h"
#include "core/merge/StateEdits.h"
#include "core/values/JSONCoding.h"
#include "tests/Sorrelby/model/CommitFixtures.h"

namespace sorrelby {
namespace follow_bookings_test {

CalendarDate day(int d) { return CalendarDate::fromYearMonthDay(2026, 1, d); }

// Today is Monday 5 January 2026. "Dentist" is booked on the 7th at 10:00 (booked on
// the 1st), its event in "home" linked and agreed.
class FollowWorld : public CommitWorld {
 public:
  explicit FollowWorld(bool attachStack = true, int on = 7) : CommitWorld(false) {
    world.calendarStore.addSource({"src", "On this computer", CalendarStore::SourceType::local});
    world.calendarStore.addCalendar({"home", "Home", DisplayColor{}, true, "src"});
    model.setAgendaAccess(CalendarService::Access::granted);
    model.saveTracker(thing("t1", "Dentist"));
    Occurrence occurrence;
    occurrence.id = "o1";
    occurrence.appointmentDate = day(on);
    occurrence.appointmentTime = "10:00";
    occurrence.bookedOn = day(1);
    model.commitState([&](GlobalState& state, const std::string& at, const std::string& by) {
      setOccurrences(state, {occurrence}, "t1", at, by);
    });
    event = *world.services().calendar().addBookingEvent("Dentist", day(on), 600, 30, std::nullopt, "home");
    model.linkBookingEvent("o1", event);
    later();
    if (attachStack) model.attachUndoStack(&stack);
  }
  // Later edits in the calendar carry a later modification time than the booking.
  void later() { world.calendarStore.setNow(world.clock.now().adding(3600)); }
  const Occurrence& booked() const { return found(model.state().occurrences.lookup("o1")).value.occurrence; }
  std::string toastText() const { return model.toast() ? model.toast()->message : ""; }
  BookingFollow::Moment eventMoment() {
    return AppModel::bookingEventMoment(*world.services().calendar().findBookingEvent(event.id, std::nullopt));
  }

  BookingEvent event;
};

TEST(FollowBookings, AnEventMovedInTheCalendarMovesTheBooking) {
  FollowWorld w;
  ASSERT_TRUE(w.world.services().calendar().moveEvent(w.event.id, day(8), 870, 30));
  w.model.followBookings();
  EXPECT_EQ(w.booked().appointmentDate, day(8));
  EXPECT_EQ(w.booked().appointmentTime, "14:30");
  EXPECT_EQ(w.toastText(), formatFollowedAgendaToast("Dentist", weekdayShortText(day(8)), formatTimeText("14:30")));
  const auto& last = w.model.bookingLinks().at("o1").last;
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->booking, (BookingFollow::Moment{day(8), "14:30"}));
  EXPECT_EQ(last->event, (BookingFollow::Moment{day(8), "14:30"}));

  // Undo moves the event back too.
  ASSERT_TRUE(w.model.undo());
  EXPECT_EQ(w.booked().appointmentDate, day(7));
  EXPECT_EQ(w.eventMoment(), (BookingFollow::Moment{day(7), "10:00"}));
}

TEST(FollowBookings, ABookingMovedInTheProgramMovesTheEventWithoutToast) {
  FollowWorld w;
  ASSERT_TRUE(w.model.applyTrackerChange(Action::reschedule(day(9), "11:00"), "t1", true));
  w.model.closeToast();
  w.model.followBookings();
  EXPECT_EQ(w.eventMoment(), (BookingFollow::Moment{day(9), "11:00"}));
  EXPECT_EQ(w.toastText(), "");
  // A second pass finds both sides agreeing: nothing more is written to the store,
  // and the links are written once.
  const auto calls = w.world.calendarStore.calls().size();
  const auto writes = w.world.defaults().writes();
  w.model.followBookings();
  EXPECT_EQ(w.world.calendarStore.calls().size(), calls);
  EXPECT_EQ(w.world.defaults().writes(), writes + 1);
}

TEST(FollowBookings, TheStoredLinksFollowEveryChangeOfThePasses) {
  FollowWorld w;
  const auto stored = [&] { return w.world.defaults().data(AppModel::bookingLinksKey).value_or(""); };
  const auto links = [&] { return toJSON(w.model.bookingLinks()).canonical(); };
  struct Step {
    const char* what;
    std::function<void()> edit;
  };
  const Step steps[] = {
      {"nothing", [] {}},
      {"the event moved", [&] { ASSERT_TRUE(w.world.services().calendar().moveEvent(w.event.id, day(8), 870, 30)); }},
      {"nothing again", [] {}},
      {"the booking moved", [&] {
         ASSERT_TRUE(w.model.applyTrackerChange(Action::reschedule(day(9), "11:00"), "t1", true));
       }},
      {"the event removed", [&] { w.world.services().calendar().removeEvent(w.event.id); }},
      {"nothing at last", [] {}},
  };
  for (const Step& step : steps) {
    step.edit();
    w.model.derived();  // read before the pass, as the views do
    w.model.followBookings();
    EXPECT_EQ(stored(), links()) << step.what;
    // The derived record read after the pass knows the booking as the state does.
    const bool bookedNow = w.booked().appointmentDate.has_value();
    EXPECT_EQ(w.model.derived().bookingByTracker.contains("t1"), bookedNow) << step.what;
  }
}

TEST(FollowBookings, AnEventBeforeTheBookingDayOrAPastBookingIsNotFollowed) {
  {
    FollowWorld w;
    ASSERT_TRUE(w.world.services().calendar().moveEvent(w.event.id, CalendarDate::fromYearMonthDay(2025, 12, 30), 600, 30));
    w.model.followBookings();
    EXPECT_EQ(w.booked().appointmentDate, day(7));
  }
  {
    FollowWorld w(true, 2);
    ASSERT_TRUE(w.world.services().calendar().moveEvent(w.event.id, day(8), 600, 30));
    w.model.followBookings();
    EXPECT_EQ(w.booked().appointmentDate, day(2));
  }
}

TEST(FollowBookings, ADeletedEventTakesTheBookingBackAndUndoWritesItAgain) {
  FollowWorld w;
  w.world.services().calendar().removeEvent(w.event.id);
  w.model.followBookings();
  EXPECT_EQ(w.booked().appointmentDate, std::nullopt);
  EXPECT_EQ(w.toastText(), localizedFormat("toast.removedFromAgenda", {"Dentist"}));
  const auto& deleted = w.model.bookingLinks().at("o1").deleted;
  ASSERT_TRUE(deleted.has_value());
  EXPECT_EQ(deleted->until, day(7));

  ASSERT_TRUE(w.model.undo());
  EXPECT_EQ(w.booked().appointmentDate, day(7));
  EXPECT_EQ(w.world.calendarStore.storedEvents().size(), 1u);
}

TEST(FollowBookings, AGoneCalendarTakesNothingBack) {
  FollowWorld w;
  w.world.calendarStore.loseCalendar("home");
  w.model.followBookings();
  EXPECT_EQ(w.booked().appointmentDate, day(7));
}

TEST(FollowBookings, WithoutUndoStackUidsAreRecordedButNothingDecided) {
  FollowWorld w(false);
  w.model.commitState([](GlobalState& state, const std::string& at, const std::string& by) {
    setCalendarEventUid(state, "old-uid", "o1", at, by);
  });
  ASSERT_TRUE(w.world.services().calendar().moveEvent(w.event.id, day(8), 870, 30));
  w.model.followBookings();
  EXPECT_EQ(w.booked().calendarEventUid, w.event.uid);
  EXPECT_EQ(w.booked().appointmentDate, day(7));
  // Attaching the stack runs the pass that decides.
  w.model.attachUndoStack(&w.stack);
  EXPECT_EQ(w.booked().appointmentDate, day(8));
}

}  // namespace follow_bookings_test
}  // namespace sorrelby
