#include "Sorrelby/views/contacts/ContactsStates.h"

#include <QJSEngine>

#include "Sorrelby/views/contacts/ContactSheetRequestsTypes.h"
#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {
namespace {

AppModel* runModel() { return AppModelSingleton::create(nullptr, nullptr); }

template <class T>
T* scripted(T* object) {
  QJSEngine::setObjectOwnership(object, QJSEngine::JavaScriptOwnership);
  return object;
}

}  // namespace

ContactsScreen* ContactsStates::screen() const {
  AppModel* model = runModel();
  ContactSheetRequests* requests = sharedContactSheetRequests();
  return model && requests ? scripted(new ContactsScreen(*model, *requests)) : nullptr;
}

ContactEditor* ContactsStates::contactEditor() const {
  AppModel* model = runModel();
  ContactSheetRequests* requests = sharedContactSheetRequests();
  if (!model || !requests || !requests->contactSheet()) return nullptr;
  return scripted(new ContactEditor(*model, *requests, *requests->contactSheet()));
}

GroupEditor* ContactsStates::groupEditor() const {
  AppModel* model = runModel();
  ContactSheetRequests* requests = sharedContactSheetRequests();
  if (!model || !requests || !requests->groupSheet()) return nullptr;
  return scripted(new GroupEditor(*model, *requests, *requests->groupSheet()));
}

}  // namespace sorrelby
