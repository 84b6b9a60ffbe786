#pragma once
// The item detail sheet's state as the singleton DetailSheet: the object the program or
// a test gave with provide(), made with the model, and its owner's; QML reading it when
// none was given gets null. The questions compare as DetailSheet.Book, ...

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/detail/DetailSheet.h"
#include "Sorrelby/views/common/ProvidedSingleton.h"

namespace sorrelby {

struct DetailSheetSingleton {
  Q_GADGET
  QML_FOREIGN(sorrelby::DetailSheet)
  QML_NAMED_ELEMENT(DetailSheet)
  QML_SINGLETON

 public:
  static DetailSheet* create(QQmlEngine* engine, QJSEngine* js) { return ProvidedSingleton<DetailSheet>::create(engine, js); }
  static void provide(DetailSheet* sheet) { ProvidedSingleton<DetailSheet>::provide(sheet); }
};

// The sheet provided to the QML singleton, for the views' types that QML makes.
inline DetailSheet* sharedDetailSheet() { return DetailSheetSingleton::create(nullptr, nullptr); }

}  // namespace sorrelby
