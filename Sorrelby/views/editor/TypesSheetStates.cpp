#include "Sorrelby/views/editor/TypesSheetStates.h"

#include <QJSEngine>

#include "Sorrelby/views/editor/TypesSheetRequestsTypes.h"
#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {

TypesSheetState* TypesSheets::forOpenSheet() const {
  AppModel* model = AppModelSingleton::create(nullptr, nullptr);
  AppServices* services = sharedServices();
  TypesSheetRequests* requests = sharedTypesSheetRequests();
  if (!model || !services || !requests || !requests->mode()) return nullptr;
  auto* state = new TypesSheetState(*model, *requests, *requests->mode(), services->clock());
  QJSEngine::setObjectOwnership(state, QJSEngine::JavaScriptOwnership);
  return state;
}

QString TypesSheets::applySaved(const QString& saved, const QString& current) const {
  const std::optional<std::string> id = saved.isEmpty() ? std::nullopt : std::optional(saved.toStdString());
  return QString::fromStdString(TypesSheetHost::applySaved(id, current.toStdString()));
}

QStringList TypesSheets::paletteKeys() const {
  QStringList keys;
  for (const char* key : sorrelby::paletteKeys) keys.append(QString::fromLatin1(key));
  return keys;
}

}  // namespace sorrelby
