#pragma once
// A list of rows for the agenda's views, each row a value of one Q_GADGET type: the
// type's properties are the list's roles, and get() hands QML the row itself. Replacing
// the rows resets the list only when they changed, so that a rebuild that finds the
// same items leaves the drawn delegates alone.

#include <utility>
#include <vector>

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QMetaObject>
#include <QVariant>

namespace sorrelby {

class RowsModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  int count() const { return size(); }
  // The row at the index; a row of default values outside the list.
  Q_INVOKABLE QVariant get(int index) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void countChanged();

 protected:
  RowsModel(const QMetaObject& rowType, QObject* parent);

 private:
  virtual int size() const = 0;
  virtual const void* rowAt(int index) const = 0;
  // The row at the index, or a row of default values for -1.
  virtual QVariant variantAt(int index) const = 0;

  const QMetaObject& rowType_;
};

// The rows of one gadget type.
template <typename Row>
class Rows final : public RowsModel {
 public:
  explicit Rows(QObject* parent = nullptr) : RowsModel(Row::staticMetaObject, parent) {}

  // Replaces the rows; true when they changed (and the list was reset).
  bool setRows(std::vector<Row> rows) {
    if (rows == rows_) return false;
    const bool countChanges = rows.size() != rows_.size();
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    if (countChanges) emit countChanged();
    return true;
  }
  const std::vector<Row>& rows() const noexcept { return rows_; }

 private:
  int size() const override { return static_cast<int>(rows_.size()); }
  const void* rowAt(int index) const override { return &rows_[static_cast<std::size_t>(index)]; }
  QVariant variantAt(int index) const override {
    return QVariant::fromValue(index < 0 ? Row() : rows_[static_cast<std::size_t>(index)]);
  }

  std::vector<Row> rows_;
};

}  // namespace sorrelby
