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
void AppModelSingleton::provide(AppModel* model) { provided<AppModel>() = model; }

AppShell* AppShellSingleton::create(QQmlEngine*, QJSEngine*) { return given<AppShell>(); }
void AppShellSingleton::provide(AppShell* shell) { provided<AppShell>() = shell; }

}  // namespace sorrelby
