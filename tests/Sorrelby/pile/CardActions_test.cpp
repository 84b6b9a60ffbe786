// The card's action buttons: which show for what a thing offers, with and without
// dragging, and what they do on the model.

#include <gtest/gtest.h>

#include "Sorrelby/detail/DetailSheet.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/pile/CardActions.h"
#include "tests/Sorrelby/model/ListingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace card_actions_test {

using Kind = CardActions::Kind;

std::vector<std::string> keys(const Offers& offers, bool drags) {
  std::vector<std::string> keys;
  for (const auto& button : CardActions::buttons(offers, drags)) {
    keys.push_back(button.key + (button.prominent ? "!" : "") + ":" + std::string(CardActions::rawText(button.kind)));
  }
  return keys;
}

TEST(CardActionButtons, OffersAndDragging) {
  Offers doneOnly;
  doneOnly.done = true;
  Offers task = doneOnly;
  task.weekDrop = WeekDrop::plan;
  task.skip = true;
  Offers toBook = doneOnly;
  toBook.book = true;
  toBook.weekDrop = WeekDrop::book;
  Offers bookedVisit = doneOnly;
  bookedVisit.panelDrop = PanelDrop::cancelAppointment;
  Offers bookedTask = doneOnly;
  bookedTask.panelDrop = PanelDrop::unplanMoment;
  Offers presumed = doneOnly;
  presumed.notDone = true;
  presumed.panelDrop = PanelDrop::notDone;
  struct Case {
    const char* name;
    Offers offers;
    bool drags;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"nothing offered", Offers{}, false, {}},
      {"done alone", doneOnly, false, {"action.done!:confirmDone"}},
      {"a task to plan", task, false, {"action.done!:confirmDone", "card.chooseDay:chooseDay", "action.skip:skipCycle"}},
      {"a task to plan, dragged", task, true, {"action.done!:confirmDone", "action.skip:skipCycle"}},
      {"to book", toBook, false, {"action.done!:confirmDone", "card.book!:book", "action.alreadyDone:alreadyDone"}},
      {"to book, dragged", toBook, true, {"action.done!:confirmDone"}},
      {"booked appointment", bookedVisit, true, {"action.done!:confirmDone", "action.cancelAppointment:cancelAppointment"}},
      {"planned task", bookedTask, true, {"action.done!:confirmDone", "action.unplan:cancelAppointment"}},
      {"presumed done", presumed, false, {"action.done!:confirmDone", "action.notDone:notDone", "action.notDone:notDone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keys(c.offers, c.drags), c.keys);
  }
}

TEST(CardActionButtons, RunOnTheModel) {
  using namespace listing;
  ModelWorld world;
  AppModel& model = world.start();
  GlobalState state;
  add(state, thing("t1"));
  add(state, "t1", appointment("a1", monday.adding(3), "10:00"));
  add(state, thing("t2"));
  model.setState(state);
  DetailSheet sheet(model, world.defaults());

  // A question comes after the selection, which would otherwise drop it.
  model.setSelectedTrackerId("t1");
  sheet.setQuestion(AppModel::ThingQuestion::share);
  CardActions::run(model, "t2", Kind::book);
  EXPECT_EQ(model.selectedTrackerId(), "t2");
  EXPECT_EQ(sheet.question(), AppModel::ThingQuestion::book);
  CardActions::run(model, "t2", Kind::chooseDay);
  EXPECT_EQ(sheet.question(), AppModel::ThingQuestion::chooseDay);

  // The done button changes nothing by itself; nor does an unknown thing.
  const GlobalState before = model.state();
  CardActions::run(model, "t1", Kind::confirmDone);
  CardActions::run(model, "nobody", Kind::cancelAppointment);
  EXPECT_EQ(model.state(), before);

  CardActions::run(model, "t1", Kind::cancelAppointment);
  EXPECT_FALSE(model.entry("t1")->cycle.appointmentDate);
}

}  // namespace card_actions_test
}  // namespace sorrelby
