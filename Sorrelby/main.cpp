// The program: the views over the user's defaults and the desktop's appearance.
#include <QDBusConnection>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/views/shell/ScreenshotTour.h"
#include "Sorrelby/views/shell/Views.h"
#include "Sorrelby/views/theme/Theme.h"
#include "platform/appearance/PortalAppearanceSource.h"
#include "platform/defaults/SettingsUserDefaults.h"

using namespace sorrelby;

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName("Sorrelby");

  SettingsUserDefaults::Options options;
  options.launchArguments = std::vector<std::string>(argv + 1, argv + argc);
  const auto file = SettingsUserDefaults::standardFile().value_or(std::filesystem::path("Sorrelby.ini"));
  SettingsUserDefaults defaults(file, options);

  auto bundle = std::make_shared<FolderBundle>(std::filesystem::path(SORRELBY_SOURCE_DIR) / "resources");
  ResourceBundle::setMain(bundle);

  PortalAppearanceSource desktop(QDBusConnection::sessionBus());
  Views views(defaults, desktop, bundle);
  QQmlApplicationEngine engine;
  views.install(engine);
  engine.load(QUrl(Views::mainWindowUrl()));
  auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
  if (!window) return 1;

  std::unique_ptr<ScreenshotTour> tour;
  if (const auto folder = ScreenshotTour::folderFrom(defaults)) {
    tour = std::make_unique<ScreenshotTour>(*window, *folder, views.theme().isDark(), ScreenshotTour::stops());
    QObject::connect(tour.get(), &ScreenshotTour::finished, &app, [](bool saved) { QGuiApplication::exit(saved ? 0 : 1); });
    tour->start();
  }
  return QGuiApplication::exec();
}
