#include "Sorrelby/views/editor/ThingForms.h"

#include <QJSEngine>

#include <utility>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {

ThingFormState* ThingForms::forThing(const QString& trackerId, bool compact) const {
  AppModel* model = AppModelSingleton::create(nullptr, nullptr);
  AppServices* services = sharedServices();
  if (!model || !services) return nullptr;
  const auto listed = model->entry(trackerId.toStdString());
  if (!listed) return nullptr;
  ThingFormState::Given given;
  given.origin = listed->tracker;
  given.isCompact = compact;
  auto* form = new ThingFormState(*model, services->clock(), std::move(given));
  QJSEngine::setObjectOwnership(form, QJSEngine::JavaScriptOwnership);
  return form;
}

ThingFormState* ThingForms::forNew(const QString& suggestionId, const QString& title, bool compact) const {
  AppModel* model = AppModelSingleton::create(nullptr, nullptr);
  AppServices* services = sharedServices();
  if (!model || !services) return nullptr;
  ThingForm::NewOrigin origin;
  if (!suggestionId.isEmpty()) {
    const auto entry = model->catalogEntry(suggestionId.toStdString());
    if (!entry) return nullptr;
    origin.templateValue = TrackerTemplate::suggesting(*entry);
  }
  origin.initialTitle = title.toStdString();
  origin.preset = model->addingFor();
  ThingFormState::Given given;
  given.origin = std::move(origin);
  given.isCompact = compact;
  auto* form = new ThingFormState(*model, services->clock(), std::move(given));
  QJSEngine::setObjectOwnership(form, QJSEngine::JavaScriptOwnership);
  return form;
}

}  // namespace sorrelby
