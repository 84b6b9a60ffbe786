#pragma once
// The app library's objects as QML singletons of the module: AppModel (the run's
// model) and Shell (the window's title and status line, the end of the run). They
// live in SorrelbyApp, which knows no QML; the views name them here. Each is the
// object the program (or a test) gave with provide(), and stays its owner's; QML
// reading one that was not given gets null.

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include <optional>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/AppServices.h"
#include "Sorrelby/shell/AppShell.h"

class QJSEngine;
class QQmlEngine;

namespace sorrelby {

struct AppModelSingleton {
  Q_GADGET
  QML_FOREIGN(sorrelby::AppModel)
  QML_NAMED_ELEMENT(AppModel)
  QML_SINGLETON

 public:
  static AppModel* create(QQmlEngine* engine, QJSEngine* js);
  // The model with the services it was made over, which outlive it; none: both null.
  static void provide(AppModel* model, AppServices* services = nullptr);
  static AppServices* services();
};

// The model provided to the QML singleton, for the views' types that QML makes.
inline AppModel* sharedAppModel() { return AppModelSingleton::create(nullptr, nullptr); }
// The model's services, for the screens QML makes: each takes the one it needs when
// it is made. Null without a model.
inline AppServices* sharedServices() { return AppModelSingleton::services(); }
// The shared model's entry of the thing `trackerId`; none without a model or an id.
inline std::optional<AppModel::Entry> sharedEntry(const QString& trackerId) {
  AppModel* shared = sharedAppModel();
  if (!shared || trackerId.isEmpty()) return std::nullopt;
  return shared->entry(trackerId.toStdString());
}

// The model's interface state as the views compare it: UiState.Todo, UiState.Week, ...
namespace UiStateForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(sorrelby::UiState)
QML_NAMED_ELEMENT(UiState)
}  // namespace UiStateForeign

struct AppShellSingleton {
  Q_GADGET
  QML_FOREIGN(sorrelby::AppShell)
  QML_NAMED_ELEMENT(Shell)
  QML_SINGLETON

 public:
  static AppShell* create(QQmlEngine* engine, QJSEngine* js);
  static void provide(AppShell* shell);
};

}  // namespace sorrelby
