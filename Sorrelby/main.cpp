// The program: the platform's stand-ins, the main bundle and its language, the
// services, the model (empty, loading), the book, read on a thread of its own while
// the main window is made, draws its first frame and makes its screens, then
// installed into the model. Until the book is read the window shows that it is,
// and there is nothing to edit. A book that cannot be opened or read takes the model
// away: the window then says why, and nothing is ever written.

#include <QDBusConnection>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Sorrelby/contacts/ContactSheetRequests.h"
#include "Sorrelby/detail/DetailSheet.h"
#include "Sorrelby/news/NewsReader.h"
#include "Sorrelby/editor/AddSheetRequests.h"
#include "Sorrelby/editor/ThingAssistant.h"
#include "Sorrelby/editor/TypesSheetRequests.h"
#include "Sorrelby/formatting/AppLanguage.h"
#include "Sorrelby/formatting/QtResourceBundle.h"
#include "Sorrelby/model/AppLanguageOverride.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/AppServices.h"
#include "Sorrelby/model/UndoStack.h"
#include "Sorrelby/program/AllocatorSettings.h"
#include "Sorrelby/program/BookLoad.h"
#include "Sorrelby/program/ProgramShell.h"
#include "Sorrelby/program/ShiftedClock.h"
#include "Sorrelby/program/StartTimeline.h"
#include "Sorrelby/program/TestHook.h"
#include "Sorrelby/program/TestService.h"
#include "Sorrelby/resources/ApiHostBundle.h"
#include "Sorrelby/services/AppBadge.h"
#include "Sorrelby/settings/AssistantSettings.h"
#include "Sorrelby/settings/SettingsNavigation.h"
#include "Sorrelby/shell/AppShell.h"
#include "Sorrelby/shell/CloudSyncNotices.h"
#include "Sorrelby/shell/SyncNoticeBannerState.h"
#include "Sorrelby/shell/QuitSignals.h"
#include "Sorrelby/services/WebPages.h"
#include "Sorrelby/store/BookDatabase.h"
#include "Sorrelby/store/DataFolder.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/views/contacts/ContactSheetRequestsTypes.h"
#include "Sorrelby/views/detail/DetailSheetTypes.h"
#include "Sorrelby/views/news/NewsReaderTypes.h"
#include "Sorrelby/views/editor/AddSheetRequestsTypes.h"
#include "Sorrelby/views/editor/AddSheets.h"
#include "Sorrelby/views/editor/TypesSheetRequestsTypes.h"
#include "Sorrelby/views/settings/NavigationTypes.h"
#include "Sorrelby/views/shell/ScreenshotTour.h"
#include "Sorrelby/views/shell/ShellViewTypes.h"
#include "Sorrelby/views/shell/Views.h"
#include "Sorrelby/views/theme/Theme.h"
#include "platform/activity/AppActivity.h"
#include "platform/appearance/PortalAppearanceSource.h"
#include "platform/assistant/ServerLanguageModel.h"
#include "platform/calendars/VdirCalendarStore.h"
#include "platform/credentials/SecretServiceCredentialStore.h"
#include "platform/defaults/SettingsUserDefaults.h"
#include "platform/http/CurlTransport.h"
#include "platform/http/ServiceTransport.h"
#include "platform/instance/SingleInstance.h"
#include "platform/network/QtNetworkMonitor.h"
#include "platform/notifications/FreedesktopNotificationCenter.h"
#include "platform/notifications/LauncherEntryBadge.h"
#include "platform/time/QtMainExecutor.h"
#include "platform/time/SystemClock.h"

namespace sorrelby {
namespace {

// The stand-ins the services are made over; they go when the book cannot be opened,
// so that a run without a book neither watches calendars nor posts reminders.
struct Platform {
  Platform(UserDefaults& defaults, Clock& clock, MainExecutor& main, const std::filesystem::path& dataFolder)
      : calendarStore(defaults, clock, main),
        notificationCenter(QDBusConnection::sessionBus(), dataFolder, clock, main),
        dockBadge(QDBusConnection::sessionBus()) {}

  VdirCalendarStore calendarStore;
  FreedesktopNotificationCenter notificationCenter;
  LauncherEntryBadge dockBadge;
  SecretServiceCredentialStore credentials;
  QtNetworkMonitor network;
};

// The sheets the contacts screen and the thing form ask for (the contact and group
// editors, the categories sheet), made with the model, telling it whether one is open,
// and given to QML for as long as they live.
struct SheetRequests {
  explicit SheetRequests(AppModel& model) : contacts(model), types(model) {
    ContactSheetRequestsSingleton::provide(&contacts);
    TypesSheetRequestsSingleton::provide(&types);
  }
  ~SheetRequests() {
    ContactSheetRequestsSingleton::provide(nullptr);
    TypesSheetRequestsSingleton::provide(nullptr);
  }
  SheetRequests(const SheetRequests&) = delete;
  SheetRequests& operator=(const SheetRequests&) = delete;

  ContactSheetRequests contacts;
  TypesSheetRequests types;
};

std::vector<std::string> launchArguments(const QStringList& arguments) {
  std::vector<std::string> result;
  for (qsizetype i = 1; i < arguments.size(); ++i) result.push_back(arguments[i].toStdString());
  return result;
}

int run(QGuiApplication& application) {
  // The test-only driver's argument is no link and no setting.
  const QStringList arguments = TestHook::withoutTestArguments(application.arguments());
  const auto defaultsFile = SettingsUserDefaults::standardFile();
  const auto dataFolder = DataFolder::standardLocation();
  if (!defaultsFile || !dataFolder) {
    std::fputs("sorrelby: neither XDG_CONFIG_HOME, XDG_DATA_HOME nor HOME names a folder to keep data in\n",
               stderr);
    return 1;
  }
  // One program per data folder: a later launch hands its arguments over and ends.
  SingleInstance instance(QString::fromStdString(dataFolder->string()));
  if (const auto forwarded = forwardToFirstInstance(instance, arguments)) return *forwarded;

  SettingsUserDefaults defaults(*defaultsFile,
                                SettingsUserDefaults::Options{.launchArguments =
                                                                  launchArguments(arguments)});

  ApplicationStateActivity activity;
  QObject::connect(&application, &QGuiApplication::applicationStateChanged, &activity,
                   &ApplicationStateActivity::setState);
  activity.setState(application.applicationState());

  // The program's own resources, compiled in, and the language it runs in.
  std::shared_ptr<const ResourceBundle> bundle = std::make_shared<QtResourceBundle>();
  // With "--test-service=<loopback host:port>" (end-to-end tests only): the backup
  // service the program speaks to, and the certificate it trusts besides the system's.
  std::optional<TestService> testService;
  std::shared_ptr<HttpTransport> session;
  try {
    testService = TestService::from(application.arguments());
    const std::optional<std::string> extraCertificate =
        testService ? testService->certificatePEM : std::optional<std::string>();
    // Https everywhere; plain http only to a service on this computer that the user
    // set in the settings, by an address checked there and again on every request.
    session = std::make_shared<ServiceTransport>(
        std::make_shared<CurlTransport>(CurlTransport::Settings{.extraTrustedCertificatePEM = extraCertificate}),
        std::make_shared<CurlTransport>(
            CurlTransport::Settings{.extraTrustedCertificatePEM = extraCertificate, .allowsLoopbackHttp = true}));
  } catch (const std::invalid_argument& refusal) {
    std::fprintf(stderr, "sorrelby: %s\n", refusal.what());
    return 1;
  }
  if (testService) bundle = std::make_shared<ApiHostBundle>(bundle, testService->apiHost);
  ResourceBundle::setMain(bundle, readAppLanguageOverride(defaults));

  SystemClock systemClock;
  // With "--test-now=<moment>" (end-to-end tests only): the run starts at that moment.
  std::optional<ShiftedClock> shiftedClock;
  if (const auto start = ShiftedClock::startFrom(application.arguments())) shiftedClock.emplace(systemClock, *start);
  Clock& clock = shiftedClock ? static_cast<Clock&>(*shiftedClock) : systemClock;
  QtMainExecutor main;
  auto platform = std::make_unique<Platform>(defaults, clock, main, *dataFolder);
  std::unique_ptr<AppServices> services;
  // The book is read, and its listing worked out, on a thread of its own from the
  // moment the model is made, on every core it can take, while the window loads, draws
  // its first frame and makes the screens over the loading model. Nothing edits the
  // state meanwhile (the model is made loading, and takes no edit until the book is
  // in). What the read gives is taken once the window has drawn its first frame and
  // the screens are made (`takeBook`, set below with the window). The read ends
  // before the services go (the load goes first).
  struct PendingBook {
    std::optional<BookLoad::Result> result;
    bool drawn = false;
    bool settled = false;
    std::function<void()> takeBook;
  } pending;
  BookLoad load;
  const auto startReading = [&] {
    if (!services) return;
    const auto moment = [&clock, today = AppModel::todayOverrideIn(defaults)] {
      return AppModel::listingMomentAt(clock.now(), today);
    };
    load.start(services->stateStore(), moment, [&pending](BookLoad::Result result) {
      pending.result = std::move(result);
      if (pending.takeBook) pending.takeBook();
    });
  };
  std::unique_ptr<AppModel> model;
  // The settings window's navigation, made with the model and following its requests.
  std::unique_ptr<SettingsNavigation> navigation;
  // The item detail sheet's question, made with the model and following its requests.
  std::unique_ptr<DetailSheet> detailSheet;
  // The news reader's open article, made with the model and telling it.
  std::unique_ptr<NewsReader> newsReader;
  // What the next add sheet opens with, made with the model and following its requests.
  std::unique_ptr<AddSheetRequests> addSheetRequests;

  // The contact, group and categories sheets asked for, made with the model.
  std::unique_ptr<SheetRequests> sheetRequests;

  std::unique_ptr<AppShell> shell;
  std::unique_ptr<AppBadge> badge;
  try {
    services = std::make_unique<AppServices>(AppServices::Platform{
        .calendarStore = platform->calendarStore,
        .notificationCenter = platform->notificationCenter,
        .defaults = defaults,
        .clock = clock,
        .main = main,
        .session = session,
        .bundle = bundle,
        .activity = activity,
        .dataFolder = *dataFolder,
        .credentials = &platform->credentials,
        .network = &platform->network,
    });
    // The book is read once the window is up; until then the shell is loading.
    shell = std::make_unique<AppShell>(defaults, programShellOptions(services->cloud()));
  } catch (const StateStore::Unavailable& unavailable) {
    std::fprintf(stderr, "sorrelby: %s\n", unavailable.what());
    shell = std::make_unique<AppShell>(unavailable);
  } catch (const BookDatabase::Failure& unreadable) {
    std::fprintf(stderr, "sorrelby: the book cannot be read, %s\n", unreadable.message().c_str());
    shell = std::make_unique<AppShell>(unreadable);
  }
  if (!services) platform.reset();

  QuitSignals quitSignals;
  QObject::connect(&quitSignals, &QuitSignals::received, shell.get(), &AppShell::requestQuit);
  QObject::connect(shell.get(), &AppShell::finished, &application, [](int status) { QCoreApplication::exit(status); });

  // Made for the screens, with the model: the sync notice banner over the driver,
  // and the add sheet's assistant over the model server on this computer that the
  // user named in the settings (none until then: the sheet offers no reading); the
  // assistant goes before the model it reads the clock of.
  std::unique_ptr<CloudSyncNotices> notices;
  std::unique_ptr<SyncNoticeBannerState> banner;
  ServerLanguageModel languageModel(main);
  std::unique_ptr<ThingAssistant> assistant;

  // The views: the theme over the desktop's appearance, the fonts, the icons, the model and the shell.
  PortalAppearanceSource desktop(QDBusConnection::sessionBus());
  Views views(defaults, desktop, bundle);
  views.setShell(shell.get());
  // The model exists before the book is read, empty and loading (it takes no edit):
  // QML takes its singletons once, and the screens their services when they are
  // made, which is while the read runs, behind the line saying so.
  if (services) {
    model = std::make_unique<AppModel>(services->services(), AppModel::BookPending{});
    navigation = std::make_unique<SettingsNavigation>(*model);
    SettingsNavigationSingleton::provide(navigation.get());
    detailSheet = std::make_unique<DetailSheet>(*model, defaults);
    DetailSheetSingleton::provide(detailSheet.get());
    newsReader = std::make_unique<NewsReader>(*model);
    NewsReaderSingleton::provide(newsReader.get());
    addSheetRequests = std::make_unique<AddSheetRequests>(*model);
    AddSheetRequestsSingleton::provide(addSheetRequests.get());

    sheetRequests = std::make_unique<SheetRequests>(*model);
  }
  views.setModel(model.get(), services.get());
  // The read starts at once: its threads and the window's loading share the cores.
  startReading();

  // The window's undo stack, attached to the model once the window is shown: what
  // the model commits before that keeps no undo step.
  UndoStack undoStack;
  ProgramShell programShell(*shell, nullptr, instance);
  // Pages of the web (the backup account's site) open in the desktop's default browser.
  setWebPageOpener([](const std::string& url) { return QDesktopServices::openUrl(QUrl(QString::fromStdString(url))); });
  QQmlApplicationEngine engine;
  views.install(engine);
  QObject::connect(
      &engine, &QQmlApplicationEngine::objectCreationFailed, &application, [] { QCoreApplication::exit(1); },
      Qt::QueuedConnection);
  engine.load(QUrl(Views::mainWindowUrl()));
  programShell.launch(engine, arguments);
  auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());

  // With "--test-hook=<socket>": the end-to-end tests' driver of the window.
  std::unique_ptr<TestHook> testHook;
  if (const auto hookSocket = TestHook::socketFrom(application.arguments()); hookSocket && window) {
    testHook = std::make_unique<TestHook>(*window, *hookSocket, [&shell] { shell->requestQuit(); });
  }
  // With "-screenshotTour <folder>": the tour's pictures, then the end of the run,
  // from the book as read.
  std::unique_ptr<ScreenshotTour> tour;
  const auto tourFolder = ScreenshotTour::folderFrom(defaults);

  // Once the first frame is drawn, while the book is read: what the screens take when
  // they are made, then the screens themselves, over the loading model and hidden
  // behind the line saying that the book is read (Main.qml). Once.
  bool screensPrepared = false;
  const auto prepareScreens = [&] {
    if (screensPrepared || !model) return;
    screensPrepared = true;
    notices = std::make_unique<CloudSyncNotices>(services->cloud());
    banner = std::make_unique<SyncNoticeBannerState>(*notices, *model, clock);
    SyncNoticesSingleton::provide(banner.get());
    AssistantSettings::provide(&languageModel, &platform->credentials);
    assistant = std::make_unique<ThingAssistant>(languageModel, services->clock(), services->main(),
                                                 CategoryStyles::shared(), ThingAssistant::promptFile());
    AddSheets::provide(assistant.get());
    if (window != nullptr) window->setProperty("screensWanted", true);
  };

  // The end of the start, once the book is read (or could not be), or at once
  // without a book: the book into the model and what goes with it, then the window
  // shows it.
  const auto settle = [&](std::optional<BookLoad::Result> result) {
    if (result && std::holds_alternative<BookDatabase::Failure>(*result)) {
      const auto& unreadable = std::get<BookDatabase::Failure>(*result);
      std::fprintf(stderr, "sorrelby: the book cannot be read, %s\n", unreadable.message().c_str());
      shell->failLoad(unreadable);
      // The screens made over the model go first (their loader let them go when the
      // shell stopped loading), then the model, what was made for it and the services.
      if (window != nullptr) delete window->findChild<QObject*>(QStringLiteral("rootView"));
      SyncNoticesSingleton::provide(nullptr);
      AddSheets::provide(nullptr);
      SettingsNavigationSingleton::provide(nullptr);
      DetailSheetSingleton::provide(nullptr);
      NewsReaderSingleton::provide(nullptr);
      AddSheetRequestsSingleton::provide(nullptr);
      views.setModel(nullptr);
      assistant.reset();
      banner.reset();
      notices.reset();
      navigation.reset();
      detailSheet.reset();
      newsReader.reset();
      addSheetRequests.reset();

      sheetRequests.reset();
      model.reset();
      services.reset();
      platform.reset();
    } else if (result) {
      auto& read = std::get<BookLoad::Read>(*result);
      prepareScreens();
      model->installBook(std::move(read.stored), std::move(read.prepared));
      StartTimeline::mark(StartTimeline::Moment::bookInstalled);
      // The model server the user named, with its sign-in from the desktop's keyring:
      // asked once the book is in, as the keyring may take its time to answer.
      languageModel.configure(AssistantSettings::storedConfiguration(defaults, &platform->credentials));
      badge = std::make_unique<AppBadge>(platform->dockBadge, main);
      QObject::connect(model.get(), &AppModel::listingChanged, badge.get(), &AppBadge::listingChanged);
      badge->start([shown = model.get()] { return std::int64_t(shown->listing().lists.actionable); });
      programShell.setModel(*model);
      // The Edit menu's undo and redo follow the stack from the start.
      if (auto* commands = qobject_cast<MenuCommands*>(shell->commands())) commands->followUndoStack(undoStack);
      // A click on a reminder brings the main window forward.
      QObject::connect(model.get(), &AppModel::activationRequested, &engine, [&engine] {
        for (QObject* root : engine.rootObjects()) {
          if (auto* shownWindow = qobject_cast<QWindow*>(root)) {
            shownWindow->show();
            shownWindow->raise();
            shownWindow->requestActivate();
          }
        }
      });
      // The screens, over the model.
      shell->setModel(*model, services->stateStore());
      AppModel* shown = model.get();
      if (window != nullptr && window->isVisible()) {
        shown->attachUndoStack(&undoStack);
      } else if (window != nullptr) {
        QObject::connect(window, &QWindow::visibleChanged, shown, [shown, &undoStack](bool visible) {
          if (visible && shown->undoManager() == nullptr) shown->attachUndoStack(&undoStack);
        });
      }
    }
    StartTimeline::mark(StartTimeline::Moment::settled);
    if (testHook) testHook->markLoaded();
    // The window's status line goes to standard output too.
    std::printf("%s\n", shell->statusLine().toStdString().c_str());
    std::fflush(stdout);
    if (tourFolder && window) {
      tour = std::make_unique<ScreenshotTour>(*window, *tourFolder, views.theme().isDark(), ScreenshotTour::stops(),
                                              model.get());
      QObject::connect(tour.get(), &ScreenshotTour::finished, shell.get(), [&shell](bool saved) {
        if (!saved) std::fputs("sorrelby: the screenshot tour could not save every picture\n", stderr);
        shell->requestQuit();
      });
      tour->start();
    }
  };

  if (services && window != nullptr) {
    pending.takeBook = [&pending, &settle, &prepareScreens, window] {
      if (pending.settled || !pending.drawn) return;
      prepareScreens();
      if (!pending.result) return;
      // The book shows with its screens: once they are made (a frame follows), unless
      // it could not be read.
      const bool failed = std::holds_alternative<BookDatabase::Failure>(*pending.result);
      // The book is here: what is left of the screens is made now, not a slice a frame.
      if (!failed) window->setProperty("screensNeeded", true);
      if (!failed && !window->property("screensMade").toBool()) return;
      if (!failed) StartTimeline::mark(StartTimeline::Moment::screensMade);
      pending.settled = true;
      settle(std::move(pending.result));
    };
    // The first frame is drawn (or, for a window that draws nothing, a moment passed).
    const auto drawn = [&pending] {
      pending.drawn = true;
      pending.takeBook();
    };
    QObject::connect(window, &QQuickWindow::frameSwapped, &load, drawn, Qt::QueuedConnection);
    QTimer::singleShot(std::chrono::seconds(1), &load, drawn);
  } else if (services) {
    // No window to draw: the book is taken once read.
    pending.takeBook = [&pending, &settle, &prepareScreens] {
      if (pending.settled || !pending.result) return;
      pending.settled = true;
      prepareScreens();
      settle(std::move(pending.result));
    };
  } else {
    settle(std::nullopt);
  }

  // The window (the engine, made last) goes before the model and the services it shows.
  return QGuiApplication::exec();
}

}  // namespace
}  // namespace sorrelby

int main(int argc, char** argv) {
  sorrelby::AllocatorSettings::leaveTheEnvironment();
  int status = 0;
  {
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Sorrelby"));
    QGuiApplication::setDesktopFileName(QStringLiteral("sorrelby"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/resources/icons/sorrelby.svg")));
    // The window's close button asks the shell; the run ends only when it says so.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    status = sorrelby::run(application);
  }
  // A relaunch takes the place of this process once the application, the model and
  // the store are gone: the new one can then take the data folder. Every descriptor
  // the program opens is close-on-exec.
  if (const auto relaunch = sorrelby::takePendingRelaunch(); relaunch && status == 0) {
    // The window program runs again itself, not through the command: with the settings.
    sorrelby::AllocatorSettings::setForTheWindow();
    sorrelby::execRelaunch(*relaunch);
    return 1;
  }
  return status;
}
