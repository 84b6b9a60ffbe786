// The agenda item's context menu by kind of selection, its actions, and the show-in
// entries. Today is Monday 2026-01-05.

#include <gtest/gtest.h>

#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/interactions/AgendaItemMenu.h"
#include "Sorrelby/model/AppModel.h"
#include "core/engine/Action.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ListingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace agenda_item_menu_test {

using namespace listing;
using Selection = AppModel::Selection;
using View = AppModel::PanelView;

// "d": done ten days ago, in the done tab only. "y": done a month ago, in the done and
// estimated tabs. "b": booked on Wednesday, planned.
GlobalState menuState() {
  GlobalState state;
  add(state, thing("d", Schedule::once(), "Dentist"));
  add(state, "d", appointment("d1", monday.adding(-10), "10:00", true));
  add(state, thing("y", Schedule::interval(DateDuration(1, 0, 0, 0)), "Boiler service."));
  add(state, "y", appointment("y1", monday.adding(-30), "10:00", true));
  add(state, thing("b"));
  add(state, "b", appointment("b1", monday.adding(2), "10:00"));
  return state;
}

AgendaEvent calendarEvent(std::string calendarId) {
  AgendaEvent event;
  event.setId("ev-" + calendarId);
  event.edit().eventIdentifier = "ev-" + calendarId;
  event.edit().title = "Lunch";
  event.edit().calendarId = std::move(calendarId);
  event.day = monday;
  return event;
}

// Each entry as its label, "—" for a divider, "!" before a destructive one.
std::vector<std::string> shown(const std::vector<MenuEntry>& entries) {
  std::vector<std::string> labels;
  for (const auto& entry : entries) {
    if (entry.role == MenuEntry::Role::divider) {
      labels.push_back("—");
      continue;
    }
    labels.push_back((entry.role == MenuEntry::Role::destructive ? "!" : "") + entry.label());
  }
  return labels;
}

class AgendaMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    ResourceBundle::setMain(shippedResources(), "en");
    model.setState(menuState());
  }
  void TearDown() override { ResourceBundle::setMain(nullptr); }
  std::vector<std::string> menu(std::optional<Selection> selection, std::optional<std::string> title = std::nullopt,
                                std::optional<AgendaEvent> event = std::nullopt) {
    return shown(AgendaItemMenu::entries(model, selection, title, event));
  }
  LocaleScope locale{"en_GB"};
  ModelWorld world;
  AppModel& model = world.start();
};

TEST_F(AgendaMenu, EntriesByKindOfSelection) {
  using L = std::vector<std::string>;
  const AgendaEvent own = calendarEvent(AppModel::ownCalendarId);
  const AgendaEvent foreign = calendarEvent("work");
  struct Case {
    const char* name;
    std::optional<Selection> selection;
    std::optional<std::string> title;
    std::optional<AgendaEvent> event;
    L entries;
  };
  const Case cases[] = {
      {"no selection", std::nullopt, "Dentist", std::nullopt, {}},
      {"a booking with event and title", Selection::booking("y"), "Boiler service.", own,
       {"Edit", "Open “Boiler service.”", "Show in “Done”", "Show in “Coming”", "—", "!Delete"}},
      {"a booking without event or title", Selection::booking("b"), std::nullopt, std::nullopt,
       {"Show in “Planned”", "—", "!Delete"}},
      {"an own event", Selection::event(own), std::nullopt, std::nullopt, {"Edit", "!Delete"}},
      {"another calendar's event", Selection::event(foreign), std::nullopt, std::nullopt, {"Show event"}},
      {"a band", Selection::band("b"), "Dentist", std::nullopt, {}},
      {"a known done item", Selection::done("d1"), "Dentist", std::nullopt,
       {"Open “Dentist”", "Show in “Done”", "—", "Mark as not done"}},
      {"a done item gone", Selection::done("gone"), "Dentist", std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(menu(c.selection, c.title, c.event), c.entries);
  }
}

TEST_F(AgendaMenu, NoShowInEntryForTheTabShown) {
  model.setPanelView(View::estimated);
  EXPECT_EQ(shown(PanelViewMenuItems::entries(model, "y")), std::vector<std::string>{"Show in “Done”"});
  model.setPanelView(View::planned);
  EXPECT_TRUE(PanelViewMenuItems::entries(model, "b").empty());
}

TEST_F(AgendaMenu, ShowInChoosesTheThingAndSwitchesTheTab) {
  const auto entries = PanelViewMenuItems::entries(model, "y");
  ASSERT_EQ(entries.size(), 2u);
  entries[1].action();
  EXPECT_EQ(model.chosenTrackerId(), "y");
  EXPECT_EQ(model.panelView(), View::estimated);
}

TEST_F(AgendaMenu, OpenAndEventEntriesOpenTheirSheets) {
  const AgendaEvent own = calendarEvent(AppModel::ownCalendarId);
  AgendaItemMenu::entries(model, Selection::booking("b"), "Check-up", std::nullopt).front().action();
  EXPECT_EQ(model.selectedTrackerId(), "b");
  model.setSelectedTrackerId(std::nullopt);
  AgendaItemMenu::entries(model, Selection::event(calendarEvent("work")), std::nullopt, std::nullopt).front().action();
  EXPECT_EQ(model.eventSheet(), AppModel::EventSheet::edit(calendarEvent("work")));
}

TEST_F(AgendaMenu, DeleteSelectsTheItemFirstThenDeletes) {
  model.setSelection(Selection::done("d1"));
  std::vector<std::optional<Selection>> seen;
  QObject::connect(&model, &AppModel::selectionChanged, [&] { seen.push_back(model.selection()); });
  const auto entries = AgendaItemMenu::entries(model, Selection::booking("b"), std::nullopt, std::nullopt);
  ASSERT_EQ(entries.back().key, "edit.delete");
  entries.back().action();
  // Selected first; what deleting it does is deleteSelection's.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), Selection::booking("b"));
  EXPECT_EQ(model.selection(), std::nullopt);
}

TEST_F(AgendaMenu, NotDoneClearsTheSelectionOfThatItemAndTakesTheCompletionBack) {
  model.setSelection(Selection::done("d1"));
  ASSERT_TRUE(model.doneSlot(std::string("d1")));
  AgendaItemMenu::entries(model, Selection::done("d1"), std::nullopt, std::nullopt).back().action();
  EXPECT_EQ(model.selection(), std::nullopt);
  EXPECT_FALSE(model.doneSlot(std::string("d1")));
}

TEST(MenuEntryLabel, ATitleEndingInAPeriodNeverShowsTwo) {
  EXPECT_EQ(MenuEntry::withoutDoublePeriod("Open Boiler service..", "Boiler service."), "Open Boiler service.");
  EXPECT_EQ(MenuEntry::withoutDoublePeriod("Open “A.”. Then A..", "A."), "Open “A.”. Then A.");
  EXPECT_EQ(MenuEntry::withoutDoublePeriod("Open Dentist.", "Dentist"), "Open Dentist.");
}

}  // namespace agenda_item_menu_test
}  // namespace sorrelby
