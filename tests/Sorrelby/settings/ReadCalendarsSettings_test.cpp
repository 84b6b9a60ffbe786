// The read-calendars tab's decisions over the model on fakes, through the real
// calendar service: accounts and their boxes, the main calendar's mark, hidden
// accounts and calendars, masked titles, and where calendar folders are looked for
// while none is listed.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Sorrelby/agenda/AgendaScreenState.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/settings/ReadCalendarsSettings.h"
#include "platform/calendars/VdirCalendarStore.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/Sorrelby/settings/SettingsFixtures.h"

namespace sorrelby {
namespace read_calendars_settings_test {

using Choice = AppModel::MainAgendaChoice;

// One box as "title checked/unchecked enabled/disabled [greyed] [tooltip]".
std::string describe(const ReadCalendarsSettings::Box& box) {
  std::string text = box.title + (box.checked ? " checked" : " unchecked") + (box.enabled ? " enabled" : " disabled");
  if (box.greyed) text += " greyed";
  if (!box.tooltip.empty()) text += " " + box.tooltip;
  return text;
}

// Each account as its name and switch, then its boxes.
std::vector<std::string> describe(const std::vector<ReadCalendarsSettings::Row>& rows) {
  std::vector<std::string> lines;
  for (const auto& row : rows) {
    lines.push_back(row.symbol + " " + row.name + (row.shown ? " on" : " off"));
    for (const auto& box : row.calendars) lines.push_back("  " + describe(box));
  }
  return lines;
}

TEST(ReadCalendarsSettings, AccountsBoxesAndTheMainCalendar) {
  const MainBundleScope strings(echoBundle());
  struct Case {
    const char* what;
    std::function<void(AppModel&, ReadCalendarsSettings&)> change;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"the default calendar is the main one", [](AppModel&, ReadCalendarsSettings&) {},
       {"antenna.radiowaves.left.and.right [account.subscribed] on", "  Holidays checked enabled",
        "icloud account.named([account.iCloud]|iCloud) on", "  Family. checked enabled", "  Shared checked enabled",
        "desktopcomputer [account.thisDevice] on",
        "  settings.mainAgendaMark(Home) checked disabled [settings.readCalendarsMainHint]"}},
      {"the main calendar stays checked when listed as hidden",
       [](AppModel&, ReadCalendarsSettings& s) { s.setCalendarShown("a-home", false); },
       {"antenna.radiowaves.left.and.right [account.subscribed] on", "  Holidays checked enabled",
        "icloud account.named([account.iCloud]|iCloud) on", "  Family. checked enabled", "  Shared checked enabled",
        "desktopcomputer [account.thisDevice] on",
        "  settings.mainAgendaMark(Home) checked disabled [settings.readCalendarsMainHint]"}},
      {"a hidden account greys its boxes but the main calendar's",
       [](AppModel& m, ReadCalendarsSettings& s) {
         m.setMainAgendaChoice(Choice::calendar("b-family"));
         s.setAccountShown("src-icloud", false);
       },
       {"antenna.radiowaves.left.and.right [account.subscribed] on", "  Holidays checked enabled",
        "icloud account.named([account.iCloud]|iCloud) off",
        "  settings.mainAgendaMark(Family.) checked disabled [settings.readCalendarsMainHint]",
        "  Shared checked disabled greyed", "desktopcomputer [account.thisDevice] on", "  Home checked enabled"}},
      {"hiding and showing an account keeps its calendars' boxes",
       [](AppModel&, ReadCalendarsSettings& s) {
         s.setCalendarShown("c-shared", false);
         s.setAccountShown("src-icloud", false);
         s.setAccountShown("src-icloud", true);
       },
       {"antenna.radiowaves.left.and.right [account.subscribed] on", "  Holidays checked enabled",
        "icloud account.named([account.iCloud]|iCloud) on", "  Family. checked enabled", "  Shared unchecked enabled",
        "desktopcomputer [account.thisDevice] on",
        "  settings.mainAgendaMark(Home) checked disabled [settings.readCalendarsMainHint]"}},
      {"masked titles", [](AppModel& m, ReadCalendarsSettings&) { m.setMaskedForCapture(true); },
       {"antenna.radiowaves.left.and.right [account.subscribed] on", "  [settings.hiddenName] checked enabled",
        "icloud account.named([account.iCloud]|[settings.hiddenName]) on", "  [settings.hiddenName] checked enabled",
        "  [settings.hiddenName] checked enabled", "desktopcomputer [account.thisDevice] on",
        "  settings.mainAgendaMark([settings.hiddenName]) checked disabled [settings.readCalendarsMainHint]"}},
      {"the own agenda: no main calendar", [](AppModel& m, ReadCalendarsSettings&) {
         m.setMainAgendaChoice(Choice::sorrelby());
       },
       {"antenna.radiowaves.left.and.right [account.subscribed] on", "  Holidays checked enabled",
        "icloud account.named([account.iCloud]|iCloud) on", "  Family. checked enabled", "  Shared checked enabled",
        "desktopcomputer [account.thisDevice] on", "  Home checked enabled"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModelWorld world;
    addSettingsCalendars(world.calendarStore);
    AppModel& model = world.start();
    ReadCalendarsSettings settings(&world.services().calendar(), &world.services().defaults());
    settings.setModel(&model);
    c.change(model, settings);
    EXPECT_EQ(describe(settings.accounts()), c.shown);
  }
}

TEST(ReadCalendarsSettings, NoAccountsWithoutAccess) {
  const MainBundleScope strings(echoBundle());
  for (const auto status : {CalendarStore::AuthorizationStatus::denied, CalendarStore::AuthorizationStatus::notDetermined}) {
    ModelWorld world;
    addSettingsCalendars(world.calendarStore);
    world.calendarStore.setStatus(status);
    AppModel& model = world.start();
    ReadCalendarsSettings settings(&world.services().calendar(), &world.services().defaults());
    settings.setModel(&model);
    EXPECT_TRUE(settings.accounts().empty());
    EXPECT_NE(settings.access(), ReadCalendarsSettings::Granted);
  }
}

// While no calendar is listed, the tab says where calendar folders are read from: that none
// was found there once allowed, where they will be read before; nothing over calendars.
TEST(ReadCalendarsSettings, WhereCalendarFoldersAreLookedForWhileNoneIsListed) {
  const MainBundleScope strings(echoBundle());
  using Status = CalendarStore::AuthorizationStatus;
  struct Case {
    Status status;
    bool calendars;
    const char* key;  // empty: no text
  };
  const Case cases[] = {
      {Status::fullAccess, false, "settings.noCalendars"},
      {Status::notDetermined, false, "settings.calendarsWhere"},
      {Status::denied, false, "settings.calendarsWhere"},
      {Status::notDetermined, true, "settings.calendarsWhere"},
      {Status::fullAccess, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.calendars ? " with calendars" : " without"));
    ModelWorld world;
    if (c.calendars) addSettingsCalendars(world.calendarStore);
    world.calendarStore.setStatus(c.status);
    AppModel& model = world.start();
    ReadCalendarsSettings settings(&world.services().calendar(), &world.services().defaults());
    settings.setModel(&model);
    const std::string root = VdirCalendarStore::rootFolder(world.defaults()).string();
    EXPECT_EQ(settings.noCalendarsText().toStdString(), *c.key == 0 ? "" : localizedFormat(c.key, {root}));
  }
}

// "Show calendars" where no calendar folder is found: the agenda, whose example week goes,
// says so above the week, and the tab changes from where they will be read to none found.
TEST(ReadCalendarsSettings, ShowingCalendarsWithNoneFoundIsToldOnTheAgendaAndTheTab) {
  const MainBundleScope strings(echoBundle());
  ModelWorld world;
  world.calendarStore.setStatus(CalendarStore::AuthorizationStatus::notDetermined);
  AppModel& model = world.start();
  ReadCalendarsSettings settings(&world.services().calendar(), &world.services().defaults());
  settings.setModel(&model);
  AgendaScreenState agenda(&model, &world.services().calendar(), &world.services().defaults());
  const std::string root = VdirCalendarStore::rootFolder(world.defaults()).string();
  EXPECT_EQ(settings.noCalendarsText().toStdString(), localizedFormat("settings.calendarsWhere", {root}));
  QSignalSpy notes(&agenda, &AgendaScreenState::notesChanged);

  model.requestCalendarAccess();
  world.main.runPosted();
  ASSERT_EQ(settings.access(), ReadCalendarsSettings::Granted);
  EXPECT_FALSE(model.showsDemoAgenda());
  EXPECT_GE(notes.count(), 1);
  EXPECT_EQ(agenda.agendaNote().toStdString(), localizedFormat("agenda.noCalendars", {root}));
  EXPECT_EQ(settings.noCalendarsText().toStdString(), localizedFormat("settings.noCalendars", {root}));
}

}  // namespace read_calendars_settings_test
}  // namespace sorrelby
