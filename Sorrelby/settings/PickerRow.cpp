#include "Sorrelby/settings/PickerRow.h"

namespace sorrelby {

static_assert(int(PickerRowKind::Option) == int(PickerRow::Kind::option) &&
              int(PickerRowKind::Header) == int(PickerRow::Kind::header) &&
              int(PickerRowKind::Separator) == int(PickerRow::Kind::separator));

OptionRow optionRow(const QString& text, const QString& value) {
  OptionRow row;
  row.text = text;
  row.value = value;
  return row;
}

QVariantList pickerRowList(const std::vector<PickerRow>& rows) {
  QVariantList list;
  list.reserve(static_cast<qsizetype>(rows.size()));
  for (const auto& row : rows) {
    OptionRow shown;
    shown.kind = static_cast<PickerRowKind::Kind>(row.kind);
    shown.text = QString::fromStdString(row.text);
    shown.value = QString::fromStdString(row.value);
    list.append(QVariant::fromValue(shown));
  }
  return list;
}

}  // namespace sorrelby
