#include "Sorrelby/settings/PickerRow.h"

#include <QVariantMap>

namespace sorrelby {

QVariantList pickerRowList(const std::vector<PickerRow>& rows) {
  QVariantList list;
  for (const auto& row : rows) {
    const char* kind = row.kind == PickerRow::Kind::option   ? "option"
                       : row.kind == PickerRow::Kind::header ? "header"
                                                             : "separator";
    list.append(QVariantMap{{"kind", kind},
                            {"text", QString::fromStdString(row.text)},
                            {"value", QString::fromStdString(row.value)}});
  }
  return list;
}

}  // namespace sorrelby
