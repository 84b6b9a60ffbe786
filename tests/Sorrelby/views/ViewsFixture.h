#pragma once
// The views' test fixture, shared by the GoogleTest program and the Qt Quick Test
// runner: a QGuiApplication on the offscreen platform with the software renderer, the
// model on fakes (a calendar store and a notification centre in memory, user defaults
// in memory, a book in a temporary folder) holding the demonstration state
// (DemoState), its shell, the views over a desktop that says nothing until the test
// says it, the source tree's resources as the main bundle, the clock at a fixed
// Wednesday 10:00 in Europe/Paris, and French (setLanguage switches). Every QML or
// JavaScript warning fails the test that caused it, unless it is caught on purpose.

#include <gtest/gtest.h>

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <string>
#include <vector>

#include "Sorrelby/model/AppServices.h"
#include "core/values/CalendarDate.h"
#include "core/values/Instant.h"

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace sorrelby {

class AppModel;
class SettingsNavigation;
class DetailSheet;
class NewsReader;
class AddSheetRequests;
class ContactSheetRequests;
class TypesSheetRequests;
class AppShell;
class FakeAppearanceSource;
class FakeCalendarStore;
class FakeClock;
class FakeMainExecutor;
class FakeSyncStatus;
class RecordingNotificationCenter;
class FakeMainExecutor;
namespace testing {
class FakeBackupService;
}
class FolderBundle;
class MemoryUserDefaults;
class Views;
struct ModelOnFakes;

// The first item under `item` (itself included) named `name`; null when none is.
QQuickItem* findItem(QQuickItem* item, const QString& name);

// The environment of the views' tests (offscreen, the software renderer, Paris), and
// the warnings' recorder; before the QGuiApplication is made.
void setViewsTestEnvironment();
// The one QGuiApplication of a GoogleTest program, made with that environment.
void ensureViewsTestApplication();

// The warnings Qt reported since the last take, with a failure for each that no test
// took by the end of the test (GoogleTest) or the run (Qt Quick Test).
class QtWarnings {
 public:
  static void install();
  static QStringList take();
};

// A GoogleTest test of the views: it fails when Qt warned during it and the test did
// not take the warnings.
class ViewsTest : public ::testing::Test {
 protected:
  void TearDown() override;
};

// How many items under `item` (itself included) have a name that starts with `prefix`.
int countItemsNamed(QQuickItem* item, const QString& prefix);

class ViewsFixture {
 public:
  // Wednesday 5 March 2025, 10:00 in Paris.
  static constexpr Instant fixedNow = Instant::fromSeconds(1'741'165'200);

  // `launchArguments` as the program's ("-appearance", "dark").
  explicit ViewsFixture(const std::vector<std::string>& launchArguments = {});
  ~ViewsFixture();

  // "fr" or "en": the string table, the formatting locale (fr_FR, en_GB) and the
  // demonstration state's titles.
  void setLanguage(const std::string& language);
  // Today in the fixture: Wednesday 2025-03-05.
  static CalendarDate today();

  MemoryUserDefaults& defaults();
  FakeAppearanceSource& desktop() { return *desktop_; }
  FakeClock& clock();
  // The main thread's queue of the model's services, and the backup service the sync
  // driver talks to (a fake in process; nobody is signed in at first).
  FakeMainExecutor& main();
  testing::FakeBackupService& backupService();
  FakeCalendarStore& calendarStore();
  // The settings views' tests: the backup account's devices, the notification permission, the main queue.
  FakeSyncStatus& syncStatus();
  RecordingNotificationCenter& notificationCenter();
  FakeMainExecutor& mainExecutor();
  AppModel& model();
  // The settings window's navigation, made with the model and given to QML.
  SettingsNavigation& navigation();
  // The item detail sheet's question, made with the model and given to QML.
  DetailSheet& detailSheet();
  // The news reader's open article, made with the model and given to QML.
  NewsReader& newsReader();
  // What the next add sheet opens with, made with the model and given to QML.
  AddSheetRequests& addSheetRequests();
  // The contact, group and categories sheets asked for, made with the model and given to QML.
  ContactSheetRequests& contactSheets();
  TypesSheetRequests& typesSheets();
  // The services the model was made over.
  AppServices& services();
  AppShell& shell();
  Views& views() { return *views_; }
  QQmlEngine& engine() { return *engine_; }
  std::shared_ptr<const FolderBundle> bundle() const { return bundle_; }

  // Makes the module's type `name` ("Alert", "Main") with these properties: a window
  // itself, or an item or popup inside a themed host window of `width` by `height`
  // (a popup opened). Null, with the warnings that say why, when it cannot be made.
  QObject* loadView(const QString& name, const QVariantMap& properties = {}, int width = 800, int height = 600);
  // Makes an object from QML text (which imports Sorrelby and Qt Quick), the same way.
  QObject* loadText(const QByteArray& qml, const QVariantMap& properties = {}, int width = 800, int height = 600);
  // The window the last view is in.
  QQuickWindow* window() const { return window_; }
  // The window as drawn now.
  QImage grab();

 private:
  bool application_;
  std::shared_ptr<const FolderBundle> bundle_;
  std::unique_ptr<ModelOnFakes> world_;
  std::unique_ptr<FakeAppearanceSource> desktop_;
  std::unique_ptr<Views> views_;
  std::unique_ptr<QQmlEngine> engine_;
  std::vector<QObject*> made_;
  QQuickWindow* window_ = nullptr;
};

}  // namespace sorrelby
