// The backup wizard offscreen over the model on fakes, the sync driver talking to the
// fake backup service: each step, a failure, the busy state and the other-account
// question load without a warning and show what they should. SORRELBY_VIEW_GRABS names
// a folder for pictures ("wizard-<state>-<language>-<appearance>.png").

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdlib>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/settings/SettingsNavigation.h"
#include "Sorrelby/settings/BackupWizardState.h"
#include "Sorrelby/sync/CloudSync.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/support/FakeBackupService.h"
#include "tests/support/SyncTestHost.h"
#include "tests/Sorrelby/views/ViewWaits.h"

namespace sorrelby {
namespace backup_wizard_views_test {

using BackupWizardViewTest = ViewsTest;
using Signup = CloudSync::Signup;

bool shown(QObject* root, const char* name) {
  auto* item = root->findChild<QQuickItem*>(name);
  return item && item->isVisible();
}

void saveGrab(ViewsFixture& views, const std::string& name, const std::string& language,
              const std::string& appearance) {
  const char* folder = std::getenv("SORRELBY_VIEW_GRABS");
  if (!folder) return;
  EXPECT_TRUE(waitUntilSettled(views.window()));  // the sheet's entrance
  views.grab().save(QString::fromStdString(std::string(folder) + "/wizard-" + name + "-" + language + "-" +
                                           appearance + ".png"));
}

TEST_F(BackupWizardViewTest, EachStepLoads) {
  enum class Extra { none, failure, busy, question };
  struct Case {
    const char* name;
    bool signingUp;
    bool usingCode;
    std::optional<Signup> signup;
    const char* step;
    Extra extra;
  };
  const Case cases[] = {
      {"login", false, false, std::nullopt, "login", Extra::none},
      {"code", false, true, std::nullopt, "signinCode", Extra::none},
      {"signup-email", true, false, std::nullopt, "signupEmail", Extra::none},
      {"signup-code", true, false, Signup{Signup::CodeSent{"ann@example.com"}}, "signupCode", Extra::none},
      {"new-password", true, false, Signup{Signup::NewAccount{"ann@example.com", "ref"}}, "newPassword", Extra::none},
      {"existing-password", true, false, Signup{Signup::ExistingAccount{"ann@example.com"}}, "existingPassword",
       Extra::none},
      {"failure", false, false, std::nullopt, "login", Extra::failure},
      {"busy", false, false, std::nullopt, "login", Extra::busy},
      {"question", false, false, std::nullopt, "login", Extra::question},
  };
  for (const char* language : {"fr", "en"}) {
    for (const char* appearance : {"light", "dark"}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + language + " " + appearance);
        ViewsFixture views({"-appearance", appearance});
        views.setLanguage(language);
        CloudSync& cloud = views.services().cloud();
        cloud.setSignup(c.signup);
        QObject* wizard = views.loadView("BackupWizard", {{"presented", true}}, 700, 640);
        ASSERT_NE(wizard, nullptr);
        auto* state = wizard->property("state").value<BackupWizardState*>();
        ASSERT_NE(state, nullptr);
        if (c.signingUp) state->openSignup();
        if (c.usingCode) state->useSigninCode(true);
        for (const char* step : {"login", "signinCode", "signupEmail", "signupCode", "newPassword", "existingPassword"}) {
          EXPECT_EQ(shown(wizard, step), std::string(step) == c.step) << step;
        }
        EXPECT_EQ(shown(wizard, "stepCounter"), c.signingUp);
        switch (c.extra) {
          case Extra::none:
            break;
          case Extra::failure:
            views.model().setBackupFailure(CloudError("credentials_invalid", 401));
            EXPECT_TRUE(shown(wizard, "failureLine"));
            break;
          case Extra::busy:
            views.backupService().hold("auth/login");
            state->setEmail("ann@example.com");
            state->setPassword("correct horse");
            state->logIn();
            EXPECT_TRUE(shown(wizard, "busy"));
            EXPECT_FALSE(wizard->findChild<QQuickItem*>("cancel")->isEnabled());
            break;
          case Extra::question:
            cloud.setOtherAccount(CloudSync::OtherAccount{"ann@example.com", "bob@example.org"});
            EXPECT_TRUE(wizard->findChild<QObject*>("otherAccountAlert")->property("visible").toBool());
            break;
        }
        saveGrab(views, c.name, language, appearance);
        if (c.extra == Extra::busy) views.backupService().release("auth/login");
      }
    }
  }
}

// The code field shows what the digit filter kept, and empties with the code.
TEST_F(BackupWizardViewTest, TheCodeFieldShowsTheDigitsKept) {
  ViewsFixture views;
  views.services().cloud().setSignup(Signup{Signup::CodeSent{"ann@example.com"}});
  QObject* wizard = views.loadView("BackupWizard", {{"presented", true}}, 700, 640);
  ASSERT_NE(wizard, nullptr);
  auto* state = wizard->property("state").value<BackupWizardState*>();
  state->openSignup();
  auto* field = wizard->findChild<QQuickItem*>("codeField");
  ASSERT_NE(field, nullptr);
  field->forceActiveFocus();
  for (const char c : std::string("12-3a4 5678")) QTest::keyClick(views.window(), c);
  EXPECT_EQ(state->code(), "123456");
  EXPECT_EQ(field->property("text").toString(), "123456");
  state->useOtherAddress();
  views.services().cloud().setSignup(Signup{Signup::CodeSent{"ann@example.com"}});
  EXPECT_EQ(field->property("text").toString(), "");
}

// The tab presents the wizard while the model asks for it; its closing clears the flag.
TEST_F(BackupWizardViewTest, TheTabPresentsTheWizard) {
  ViewsFixture views;
  QObject* tab = views.loadView("BackupSettingsTab", {}, 700, 700);
  ASSERT_NE(tab, nullptr);
  QObject* wizard = tab->findChild<QObject*>("backupWizard");
  ASSERT_NE(wizard, nullptr);
  EXPECT_FALSE(wizard->property("visible").toBool());
  views.navigation().setBackupWizardPresented(true);
  EXPECT_TRUE(wizard->property("visible").toBool());
  QMetaObject::invokeMethod(wizard, "close");
  ASSERT_TRUE(waitUntil([&] { return !views.navigation().isBackupWizardPresented(); }));
}

}  // namespace
}  // namespace sorrelby
