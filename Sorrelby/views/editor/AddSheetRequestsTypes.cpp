#include "Sorrelby/views/editor/AddSheetRequestsTypes.h"

#include <QJSEngine>
#include <QPointer>

namespace sorrelby {
namespace AddSheetRequestsTypes {

QPointer<AddSheetRequests>& provided() {
  static QPointer<AddSheetRequests> requests;
  return requests;
}

}  // namespace AddSheetRequestsTypes

AddSheetRequests* AddSheetRequestsSingleton::create(QQmlEngine*, QJSEngine*) {
  AddSheetRequests* requests = AddSheetRequestsTypes::provided();
  if (requests) QJSEngine::setObjectOwnership(requests, QJSEngine::CppOwnership);
  return requests;
}

void AddSheetRequestsSingleton::provide(AddSheetRequests* requests) { AddSheetRequestsTypes::provided() = requests; }

}  // namespace sorrelby
