#pragma once
// The settings window's navigation as the singleton SettingsNavigation: the object the
// program or a test gave with provide(), made with the model, and its owner's; QML
// reading it when none was given gets null. The tabs compare as SettingsNavigation.Backup, ...

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/settings/SettingsNavigation.h"
#include "Sorrelby/views/common/ProvidedSingleton.h"

namespace sorrelby {

struct SettingsNavigationSingleton {
  Q_GADGET
  QML_FOREIGN(sorrelby::SettingsNavigation)
  QML_NAMED_ELEMENT(SettingsNavigation)
  QML_SINGLETON

 public:
  static SettingsNavigation* create(QQmlEngine* engine, QJSEngine* js) { return ProvidedSingleton<SettingsNavigation>::create(engine, js); }
  static void provide(SettingsNavigation* navigation) { ProvidedSingleton<SettingsNavigation>::provide(navigation); }
};

// The navigation provided to the QML singleton, for the views' types that QML makes.
inline SettingsNavigation* sharedSettingsNavigation() { return SettingsNavigationSingleton::create(nullptr, nullptr); }

}  // namespace sorrelby
