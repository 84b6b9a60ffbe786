#pragma once
// The categories sheet asked for, as the singleton TypesSheetRequests: the object the
// program or a test gave with provide(), made with the model, and its owner's; QML
// reading it when none was given gets null.

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/editor/TypesSheetRequests.h"
#include "Sorrelby/views/common/ProvidedSingleton.h"

namespace sorrelby {

struct TypesSheetRequestsSingleton {
  Q_GADGET
  QML_FOREIGN(sorrelby::TypesSheetRequests)
  QML_NAMED_ELEMENT(TypesSheetRequests)
  QML_SINGLETON

 public:
  static TypesSheetRequests* create(QQmlEngine* engine, QJSEngine* js) { return ProvidedSingleton<TypesSheetRequests>::create(engine, js); }
  static void provide(TypesSheetRequests* requests) { ProvidedSingleton<TypesSheetRequests>::provide(requests); }
};

// The requests provided to the QML singleton, for the views' types that QML makes.
inline TypesSheetRequests* sharedTypesSheetRequests() { return TypesSheetRequestsSingleton::create(nullptr, nullptr); }

}  // namespace sorrelby
