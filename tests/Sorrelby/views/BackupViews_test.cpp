// The backup tab and the offer card offscreen over the model on fakes, the sync driver
// talking to the fake backup service: each state loads without a warning and shows its
// sections, and the confirmations open as the tab's state says. SORRELBY_VIEW_GRABS
// names a folder for pictures ("backup-<state>-<language>-<appearance>.png").

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdlib>

#include "Sorrelby/settings/BackupTab.h"
#include "Sorrelby/sync/CloudSync.h"
#include "tests/Sorrelby/views/ViewWaits.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/support/FakeBackupService.h"
#include "tests/support/SyncTestHost.h"

namespace sorrelby {
namespace backup_views_test {

using BackupViewsTest = ViewsTest;

constexpr const char* email = "ann@example.com";
constexpr const char* password = "correct horse";

void signIn(ViewsFixture& views) {
  views.backupService().addAccount(email, password);
  views.backupService().client().login(email, password, DeviceRegistration{"mac-000000bb", "Work PC", "windows", std::nullopt});
  CloudSync& cloud = views.services().cloud();
  bool done = false;
  cloud.login(email, password, [&](std::optional<CloudError>) { done = true; });
  ASSERT_TRUE(testing::runUntil(views.main(), [&] { return done && !cloud.isRunning(); }));
}

bool shown(QObject* root, const char* name) {
  auto* item = root->findChild<QQuickItem*>(name);
  return item && item->isVisible();
}

void saveGrab(ViewsFixture& views, const std::string& name, const std::string& language,
              const std::string& appearance) {
  const char* folder = std::getenv("SORRELBY_VIEW_GRABS");
  if (!folder) return;
  EXPECT_TRUE(waitUntilSettled(views.window()));  // a popup's entrance
  views.grab().save(QString::fromStdString(std::string(folder) + "/backup-" + name + "-" + language + "-" +
                                           appearance + ".png"));
}

TEST_F(BackupViewsTest, EachStateLoads) {
  enum class State { noService, off, stopped, on, held, confirmation };
  struct Case {
    const char* name;
    State state;
  };
  const Case cases[] = {{"noService", State::noService},
                        {"off", State::off},
                        {"stopped", State::stopped},
                        {"on", State::on},
                        {"warnings", State::held},
                        {"confirmation", State::confirmation}};
  for (const char* language : {"fr", "en"}) {
    for (const char* appearance : {"light", "dark"}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + language + " " + appearance);
        ViewsFixture views({"-appearance", appearance});
        views.setLanguage(language);
        CloudSync& cloud = views.services().cloud();
        if (c.state != State::off && c.state != State::noService) signIn(views);
        if (c.state == State::stopped) cloud.endSession(SyncStatus::Stop::deviceRemoved, true);
        if (c.state == State::held) {
          // A run that fails, and data of a newer version.
          views.backupService().setReachable(false);
          cloud.requestSync(CloudSync::Reason::manual);
          ASSERT_TRUE(testing::runUntil(views.main(), [&] { return !cloud.isRunning() && cloud.lastError(); }));
        }
        QObject* view = views.loadView("BackupSettingsTab", {}, 560, 760);
        ASSERT_NE(view, nullptr);
        auto* tab = view->property("tab").value<BackupTab*>();
        ASSERT_NE(tab, nullptr);
        EXPECT_TRUE(tab->shown());
        const bool isOff = c.state == State::noService || c.state == State::off || c.state == State::stopped;
        // The service's address: asked for while none is set, read-only while backup is on.
        if (c.state == State::noService) {
          ASSERT_TRUE(tab->setServiceAddress(""));
        }
        auto* address = view->findChild<QQuickItem*>("serviceAddress");
        ASSERT_NE(address, nullptr);
        EXPECT_EQ(address->property("text").toString(), c.state == State::noService ? "" : "https://backup.test");
        EXPECT_EQ(address->property("readOnly").toBool(), !isOff);
        EXPECT_EQ(shown(view, "serviceNeeded"), c.state == State::noService);
        EXPECT_EQ(shown(view, "serviceLocked"), !isOff);
        auto* turnOn = view->findChild<QQuickItem*>("turnOn");
        ASSERT_NE(turnOn, nullptr);
        EXPECT_EQ(turnOn->isEnabled(), c.state != State::noService);
        EXPECT_EQ(shown(view, "turnOn"), isOff);
        EXPECT_EQ(shown(view, "stopReason"), c.state == State::stopped);
        EXPECT_EQ(shown(view, "status"), !isOff);
        EXPECT_EQ(shown(view, "account"), shown(view, "status"));
        EXPECT_EQ(shown(view, "lastError"), c.state == State::held);
        if (c.state == State::on || c.state == State::confirmation) {
          ASSERT_TRUE(testing::runUntil(views.main(), [&] { return tab->devices()->count() == 2; }));
          auto* status = view->findChild<QQuickItem*>("backupStatus");
          ASSERT_NE(status, nullptr);
        }
        if (c.state == State::confirmation) {
          tab->askDisable();
          auto* alert = view->findChild<QObject*>("disableAlert");
          ASSERT_NE(alert, nullptr);
          EXPECT_TRUE(alert->property("opened").toBool() || alert->property("visible").toBool());
        }
        saveGrab(views, c.name, language, appearance);
      }
    }
  }
}

TEST_F(BackupViewsTest, TheOfferCardAndTheReturningBlockLoad) {
  for (const char* language : {"fr", "en"}) {
    for (const char* appearance : {"light", "dark"}) {
      ViewsFixture views({"-appearance", appearance});
      views.setLanguage(language);
      QObject* card = views.loadView("BackupOfferCard", {{"width", 320}}, 360, 260);
      ASSERT_NE(card, nullptr);
      auto* decline = card->findChild<QQuickItem*>("decline");
      ASSERT_NE(decline, nullptr);
      EXPECT_FALSE(decline->property("text").toString().isEmpty());
      saveGrab(views, "offer", language, appearance);
      QObject* block = views.loadView("ReturningUserBlock", {}, 360, 200);
      ASSERT_NE(block, nullptr);
      saveGrab(views, "returning", language, appearance);
    }
  }
}

}  // namespace
}  // namespace sorrelby
