#include "Sorrelby/agenda/RowsModel.h"

#include <QMetaProperty>

namespace sorrelby {

RowsModel::RowsModel(const QMetaObject& rowType, QObject* parent) : QAbstractListModel(parent), rowType_(rowType) {}

QVariant RowsModel::get(int index) const {
  return variantAt(index >= 0 && index < size() ? index : -1);
}

int RowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : size(); }

QVariant RowsModel::data(const QModelIndex& index, int role) const {
  const int row = index.row();
  const int property = role - Qt::UserRole - 1;
  if (!index.isValid() || row < 0 || row >= size() || property < 0 || property >= rowType_.propertyCount()) return {};
  const QMetaProperty meta = rowType_.property(property);
  const QVariant value = meta.readOnGadget(rowAt(row));
  // An enum's value as its number, as delegates declare it.
  return meta.isEnumType() ? QVariant(value.toInt()) : value;
}

QHash<int, QByteArray> RowsModel::roleNames() const {
  QHash<int, QByteArray> names;
  // A row type's properties with those of the types it extends.
  for (int i = 0; i < rowType_.propertyCount(); ++i) names.insert(Qt::UserRole + 1 + i, rowType_.property(i).name());
  return names;
}

}  // namespace sorrelby
