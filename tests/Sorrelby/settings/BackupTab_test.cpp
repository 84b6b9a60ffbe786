// The backup tab over the app model and the real sync driver, which talks to the fake
// backup service in process: what it shows in each state, its confirmations, the
// devices, the status line and the answer to a held mass deletion.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Sorrelby/resources/BackupServiceAddress.h"
#include "Sorrelby/settings/BackupInvitation.h"
#include "Sorrelby/settings/BackupTab.h"
#include "Sorrelby/sync/BackupOfferAnswers.h"
#include "core/journal/JournalBatch.h"
#include "core/journal/LineBounds.h"
#include "core/merge/StateEdits.h"
#include "tests/Sorrelby/settings/BackupFixtures.h"

namespace sorrelby {
namespace backup_tab_test {

QString text(std::string_view key) { return QString::fromStdString(localizedString(key)); }

Tracker thing(int number) {
  Tracker tracker{.id = "t" + std::to_string(number), .title = "Thing " + std::to_string(number), .category = "health"};
  return tracker;
}

TEST(BackupTab, WhatItShowsByState) {
  BackupWorld world;
  BackupTab tab(world.tabServices());
  tab.setModel(world.model.get());
  EXPECT_FALSE(tab.isOn());
  // With the service address's section under the introduction.
  EXPECT_EQ(tab.tabHeight(), 260 + 120);
  EXPECT_EQ(tab.turnOnTitle(), text("backup.activate"));
  EXPECT_EQ(tab.stopText(), "");
  tab.turnOn();
  EXPECT_TRUE(world.navigation->isBackupWizardPresented());

  world.signIn();
  EXPECT_TRUE(tab.isOn());
  EXPECT_EQ(tab.preferredHeight(), 560);
  // One screen 500 points high: 90 less.
  tab.setHeightLimit(500 - 90);
  EXPECT_EQ(tab.tabHeight(), 410);
  EXPECT_EQ(tab.email(), annEmail);
  EXPECT_EQ(tab.statusTitle(), text("backup.status.title"));
  EXPECT_EQ(tab.lastErrorText(), "");
  EXPECT_EQ(tab.tokenWarning(), "");
  EXPECT_EQ(tab.scheduledDeletion(), "");

  // Stops: the reason and the button that fits it.
  tab.setHeightLimit(noHeightLimit);
  world.cloud().endSession(SyncStatus::Stop::newDevice, true);
  EXPECT_EQ(tab.tabHeight(), 310 + 120);
  EXPECT_EQ(tab.stopText(), text("backup.stopped.newDevice"));
  EXPECT_EQ(tab.turnOnTitle(), text("backup.reconnect"));
  world.cloud().endSession(SyncStatus::Stop::accountDeleted, true);
  EXPECT_EQ(tab.stopText(), text("backup.stopped.accountDeleted"));
  EXPECT_EQ(tab.turnOnTitle(), text("backup.activate"));
}

TEST(BackupTab, AsksForAServiceAddressAndRefusesBadOnesChangingNothing) {
  BackupWorld world;
  BackupTab tab(world.tabServices());
  tab.setModel(world.model.get());
  ASSERT_TRUE(tab.hasService());
  EXPECT_EQ(tab.serviceAddress(), serviceAddress);
  EXPECT_TRUE(tab.canChangeServiceAddress());

  // Emptied: no service, nothing to turn on, no offer.
  EXPECT_TRUE(tab.setServiceAddress("  "));
  EXPECT_FALSE(tab.hasService());
  EXPECT_FALSE(world.cloud().hasService());
  EXPECT_EQ(tab.serviceAddress(), "");
  EXPECT_FALSE(world.defaults.stored().contains(BackupServiceAddress::defaultsKey));
  tab.turnOn();
  EXPECT_FALSE(world.navigation->isBackupWizardPresented());
  for (int i = 0; i < 3; ++i) world.model->saveTracker(thing(i));
  EXPECT_FALSE(world.model->shouldOfferBackup());

  const std::pair<const char*, const char*> refusals[] = {
      {"http://backup.example.org", "backup.serviceAddress.plainHttpElsewhere"},
      {"http://127.1:8080", "backup.serviceAddress.badHost"},
      {"https://ann:secret@backup.example.org", "backup.serviceAddress.malformed"},
      {"https://backup.example.org:70000", "backup.serviceAddress.badPort"},
      {"gopher://backup.example.org", "backup.serviceAddress.unsupportedScheme"},
  };
  for (const auto& [typed, key] : refusals) {
    EXPECT_FALSE(tab.setServiceAddress(typed)) << typed;
    EXPECT_EQ(tab.serviceAddressError(), text(key)) << typed;
    EXPECT_FALSE(tab.hasService()) << typed;
    EXPECT_FALSE(world.defaults.stored().contains(BackupServiceAddress::defaultsKey)) << typed;
  }

  // A loopback service over plain http, kept in its canonical form.
  EXPECT_TRUE(tab.setServiceAddress("http://localhost:8080/"));
  EXPECT_EQ(tab.serviceAddressError(), "");
  EXPECT_TRUE(tab.hasService());
  EXPECT_EQ(tab.serviceAddress(), "http://127.0.0.1:8080");
  EXPECT_EQ(world.defaults.string(BackupServiceAddress::defaultsKey), "http://127.0.0.1:8080");
  EXPECT_EQ(Domains::address(world.cloud().domains().hosts.api), "http://127.0.0.1:8080");
  EXPECT_TRUE(world.model->shouldOfferBackup());

  // Back to the world's service: the driver signs in there.
  EXPECT_TRUE(tab.setServiceAddress(serviceAddress));
  world.signIn();
  ASSERT_TRUE(tab.isOn());
  EXPECT_FALSE(tab.canChangeServiceAddress());
  EXPECT_FALSE(tab.setServiceAddress("https://other.example.org"));
  EXPECT_EQ(tab.serviceAddressError(), text("backup.serviceAddress.turnOffFirst"));
  EXPECT_EQ(tab.serviceAddress(), serviceAddress);
  EXPECT_EQ(world.defaults.string(BackupServiceAddress::defaultsKey), serviceAddress);
}

TEST(BackupTab, EachServiceKeepsItsOwnSavedState) {
  BackupWorld world;
  BackupTab tab(world.tabServices());
  tab.setModel(world.model.get());
  world.signIn();
  const std::string email = *world.cloud().saved().email;
  bool off = false;
  world.cloud().disable(false, [&] { off = true; });
  ASSERT_TRUE(world.runUntil([&] { return off && !tab.isOn() && !world.cloud().isRunning(); }));

  // Once the request that turned backup off is over.
  ASSERT_TRUE(world.runUntil([&] { return tab.setServiceAddress("https://other.example.org"); }));
  EXPECT_EQ(world.cloud().saved().email, std::nullopt);
  ASSERT_TRUE(tab.setServiceAddress(serviceAddress));
  EXPECT_EQ(world.cloud().saved().email, email);
}

TEST(BackupTab, TheLastFailureAndAnUnkeptTokenAreTold) {
  {
    SCOPED_TRACE("every run fails: the failure shows under the status");
    BackupWorld world;
    world.signIn();
    BackupTab tab(world.tabServices());
    tab.setModel(world.model.get());
    world.service.setReachable(false);
    world.cloud().requestSync(CloudSync::Reason::manual);
    world.settle();
    EXPECT_EQ(tab.lastErrorText(), text("backup.error.network"));
    // Off, nothing of it shows.
    world.cloud().disable(false);
    ASSERT_TRUE(world.runUntil([&] { return !tab.isOn(); }));
    EXPECT_EQ(tab.lastErrorText(), "");
  }
  MemoryCredentialStore forTheRun(CredentialStore::NotPersistent{CredentialStore::Trouble::noService, "no service"});
  RefusingCredentialStore refusing;
  struct Case {
    const char* name;
    CredentialStore* store;
    const char* key;
  };
  for (const Case& c : {Case{"no keyring", &forTheRun, "backup.token.memoryOnly"},
                        Case{"a keyring refusing the token", &refusing, "backup.token.notKept"}}) {
    SCOPED_TRACE(c.name);
    BackupWorld world(c.store);
    EXPECT_EQ(world.cloud().isPersistent(), c.store == &refusing);
    world.signIn();
    BackupTab tab(world.tabServices());
    tab.setModel(world.model.get());
    EXPECT_EQ(tab.tokenWarning(), text(c.key));
  }
}

TEST(BackupTab, RowsLeftOutByThePassesAreTold) {
  BackupWorld world;
  world.signIn();
  BackupTab tab(world.tabServices());
  tab.setModel(world.model.get());
  EXPECT_EQ(tab.passNotes(), "");
  GlobalState bombs;
  for (const char* key : {"bomb.1", "bomb.2"}) {
    setSetting(bombs, key, std::string(LineBounds::maxRowBytes + 1, 'a'), "2026-01-01T00:00:00.000Z", "mac-0000000b");
  }
  world.service.appendRaw(annEmail, "mac-0000000b",
                          JournalBatch::pack(bombs, "mac-0000000b", "2026-01-01T00:00:00.000Z", 1));
  world.cloud().requestSync(CloudSync::Reason::manual);
  world.settle();
  EXPECT_EQ(tab.passNotes(), QString::fromStdString(localizedCount("backup.note.refusedRows", 2)));
  EXPECT_TRUE(tab.passNotes().startsWith("2 "));
  world.cloud().disable(false);
  ASSERT_TRUE(world.runUntil([&] { return !tab.isOn(); }));
  EXPECT_EQ(tab.passNotes(), "");
}

TEST(BackupTab, ScheduledDeletionFromTheAccount) {
  BackupWorld world;
  world.signIn();
  BackupTab tab(world.tabServices());
  tab.setModel(world.model.get());
  world.service.client(world.cloud().token()).deleteAccount(annPassword);
  bool read = false;
  world.cloud().refreshAccount([&] { read = true; });
  ASSERT_TRUE(world.runUntil([&] { return read; }));
  EXPECT_TRUE(tab.scheduledDeletion().startsWith("Your account will be deleted on "));
}

// The turn-off and erase confirmations, from a signed-in computer holding one thing.
TEST(BackupTab, Confirmations) {
  enum class Path { turnOff, falseCheck, safeEraseFailingSecondCheck, safeErase, erase, cancel };
  struct Case {
    const char* name;
    Path path;
    bool on;        // backup still on after
    bool emailKept;
    bool erased;
  };
  const Case cases[] = {
      {"turn off", Path::turnOff, false, true, false},
      {"a false check asks the erase confirmation", Path::falseCheck, true, true, false},
      {"a safe erase whose second check fails erases nothing", Path::safeEraseFailingSecondCheck, true, true, false},
      {"a safe erase", Path::safeErase, false, false, true},
      {"erase", Path::erase, false, false, true},
      {"cancel", Path::cancel, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BackupWorld world;
    world.signIn();
    world.model->saveTracker(thing(1));
    world.settle();
    BackupTab tab(world.tabServices());
    tab.setModel(world.model.get());
    // Whether backup was off when the book was erased.
    std::optional<bool> offAtErase;
    QObject::connect(world.model.get(), &AppModel::stateChanged, &tab, [&] {
      if (world.model->state().trackers.empty()) offAtErase = !tab.isOn();
    });

    tab.askDisable();
    EXPECT_EQ(tab.confirmationText(), "disable");
    switch (c.path) {
      case Path::turnOff:
        tab.confirmDisable();
        EXPECT_EQ(tab.confirmationText(), "");
        break;
      case Path::falseCheck:
        world.service.setReachable(false);
        tab.checkBeforeErasing();
        ASSERT_TRUE(world.runUntil([&] { return tab.confirmationText() == "erase"; }));
        break;
      case Path::safeEraseFailingSecondCheck:
      case Path::safeErase:
        tab.checkBeforeErasing();
        EXPECT_EQ(tab.confirmationText(), "");
        ASSERT_TRUE(world.runUntil([&] { return tab.confirmationText() == "safeErase"; }));
        if (c.path == Path::safeEraseFailingSecondCheck) {
          world.model->saveTracker(thing(2));
          world.service.setReachable(false);
          tab.eraseAfterCheck();
          ASSERT_TRUE(world.runUntil([&] { return tab.confirmationText() == "erase"; }));
        } else {
          tab.eraseAfterCheck();
        }
        break;
      case Path::erase:
        world.model->saveTracker(thing(2));
        world.service.setReachable(false);
        tab.checkBeforeErasing();
        ASSERT_TRUE(world.runUntil([&] { return tab.confirmationText() == "erase"; }));
        tab.erase();
        break;
      case Path::cancel:
        tab.cancel();
        EXPECT_EQ(tab.confirmationText(), "");
        break;
    }
    ASSERT_TRUE(world.runUntil([&] { return tab.isOn() == c.on && (!c.erased || offAtErase); }));
    world.settle();
    EXPECT_EQ(world.cloud().saved().email.has_value(), c.emailKept);
    EXPECT_EQ(world.model->state().trackers.empty(), c.erased);
    if (c.erased) {
      EXPECT_EQ(offAtErase, true);
      EXPECT_EQ(tab.eraseFailedText(), "");
    }
  }
}

TEST(BackupTab, AFailedWipeIsToldUntilTheNextErase) {
  StateStore::Options options;
  options.database.busyTimeoutMilliseconds = 0;
  BackupWorld world(nullptr, options);
  world.signIn();
  world.model->saveTracker(thing(1));
  world.settle();
  BackupTab tab(world.tabServices());
  tab.setModel(world.model.get());
  // Every queued write has landed once a read on the book's queue comes back.
  world.services->stateStore().database().readMemory();
  sqlite3* blocker = nullptr;
  ASSERT_EQ(sqlite3_open((world.folder.path() / "book.sqlite").c_str(), &blocker), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(blocker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  tab.askDisable();
  tab.erase();
  ASSERT_TRUE(world.runUntil([&] { return !tab.eraseFailedText().isEmpty(); }));
  sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(blocker);
  EXPECT_EQ(tab.eraseFailedText(), text("backup.erase.failed"));
  EXPECT_FALSE(tab.isOn());
}

TEST(BackupTab, Devices) {
  BackupWorld world;
  // Another computer of Ann's account.
  world.service.client().login(annEmail, annPassword,
                               DeviceRegistration{"mac-000000bb", "Work PC.", "windows", std::nullopt});
  world.signIn();
  BackupTab tab(world.tabServices());
  tab.setModel(world.model.get());
  const std::size_t reads = world.service.requests().size();
  tab.setShown(true);
  ASSERT_TRUE(world.runUntil([&] { return world.service.requests().size() > reads; }));
  EXPECT_EQ(world.service.requests().back().path, "devices");
  ASSERT_TRUE(world.runUntil([&] { return tab.devices()->count() == 2; }));
  DeviceListModel& rows = *tab.devices();
  int other = -1;
  for (int row = 0; row < 2; ++row) {
    const QModelIndex index = rows.index(row);
    if (rows.data(index, DeviceListModel::idRole).toString() == "mac-000000bb") other = row;
  }
  ASSERT_GE(other, 0);
  const QModelIndex mine = rows.index(1 - other);
  EXPECT_FALSE(rows.data(mine, DeviceListModel::removableRole).toBool());
  EXPECT_EQ(rows.data(mine, DeviceListModel::subtitleRole).toString(), text("backup.devices.thisDevice"));
  EXPECT_EQ(rows.data(rows.index(other), DeviceListModel::symbolRole).toString(), "pc");
  EXPECT_TRUE(rows.data(rows.index(other), DeviceListModel::removableRole).toBool());

  // This computer cannot be removed from here.
  tab.askRemoval(QString::fromStdString(world.services->stateStore().deviceId()));
  EXPECT_EQ(tab.confirmationText(), "");
  tab.askRemoval("mac-000000bb");
  EXPECT_EQ(tab.confirmationText(), "removeDevice");
  EXPECT_EQ(tab.removalTitle(), "Remove “Work PC.” from your backup?");

  // Refused for the password.
  world.service.failNext(1, {401, "credentials_invalid", std::nullopt, std::string("devices/mac-000000bb")});
  tab.confirmRemoval();
  EXPECT_EQ(tab.confirmationText(), "");
  ASSERT_TRUE(world.runUntil([&] { return !tab.refusalText().isEmpty(); }));
  EXPECT_EQ(tab.refusalText(), text("backup.deleteAccount.wrongPassword"));
  EXPECT_EQ(tab.devices()->count(), 2);

  // A second removal hides the refusal at once, then removes the row.
  world.service.hold("devices/mac-000000bb");
  tab.askRemoval("mac-000000bb");
  tab.confirmRemoval();
  EXPECT_EQ(tab.refusalText(), "");
  ASSERT_TRUE(world.service.waitForHeld("devices/mac-000000bb"));
  world.service.release("devices/mac-000000bb");
  ASSERT_TRUE(world.runUntil([&] { return tab.devices()->count() == 1; }));
  EXPECT_EQ(tab.refusalText(), "");

  // The account site's root page, through the opener.
  std::vector<std::string> opened;
  tab.setOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  tab.manageAccount();
  EXPECT_EQ(opened, std::vector<std::string>{"https://backup.test/"});
}

TEST(BackupTab, TheStatusLineMovesOnEvery30SecondsWhileShown) {
  BackupWorld world;
  world.signIn();
  BackupTab tab(world.tabServices());
  tab.setModel(world.model.get());
  EXPECT_EQ(tab.statusDetail(), text("backup.status.justNow"));
  // Hidden, the line stays as it is.
  world.clock.advance(90);
  world.main.runPosted();
  EXPECT_EQ(tab.statusDetail(), text("backup.status.justNow"));
  tab.setShown(true);
  EXPECT_EQ(tab.statusDetail(), "Last backup 1 minute ago");
  world.clock.advance(30);
  world.main.runPosted();
  EXPECT_EQ(tab.statusDetail(), "Last backup 2 minutes ago");

  // Data of a newer version: the warning points to the system's updates here.
  EXPECT_EQ(tab.updateWarning(), "");
}

// 40 things backed up, then deleted here: the run holds the deletion.
void holdAMassDeletion(BackupWorld& world) {
  world.signIn();
  for (int i = 0; i < 40; ++i) world.model->saveTracker(thing(i));
  world.clock.advance(60);
  world.cloud().requestSync(CloudSync::Reason::manual);
  world.settle();
  for (int i = 0; i < 40; ++i) world.model->removeTrackerAndSave(world.model->state().trackers.lookup(thing(i).id)->value);
  world.clock.advance(60);
  world.cloud().requestSync(CloudSync::Reason::manual);
  world.settle();
  ASSERT_TRUE(world.cloud().massDeletion());
}

TEST(BackupTab, TheHeldMassDeletion) {
  BackupWorld world;
  BackupTab tab(world.tabServices());
  tab.setModel(world.model.get());
  holdAMassDeletion(world);
  EXPECT_TRUE(tab.holdsMassDeletion());
  EXPECT_TRUE(tab.isPaused());
  EXPECT_EQ(tab.statusTitle(), text("backup.status.pausedTitle"));
  EXPECT_EQ(tab.statusSymbol(), "pause.circle.fill");
  EXPECT_EQ(tab.preferredHeight(), 660);
  EXPECT_TRUE(tab.massDeletionMessage().contains("40 things"));

  // Two presses make one answer.
  tab.answer(false);
  EXPECT_TRUE(tab.isAnswering());
  tab.answer(true);
  ASSERT_TRUE(world.runUntil([&] { return !tab.isAnswering(); }));
  world.settle();
  EXPECT_FALSE(tab.holdsMassDeletion());
  EXPECT_EQ(world.model->state().trackers.size(), 40u);  // put back, not sent
  EXPECT_EQ(tab.statusTitle(), text("backup.status.title"));
  EXPECT_EQ(tab.preferredHeight(), 560);
}

TEST(BackupTab, AnAnswerTheBookCannotTakeStillEnds) {
  StateStore::Options options;
  options.database.busyTimeoutMilliseconds = 0;
  BackupWorld world(nullptr, options);
  BackupTab tab(world.tabServices());
  tab.setModel(world.model.get());
  holdAMassDeletion(world);
  world.settle();
  world.services->stateStore().database().readMemory();
  sqlite3* blocker = nullptr;
  ASSERT_EQ(sqlite3_open((world.folder.path() / "book.sqlite").c_str(), &blocker), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(blocker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  tab.answer(true);
  ASSERT_TRUE(world.runUntil([&] { return !tab.isAnswering(); }));
  sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(blocker);
  EXPECT_TRUE(tab.holdsMassDeletion());
}

TEST(BackupInvitation, TheOfferCardAndTheReturningBlock) {
  BackupWorld world;
  BackupInvitation card;
  card.setModel(world.model.get());
  card.setNavigation(world.navigation.get());
  card.setAnswers(&world.services->backupOffer());
  EXPECT_EQ(card.declineText(), text("backup.offer.decline"));
  // As many declines as there are waits: this decline is the last.
  world.services->backupOffer().setDeclines(static_cast<std::int64_t>(AppModel::backupOfferWaits().size()));
  EXPECT_EQ(card.declineText(), text("backup.offer.declineForGood"));

  // The returning block changes no answer.
  const BackupOffer::Memory before = world.services->backupOffer().memory();
  card.openWizard();
  EXPECT_EQ(world.navigation->tab(), AppModel::SettingsTab::backup);
  EXPECT_TRUE(world.navigation->isBackupWizardPresented());
  EXPECT_EQ(world.services->backupOffer().memory(), before);

  world.navigation->setBackupWizardPresented(false);
  world.navigation->setTab(AppModel::SettingsTab::general);
  card.accept();
  EXPECT_EQ(world.navigation->tab(), AppModel::SettingsTab::backup);
  EXPECT_TRUE(world.navigation->isBackupWizardPresented());
  EXPECT_TRUE(world.services->backupOffer().isAnswered());
}

}  // namespace backup_tab_test
}  // namespace sorrelby
