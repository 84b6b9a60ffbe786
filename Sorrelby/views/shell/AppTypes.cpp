#include "Sorrelby/views/shell/AppTypes.h"

#include <QJSEngine>
#include <QPointer>

namespace sorrelby {
namespace {

template <typename T>
QPointer<T>& provided() {
  static QPointer<T> object;
  return object;
}

template <typename T>
T* given() {
  T* object = provided<T>();
  if (object) QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
  return object;
}

}  // namespace

AppModel* AppModelSingleton::create(QQmlEngine*, QJSEngine*) { return given<AppModel>(); }
namespace {
AppServices*& providedServices() {
  static AppServices* services = nullptr;
  return services;
}
}  // namespace

void AppModelSingleton::provide(AppModel* model, AppServices* services) {
  provided<AppModel>() = model;
  providedServices() = model != nullptr ? services : nullptr;
}

AppServices* AppModelSingleton::services() { return provided<AppModel>() ? providedServices() : nullptr; }

AppShell* AppShellSingleton::create(QQmlEngine*, QJSEngine*) { return given<AppShell>(); }
void AppShellSingleton::provide(AppShell* shell) { provided<AppShell>() = shell; }

}  // namespace sorrelby
