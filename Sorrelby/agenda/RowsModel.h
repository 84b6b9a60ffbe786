#pragma once
// A list of rows for the agenda's views: each row a map from role names to values,
// the role names fixed at construction (the list's owner documents them). Replacing
// the rows resets the list only when they changed, so that a rebuild that finds the
// same items leaves the drawn delegates alone.

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantMap>

namespace sorrelby {

class RowsModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  RowsModel(const QStringList& roles, QObject* parent = nullptr);

  // Replaces the rows; true when they changed (and the list was reset).
  bool setRows(QList<QVariantMap> rows);
  const QList<QVariantMap>& rows() const noexcept { return rows_; }
  int count() const noexcept { return static_cast<int>(rows_.size()); }
  // The row at the index, as a map; empty outside the list.
  Q_INVOKABLE QVariantMap get(int index) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void countChanged();

 private:
  QStringList roles_;
  QList<QVariantMap> rows_;
};

}  // namespace sorrelby
