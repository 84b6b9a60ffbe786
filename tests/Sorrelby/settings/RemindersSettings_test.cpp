// The reminders tab's decisions over the model on fakes: the device row by the
// backup account's devices, the denied notice and a permission read again after an
// activation, the time choices, the digest rule, the day-before switch, weekday
// names, and changes that keep the rest of the record.

#include <gtest/gtest.h>

#include "Sorrelby/services/NotificationService.h"
#include "Sorrelby/settings/RemindersSettings.h"
#include "tests/Sorrelby/settings/BackupFixtures.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace reminders_settings_test {

using Row = PickerRow;
using Status = NotificationCenter::AuthorizationStatus;
using Frequency = NotificationPlanner::Digest::Frequency;

// The string table: echoes, but the current device's row ends its sentence with the name.
std::shared_ptr<const ResourceBundle> remindersStrings() {
  JSONObject table;
  for (const auto& used : usedStringKeys) table.set(std::string(used.key), "[" + std::string(used.key) + "]");
  table.set("reminders.deviceThisDevice", "This computer: {1}.");
  return std::make_shared<MemoryBundle>(
      std::map<std::string, std::string>{{"strings/xx.json", JSONValue(std::move(table)).canonical()}});
}

AccountDevice device(std::string id, std::string name, std::string platform, bool current) {
  return AccountDevice{std::move(id), std::move(name), std::move(platform), "2025-01-01T00:00:00.000Z",
                       std::nullopt, current};
}

// What the settings read besides the model: the services' own.
RemindersSettings::Services servicesOf(AppServices& services) {
  return {&services.notifications(), &services.cloud(), services.stateStore().deviceId(), &services.syncStatus(),
          &services.activity()};
}

class RemindersSettingsTest : public ::testing::Test {
 protected:
  RemindersSettingsTest()
      : strings_(remindersStrings()), model_(world_.start()), settings_(servicesOf(world_.services())) {
    settings_.setModel(&model_);
  }

  // Backup on with this computer and a phone.
  void twoDevices() {
    world_.syncStatus.setPhase(SyncStatus::Phase::on);
    world_.syncStatus.setDevices(std::vector<AccountDevice>{
        device(world_.store().deviceId(), "Work laptop.", "linux", true), device("phone-1", "Ann", "ios", false)});
  }
  NotificationPlanner::Settings stored() { return model_.notificationSettings(); }

  MainBundleScope strings_;
  ModelWorld world_;
  AppModel& model_;
  RemindersSettings settings_;
};

TEST_F(RemindersSettingsTest, DeviceRowByTheAccountsDevices) {
  struct Case {
    const char* what;
    SyncStatus::Phase phase;
    std::optional<std::vector<AccountDevice>> devices;
    std::vector<Row> rows;
    const char* footer;
  };
  const auto self = [this] { return device(world_.store().deviceId(), "Work laptop.", "linux", true); };
  const Case cases[] = {
      {"backup off", SyncStatus::Phase::off, std::vector<AccountDevice>{self(), device("phone-1", "Ann", "ios", false)},
       {}, "[reminders.thisDeviceHelp]"},
      {"one device", SyncStatus::Phase::on, std::vector<AccountDevice>{self()}, {}, "[reminders.thisDeviceHelp]"},
      {"two devices, in the account's order, the current one named so", SyncStatus::Phase::on,
       std::vector<AccountDevice>{device("phone-1", "Ann", "ios", false), self()},
       {Row::option("Ann", "phone-1"), Row::option("This computer: Work laptop.", world_.store().deviceId())},
       "[reminders.deviceHelp]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world_.syncStatus.setPhase(c.phase);
    world_.syncStatus.setDevices(c.devices);
    EXPECT_EQ(settings_.severalDevices(), !c.rows.empty());
    EXPECT_EQ(settings_.devices(), c.rows);
    EXPECT_EQ(settings_.deviceFooter().toStdString(), c.footer);
  }
  // The picker shows the reminder device (the phone by default) and stores a choice.
  EXPECT_EQ(settings_.reminderDevice(), "phone-1");
  settings_.chooseDevice(QString::fromStdString(world_.store().deviceId()));
  EXPECT_EQ(settings_.reminderDevice().toStdString(), world_.store().deviceId());
}

TEST_F(RemindersSettingsTest, DeniedNoticeWhereThisComputerShouldRemind) {
  struct Case {
    const char* what;
    bool severalDevices;
    bool chosenHere;
    bool switchOn;
    Status status;
    bool notice;
  };
  const Case cases[] = {
      {"switch on, denied", false, false, true, Status::denied, true},
      {"switch off, denied", false, false, false, Status::denied, false},
      {"switch on, granted", false, false, true, Status::authorized, false},
      {"switch on, not asked", false, false, true, Status::notDetermined, false},
      {"several devices, this one chosen, its switch off", true, true, false, Status::denied, true},
      {"several devices, the phone chosen, the switch on", true, false, true, Status::denied, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModelWorld world;
    world.notificationCenter.setStatus(c.status);
    AppModel& model = world.start();
    if (c.severalDevices) {
      world.syncStatus.setPhase(SyncStatus::Phase::on);
      world.syncStatus.setDevices(std::vector<AccountDevice>{
          device(world.store().deviceId(), "Laptop", "linux", true), device("phone-1", "Ann", "ios", false)});
      if (c.chosenHere) model.setReminderDevice(world.store().deviceId());
    }
    model.setNotificationsEnabled(c.switchOn);
    RemindersSettings settings(servicesOf(world.services()));
    settings.setModel(&model);
    settings.setShown(true);
    world.main.runPosted();
    EXPECT_EQ(settings.showsDenied(), c.notice);
  }
}

TEST_F(RemindersSettingsTest, APermissionChangedElsewhereShowsAfterAnActivation) {
  world_.notificationCenter.setStatus(Status::authorized);
  settings_.setShown(true);
  world_.main.runPosted();
  EXPECT_EQ(settings_.authorization(), NotificationService::Authorization::granted);
  world_.notificationCenter.setStatus(Status::denied);
  world_.activity.activate();
  world_.main.runPosted();
  EXPECT_EQ(settings_.authorization(), NotificationService::Authorization::denied);
  EXPECT_TRUE(settings_.showsDenied());
  // Off screen, activations read nothing.
  settings_.setShown(false);
  world_.notificationCenter.setStatus(Status::authorized);
  world_.activity.activate();
  world_.main.runPosted();
  EXPECT_EQ(settings_.authorization(), NotificationService::Authorization::denied);
}

TEST_F(RemindersSettingsTest, TimeChoices) {
  const auto values = [](const std::vector<Row>& rows) {
    std::vector<std::string> list;
    for (const auto& row : rows) list.push_back(row.value);
    return list;
  };
  const auto times = values(settings_.timeOptions());
  ASSERT_EQ(times.size(), 25u);
  EXPECT_EQ(times.front(), "08:00");
  EXPECT_EQ(times.back(), "20:00");
  const auto dayBefore = values(settings_.dayBeforeOptions());
  ASSERT_EQ(dayBefore.size(), 26u);
  EXPECT_EQ(dayBefore.back(), "20:30");

  // A time stored by another device is listed in its place.
  settings_.setReminderTime("09:45");
  const auto withStored = values(settings_.timeOptions());
  ASSERT_EQ(withStored.size(), 26u);
  const auto at = std::find(withStored.begin(), withStored.end(), "09:45");
  ASSERT_NE(at, withStored.end());
  EXPECT_EQ(*(at - 1), "09:30");
  EXPECT_EQ(*(at + 1), "10:00");
}

TEST_F(RemindersSettingsTest, DigestRuleKeepsTheRestOfTheRecord) {
  settings_.setReminderTime("10:30");
  settings_.setWeekBefore(true);
  settings_.setWeekday(3);
  EXPECT_EQ(settings_.weekday(), 3);

  settings_.setDigest("monthly");
  EXPECT_EQ(stored().digest, (NotificationPlanner::Digest{Frequency::monthly, std::nullopt, 1}));
  EXPECT_EQ(settings_.monthday(), 1);
  EXPECT_EQ(settings_.digestFrequency(), RemindersSettings::Monthly);
  settings_.setDigest("weekly");
  EXPECT_EQ(stored().digest, (NotificationPlanner::Digest{Frequency::weekly, 1, std::nullopt}));
  EXPECT_EQ(settings_.digestFrequency(), RemindersSettings::Weekly);
  settings_.setDigest("off");
  EXPECT_EQ(stored().digest, (NotificationPlanner::Digest{Frequency::off, std::nullopt, std::nullopt}));
  EXPECT_EQ(settings_.digestFrequency(), RemindersSettings::Off);
  // The time and the appointment parts are untouched by the digest's changes.
  EXPECT_EQ(stored().reminderTime, "10:30");
  EXPECT_TRUE(stored().appointmentReminders.weekBefore);
  EXPECT_EQ(stored().appointmentReminders.dayBefore, "18:00");
}

TEST_F(RemindersSettingsTest, DayBeforeSwitchGivesTheDefaultTimeBack) {
  settings_.setDayBeforeTime("19:30");
  EXPECT_EQ(settings_.dayBeforeTime(), "19:30");
  settings_.setDayBefore(false);
  EXPECT_FALSE(settings_.dayBefore());
  EXPECT_EQ(stored().appointmentReminders.dayBefore, std::nullopt);
  settings_.setDayBefore(true);
  EXPECT_EQ(stored().appointmentReminders.dayBefore, "18:00");
}

// Against the real sync driver and the fake backup service: coming on screen loads the
// account's devices, and a failed load keeps the devices last saved in the picker.
TEST(RemindersSettingsDevices, LoadedWhenShownAndKeptWhenTheLoadFails) {
  BackupWorld world;
  world.service.client().login(annEmail, annPassword,
                               DeviceRegistration{"phone-2", "Ann's phone", "ios", std::nullopt});
  world.signIn();
  RemindersSettings settings(servicesOf(*world.services));
  settings.setModel(world.model.get());
  const std::size_t reads = world.service.requests().size();
  settings.setShown(true);
  ASSERT_TRUE(world.runUntil([&] { return world.service.requests().size() > reads; }));
  EXPECT_EQ(world.service.requests().back().path, "devices");
  ASSERT_TRUE(world.runUntil([&] { return settings.devices().size() == 2; }));
  EXPECT_TRUE(settings.severalDevices());
  // The phone reminds by default; this computer then shows no denied notice.
  EXPECT_EQ(settings.reminderDevice(), "phone-2");
  EXPECT_FALSE(settings.notifiesHere());

  settings.setShown(false);
  world.service.failNext(1, {500, "internal", std::nullopt, std::string("devices")});
  const std::size_t before = world.service.requests().size();
  settings.setShown(true);
  ASSERT_TRUE(world.runUntil([&] { return world.service.requests().size() > before && !world.cloud().isRunning(); }));
  world.main.runPosted();
  EXPECT_EQ(settings.devices().size(), 2u);
}

TEST(RemindersWeekdayNames, MondayToSundayInTheFormattingLocale) {
  struct Case {
    const char* locale;
    std::int64_t weekday;
    const char* name;
  };
  const Case cases[] = {
      {"fr_FR", 1, "Lundi"},
      {"fr_FR", 7, "Dimanche"},
      {"en_GB", 1, "Monday"},
      {"en_GB", 7, "Sunday"},
  };
  for (const Case& c : cases) {
    const LocaleScope locale(c.locale);
    EXPECT_EQ(RemindersSettings::weekdayName(c.weekday), c.name) << c.locale << " " << c.weekday;
  }
}

}  // namespace reminders_settings_test
}  // namespace sorrelby
