// The settings window's navigation: its start, the wizard's hold on a sign-in code, the
// model's requests that it follows, and the tab values the views write.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/settings/SettingsNavigation.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace settings_navigation_test {

using Tab = AppModel::SettingsTab;

TEST(SettingsNavigation, StartsOnTheAgendaTabWithNothingAsked) {
  ModelWorld world;
  SettingsNavigation navigation(world.start());
  EXPECT_EQ(navigation.tab(), Tab::agenda);
  EXPECT_EQ(navigation.tabKind(), SettingsNavigation::Agenda);
  EXPECT_FALSE(navigation.isRequested());
  EXPECT_FALSE(navigation.isShown());
  EXPECT_FALSE(navigation.isBackupWizardPresented());
  EXPECT_EQ(navigation.signinCode(), std::nullopt);
}

TEST(SettingsNavigation, TheWizardHoldsTheCodeOnlyWhileItIsOpen) {
  struct Case {
    const char* name;
    bool presentedBefore;
    bool presented;
    int codeSignals;
    std::optional<std::string> code;
  };
  const Case cases[] = {
      {"closing the wizard clears the code", true, false, 1, std::nullopt},
      {"opening the wizard keeps the code", false, true, 0, "ABCD-1234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelWorld world;
    SettingsNavigation navigation(world.start());
    navigation.setBackupWizardPresented(c.presentedBefore);
    navigation.setSigninCode("ABCD-1234");
    QSignalSpy code(&navigation, &SettingsNavigation::signinCodeChanged);
    navigation.setBackupWizardPresented(c.presented);
    EXPECT_EQ(code.count(), c.codeSignals);
    EXPECT_EQ(navigation.signinCode(), c.code);
    EXPECT_EQ(navigation.signinCodeText(), QString::fromStdString(c.code.value_or("")));
  }
}

TEST(SettingsNavigation, FollowsTheModelsRequests) {
  ModelWorld world;
  AppModel& model = world.start();
  SettingsNavigation navigation(model);
  QSignalSpy tab(&navigation, &SettingsNavigation::tabChanged);
  model.openSettings(Tab::backup);
  EXPECT_EQ(navigation.tab(), Tab::backup);
  EXPECT_TRUE(navigation.isRequested());
  model.openSettings(Tab::backup);
  EXPECT_EQ(tab.count(), 1);  // told only when it changes

  // Without a tab, the window comes at the tab it shows.
  navigation.setRequested(false);
  model.openSettings();
  EXPECT_TRUE(navigation.isRequested());
  EXPECT_EQ(navigation.tab(), Tab::backup);
}

TEST(SettingsNavigation, TheViewsWriteTabsAsTheirValues) {
  ModelWorld world;
  SettingsNavigation navigation(world.start());
  navigation.setTabKind(SettingsNavigation::Profile);
  EXPECT_EQ(navigation.tab(), Tab::profile);
  // A value out of the tabs is ignored.
  navigation.setTabKind(static_cast<SettingsNavigation::Tab>(42));
  EXPECT_EQ(navigation.tab(), Tab::profile);
}

}  // namespace settings_navigation_test
}  // namespace sorrelby
