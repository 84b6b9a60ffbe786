// The settings view and its tabs offscreen over the model on fakes: each tab loads
// without a warning, light and dark, in French and English, the agenda tab before
// calendar access is asked and once granted, and with its alert up; the reminders
// tab with one device, two and the denied notice; the profile tab with a wait zone; the
// settings window's keys that close it. Where SORRELBY_SHOTS names a folder, each
// drawing is saved there.

#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QCoreApplication>
#include <QTest>

#include <functional>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/settings/SettingsNavigation.h"
#include "Sorrelby/services/AppUpdater.h"
#include "tests/Sorrelby/settings/SettingsFixtures.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/support/DemoState.h"
#include "tests/support/FakeCalendarStore.h"
#include "tests/support/FakeSyncStatus.h"
#include "tests/support/FakeUpdateBackend.h"
#include "tests/support/RecordingNotificationCenter.h"
#include "tests/support/FakeClock.h"
#include "tests/Sorrelby/views/ViewWaits.h"
#include "Sorrelby/store/StateStore.h"
#include "core/state/ReaderProfile.h"

namespace sorrelby {
namespace settings_test {

using SettingsViewTest = ViewsTest;
using Access = CalendarService::Access;

void save(ViewsFixture& views, const QString& name) {
  if (const QByteArray folder = qgetenv("SORRELBY_SHOTS"); !folder.isEmpty()) {
    views.grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
  }
}

// An open occurrence booked after today: choosing a calendar moves it there.
GlobalState bookedAfterToday() {
  Occurrence booked;
  booked.id = "o1";
  booked.appointmentDate = ViewsFixture::today().adding(10);
  GlobalState state = DemoState::make(ViewsFixture::today(), "fr");
  state.occurrences.set("o1", Stamped<OccurrenceRecord>({"t1", booked}, "2025-03-05T09:00:00.000Z", "device"));
  return state;
}

TEST_F(SettingsViewTest, EachTabLoadsInBothAppearancesAndLanguages) {
  struct Stop {
    const char* name;
    const char* tab;
    Access access;
  };
  const Stop stops[] = {
      {"general", "general", Access::granted},     {"agenda-notAsked", "agenda", Access::notDetermined},
      {"agenda", "agenda", Access::granted},       {"agenda-denied", "agenda", Access::denied},
      {"calendars", "calendars", Access::granted}, {"reminders", "reminders", Access::granted},
      {"profile", "profile", Access::granted},     {"backup", "backup", Access::granted},
  };
  AppUpdater updater(std::make_shared<FakeUpdateBackend>(FakeUpdateBackend::Values{.available = false}));
  for (const bool dark : {false, true}) {
    for (const char* language : {"fr", "en"}) {
      for (const Stop& stop : stops) {
        const std::string where = std::string(stop.name) + (dark ? " dark " : " light ") + language;
        SCOPED_TRACE(where);
        ViewsFixture views(dark ? std::vector<std::string>{"-appearance", "dark"} : std::vector<std::string>{});
        addSettingsCalendars(views.calendarStore());
        views.setLanguage(language);
        views.model().setAgendaAccess(stop.access);
        views.navigation().setTab(*settingsTabFromRawText(stop.tab));
        auto* view = qobject_cast<QQuickItem*>(
            views.loadView("SettingsView", {{"updater", QVariant::fromValue(&updater)}}, 520, 700));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->implicitWidth(), 520);
        EXPECT_GT(view->implicitHeight(), 500);
        auto* strip = view->findChild<QObject*>("strip");
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->property("currentItem").value<QObject*>()->objectName(), QString("tab.") + stop.tab);
        save(views, QString("settings-%1-%2-%3").arg(stop.name, dark ? "dark" : "light", language));
      }
    }
  }
}

TEST_F(SettingsViewTest, AgendaAlertAndReadCalendars) {
  ViewsFixture views;
  addSettingsCalendars(views.calendarStore());
  // The read-calendars tab lists calendars once access is granted.
  views.model().setAgendaAccess(Access::granted);
  views.model().setState(bookedAfterToday());
  views.model().setMainAgendaChoice(AppModel::MainAgendaChoice::sorrelby());
  views.navigation().setTab(AppModel::SettingsTab::agenda);
  auto* view = qobject_cast<QQuickItem*>(views.loadView("SettingsView", {}, 520, 700));
  ASSERT_NE(view, nullptr);
  auto* alert = view->findChild<QObject*>("agendaChangeAlert");
  ASSERT_NE(alert, nullptr);
  EXPECT_FALSE(alert->property("visible").toBool());

  views.model().setMainAgendaChoice(AppModel::MainAgendaChoice::calendar("b-family"));
  ASSERT_TRUE(waitUntil([&] { return alert->property("opened").toBool(); }));
  EXPECT_EQ(alert->property("message").toString().toStdString(),
            views.model().agendaChangeNoticeText(BookingEvents::AgendaChange::toSystem, "Family."));
  save(views, "settings-agenda-alert");
  QMetaObject::invokeMethod(alert, "close");
  ASSERT_TRUE(waitUntil([&] { return !views.model().agendaChangeNotice(); }));

  // The read-calendars tab: a box per calendar, the main one not switchable.
  views.navigation().setTab(AppModel::SettingsTab::calendars);
  // The boxes are the tab's repeated items: found in the item tree, not among QObject children.
  QQuickItem* main = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (main = findItem(view, "calendar.b-family")) != nullptr; }));
  QQuickItem* other = findItem(view, "calendar.c-shared");
  ASSERT_NE(other, nullptr);
  main = findItem(main, "check");
  other = findItem(other, "check");
  ASSERT_TRUE(main != nullptr && other != nullptr);
  EXPECT_FALSE(main->property("enabled").toBool());
  EXPECT_TRUE(other->property("enabled").toBool());
  EXPECT_TRUE(main->property("checked").toBool());
}

TEST_F(SettingsViewTest, RemindersAndProfileStops) {
  struct Stop {
    const char* name;
    std::function<void(ViewsFixture&)> setUp;
  };
  const Stop stops[] = {
      {"reminders-oneDevice", [](ViewsFixture&) {}},
      {"reminders-twoDevices",
       [](ViewsFixture& views) {
         views.syncStatus().setPhase(SyncStatus::Phase::on);
         views.syncStatus().setDevices(std::vector<AccountDevice>{
             {views.services().stateStore().deviceId(), "Portable", "linux", "2025-01-01T00:00:00.000Z", std::nullopt,
              true},
             {"phone-1", "Téléphone d’Anne", "ios", "2025-02-01T00:00:00.000Z", std::nullopt, false}});
       }},
      {"reminders-denied",
       [](ViewsFixture& views) {
         views.notificationCenter().setStatus(NotificationCenter::AuthorizationStatus::denied);
       }},
      {"profile-waitZone",
       [](ViewsFixture& views) {
         ReaderProfile profile = views.model().state().readerProfile();
         profile.country = "FR";
         profile.postalCode = "69003";
         profile.birthYear = 1984;
         profile.attributes = {"car"};
         views.model().updateReaderProfile(profile);
       }},
  };
  for (const bool dark : {false, true}) {
    for (const char* language : {"fr", "en"}) {
      for (const Stop& stop : stops) {
        const std::string where = std::string(stop.name) + (dark ? " dark " : " light ") + language;
        SCOPED_TRACE(where);
        ViewsFixture views(dark ? std::vector<std::string>{"-appearance", "dark"} : std::vector<std::string>{});
        views.setLanguage(language);
        stop.setUp(views);
        views.navigation().setTab(QString(stop.name).startsWith("profile") ? AppModel::SettingsTab::profile
                                                                              : AppModel::SettingsTab::reminders);
        auto* view = qobject_cast<QQuickItem*>(views.loadView("SettingsView", {}, 520, 700));
        ASSERT_NE(view, nullptr);
        QCoreApplication::processEvents();
        views.mainExecutor().runPosted();
        if (QString(stop.name) == "reminders-denied") {
          ASSERT_TRUE(waitUntil([&] { return view->findChild<QQuickItem*>("denied")->isVisible(); }));
        }
        if (QString(stop.name) == "reminders-twoDevices") {
          EXPECT_TRUE(view->findChild<QQuickItem*>("device")->isVisible());
          EXPECT_FALSE(view->findChild<QQuickItem*>("thisDevice")->isVisible());
        }
        save(views, QString("settings-%1-%2-%3").arg(stop.name, dark ? "dark" : "light", language));
      }
    }
  }
}

// A row's label is drawn on its control's line, and the row is no taller than the
// taller of the two: a row layout left a wrapping label the height of a narrower first
// pass (three lines for the French "Me rappeler à") and the time picker a line lower.
TEST_F(SettingsViewTest, RowLabelsAreDrawnOnTheirControlsLine) {
  const std::function<void(QQuickItem*, std::vector<QQuickItem*>&)> labels = [&](QQuickItem* item,
                                                                                 std::vector<QQuickItem*>& out) {
    if (!item->isVisible()) return;
    if (item->objectName() == "rowLabel" && !item->property("text").toString().isEmpty()) out.push_back(item);
    for (QQuickItem* child : item->childItems()) labels(child, out);
  };
  std::size_t rows = 0;
  for (const char* language : {"fr", "en"}) {
    for (const char* tab : {"general", "agenda", "calendars", "reminders", "profile", "backup"}) {
      SCOPED_TRACE(std::string(language) + " " + tab);
      ViewsFixture views;
      addSettingsCalendars(views.calendarStore());
      views.setLanguage(language);
      views.model().setAgendaAccess(Access::granted);
      views.navigation().setTab(*settingsTabFromRawText(tab));
      auto* view = qobject_cast<QQuickItem*>(views.loadView("SettingsView", {}, 520, 700));
      ASSERT_NE(view, nullptr);
      views.mainExecutor().runPosted();
      ASSERT_TRUE(waitUntilSettled(views.window()));
      std::vector<QQuickItem*> found;
      labels(view, found);
      rows += found.size();
      for (QQuickItem* label : found) {
        SCOPED_TRACE(label->property("text").toString().toStdString());
        QQuickItem* row = label->parentItem();
        // Where its lines are drawn, by the label's alignment.
        const double lines = label->property("contentHeight").toDouble();
        const int alignment = label->property("verticalAlignment").toInt();
        const double slack = label->height() - lines;
        const double top = label->y() + (alignment == Qt::AlignVCenter ? slack / 2 : alignment == Qt::AlignBottom ? slack : 0);
        EXPECT_NEAR(top + lines / 2, row->height() / 2, 1.5);
        double tallest = lines;
        for (QQuickItem* other : row->childItems()) {
          if (other == label || !other->isVisible()) continue;
          tallest = std::max(tallest, other->height());
          EXPECT_NEAR(other->y() + other->height() / 2, row->height() / 2, 1.5) << other->metaObject()->className();
        }
        EXPECT_LE(row->height(), tallest + 1);
      }
    }
  }
  EXPECT_GT(rows, 20u);
}

// A picker is as wide as its longest answer: the French digest's "Chaque semaine" is
// never cut to the picker's floor.
// Each tab of the strip is as wide as its label ("Sauvegarde" was cut to a sixth of the
// window), and the whole strip shows within the window's fixed width.
TEST_F(SettingsViewTest, EveryTabShowsItsWholeLabel) {
  for (const char* language : {"fr", "en"}) {
    SCOPED_TRACE(language);
    ViewsFixture views;
    views.setLanguage(language);
    auto* view = qobject_cast<QQuickItem*>(views.loadView("SettingsView", {}, 520, 700));
    ASSERT_NE(view, nullptr);
    auto* strip = qobject_cast<QQuickItem*>(view->findChild<QObject*>("strip"));
    ASSERT_NE(strip, nullptr);
    const int tabs = strip->property("count").toInt();
    for (int i = 0; i < tabs; ++i) {
      QQuickItem* tab = nullptr;
      ASSERT_TRUE(QMetaObject::invokeMethod(strip, "itemAt", Q_RETURN_ARG(QQuickItem*, tab), Q_ARG(int, i)));
      ASSERT_NE(tab, nullptr);
      SCOPED_TRACE(tab->objectName().toStdString());
      EXPECT_GE(tab->width(), tab->implicitWidth());
      const QRectF inStrip = tab->mapRectToItem(strip, QRectF(0, 0, tab->width(), tab->height()));
      EXPECT_GE(inStrip.left(), 0);
      EXPECT_LE(inStrip.right(), strip->width());
    }
    EXPECT_EQ(tabs, 6);
  }
}

TEST_F(SettingsViewTest, APickerIsAsWideAsItsLongestAnswer) {
  ViewsFixture views;
  views.navigation().setTab(AppModel::SettingsTab::reminders);
  auto* view = qobject_cast<QQuickItem*>(views.loadView("SettingsView", {}, 520, 700));
  ASSERT_NE(view, nullptr);
  QQuickItem* box = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (box = findItem(findItem(view, "digest"), "box")) != nullptr; }));
  const double widest = box->property("widestChoice").toDouble();
  EXPECT_GT(widest, 60);
  EXPECT_GE(box->width(), widest + box->property("leftPadding").toDouble() + box->property("rightPadding").toDouble());
}

// Escape, where no control takes it, and Ctrl+W close the settings window, as its close
// button does: the window hides and the model hears that it went.
TEST_F(SettingsViewTest, EscapeAndCtrlWCloseTheSettingsWindow) {
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  ViewsFixture views;
  auto* window = qobject_cast<QQuickWindow*>(views.loadView("SettingsWindow"));
  ASSERT_NE(window, nullptr);
  for (const Case& each : {Case{"Escape", Qt::Key_Escape, Qt::NoModifier}, Case{"Ctrl+W", Qt::Key_W, Qt::ControlModifier}}) {
    SCOPED_TRACE(each.name);
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "present"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, kViewWaitLimit));
    ASSERT_TRUE(views.navigation().isShown());
    QTest::keyClick(window, each.key, each.modifiers);
    EXPECT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    EXPECT_FALSE(views.navigation().isShown());
  }
  // The offscreen platform cannot raise a window, and says so each time one is presented.
  for (const QString& warning : QtWarnings::take()) {
    EXPECT_TRUE(warning.contains("does not support raise()")) << warning.toStdString();
  }
}

}  // namespace
}  // namespace sorrelby
