#include "Sorrelby/views/contacts/ContactsStates.h"

#include <QJSEngine>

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

ContactsStates::ContactsStates(QObject* parent) : QObject(parent) {
  if (AppModel* model = runModel()) {
    connect(model, &AppModel::contactSheetChanged, this, &ContactsStates::contactSheetChanged);
    connect(model, &AppModel::groupSheetChanged, this, &ContactsStates::groupSheetChanged);
  }
}

ContactsScreen* ContactsStates::screen() const {
  AppModel* model = runModel();
  return model ? scripted(new ContactsScreen(*model)) : nullptr;
}

ContactEditor* ContactsStates::contactEditor() const {
  AppModel* model = runModel();
  if (!model || !model->contactSheet()) return nullptr;
  return scripted(new ContactEditor(*model, *model->contactSheet()));
}

GroupEditor* ContactsStates::groupEditor() const {
  AppModel* model = runModel();
  if (!model || !model->groupSheet()) return nullptr;
  return scripted(new GroupEditor(*model, *model->groupSheet()));
}

void ContactsStates::dismissContactSheet() const {
  if (AppModel* model = runModel()) model->setContactSheet(std::nullopt);
}

void ContactsStates::dismissGroupSheet() const {
  if (AppModel* model = runModel()) model->setGroupSheet(std::nullopt);
}

bool ContactsStates::contactSheetAsked() const {
  const AppModel* model = runModel();
  return model && model->contactSheet();
}

bool ContactsStates::groupSheetAsked() const {
  const AppModel* model = runModel();
  return model && model->groupSheet();
}

}  // namespace sorrelby
