#include "Sorrelby/views/settings/NavigationTypes.h"

#include <QJSEngine>
#include <QPointer>

namespace sorrelby {
namespace NavigationTypes {

QPointer<SettingsNavigation>& provided() {
  static QPointer<SettingsNavigation> navigation;
  return navigation;
}

}  // namespace NavigationTypes

SettingsNavigation* SettingsNavigationSingleton::create(QQmlEngine*, QJSEngine*) {
  SettingsNavigation* navigation = NavigationTypes::provided();
  if (navigation) QJSEngine::setObjectOwnership(navigation, QJSEngine::CppOwnership);
  return navigation;
}

void SettingsNavigationSingleton::provide(SettingsNavigation* navigation) { NavigationTypes::provided() = navigation; }

}  // namespace sorrelby
