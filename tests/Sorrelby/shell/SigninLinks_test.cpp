// A sign-in link handed to the program opens the backup tab, and while backup is off
// the wizard with the code; any other text does nothing.

#include "Sorrelby/shell/SigninLinks.h"

#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace {

struct LinkCase {
  const char* text;
  SyncStatus::Phase phase;
  bool settings;
  bool wizard;
  std::optional<std::string> code;
};

TEST(SigninLinks, OnlyAValidLinkOpensTheBackupTabAndTheWizardOnlyWhileBackupIsOff) {
  MainBundleScope strings(shippedResources(), "en");
  using enum SyncStatus::Phase;
  for (const LinkCase& row : {
           LinkCase{"sorrelby://signin?code=qrst-7kmn", off, true, true, "QRST7KMN"},
           LinkCase{"sorrelby://signin?code=QRST7KMN", on, true, false, std::nullopt},
           LinkCase{"sorrelby://signin?code=QRST0KMN", off, false, false, std::nullopt},
           LinkCase{"-today", off, false, false, std::nullopt},
       }) {
    SCOPED_TRACE(row.text);
    ModelWorld world;
    world.syncStatus.setPhase(row.phase);
    AppModel& model = world.start();
    openSigninLink(model, row.text);
    EXPECT_EQ(model.isSettingsRequested(), row.settings);
    EXPECT_EQ(model.settingsTab() == AppModel::SettingsTab::backup, row.settings);
    EXPECT_EQ(model.isBackupWizardPresented(), row.wizard);
    EXPECT_EQ(model.signinCode(), row.code);
  }
}

}  // namespace
}  // namespace sorrelby
