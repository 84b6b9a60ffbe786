// How the settings name the place of agenda events and each calendar account, over
// a string table whose texts echo their key and arguments; whether several devices
// share the backup account.

#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace account_names_test {

using Choice = AppModel::MainAgendaChoice;
using Type = CalendarStore::SourceType;

TEST(AccountNames, ByKindAndTitle) {
  const MainBundleScope strings(echoBundle());
  const LocaleScope locale("en_US");
  ModelWorld world;
  AppModel& model = world.start();
  struct Case {
    AccountKind kind;
    const char* title;
    bool masked;
    const char* expected;
  };
  const Case cases[] = {
      {AccountKind::thisMac, "On My Computer", false, "[account.thisDevice]"},
      {AccountKind::iCloud, "[account.iCloud]", false, "[account.iCloud]"},
      // The test on the title ignores letter case.
      {AccountKind::iCloud, "My [ACCOUNT.ICLOUD] space", false, "[account.iCloud]"},
      {AccountKind::iCloud, "ann@example.org", false, "account.named([account.iCloud]|ann@example.org)"},
      {AccountKind::google, "", false, "[account.google]"},
      {AccountKind::google, "Work", false, "account.named([account.google]|Work)"},
      {AccountKind::exchange, "Office.", false, "account.named([account.exchange]|Office.)"},
      // Masked: the hidden name is shown, the tests still read the real title.
      {AccountKind::exchange, "Office", true, "account.named([account.exchange]|[settings.hiddenName])"},
      {AccountKind::exchange, "x [account.exchange]", true, "[account.exchange]"},
      {AccountKind::google, "", true, "[account.google]"},
      {AccountKind::subscribed, "Feeds", false, "[account.subscribed]"},
      {AccountKind::birthdays, "Contacts", false, "[account.birthdays]"},
      {AccountKind::other, "", false, "[account.unnamed]"},
      {AccountKind::other, "", true, "[account.unnamed]"},
      {AccountKind::other, "Fastmail.", false, "Fastmail."},
      {AccountKind::other, "Fastmail", true, "[settings.hiddenName]"},
  };
  for (const Case& c : cases) {
    model.setMaskedForCapture(c.masked);
    EXPECT_EQ(model.accountName(c.kind, c.title), c.expected) << c.title << (c.masked ? " masked" : "");
  }
  EXPECT_EQ(AppModel::accountHelp(AccountKind::thisMac), "[accountHelp.thisDevice]");
  EXPECT_EQ(AppModel::accountHelp(AccountKind::other), "[accountHelp.other]");
}

TEST(AccountNames, AgendaPlace) {
  // A table whose "place.other" ends its sentence with the account's name.
  JSONObject table;
  for (const char* key : {"place.sorrelby", "place.thisDevice", "place.iCloud", "place.google", "place.exchange",
                          "account.subscribed", "account.birthdays", "account.unnamed"}) {
    table.set(key, std::string("[") + key + "]");
  }
  table.set("place.other", "In {1}.");
  const MainBundleScope strings(std::make_shared<MemoryBundle>(
      std::map<std::string, std::string>{{"strings/xx.json", JSONValue(std::move(table)).canonical()}}));

  struct Case {
    const char* what;
    Type type;
    const char* accountTitle;
    Choice choice;
    AppModel::AgendaPlace expected;
  };
  const Case cases[] = {
      {"the own agenda", Type::local, "", Choice::sorrelby(), {"calendar", "[place.sorrelby]"}},
      {"a calendar that no longer exists, and no default", Type::subscribed, "", Choice::calendar("gone"),
       {"calendar", "[place.sorrelby]"}},
      {"this computer", Type::local, "Local", Choice::calendar("cal"), {"desktopcomputer", "[place.thisDevice]"}},
      {"iCloud", Type::mobileMe, "iCloud", Choice::calendar("cal"), {"icloud", "[place.iCloud]"}},
      {"Google", Type::calDAV, "Google", Choice::calendar("cal"), {"g.circle", "[place.google]"}},
      {"Exchange", Type::exchange, "Office", Choice::calendar("cal"), {"building.2", "[place.exchange]"}},
      {"subscribed", Type::subscribed, "Feeds", Choice::calendar("cal"),
       {"antenna.radiowaves.left.and.right", "In [account.subscribed]."}},
      {"birthdays", Type::birthdays, "", Choice::calendar("cal"), {"gift", "In [account.birthdays]."}},
      {"another account, no doubled period", Type::calDAV, "Fastmail.", Choice::calendar("cal"),
       {"server.rack", "In Fastmail."}},
      {"another account without a title", Type::calDAV, "", Choice::calendar("cal"),
       {"server.rack", "In [account.unnamed]."}},
  };
  for (const Case& c : cases) {
    ModelWorld world;
    world.calendarStore.addSource({"src", c.accountTitle, c.type});
    // Writable only where it is the chosen one, so that a missing one has no default.
    world.calendarStore.addCalendar({"cal", "Calendar", DisplayColor{}, c.choice == Choice::calendar("cal"), "src"});
    AppModel& model = world.start();
    model.setMainAgendaChoice(c.choice);
    EXPECT_EQ(model.agendaPlace(), c.expected) << c.what;
  }
}

TEST(AccountNames, SeveralDevicesOnlyWhileBackupIsOn) {
  const auto devices = [](int count) {
    std::vector<AccountDevice> list(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) list[static_cast<std::size_t>(i)].id = "device-" + std::to_string(i);
    return list;
  };
  struct Case {
    SyncStatus::Phase phase;
    std::optional<std::vector<AccountDevice>> devices;
    bool expected;
  };
  const Case cases[] = {
      {SyncStatus::Phase::on, devices(1), false},
      {SyncStatus::Phase::on, devices(2), true},
      {SyncStatus::Phase::off, devices(2), false},
      {SyncStatus::Phase::on, std::nullopt, false},
  };
  ModelWorld world;
  AppModel& model = world.start();
  for (const Case& c : cases) {
    world.syncStatus.setPhase(c.phase);
    world.syncStatus.setDevices(c.devices);
    EXPECT_EQ(model.hasSeveralDevices(), c.expected)
        << rawText(c.phase) << " " << (c.devices ? c.devices->size() : 0) << " devices";
  }
}

}  // namespace account_names_test
}  // namespace sorrelby
