#include "Sorrelby/common/KeyedListModel.h"

#include <algorithm>
#include <set>

namespace sorrelby {

KeyedListModel::KeyedListModel(QStringList roles, QObject* parent)
    : QAbstractListModel(parent), roles_(std::move(roles)) {}

void KeyedListModel::setRows(std::vector<Row> rows) {
  // The first row of each key.
  std::set<QString> keys;
  std::erase_if(rows, [&](const Row& row) { return !keys.insert(row.key).second; });
  const int before = count();

  // Rows whose key is gone, from the end so that the indexes ahead stay right.
  for (int i = count() - 1; i >= 0; --i) {
    if (keys.contains(rows_[static_cast<std::size_t>(i)].key)) continue;
    int first = i;
    while (first > 0 && !keys.contains(rows_[static_cast<std::size_t>(first - 1)].key)) --first;
    beginRemoveRows(QModelIndex(), first, i);
    rows_.erase(rows_.begin() + first, rows_.begin() + i + 1);
    endRemoveRows();
    i = first;
  }

  // The keys the rows kept have: any other key is a new row.
  std::set<QString> kept;
  for (const Row& row : rows_) kept.insert(row.key);

  // Then, position by position, the row that belongs there: kept, moved up, or new;
  // new rows that follow each other go in together.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int at = static_cast<int>(i);
    if (i < rows_.size() && rows_[i].key == rows[i].key) {
      // In place.
    } else if (!kept.contains(rows[i].key)) {
      std::size_t end = i + 1;
      while (end < rows.size() && !kept.contains(rows[end].key)) ++end;
      beginInsertRows(QModelIndex(), at, static_cast<int>(end) - 1);
      rows_.insert(rows_.begin() + at, std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(i)),
                   std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(end)));
      endInsertRows();
      i = end - 1;
      continue;
    } else {
      // A kept row lies further down (the rows before this one are placed).
      const auto found = std::find_if(rows_.begin() + static_cast<std::ptrdiff_t>(i), rows_.end(),
                                      [&](const Row& row) { return row.key == rows[i].key; });
      const int from = static_cast<int>(found - rows_.begin());
      beginMoveRows(QModelIndex(), from, from, QModelIndex(), at);
      Row moved = std::move(*found);
      rows_.erase(found);
      rows_.insert(rows_.begin() + at, std::move(moved));
      endMoveRows();
    }
    if (rows_[i].values != rows[i].values) {
      rows_[i].values = rows[i].values;
      emit dataChanged(index(at), index(at));
    }
  }
  if (count() != before) emit countChanged();
}

int KeyedListModel::indexOf(const QString& key) const {
  const auto found = std::ranges::find(rows_, key, &Row::key);
  return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

QVariant KeyedListModel::value(const QString& key, const QString& role) const { return valueAt(indexOf(key), role); }

QVariant KeyedListModel::valueAt(int row, const QString& role) const {
  const auto column = roles_.indexOf(role);
  if (row < 0 || row >= count() || column < 0) return {};
  const QVariantList& values = rows_[static_cast<std::size_t>(row)].values;
  return column < values.size() ? values[column] : QVariant();
}

int KeyedListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant KeyedListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
  const Row& row = rows_[static_cast<std::size_t>(index.row())];
  if (role == Qt::UserRole) return row.key;
  const int column = role - Qt::UserRole - 1;
  if (column < 0 || column >= row.values.size()) return {};
  return row.values[column];
}

QHash<int, QByteArray> KeyedListModel::roleNames() const {
  QHash<int, QByteArray> names{{Qt::UserRole, "key"}};
  for (qsizetype i = 0; i < roles_.size(); ++i) names.insert(Qt::UserRole + 1 + static_cast<int>(i), roles_[i].toUtf8());
  return names;
}

}  // namespace sorrelby
