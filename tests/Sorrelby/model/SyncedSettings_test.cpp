// The synced settings edits: which records each edit writes or removes, their exact
// texts and stamps, and the undo step each one registers.

#include <functional>
#include <map>

#include "core/state/ReaderProfile.h"
#include "tests/Sorrelby/model/CommitFixtures.h"

namespace sorrelby {
namespace synced_settings_test {

using Settings = NotificationPlanner::Settings;
using Digest = NotificationPlanner::Digest;

Settings withTime(std::string time) {
  Settings settings;
  settings.reminderTime = std::move(time);
  return settings;
}

// The stamp of the setting's record, or of its tombstone.
std::optional<std::string> writtenStamp(const GlobalState& state, const std::string& key) {
  if (const Stamped<std::string>* record = state.settings.lookup(key)) return record->updatedAt;
  if (const Tombstone* tombstone = state.tombstones.lookup("settings/" + key)) return tombstone->deletedAt;
  return std::nullopt;
}

struct SettingsCase {
  const char* name;
  // Records stored (without undo) before the edit; their stamps are older.
  std::map<std::string, std::string> stored;
  std::function<void(AppModel&)> edit;
  // The records the edit wrote (a text) or removed with a tombstone (none); every
  // other stored record keeps its text and stamp.
  std::map<std::string, std::optional<std::string>> written;
};

TEST(SyncedSettings, EachEditWritesOnlyWhatDiffersInOneStampAsOneStep) {
  const std::vector<SettingsCase> cases = {
      {"another reminder time", {}, [](AppModel& m) { m.setNotificationSettings(withTime("08:15")); },
       {{"reminder_time", R"("08:15")"}}},
      {"the default reminder time again",
       {{"reminder_time", R"("08:15")"}},
       [](AppModel& m) { m.setNotificationSettings(Settings{}); },
       {{"reminder_time", std::nullopt}}},
      {"only the digest, beside texts written in another form",
       {{"reminder_time", R"( "08:15")"}, {"appointment_reminders", R"({"weekBefore":true, "dayBefore":"18:00"})"}},
       [](AppModel& m) {
         Settings s = m.notificationSettings();
         s.digest = Digest{.frequency = Digest::Frequency::monthly, .weekday = std::nullopt, .monthday = 15};
         m.setNotificationSettings(s);
       },
       {{"digest", R"({"frequency":"monthly","monthday":15})"}}},
      {"only the reminder time, beside a digest written in another form",
       {{"digest", R"({"weekday":3, "frequency":"weekly"})"}},
       [](AppModel& m) {
         Settings s = m.notificationSettings();
         s.reminderTime = "08:00";
         m.setNotificationSettings(s);
       },
       {{"reminder_time", R"("08:00")"}}},
      {"a weekly digest has no month day",
       {},
       [](AppModel& m) {
         Settings s;
         s.digest.weekday = 5;
         m.setNotificationSettings(s);
       },
       {{"digest", R"({"frequency":"weekly","weekday":5})"}}},
      {"appointment reminders without the day before, and another time",
       {},
       [](AppModel& m) {
         Settings s = withTime("10:00");
         s.appointmentReminders = {.dayBefore = std::nullopt, .weekBefore = true};
         m.setNotificationSettings(s);
       },
       {{"reminder_time", R"("10:00")"}, {"appointment_reminders", R"({"weekBefore":true})"}}},
      {"invalid settings", {{"reminder_time", R"("08:15")"}},
       [](AppModel& m) { m.setNotificationSettings(withTime("07:59")); }, {}},
      {"week hours 7 to 20", {}, [](AppModel& m) { m.setWeekHours(7, 20); },
       {{"agenda.weekHours", R"({"end":20,"start":7})"}}},
      {"the whole day", {}, [](AppModel& m) { m.setWeekHours(0, 23); },
       {{"agenda.weekHours", R"({"end":23,"start":0})"}}},
      {"the default hours", {{"agenda.weekHours", R"({"end":20,"start":7})"}},
       [](AppModel& m) { m.setWeekHours(7, 21); }, {{"agenda.weekHours", std::nullopt}}},
      {"an empty day", {}, [](AppModel& m) { m.setWeekHours(5, 5); }, {}},
      {"past 23", {}, [](AppModel& m) { m.setWeekHours(8, 24); }, {}},
      {"past 23 from the start", {}, [](AppModel& m) { m.setWeekHours(7, 24); }, {}},
      {"a reminder device", {}, [](AppModel& m) { m.setReminderDevice("phone-1"); },
       {{"reminders.device", "phone-1"}}},
      {"the same reminder device", {{"reminders.device", "phone-1"}},
       [](AppModel& m) { m.setReminderDevice("phone-1"); }, {}},
      {"a reader profile", {{"profile.sex", "f"}},
       [](AppModel& m) {
         ReaderProfile profile;
         profile.birthYear = 1980;
         profile.attributes = {"b", "a"};
         profile.country = "FR";
         m.updateReaderProfile(profile);
       },
       {{"profile.birthYear", "1980"}, {"profile.attributes", "a,b"}, {"profile.country", "FR"},
        {"profile.sex", std::nullopt}}},
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.name);
    CommitWorld w;
    for (const auto& [key, value] : c.stored) w.model.saveSetting(key, value);
    const GlobalState before = w.model.state();
    w.world.clock.advance(60);

    c.edit(w.model);

    std::optional<std::string> stamp;
    for (const auto& [key, value] : c.written) {
      SCOPED_TRACE(key);
      EXPECT_EQ(w.setting(key), value);
      EXPECT_EQ(w.tombstoned("settings/" + key), !value);
      const std::optional<std::string> written = writtenStamp(w.model.state(), key);
      ASSERT_TRUE(written);
      if (stamp) {
        EXPECT_EQ(written, stamp);  // one stamp for the whole edit
      }
      stamp = written;
    }
    for (const auto& [key, value] : c.stored) {
      if (c.written.contains(key)) continue;
      SCOPED_TRACE(key);
      EXPECT_EQ(w.setting(key), value);
      EXPECT_EQ(writtenStamp(w.model.state(), key), writtenStamp(before, key));
    }
    // Nothing else is written.
    std::set<std::string> keys;
    for (const auto& [key, value] : c.stored) keys.insert(key);
    for (const auto& [key, value] : c.written) value ? (void)keys.insert(key) : (void)keys.erase(key);
    std::set<std::string> stored;
    for (const auto& [key, row] : w.model.state().settings) stored.insert(key);
    EXPECT_EQ(stored, keys);
    // An edit that writes nothing registers no step.
    EXPECT_EQ(w.stack.undoCount(), c.written.empty() ? 0u : 1u);
    EXPECT_EQ(w.model.errorMessage(), std::nullopt);
    if (!c.written.empty()) {
      ASSERT_TRUE(w.model.undo());
      for (const auto& [key, value] : c.written) {
        SCOPED_TRACE(key);
        const Stamped<std::string>* old = before.settings.lookup(key);
        EXPECT_EQ(w.setting(key), old ? std::optional(old->value) : std::nullopt);
      }
    }
  }
}

TEST(SyncedSettings, TextMakersGiveNoneForTheDefaults) {
  const Settings& d = Settings::defaults();
  EXPECT_EQ(AppModel::reminderTimeText(d.reminderTime, d.reminderTime), std::nullopt);
  EXPECT_EQ(AppModel::reminderTimeText("07:05", d.reminderTime), R"("07:05")");
  EXPECT_EQ(AppModel::digestText(d.digest, d.digest), std::nullopt);
  EXPECT_EQ(AppModel::digestText(Digest{.frequency = Digest::Frequency::off}, d.digest),
            R"({"frequency":"off","weekday":1})");
  EXPECT_EQ(AppModel::appointmentRemindersText(d.appointmentReminders, d.appointmentReminders), std::nullopt);
  EXPECT_EQ(AppModel::appointmentRemindersText({.dayBefore = "19:30", .weekBefore = false}, d.appointmentReminders),
            R"({"dayBefore":"19:30","weekBefore":false})");
}

TEST(SyncedSettings, TheWrittenSettingsReadBackAndUndoBringsTheOtherTimeBack) {
  CommitWorld w;
  w.model.setNotificationSettings(withTime("08:15"));
  w.model.setNotificationSettings(Settings{});
  EXPECT_EQ(w.setting("reminder_time"), std::nullopt);
  EXPECT_TRUE(w.tombstoned("settings/reminder_time"));
  ASSERT_TRUE(w.model.undo());
  EXPECT_EQ(w.model.notificationSettings().reminderTime, "08:15");
  EXPECT_FALSE(w.tombstoned("settings/reminder_time"));

  w.model.setWeekHours(8, 18);
  EXPECT_EQ(w.model.weekHours(), (WeekHours{.start = 8, .end = 18}));
}

}  // namespace synced_settings_test
}  // namespace sorrelby
