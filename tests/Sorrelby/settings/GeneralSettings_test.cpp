// The general tab's decisions over the model on fakes: the language entries, the
// stored override and the next-launch row, a relaunch that cannot go on, and the
// update and presence toggles handed to their owners.

#include <gtest/gtest.h>

#include <memory>

#include <QSignalSpy>

#include "Sorrelby/settings/GeneralSettings.h"
#include "Sorrelby/services/AppUpdater.h"
#include "platform/defaults/UserDefaults.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/support/FakeUpdateBackend.h"

namespace sorrelby {
namespace general_settings_test {

using Languages = GeneralSettings::Languages;
using Entry = GeneralSettings::Entry;

// The program in "de", "en" and "fr", running in French on a French desktop.
Languages frenchDesktop() { return Languages{{"de", "en", "fr"}, "fr", "fr"}; }

class GeneralSettingsTest : public ::testing::Test {
 protected:
  GeneralSettingsTest()
      : strings_(echoBundle()), model_(world_.start()), settings_(&world_.services().presence(), &world_.services().defaults()) {
    settings_.setLanguageSource(frenchDesktop);
    settings_.setModel(&model_);
  }

  std::optional<DefaultsValue> stored() { return world_.defaults().persistentValue(UserDefaults::languagesKey); }

  MainBundleScope strings_;
  ModelWorld world_;
  AppModel& model_;
  GeneralSettings settings_;
};

TEST_F(GeneralSettingsTest, EntriesTheSystemFirstThenEachLanguageInCodeOrder) {
  EXPECT_EQ(settings_.entries(), (std::vector<Entry>{{std::nullopt, "general.languageMac(Français)"},
                                                     {"de", "Deutsch"},
                                                     {"en", "English"},
                                                     {"fr", "Français"}}));
  EXPECT_EQ(settings_.chosen(), std::nullopt);
  EXPECT_EQ(settings_.chosenIndex(), 0);
}

TEST_F(GeneralSettingsTest, NextLaunchRowByTheChosenOrSystemLanguage) {
  struct Case {
    std::optional<std::string> chosen;
    std::string system;
    std::string running;
    bool shown;
  };
  const Case cases[] = {
      {std::nullopt, "fr", "fr", false},
      {"en", "fr", "fr", true},
      {"fr", "fr", "fr", false},
      // An override from an earlier run, already in use.
      {"en", "fr", "en", false},
      // No override, but the desktop's language changed since the start.
      {std::nullopt, "en", "fr", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GeneralSettings::showsNextLaunch(c.chosen, c.system, c.running), c.shown)
        << c.chosen.value_or("none") << " " << c.system << " " << c.running;
  }
}

TEST_F(GeneralSettingsTest, PickingWritesTheOverrideAndTheSystemEntryRemovesIt) {
  QSignalSpy chosen(&settings_, &GeneralSettings::chosenChanged);
  settings_.pick("en");
  EXPECT_EQ(stored(), DefaultsValue(DefaultsValue::List{DefaultsValue("en")}));
  EXPECT_EQ(settings_.chosen(), "en");
  EXPECT_EQ(settings_.chosenIndex(), 2);
  EXPECT_TRUE(settings_.showsNextLaunch());
  EXPECT_EQ(chosen.count(), 1);

  settings_.pick("");
  EXPECT_EQ(stored(), std::nullopt);
  EXPECT_EQ(settings_.chosen(), std::nullopt);
  EXPECT_FALSE(settings_.showsNextLaunch());

  // Picking the language in use stores it and shows no row.
  settings_.pick("fr");
  EXPECT_EQ(stored(), DefaultsValue(DefaultsValue::List{DefaultsValue("fr")}));
  EXPECT_FALSE(settings_.showsNextLaunch());
}

TEST_F(GeneralSettingsTest, TheStoredChoiceIsReadAgainWhenTheTabShows) {
  world_.defaults().set(UserDefaults::languagesKey, DefaultsValue::List{DefaultsValue("de")});
  EXPECT_EQ(settings_.chosen(), std::nullopt);
  settings_.reload();
  EXPECT_EQ(settings_.chosen(), "de");
  // Not a list of texts: no override.
  world_.defaults().set(UserDefaults::languagesKey, DefaultsValue("de"));
  settings_.reload();
  EXPECT_EQ(settings_.chosen(), std::nullopt);
}

TEST_F(GeneralSettingsTest, ARelaunchThatCannotGoOnIsTold) {
  settings_.pick("en");
  int presses = 0;
  settings_.setRelaunchAction([&presses] {
    ++presses;
    return false;
  });
  settings_.relaunch();
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(settings_.relaunchFailed());
  // Another choice clears the message; a relaunch that goes on shows none.
  settings_.pick("de");
  EXPECT_FALSE(settings_.relaunchFailed());
  settings_.setRelaunchAction([] { return true; });
  settings_.relaunch();
  EXPECT_FALSE(settings_.relaunchFailed());
  // Without a shell or an action nothing can start the program again.
  GeneralSettings alone(nullptr, nullptr);
  alone.relaunch();
  EXPECT_TRUE(alone.relaunchFailed());
}

TEST_F(GeneralSettingsTest, TogglesGoToTheirOwners) {
  // Without an updater the section has no toggles.
  EXPECT_FALSE(settings_.updatesAvailable());

  auto backend = std::make_shared<FakeUpdateBackend>(FakeUpdateBackend::Values{.automaticallyDownloads = true});
  AppUpdater updater(backend);
  settings_.setUpdater(&updater);
  EXPECT_TRUE(settings_.updatesAvailable());
  // Checks off: the download toggle is disabled and keeps its value.
  EXPECT_FALSE(settings_.automaticallyChecks());
  EXPECT_TRUE(settings_.automaticallyDownloads());
  QSignalSpy updates(&settings_, &GeneralSettings::updatesChanged);
  settings_.setAutomaticallyChecks(true);
  EXPECT_TRUE(updater.automaticallyChecks());
  EXPECT_TRUE(settings_.automaticallyDownloads());
  EXPECT_GE(updates.count(), 1);
  EXPECT_EQ(backend->log(), std::vector<std::string>{"automaticallyChecks=true"});

  // A build that updates through the package manager: the toggles give way to a note.
  AppUpdater packaged(std::make_shared<FakeUpdateBackend>(FakeUpdateBackend::Values{.available = false}));
  settings_.setUpdater(&packaged);
  EXPECT_FALSE(settings_.updatesAvailable());

  QSignalSpy presence(&settings_, &GeneralSettings::presenceChanged);
  settings_.setPresenceEnabled(true);
  EXPECT_TRUE(world_.services().presence().isEnabled());
  EXPECT_TRUE(settings_.presenceEnabled());
  EXPECT_EQ(presence.count(), 1);
  settings_.setPresenceEnabled(false);
  EXPECT_EQ(world_.defaults().persistentValue(PresenceReporter::enabledKey), DefaultsValue(false));
}

}  // namespace general_settings_test
}  // namespace sorrelby
