// The agenda tab's decisions over the model on fakes, through the real calendar
// service: the main agenda's options and shown choice, the notes under it, where the
// program's events go, masked titles, the week hours, the notice after a choice that
// moves booked appointments, and the access request answered later.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Sorrelby/settings/AgendaSettings.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/Sorrelby/settings/SettingsFixtures.h"

namespace sorrelby {
namespace agenda_settings_test {

using Choice = AppModel::MainAgendaChoice;
using Row = PickerRow;
using Status = CalendarStore::AuthorizationStatus;

class AgendaSettingsTest : public ::testing::Test {
 protected:
  AgendaSettingsTest() : strings_(echoBundle()) {}

  AgendaSettings& start(bool calendars = true, Status status = Status::fullAccess) {
    if (calendars) addSettingsCalendars(world_.calendarStore);
    world_.calendarStore.setStatus(status);
    AppModel& model = world_.start();
    settings_.emplace(&world_.services().calendar(), &world_.services().syncStatus());
    settings_->setModel(&model);
    return *settings_;
  }
  AppModel& model() { return world_.model(); }

  MainBundleScope strings_;
  ModelWorld world_;
  std::optional<AgendaSettings> settings_;
};

TEST_F(AgendaSettingsTest, OptionsOfferTheWritableCalendarsByAccount) {
  start();
  const std::vector<Row> all = {
      Row::option("settings.mainAgendaDefaultIn(Home)", "systemDefault"),
      Row::option("[settings.mainAgendaSorrelby]", "sorrelby"),
      // The subscribed account has no writable calendar; iCloud's read-only one is left out.
      Row::separator(),
      Row::header("account.named([account.iCloud]|iCloud)"),
      Row::option("Family.", "calendar:b-family"),
      Row::separator(),
      Row::header("[account.thisDevice]"),
      Row::option("Home", "calendar:a-home"),
  };
  EXPECT_EQ(settings_->options(), all);

  // Masked for a capture: every calendar title (not the kind names) is hidden.
  model().setMaskedForCapture(true);
  const std::vector<Row> masked = {
      Row::option("settings.mainAgendaDefaultIn([settings.hiddenName])", "systemDefault"),
      Row::option("[settings.mainAgendaSorrelby]", "sorrelby"),
      Row::separator(),
      Row::header("account.named([account.iCloud]|[settings.hiddenName])"),
      Row::option("[settings.hiddenName]", "calendar:b-family"),
      Row::separator(),
      Row::header("[account.thisDevice]"),
      Row::option("[settings.hiddenName]", "calendar:a-home"),
  };
  EXPECT_EQ(settings_->options(), masked);
}

TEST_F(AgendaSettingsTest, WithoutAWritableCalendarOnlyTheOwnAgendaIsOffered) {
  world_.calendarStore.addSource({"src-feeds", "Feeds", CalendarStore::SourceType::subscribed});
  world_.calendarStore.addCalendar({"d-holidays", "Holidays", DisplayColor{}, false, "src-feeds"});
  start(false);
  EXPECT_EQ(settings_->options(), (std::vector<Row>{Row::option("[settings.mainAgendaSorrelby]", "sorrelby")}));
  EXPECT_EQ(settings_->choiceText(), "sorrelby");
  EXPECT_EQ(settings_->defaultHelp(), std::nullopt);
  EXPECT_EQ(settings_->footer(), "[settings.mainAgendaAppHelp] [settings.mainAgendaAppLocal]");
}

TEST_F(AgendaSettingsTest, ShownChoiceNotesAndPlace) {
  struct Case {
    const char* what;
    Status status;
    Choice choice;
    bool backedUp;
    const char* shown;
    std::optional<std::string> help;
    std::optional<std::string> footer;
    const char* symbol;
    const char* place;
  };
  const Case cases[] = {
      {"not asked yet", Status::notDetermined, Choice::systemDefault(), false, "sorrelby", std::nullopt,
       "[settings.mainAgendaConnectHelp]", "calendar", "[place.sorrelby]"},
      {"refused", Status::denied, Choice::calendar("b-family"), true, "sorrelby", std::nullopt,
       "[settings.mainAgendaConnectHelp]", "calendar", "[place.sorrelby]"},
      {"the default calendar, on this computer", Status::fullAccess, Choice::systemDefault(), false, "systemDefault",
       "settings.mainAgendaDefaultHelp(Home)", std::nullopt, "desktopcomputer", "[place.thisDevice]"},
      {"a chosen iCloud calendar, its title's period kept once", Status::fullAccess, Choice::calendar("b-family"),
       false, "calendar:b-family", std::nullopt, "settings.mainAgendaHelp(Family.)", "icloud", "[place.iCloud]"},
      {"a chosen calendar that is read-only gives way to the default", Status::fullAccess,
       Choice::calendar("c-shared"), false, "systemDefault", "settings.mainAgendaDefaultHelp(Home)", std::nullopt,
       "desktopcomputer", "[place.thisDevice]"},
      {"the own agenda, backed up", Status::fullAccess, Choice::sorrelby(), true, "sorrelby", std::nullopt,
       "[settings.mainAgendaAppHelp] [settings.mainAgendaAppSaved]", "calendar", "[place.sorrelby]"},
      {"the own agenda, on this computer only", Status::fullAccess, Choice::sorrelby(), false, "sorrelby",
       std::nullopt, "[settings.mainAgendaAppHelp] [settings.mainAgendaAppLocal]", "calendar", "[place.sorrelby]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModelWorld world;
    addSettingsCalendars(world.calendarStore);
    world.calendarStore.setStatus(c.status);
    world.syncStatus.setPhase(c.backedUp ? SyncStatus::Phase::on : SyncStatus::Phase::off);
    AppModel& model = world.start();
    model.setMainAgendaChoice(c.choice);
    AgendaSettings settings(&world.services().calendar(), &world.services().syncStatus());
    settings.setModel(&model);
    EXPECT_EQ(settings.choiceText().toStdString(), c.shown);
    EXPECT_EQ(settings.defaultHelp(), c.help);
    EXPECT_EQ(settings.footer(), c.footer);
    EXPECT_EQ(settings.placeSymbol().toStdString(), c.symbol);
    EXPECT_EQ(settings.placeLabel().toStdString(), c.place);
  }
}

TEST_F(AgendaSettingsTest, MaskedTitlesInTheNotes) {
  start();
  model().setMaskedForCapture(true);
  EXPECT_EQ(settings_->defaultHelp(), "settings.mainAgendaDefaultHelp([settings.hiddenName])");
  settings_->choose(Choice::calendar("b-family"));
  EXPECT_EQ(settings_->footer(), "settings.mainAgendaHelp([settings.hiddenName])");
}

TEST_F(AgendaSettingsTest, TheBackupPhaseRedrawsTheFooter) {
  start();
  settings_->choose(Choice::sorrelby());
  QSignalSpy changed(&*settings_, &AgendaSettings::changed);
  world_.syncStatus.setPhase(SyncStatus::Phase::on);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(settings_->footer(), "[settings.mainAgendaAppHelp] [settings.mainAgendaAppSaved]");
}

TEST_F(AgendaSettingsTest, WeekHoursPickers) {
  start();
  const auto hours = [](std::int64_t first, std::int64_t last) {
    std::vector<std::int64_t> list;
    for (std::int64_t h = first; h <= last; ++h) list.push_back(h);
    return list;
  };
  model().setWeekHours(7, 19);
  EXPECT_EQ(settings_->startHours(), hours(0, 18));
  EXPECT_EQ(settings_->endHours(), hours(8, 23));
  EXPECT_EQ(settings_->startOptionList().size(), 19);

  settings_->setStart(18);
  EXPECT_EQ(model().weekHours(), (WeekHours{.start = 18, .end = 19}));
  EXPECT_EQ(settings_->endHours(), hours(19, 23));

  // Back to the slot rules' default hours: the setting goes.
  settings_->setStart(7);
  settings_->setEnd(21);
  EXPECT_EQ(model().weekHours(), (WeekHours{.start = 7, .end = 21}));
  EXPECT_EQ(model().state().settings.lookup(AppModel::weekHoursSettingKey), nullptr);
}

TEST_F(AgendaSettingsTest, AChoiceThatMovesABookingShowsTheAlertUntilClosed) {
  start();
  Occurrence booked;
  booked.id = "o1";
  booked.appointmentDate = CalendarDate::fromYearMonthDay(2026, 1, 20);
  GlobalState state;
  state.occurrences.set("o1", Stamped<OccurrenceRecord>({"t1", booked}, "2026-01-05T09:00:00.000Z", "device"));
  model().setState(state);
  settings_->choose(Choice::sorrelby());
  EXPECT_FALSE(settings_->alertShown());

  settings_->choose(Choice::calendar("b-family"));
  EXPECT_TRUE(settings_->alertShown());
  EXPECT_EQ(settings_->alertMessage(), "settings.mainAgendaChangedToSystem(Family.)");
  settings_->closeAlert();
  EXPECT_FALSE(settings_->alertShown());
  EXPECT_EQ(model().agendaChangeNotice(), std::nullopt);
}

TEST_F(AgendaSettingsTest, ConnectIsAnsweredLater) {
  start(true, Status::notDetermined);
  world_.calendarStore.answerRequests(true, true);
  QSignalSpy changed(&*settings_, &AgendaSettings::changed);
  settings_->connect();
  EXPECT_EQ(world_.calendarStore.heldRequests(), 1u);
  world_.main.runPosted();
  EXPECT_EQ(settings_->access(), AgendaSettings::NotDetermined);

  world_.calendarStore.answerAccess(true);
  world_.main.runPosted();
  EXPECT_EQ(settings_->access(), AgendaSettings::Granted);
  EXPECT_GE(changed.count(), 1);
  EXPECT_EQ(settings_->choiceText(), "systemDefault");
}

}  // namespace agenda_settings_test
}  // namespace sorrelby
