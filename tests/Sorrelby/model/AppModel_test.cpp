// The model's fields as a fresh start gives them, the raw texts of its enumerations,
// and the rule by which its observed properties are written and told.

#include <QSignalSpy>

#include <functional>

#include "Sorrelby/model/AppModel.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace app_model_test {

TEST(AppModelFresh, EmptyDefaultsGiveTheInitialValues) {
  ModelWorld world;
  AppModel& model = world.start();

  EXPECT_EQ(model.screen(), AppModel::Screen::agenda);
  EXPECT_EQ(model.search(), "");
  EXPECT_EQ(model.agendaMode(), AppModel::AgendaMode::week);
  EXPECT_EQ(model.panelView(), AppModel::PanelView::toPlace);
  EXPECT_FALSE(model.isFloatingLaneFolded());
  EXPECT_TRUE(model.hiddenSources().empty());
  EXPECT_TRUE(model.hiddenCalendars().empty());
  EXPECT_EQ(model.todayOverride(), std::nullopt);
  EXPECT_EQ(model.focusDay(), std::nullopt);
  EXPECT_EQ(model.mainAgendaChoice(), AppModel::MainAgendaChoice::systemDefault());
  EXPECT_TRUE(model.announcedDone().empty());
  EXPECT_FALSE(model.maskAgendaTitles());
  EXPECT_TRUE(model.notificationsEnabled());
  EXPECT_TRUE(model.bookingLinks().empty());
  EXPECT_TRUE(model.copyLinks().empty());
  EXPECT_EQ(model.state(), GlobalState{});
  EXPECT_EQ(model.stateRevision(), 0);
  // The start's one calendar refresh; the fake store grants access.
  EXPECT_EQ(model.calendarsRevision(), 1);
  EXPECT_EQ(model.agendaAccess(), CalendarService::Access::granted);
  EXPECT_FALSE(model.weeklyAgenda().empty());
  EXPECT_EQ(model.projectionCache().revision, -1);
  EXPECT_EQ(model.projectionCache().today, CalendarDate::fromYearMonthDay(1900, 1, 1));
  EXPECT_EQ(model.today(), CalendarDate::fromYearMonthDay(2026, 1, 5));
  EXPECT_EQ(model.now(), LocalDateTime(CalendarDate::fromYearMonthDay(2026, 1, 5), 9 * 60));
}

template <class E>
void expectRawTexts(const auto& all, std::optional<E> (*fromText)(std::string_view),
                    std::initializer_list<std::string_view> texts) {
  ASSERT_EQ(all.size(), texts.size());
  auto text = texts.begin();
  for (E value : all) {
    EXPECT_EQ(rawText(value), *text);
    EXPECT_EQ(fromText(*text), value) << *text;
    ++text;
  }
}

TEST(AppModelRawTexts, EveryCaseReadsBackAndAnotherCaseIsRefused) {
  expectRawTexts<AppModel::Screen>(AppModel::allScreens, screenFromRawText, {"agenda", "todo", "contacts", "news"});
  expectRawTexts<AppModel::AgendaMode>(AppModel::allAgendaModes, agendaModeFromRawText,
                                       {"day", "week", "month", "year"});
  expectRawTexts<AppModel::SettingsTab>(AppModel::allSettingsTabs, settingsTabFromRawText,
                                        {"general", "agenda", "calendars", "profile", "reminders", "backup", "about"});
  expectRawTexts<AppModel::PanelView>(AppModel::allPanelViews, panelViewFromRawText,
                                      {"done", "toPlace", "planned", "estimated"});
  expectRawTexts<AppModel::ThingQuestion>(AppModel::allThingQuestions, thingQuestionFromRawText,
                                          {"booking", "chooseDay", "alreadyDone", "presumedDone", "share"});

  for (std::string_view wrong : {"Agenda", "NEWS", "toplace", "book", "Booking", "", " week"}) {
    EXPECT_EQ(screenFromRawText(wrong), std::nullopt) << wrong;
    EXPECT_EQ(agendaModeFromRawText(wrong), std::nullopt) << wrong;
    EXPECT_EQ(panelViewFromRawText(wrong), std::nullopt) << wrong;
    EXPECT_EQ(thingQuestionFromRawText(wrong), std::nullopt) << wrong;
  }
}

TEST(AppModelRawTexts, PropertiesTakeOnlyTheirRawTexts) {
  ModelWorld world;
  AppModel& model = world.start();
  model.setScreenKind(static_cast<UiState::Screen>(UiState::News + 1));  // out of the enumeration: ignored
  EXPECT_EQ(model.screen(), AppModel::Screen::agenda);
  model.setScreenKind(UiState::News);
  EXPECT_EQ(model.screen(), AppModel::Screen::news);
  EXPECT_EQ(model.screenKind(), UiState::News);
  model.setPanelViewKind(UiState::Estimated);
  EXPECT_EQ(model.panelView(), AppModel::PanelView::estimated);
  model.setPanelViewKind(static_cast<UiState::PanelView>(-1));
  EXPECT_EQ(model.panelViewKind(), UiState::Estimated);
  model.setAgendaModeKind(static_cast<UiState::AgendaMode>(UiState::Year + 1));
  EXPECT_EQ(model.agendaModeKind(), UiState::Week);
  model.setAgendaModeKind(UiState::Month);
  EXPECT_EQ(model.agendaMode(), AppModel::AgendaMode::month);

  model.setHiddenCalendarsList({"b", "a", "b"});
  EXPECT_EQ(model.hiddenCalendars(), (std::set<std::string>{"a", "b"}));
  EXPECT_EQ(model.hiddenCalendarsList(), (QStringList{"a", "b"}));
  EXPECT_EQ(model.agendaAccessText(), "granted");
  EXPECT_EQ(model.todayOverrideText(), "");
}

AgendaEvent someEvent() {
  AgendaEvent event;
  event.setId("e1");
  event.edit().title = "Dentist";
  event.edit().eventIdentifier = "e1";
  return event;
}

// One write of the publication rule: what is done to a model already set up by
// `before`, the signal watched, how often it must be told, and what must hold after.
struct PublicationCase {
  const char* name;
  std::function<void(AppModel&, ModelWorld&)> before;
  std::function<void(AppModel&)> write;
  void (AppModel::*signal)();
  int told;
  std::function<void(AppModel&, ModelWorld&)> after;
};

TEST(AppModelPublication, EqualWritesAreSilentAndFollowUpsStillRun) {
  const std::vector<PublicationCase> cases = {
      {"equal screen keeps the search",
       [](AppModel& m, ModelWorld&) { m.setSearch("dent"); }, [](AppModel& m) { m.setScreen(AppModel::Screen::agenda); },
       &AppModel::screenChanged, 0, [](AppModel& m, ModelWorld&) { EXPECT_EQ(m.search(), "dent"); }},
      {"another screen empties the search",
       [](AppModel& m, ModelWorld&) { m.setSearch("dent"); }, [](AppModel& m) { m.setScreen(AppModel::Screen::todo); },
       &AppModel::screenChanged, 1, [](AppModel& m, ModelWorld&) { EXPECT_EQ(m.search(), ""); }},
      {"equal agenda mode still clears the selection",
       [](AppModel& m, ModelWorld&) { m.setSelection(AppModel::Selection::event(someEvent())); },
       [](AppModel& m) { m.setAgendaMode(AppModel::AgendaMode::week); }, &AppModel::agendaModeChanged, 0,
       [](AppModel& m, ModelWorld&) { EXPECT_EQ(m.selection(), std::nullopt); }},
      {"equal focus day still clears the selection",
       [](AppModel& m, ModelWorld&) { m.setSelection(AppModel::Selection::band("t1")); },
       [](AppModel& m) { m.setFocusDay(std::nullopt); }, &AppModel::focusDayChanged, 0,
       [](AppModel& m, ModelWorld&) {
         EXPECT_EQ(m.selection(), std::nullopt);
         EXPECT_EQ(m.chosenTrackerId(), "t1");  // the band's thing was chosen, and stays
       }},
      {"an equal hidden set rewrites its key",
       [](AppModel& m, ModelWorld& w) {
         m.setHiddenSources({"b", "a"});
         w.defaults().remove(AppModel::hiddenSourcesKey);
       },
       [](AppModel& m) { m.setHiddenSources({"a", "b"}); }, &AppModel::hiddenSourcesChanged, 0,
       [](AppModel&, ModelWorld& w) {
         EXPECT_EQ(w.defaults().persistentValue(AppModel::hiddenSourcesKey),
                   DefaultsValue(DefaultsValue::List{"a", "b"}));
       }},
      {"an equal state raises the revision",
       [](AppModel&, ModelWorld&) {}, [](AppModel& m) { m.setState(GlobalState{}); }, &AppModel::stateChanged, 0,
       [](AppModel& m, ModelWorld&) { EXPECT_EQ(m.stateRevision(), 1); }},
      {"an equal notifications switch still writes its key",
       [](AppModel&, ModelWorld& w) { w.defaults().remove(AppModel::notificationsEnabledKey); },
       [](AppModel& m) { m.setNotificationsEnabled(true); }, &AppModel::notificationsEnabledChanged, 0,
       [](AppModel&, ModelWorld& w) {
         EXPECT_EQ(w.defaults().persistentValue(AppModel::notificationsEnabledKey), DefaultsValue(true));
       }},
      {"choosing a thing clears an event's selection",
       [](AppModel& m, ModelWorld&) { m.setSelection(AppModel::Selection::event(someEvent())); },
       [](AppModel& m) { m.setChosenTrackerId("t1"); }, &AppModel::selectionChanged, 1,
       [](AppModel& m, ModelWorld&) { EXPECT_EQ(m.selection(), std::nullopt); }},
      {"choosing no thing leaves the selection",
       [](AppModel& m, ModelWorld&) { m.setSelection(AppModel::Selection::event(someEvent())); },
       [](AppModel& m) { m.setChosenTrackerId(std::nullopt); }, &AppModel::selectionChanged, 0,
       [](AppModel& m, ModelWorld&) { EXPECT_TRUE(m.selection().has_value()); }},
      {"selecting an event unchooses the thing",
       [](AppModel& m, ModelWorld&) { m.setChosenTrackerId("t1"); },
       [](AppModel& m) { m.setSelection(AppModel::Selection::event(someEvent())); },
       &AppModel::chosenTrackerIdChanged, 1,
       [](AppModel& m, ModelWorld&) { EXPECT_EQ(m.chosenTrackerId(), std::nullopt); }},
      {"selecting a booking chooses its thing once",
       [](AppModel&, ModelWorld&) {}, [](AppModel& m) { m.setSelection(AppModel::Selection::booking("t9")); },
       &AppModel::chosenTrackerIdChanged, 1,
       [](AppModel& m, ModelWorld&) {
         EXPECT_EQ(m.chosenTrackerId(), "t9");
         EXPECT_EQ(m.selection(), AppModel::Selection::booking("t9"));
       }},
      {"an equal pile tab is not told",
       [](AppModel&, ModelWorld&) {}, [](AppModel& m) { m.setPanelView(AppModel::PanelView::toPlace); },
       &AppModel::panelViewChanged, 0, [](AppModel&, ModelWorld&) {}},
      {"an equal toast is told again",
       [](AppModel&, ModelWorld&) {}, [](AppModel& m) { m.setToast(std::nullopt); }, &AppModel::toastChanged, 1,
       [](AppModel&, ModelWorld&) {}},
  };

  for (const PublicationCase& row : cases) {
    SCOPED_TRACE(row.name);
    ModelWorld world;
    AppModel& model = world.start();
    row.before(model, world);
    QSignalSpy spy(&model, row.signal);
    row.write(model);
    EXPECT_EQ(spy.count(), row.told);
    row.after(model, world);
  }
}

}  // namespace app_model_test
}  // namespace sorrelby
