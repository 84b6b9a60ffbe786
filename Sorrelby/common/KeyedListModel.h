#pragma once
// A list model over rows that each carry a key (a tracker id, a done id): a new list
// of rows is applied as the removals, moves, insertions and changed rows that turn the
// old list into it, worked out from the keys and the values, never as a reset. So the
// views' delegates, their transitions and the focus survive every update.
//
// Roles: "key" (Qt::UserRole), then the names given at construction, in order. Keys
// are unique: of two rows with one key, the first is kept.

#include <vector>

#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace sorrelby {

class KeyedListModel : public QAbstractListModel {
  Q_OBJECT
  // The number of rows.
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  struct Row {
    QString key;
    // One value per role name, in their order; a missing one reads as an invalid value.
    QVariantList values;
    friend bool operator==(const Row&, const Row&) = default;
  };

  explicit KeyedListModel(QStringList roles, QObject* parent = nullptr);

  // Turns the rows into `rows` by the fewest signals of each kind the walk finds.
  void setRows(std::vector<Row> rows);
  const std::vector<Row>& rows() const noexcept { return rows_; }
  int count() const noexcept { return static_cast<int>(rows_.size()); }
  // The row of the key; -1 when none has it.
  Q_INVOKABLE int indexOf(const QString& key) const;
  // The value of the role named `role` in the row of the key, or at a row; invalid when
  // there is none.
  Q_INVOKABLE QVariant value(const QString& key, const QString& role) const;
  Q_INVOKABLE QVariant valueAt(int row, const QString& role) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  void countChanged();

 private:
  QStringList roles_;
  std::vector<Row> rows_;
};

}  // namespace sorrelby
