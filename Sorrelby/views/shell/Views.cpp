#include "Sorrelby/views/shell/Views.h"

#include <QQmlEngine>
#include <QQuickStyle>

#include <mutex>

#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/theme/ThemeSettings.h"
#include "Sorrelby/views/shell/AppTypes.h"
#include "Sorrelby/views/items/Illustrations.h"
#include "Sorrelby/views/items/OnceMark.h"
#include "Sorrelby/views/shell/ShellTypes.h"
#include "Sorrelby/views/theme/Fonts.h"
#include "Sorrelby/views/theme/IconProvider.h"
#include "Sorrelby/views/theme/Theme.h"

namespace sorrelby {

Views::Views(const UserDefaults& defaults, AppearanceSource& desktop, std::shared_ptr<const ResourceBundle> bundle)
    : bundle_(std::move(bundle)),
      settings_(std::make_unique<ThemeSettings>(defaults, desktop)),
      theme_(std::make_unique<Theme>(*settings_)) {
  // Once in a process: the fonts stay registered, and the style is taken at the first QML load.
  static std::once_flag once;
  std::call_once(once, [this] {
    registerFonts(*bundle_);
    QQuickStyle::setStyle("Fusion");
  });
  Theme::provide(theme_.get());
}

Views::~Views() {
  Theme::provide(nullptr);
  AppModelSingleton::provide(nullptr);
  AppShellSingleton::provide(nullptr);
}

void Views::setModel(AppModel* model, AppServices* services) { AppModelSingleton::provide(model, services); }

void Views::setShell(AppShell* shell) { AppShellSingleton::provide(shell); }

void Views::install(QQmlEngine& engine) {
  engine.addImportPath("qrc:/qt/qml");
  engine.addImageProvider("icon", new IconProvider(bundle_));
  engine.addImageProvider("oncemark", new OnceMarkProvider);
  engine.addImageProvider("illustration", new IllustrationProvider(bundle_));
  engine.addImageProvider("appicon", new AppIconProvider(bundle_));
}

QString Views::mainWindowUrl() { return "qrc:/qt/qml/Sorrelby/shell/Main.qml"; }

}  // namespace sorrelby
