#pragma once
// What the QML views need before they load, made once by the program (and by the view
// tests): the theme over the user's defaults and the desktop's appearance, the fonts,
// the Fusion style, the icon provider and the module's import path in each engine.
// Needs a QGuiApplication. The defaults, the desktop source and the bundle outlive it.

#include <QString>

#include <memory>

class QQmlEngine;

namespace sorrelby {

class AppModel;
class AppServices;
class AppShell;
class AppearanceSource;
class ResourceBundle;
class Theme;
class ThemeSettings;
class UserDefaults;

class Views {
 public:
  // Registers the fonts of the bundle (the first time only in this process) and sets the style.
  Views(const UserDefaults& defaults, AppearanceSource& desktop, std::shared_ptr<const ResourceBundle> bundle);
  ~Views();
  Views(const Views&) = delete;
  Views& operator=(const Views&) = delete;

  // The objects QML finds as the singletons AppModel and Shell (none: null), before QML
  // loads; the model with the services it was made over, which the screens take theirs from.
  void setModel(AppModel* model, AppServices* services = nullptr);
  void setShell(AppShell* shell);

  // Makes the module, the theme and the icons known to `engine`, before it loads QML.
  void install(QQmlEngine& engine);

  ThemeSettings& settings() noexcept { return *settings_; }
  Theme& theme() noexcept { return *theme_; }

  // The address of the main window's QML file in the module.
  static QString mainWindowUrl();

 private:
  std::shared_ptr<const ResourceBundle> bundle_;
  std::unique_ptr<ThemeSettings> settings_;
  std::unique_ptr<Theme> theme_;
};

}  // namespace sorrelby
