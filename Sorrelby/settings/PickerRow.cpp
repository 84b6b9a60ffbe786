#include "Sorrelby/settings/PickerRow.h"

#include <QVariantMap>

namespace sorrelby {

static_assert(int(PickerRowKind::Option) == int(PickerRow::Kind::option) &&
              int(PickerRowKind::Header) == int(PickerRow::Kind::header) &&
              int(PickerRowKind::Separator) == int(PickerRow::Kind::separator));

QVariantList pickerRowList(const std::vector<PickerRow>& rows) {
  QVariantList list;
  for (const auto& row : rows) {
    list.append(QVariantMap{{"kind", static_cast<int>(row.kind)},
                            {"text", QString::fromStdString(row.text)},
                            {"value", QString::fromStdString(row.value)}});
  }
  return list;
}

}  // namespace sorrelby
