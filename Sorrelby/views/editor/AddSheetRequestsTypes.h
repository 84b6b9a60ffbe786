#pragma once
// What the next add sheet opens with, as the singleton AddSheetRequests: the object the
// program or a test gave with provide(), made with the model, and its owner's; QML
// reading it when none was given gets null.

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/editor/AddSheetRequests.h"
#include "Sorrelby/views/common/ProvidedSingleton.h"

namespace sorrelby {

struct AddSheetRequestsSingleton {
  Q_GADGET
  QML_FOREIGN(sorrelby::AddSheetRequests)
  QML_NAMED_ELEMENT(AddSheetRequests)
  QML_SINGLETON

 public:
  static AddSheetRequests* create(QQmlEngine* engine, QJSEngine* js) { return ProvidedSingleton<AddSheetRequests>::create(engine, js); }
  static void provide(AddSheetRequests* requests) { ProvidedSingleton<AddSheetRequests>::provide(requests); }
};

// The requests provided to the QML singleton, for the views' types that QML makes.
inline AddSheetRequests* sharedAddSheetRequests() { return AddSheetRequestsSingleton::create(nullptr, nullptr); }

}  // namespace sorrelby
