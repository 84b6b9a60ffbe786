#include "Sorrelby/agenda/RowsModel.h"

namespace sorrelby {

RowsModel::RowsModel(const QStringList& roles, QObject* parent) : QAbstractListModel(parent), roles_(roles) {}

bool RowsModel::setRows(QList<QVariantMap> rows) {
  if (rows == rows_) return false;
  const bool countChanges = rows.size() != rows_.size();
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
  if (countChanges) emit countChanged();
  return true;
}

QVariantMap RowsModel::get(int index) const {
  if (index < 0 || index >= rows_.size()) return {};
  return rows_.at(index);
}

int RowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant RowsModel::data(const QModelIndex& index, int role) const {
  const int row = index.row();
  const int column = role - Qt::UserRole - 1;
  if (!index.isValid() || row < 0 || row >= rows_.size() || column < 0 || column >= roles_.size()) return {};
  return rows_.at(row).value(roles_.at(column));
}

QHash<int, QByteArray> RowsModel::roleNames() const {
  QHash<int, QByteArray> names;
  for (int i = 0; i < roles_.size(); ++i) names.insert(Qt::UserRole + 1 + i, roles_.at(i).toUtf8());
  return names;
}

}  // namespace sorrelby
