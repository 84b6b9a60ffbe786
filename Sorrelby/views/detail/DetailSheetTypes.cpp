#include "Sorrelby/views/detail/DetailSheetTypes.h"

#include <QJSEngine>
#include <QPointer>

namespace sorrelby {
namespace DetailSheetTypes {

QPointer<DetailSheet>& provided() {
  static QPointer<DetailSheet> sheet;
  return sheet;
}

}  // namespace DetailSheetTypes

DetailSheet* DetailSheetSingleton::create(QQmlEngine*, QJSEngine*) {
  DetailSheet* sheet = DetailSheetTypes::provided();
  if (sheet) QJSEngine::setObjectOwnership(sheet, QJSEngine::CppOwnership);
  return sheet;
}

void DetailSheetSingleton::provide(DetailSheet* sheet) { DetailSheetTypes::provided() = sheet; }

}  // namespace sorrelby
