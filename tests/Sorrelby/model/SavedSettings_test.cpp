// The settings of this computer the model keeps in the user defaults: what a start
// reads, what each write leaves, and what the next start reads of it.

#include <functional>

#include "Sorrelby/model/AppModel.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace saved_settings_test {

using Choice = AppModel::MainAgendaChoice;

struct MainAgendaCase {
  const char* name;
  std::optional<DefaultsValue> main;         // stored under "agenda.main" before the start
  std::optional<DefaultsValue> destination;  // stored under "destinationCalendarId"
  Choice read;
  std::optional<DefaultsValue> mainAfter;
};

TEST(SavedMainAgenda, StartReadsAndMovesTheOldKey) {
  const std::vector<MainAgendaCase> cases = {
      {"absent", std::nullopt, std::nullopt, Choice::systemDefault(), std::nullopt},
      {"the program's own", "sorrelby", std::nullopt, Choice::sorrelby(), "sorrelby"},
      {"an empty text is a calendar id", "", std::nullopt, Choice::calendar(""), ""},
      {"a calendar", "x", std::nullopt, Choice::calendar("x"), "x"},
      {"another kind reads as absent", true, std::nullopt, Choice::systemDefault(), true},
      {"the old key alone moves", std::nullopt, "cal-7", Choice::calendar("cal-7"), "cal-7"},
      {"the old key under a present key goes", "sorrelby", "cal-7", Choice::sorrelby(), "sorrelby"},
      {"an old key of another kind stays out", std::nullopt, 3, Choice::systemDefault(), std::nullopt},
  };
  for (const MainAgendaCase& row : cases) {
    SCOPED_TRACE(row.name);
    ModelWorld world;
    if (row.main) world.defaults().set(AppModel::mainAgendaKey, *row.main);
    if (row.destination) world.defaults().set(AppModel::destinationCalendarKey, *row.destination);
    AppModel& model = world.start();
    EXPECT_EQ(model.mainAgendaChoice(), row.read);
    EXPECT_EQ(world.defaults().persistentValue(AppModel::mainAgendaKey), row.mainAfter);
    if (row.destination && row.destination->get<std::string>()) {
      EXPECT_EQ(world.defaults().persistentValue(AppModel::destinationCalendarKey), std::nullopt);
    }
  }
}

TEST(SavedMainAgenda, WritingTheSystemDefaultRemovesTheKey) {
  ModelWorld world;
  world.start().setMainAgendaChoice(Choice::calendar("cal-1"));
  EXPECT_EQ(world.defaults().persistentValue(AppModel::mainAgendaKey), DefaultsValue("cal-1"));
  world.model().setMainAgendaChoice(Choice::systemDefault());
  EXPECT_EQ(world.defaults().persistentValue(AppModel::mainAgendaKey), std::nullopt);
  EXPECT_EQ(world.restart().mainAgendaChoice(), Choice::systemDefault());
}

// What one run writes, and what the next run reads of it.
struct RoundTripCase {
  const char* name;
  std::function<void(AppModel&, UserDefaults&)> firstRun;
  std::function<void(const AppModel&)> secondRun;
};

TEST(SavedSettings, TheNextStartReadsWhatWasWritten) {
  const std::vector<RoundTripCase> cases = {
      {"hidden sources are stored sorted",
       [](AppModel& m, UserDefaults& d) {
         m.setHiddenSources({"b", "a"});
         EXPECT_EQ(d.persistentValue(AppModel::hiddenSourcesKey), DefaultsValue(DefaultsValue::List{"a", "b"}));
       },
       [](const AppModel& m) { EXPECT_EQ(m.hiddenSources(), (std::set<std::string>{"a", "b"})); }},
      {"an empty hidden set is an empty list",
       [](AppModel& m, UserDefaults& d) {
         m.setHiddenCalendars({"c"});
         m.setHiddenCalendars({});
         EXPECT_EQ(d.persistentValue(AppModel::hiddenCalendarsKey), DefaultsValue(DefaultsValue::List{}));
       },
       [](const AppModel& m) { EXPECT_TRUE(m.hiddenCalendars().empty()); }},
      {"a hidden set stored as one text reads as empty",
       [](AppModel&, UserDefaults& d) { d.set(AppModel::hiddenSourcesKey, "a"); },
       [](const AppModel& m) { EXPECT_TRUE(m.hiddenSources().empty()); }},
      {"a hidden set of numbers reads as empty",
       [](AppModel&, UserDefaults& d) { d.set(AppModel::hiddenCalendarsKey, DefaultsValue::List{1, 2}); },
       [](const AppModel& m) { EXPECT_TRUE(m.hiddenCalendars().empty()); }},
      {"notifications stored as a text read as on",
       [](AppModel&, UserDefaults& d) { d.set(AppModel::notificationsEnabledKey, "false"); },
       [](const AppModel& m) { EXPECT_TRUE(m.notificationsEnabled()); }},
      {"notifications switched off stay off",
       [](AppModel& m, UserDefaults&) { m.setNotificationsEnabled(false); },
       [](const AppModel& m) { EXPECT_FALSE(m.notificationsEnabled()); }},
      {"the folded lane stays folded",
       [](AppModel& m, UserDefaults&) { m.setFloatingLaneFolded(true); },
       [](const AppModel& m) { EXPECT_TRUE(m.isFloatingLaneFolded()); }},
      {"a calendar named sorrelby reads as the program's own agenda",
       [](AppModel& m, UserDefaults&) { m.setMainAgendaChoice(Choice::calendar("sorrelby")); },
       [](const AppModel& m) { EXPECT_EQ(m.mainAgendaChoice(), Choice::sorrelby()); }},
      {"masking and announced ids are read, never written",
       [](AppModel&, UserDefaults& d) {
         d.set(AppModel::maskAgendaKey, true);
         d.set(AppModel::announcedDoneKey, DefaultsValue::List{"o2", "o1"});
       },
       [](const AppModel& m) {
         EXPECT_TRUE(m.maskAgendaTitles());
         EXPECT_EQ(m.announcedDone(), (std::set<std::string>{"o1", "o2"}));
       }},
  };
  for (const RoundTripCase& row : cases) {
    SCOPED_TRACE(row.name);
    ModelWorld world;
    row.firstRun(world.start(), world.defaults());
    row.secondRun(world.restart());
  }
}

}  // namespace saved_settings_test
}  // namespace sorrelby
