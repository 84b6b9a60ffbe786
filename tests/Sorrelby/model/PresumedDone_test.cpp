// The presumed-done announcement and the pruning of announced ids at a change of
// today. Today is Monday 2026-01-05, the clock at 09:00 UTC.

#include <gtest/gtest.h>

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/model/AppModel.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "Sorrelby/model/UndoStack.h"
#include "tests/Sorrelby/model/ListingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace presumed_done_test {

using namespace listing;

// Open bookings whose appointments have passed, presumed done on their day.
GlobalState passedBookings(std::initializer_list<std::tuple<const char*, const char*, CalendarDate>> things) {
  GlobalState state;
  for (const auto& [id, title, day] : things) {
    add(state, thing(id, Schedule::interval(DateDuration(1, 0, 0, 0)), title));
    add(state, id, appointment(std::string(id) + "1", day, "10:00"));
  }
  return state;
}

class PresumedDone : public ::testing::Test {
 protected:
  void SetUp() override { ResourceBundle::setMain(shippedResources(), "en"); }
  void TearDown() override { ResourceBundle::setMain(nullptr); }
  std::string toastText() { return model.toast() ? model.toast()->message : std::string("(none)"); }
  LocaleScope locale{"en_GB"};
  ModelWorld world;
  AppModel& model = world.start();
  UndoStack stack;
};

TEST_F(PresumedDone, TellsTheLastFourteenDaysOnceNamingTheLatest) {
  struct Case {
    const char* name;
    int daysAgo;
    bool told;
  };
  for (const Case& c : {Case{"14 days ago", 14, true}, Case{"15 days ago", 15, false}}) {
    ModelWorld otherWorld;
    AppModel& other = otherWorld.start();
    UndoStack otherStack;
    other.setState(passedBookings({{"a", "Dentist", monday.adding(-c.daysAgo)}}));
    other.attachUndoStack(&otherStack);
    EXPECT_EQ(other.toast().has_value(), c.told) << c.name;
    EXPECT_EQ(other.announcedDone().contains("a1"), c.told) << c.name;
  }

  const CalendarDate lastMonday = monday.adding(-7), lastWednesday = monday.adding(-5);
  model.setState(passedBookings({{"mon", "Dentist", lastMonday}, {"wed", "Optician", lastWednesday}}));
  model.attachUndoStack(&stack);
  EXPECT_EQ(toastText(), "Optician: presumed done on " + weekdayShortText(lastWednesday) + ".");
  EXPECT_EQ(model.announcedDone(), (std::set<std::string>{"mon1", "wed1"}));
  EXPECT_EQ(world.defaults().stringArray(AppModel::announcedDoneKey), (std::vector<std::string>{"mon1", "wed1"}));

  model.closeToast();
  model.refreshFromCalendars();
  EXPECT_FALSE(model.toast().has_value());  // told once only
}

TEST_F(PresumedDone, WaitsForAWindowAndForTheToastToGo) {
  model.setState(passedBookings({{"a", "Dentist", monday.adding(-3)}}));
  model.refreshFromCalendars();
  EXPECT_FALSE(model.toast().has_value());  // no undo stack yet
  EXPECT_TRUE(model.announcedDone().empty());

  model.showToast("Something else.", std::nullopt, AppModel::Toast::Button::none);
  model.attachUndoStack(&stack);
  EXPECT_EQ(toastText(), "Something else.");
  EXPECT_TRUE(model.announcedDone().empty());

  model.closeToast();
  model.refreshFromCalendars();
  EXPECT_EQ(toastText(), "Dentist: presumed done on " + weekdayShortText(monday.adding(-3)) + ".");
}

TEST_F(PresumedDone, AnArgumentEndingWithAPeriodShowsOne) {
  ResourceBundle::setMain(shippedResources(), "fr");
  LocaleScope french("fr_FR");
  const CalendarDate day = monday.adding(-5);
  const std::string phrase = weekdayShortText(day);
  ASSERT_EQ(phrase.back(), '.');  // "mer. 31 déc."
  model.setState(passedBookings({{"a", "Bilan de santé.", day}}));
  model.attachUndoStack(&stack);
  EXPECT_EQ(toastText(), "Bilan de santé.\u00a0: considéré comme fait le " + phrase);
}

TEST_F(PresumedDone, ATodayOverrideBeforeAnAnnouncedAppointmentForgetsIt) {
  const CalendarDate appointmentDay = monday.adding(-3);
  model.setState(passedBookings({{"a", "Dentist", appointmentDay}}));
  model.attachUndoStack(&stack);
  ASSERT_TRUE(model.announcedDone().contains("a1"));

  model.setTodayOverride(monday.adding(-1));  // after it: kept, and nothing new to tell
  EXPECT_TRUE(model.announcedDone().contains("a1"));
  EXPECT_FALSE(model.toast().has_value());

  model.setTodayOverride(appointmentDay.adding(-1));  // before it: dropped
  EXPECT_FALSE(model.announcedDone().contains("a1"));
  EXPECT_TRUE(world.defaults().stringArray(AppModel::announcedDoneKey)->empty());

  model.showToast("Something else.", std::nullopt, AppModel::Toast::Button::none);
  model.setTodayOverride(appointmentDay.adding(-1));  // the same override clears the toast
  EXPECT_FALSE(model.toast().has_value());
}

TEST(PresumedDonePruning, KeepsAllButAppointmentsOfTodayOrLater) {
  GlobalState state = passedBookings({{"a", "Dentist", monday}});
  Occurrence noAppointment;
  noAppointment.id = "n1";
  add(state, "a", noAppointment);
  EXPECT_FALSE(AppModel::keepsAnnounced(state, "a1", monday));
  EXPECT_TRUE(AppModel::keepsAnnounced(state, "a1", monday.adding(1)));
  EXPECT_TRUE(AppModel::keepsAnnounced(state, "n1", monday));
  EXPECT_TRUE(AppModel::keepsAnnounced(state, "gone", monday));
}

}  // namespace presumed_done_test
}  // namespace sorrelby
