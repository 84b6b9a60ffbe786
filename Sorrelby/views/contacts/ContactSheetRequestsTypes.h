#pragma once
// The contact and group editor sheets asked for, as the singleton ContactSheetRequests:
// the object the program or a test gave with provide(), made with the model, and its
// owner's; QML reading it when none was given gets null.

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/contacts/ContactSheetRequests.h"
#include "Sorrelby/views/common/ProvidedSingleton.h"

namespace sorrelby {

struct ContactSheetRequestsSingleton {
  Q_GADGET
  QML_FOREIGN(sorrelby::ContactSheetRequests)
  QML_NAMED_ELEMENT(ContactSheetRequests)
  QML_SINGLETON

 public:
  static ContactSheetRequests* create(QQmlEngine* engine, QJSEngine* js) { return ProvidedSingleton<ContactSheetRequests>::create(engine, js); }
  static void provide(ContactSheetRequests* requests) { ProvidedSingleton<ContactSheetRequests>::provide(requests); }
};

// The requests provided to the QML singleton, for the views' types that QML makes.
inline ContactSheetRequests* sharedContactSheetRequests() { return ContactSheetRequestsSingleton::create(nullptr, nullptr); }

}  // namespace sorrelby
