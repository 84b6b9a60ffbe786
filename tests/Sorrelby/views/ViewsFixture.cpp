#include "tests/Sorrelby/views/ViewsFixture.h"

#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <filesystem>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/AppServices.h"
#include "Sorrelby/resources/BackupServiceAddress.h"
#include "Sorrelby/shell/AppShell.h"
#include "Sorrelby/services/PresenceReporter.h"
#include "Sorrelby/views/shell/Views.h"
#include "tests/support/DemoState.h"
#include "tests/support/FakeAppearanceSource.h"
#include "tests/support/FakeBackupService.h"
#include "tests/support/FakeCalendarStore.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSyncStatus.h"
#include "tests/support/MemoryUserDefaults.h"
#include "tests/support/RecordingNotificationCenter.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/SettableAppActivity.h"
#include "tests/support/TempFolder.h"
#include "tests/support/FakeSyncNoticeSource.h"
#include "Sorrelby/shell/SyncNoticeBannerState.h"
#include "Sorrelby/views/shell/ShellViewTypes.h"
#include "Sorrelby/settings/SettingsNavigation.h"
#include "Sorrelby/views/detail/DetailSheetTypes.h"
#include "Sorrelby/views/news/NewsReaderTypes.h"
#include "Sorrelby/views/editor/AddSheetRequestsTypes.h"
#include "Sorrelby/views/contacts/ContactSheetRequestsTypes.h"
#include "Sorrelby/views/editor/TypesSheetRequestsTypes.h"
#include "Sorrelby/views/settings/NavigationTypes.h"

namespace sorrelby {
namespace {

QMutex warningsMutex;
QStringList& caught() {
  static QStringList warnings;
  return warnings;
}

void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  QString where;
  if (context.file) where = QString(" (%1:%2)").arg(context.file).arg(context.line);
  std::fprintf(stderr, "Qt warning: %s%s\n", qPrintable(message), qPrintable(where));
  QMutexLocker lock(&warningsMutex);
  caught().append(message);
}

}  // namespace

// The model of one run over fakes, its services and its shell.
struct ModelOnFakes {
  ModelOnFakes(const std::vector<std::string>& launchArguments, std::shared_ptr<const ResourceBundle> bundle)
      : defaults(launchArguments) {
    defaults.set(PresenceReporter::enabledKey, false);  // nothing goes out
    defaults.set(BackupServiceAddress::defaultsKey, std::string("https://backup.test"));
    DeviceIdentity::Sources identity;
    identity.machineIdFiles = {};
    identity.machineInfoFile = folder.path() / "no-machine-info";
    identity.hostName = [] { return std::optional<std::string>("views-test"); };
    services = std::make_unique<AppServices>(AppServices::Platform{
        .calendarStore = calendarStore,
        .notificationCenter = notificationCenter,
        .defaults = defaults,
        .clock = clock,
        .main = main,
        .session = backupService.transport(),
        .bundle = std::move(bundle),
        .activity = activity,
        .dataFolder = folder.path(),
        .identity = identity,
    });
    model = std::make_unique<AppModel>(services->services(&syncStatus));
    navigation = std::make_unique<SettingsNavigation>(*model);
    detailSheet = std::make_unique<DetailSheet>(*model, defaults);
    newsReader = std::make_unique<NewsReader>(*model);
    addSheetRequests = std::make_unique<AddSheetRequests>(*model);
    contactSheets = std::make_unique<ContactSheetRequests>(*model);
    typesSheets = std::make_unique<TypesSheetRequests>(*model);
    AppShell::Options options;
    options.lastPass = AppDelegate::driverPass(services->cloud());
    shell = std::make_unique<AppShell>(*model, services->stateStore(), services->defaults(), options);
  }
  ~ModelOnFakes() {
    shell.reset();
    typesSheets.reset();
    contactSheets.reset();
    addSheetRequests.reset();
    newsReader.reset();
    detailSheet.reset();
    navigation.reset();
    model.reset();
    services.reset();
  }

  TempFolder folder;
  MemoryUserDefaults defaults;
  FakeMainExecutor main;
  FakeClock clock{ViewsFixture::fixedNow, "Europe/Paris", &main};
  FakeCalendarStore calendarStore{main};
  RecordingNotificationCenter notificationCenter{main};
  SettableAppActivity activity;
  FakeSyncStatus syncStatus;
  std::shared_ptr<testing::RecordingTransport> transport = std::make_shared<testing::RecordingTransport>();
  // The backup service the sync driver talks to, at the address set in the settings.
  testing::FakeBackupService backupService{testing::FakeBackupService::Settings{
      .baseURL = "https://backup.test", .now = ViewsFixture::fixedNow}};
  std::unique_ptr<AppServices> services;
  std::unique_ptr<AppModel> model;
  std::unique_ptr<SettingsNavigation> navigation;
  std::unique_ptr<DetailSheet> detailSheet;
  std::unique_ptr<NewsReader> newsReader;
  std::unique_ptr<AddSheetRequests> addSheetRequests;
  std::unique_ptr<ContactSheetRequests> contactSheets;
  std::unique_ptr<TypesSheetRequests> typesSheets;
  std::unique_ptr<AppShell> shell;
  // The sync notice banner's state, over a source that shows no notice.
  FakeSyncNoticeSource notices;
  std::unique_ptr<SyncNoticeBannerState> banner;
};

void QtWarnings::install() { qInstallMessageHandler(recordMessage); }

QStringList QtWarnings::take() {
  QMutexLocker lock(&warningsMutex);
  QStringList warnings;
  warnings.swap(caught());
  return warnings;
}

void setViewsTestEnvironment() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_QUICK_BACKEND", "software", 1);
  setenv("TZ", "Europe/Paris", 1);
  // Nothing of the desktop this runs on: its fonts' settings, its style, its scale.
  setenv("QT_QUICK_CONTROLS_STYLE", "Fusion", 1);
  unsetenv("QT_SCALE_FACTOR");
  // A runtime folder of the tests' own, which Qt asks for.
  static const std::string runtime = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "sorrelby-views-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return std::string(made ? made : "/tmp");
  }();
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  unsetenv("QT_FONT_DPI");
  QtWarnings::install();
}

void ensureViewsTestApplication() {
  if (QGuiApplication::instance()) return;
  setViewsTestEnvironment();
  static int argc = 1;
  static char name[] = "views_tests";
  static char* argv[] = {name, nullptr};
  // Kept to the end of the process and never destroyed: destroyed among the static
  // objects at exit, it would reach Qt's per-thread storage already gone.
  new QGuiApplication(argc, argv);
}

void ViewsTest::TearDown() {
  const QStringList warnings = QtWarnings::take();
  EXPECT_TRUE(warnings.isEmpty()) << "Qt warned: " << warnings.join("\n").toStdString();
}

ViewsFixture::ViewsFixture(const std::vector<std::string>& launchArguments)
    : application_((ensureViewsTestApplication(), true)),
      bundle_(std::make_shared<FolderBundle>(std::filesystem::path(SORRELBY_SOURCE_DIR) / "resources")),
      desktop_(std::make_unique<FakeAppearanceSource>()) {
  Calendar::setCurrent(Calendar::inZone("Europe/Paris"));
  ResourceBundle::setMain(bundle_, "fr");
  setFormattingLocale("fr_FR");
  world_ = std::make_unique<ModelOnFakes>(launchArguments, bundle_);
  world_->model->setState(DemoState::make(today(), "fr"));
  world_->banner = std::make_unique<SyncNoticeBannerState>(world_->notices, *world_->model, world_->clock);
  SyncNoticesSingleton::provide(world_->banner.get());
  SettingsNavigationSingleton::provide(world_->navigation.get());
  DetailSheetSingleton::provide(world_->detailSheet.get());
  NewsReaderSingleton::provide(world_->newsReader.get());
  AddSheetRequestsSingleton::provide(world_->addSheetRequests.get());
  ContactSheetRequestsSingleton::provide(world_->contactSheets.get());
  TypesSheetRequestsSingleton::provide(world_->typesSheets.get());
  views_ = std::make_unique<Views>(world_->defaults, *desktop_, bundle_);
  views_->setModel(world_->model.get(), world_->services.get());
  views_->setShell(world_->shell.get());
  engine_ = std::make_unique<QQmlEngine>();
  views_->install(*engine_);
}

CalendarDate ViewsFixture::today() { return CalendarDate::fromYearMonthDay(2025, 3, 5); }
MemoryUserDefaults& ViewsFixture::defaults() { return world_->defaults; }
FakeClock& ViewsFixture::clock() { return world_->clock; }
FakeMainExecutor& ViewsFixture::main() { return world_->main; }
testing::FakeBackupService& ViewsFixture::backupService() { return world_->backupService; }
FakeCalendarStore& ViewsFixture::calendarStore() { return world_->calendarStore; }
FakeSyncStatus& ViewsFixture::syncStatus() { return world_->syncStatus; }
RecordingNotificationCenter& ViewsFixture::notificationCenter() { return world_->notificationCenter; }
FakeMainExecutor& ViewsFixture::mainExecutor() { return world_->main; }
AppModel& ViewsFixture::model() { return *world_->model; }
SettingsNavigation& ViewsFixture::navigation() { return *world_->navigation; }
DetailSheet& ViewsFixture::detailSheet() { return *world_->detailSheet; }
NewsReader& ViewsFixture::newsReader() { return *world_->newsReader; }
AddSheetRequests& ViewsFixture::addSheetRequests() { return *world_->addSheetRequests; }
ContactSheetRequests& ViewsFixture::contactSheets() { return *world_->contactSheets; }
TypesSheetRequests& ViewsFixture::typesSheets() { return *world_->typesSheets; }
AppServices& ViewsFixture::services() { return *world_->services; }
AppShell& ViewsFixture::shell() { return *world_->shell; }

ViewsFixture::~ViewsFixture() {
  for (auto it = made_.rbegin(); it != made_.rend(); ++it) delete *it;
  made_.clear();
  engine_.reset();
  views_.reset();
  world_.reset();
  ResourceBundle::setMain(nullptr);
  setFormattingLocale(std::nullopt);
  Calendar::setCurrent(std::nullopt);
}

void ViewsFixture::setLanguage(const std::string& language) {
  ResourceBundle::setMain(bundle_, language);
  setFormattingLocale(language == "en" ? "en_GB" : "fr_FR");
  world_->model->setState(DemoState::make(today(), language));
}

QObject* ViewsFixture::loadText(const QByteArray& qml, const QVariantMap& properties, int width, int height) {
  QQmlComponent component(engine_.get());
  component.setData(qml, QUrl("qrc:/tests/View.qml"));
  if (component.isError()) {
    for (const auto& error : component.errors()) qWarning("%s", qPrintable(error.toString()));
    return nullptr;
  }
  QObject* made = component.createWithInitialProperties(properties);
  if (!made) {
    for (const auto& error : component.errors()) qWarning("%s", qPrintable(error.toString()));
    return nullptr;
  }
  if (auto* window = qobject_cast<QQuickWindow*>(made)) {
    made_.push_back(made);
    window_ = window;
    window->show();
    window->requestActivate();
    return made;
  }
  QQmlComponent host(engine_.get());
  host.setData("import QtQuick\nimport Sorrelby\nThemedWindow { visible: true }", QUrl("qrc:/tests/Host.qml"));
  auto* window = qobject_cast<QQuickWindow*>(host.create());
  if (!window) {
    for (const auto& error : host.errors()) qWarning("%s", qPrintable(error.toString()));
    delete made;
    return nullptr;
  }
  made_.push_back(window);
  window_ = window;
  window->resize(width, height);
  window->show();
  window->requestActivate();
  made->setParent(window);
  if (auto* item = qobject_cast<QQuickItem*>(made)) {
    item->setParentItem(window->contentItem());
  } else if (made->metaObject()->indexOfProperty("parent") >= 0) {
    // A popup: shown over the host window.
    made->setProperty("parent", QVariant::fromValue(window->contentItem()));
    QMetaObject::invokeMethod(made, "open");
  }
  return made;
}

QObject* ViewsFixture::loadView(const QString& name, const QVariantMap& properties, int width, int height) {
  return loadText(QString("import QtQuick\nimport Sorrelby\n%1 {}\n").arg(name).toUtf8(), properties, width, height);
}

QImage ViewsFixture::grab() {
  if (!window_) return {};
  return window_->grabWindow();
}

QQuickItem* findItem(QQuickItem* item, const QString& name) {
  if (!item) return nullptr;
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = findItem(child, name)) return found;
  }
  return nullptr;
}

int countItemsNamed(QQuickItem* item, const QString& prefix) {
  if (!item) return 0;
  int count = item->objectName().startsWith(prefix) ? 1 : 0;
  for (QQuickItem* child : item->childItems()) count += countItemsNamed(child, prefix);
  return count;
}

}  // namespace sorrelby
