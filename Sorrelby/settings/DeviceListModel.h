#pragma once
// The account's devices as the backup tab lists them: the sync driver's saved list,
// in its order, one row per device. Reset when the list changes; the subtitles follow
// `now`, which the tab moves on while it is shown.

#include <vector>

#include <QAbstractListModel>

#include "core/cloud/AccountBodies.h"
#include "core/values/Instant.h"

namespace sorrelby {

class DeviceListModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role {
    idRole = Qt::UserRole + 1,  // "id": the device's id
    nameRole,                   // "name": as the device registered it, unchanged
    symbolRole,                 // "symbol": the icon of its platform
    subtitleRole,               // "subtitle": this computer, never synced, or when it last synced
    removableRole,              // "removable": every device but this computer
  };

  explicit DeviceListModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;
  int count() const { return static_cast<int>(devices_.size()); }

  const std::vector<AccountDevice>& devices() const noexcept { return devices_; }
  // A new list resets the rows; the same list changes nothing.
  void setDevices(std::vector<AccountDevice> devices);
  // Moves the subtitles' reference time; the rows tell their subtitles changed.
  void setNow(Instant now);

 signals:
  void countChanged();

 private:
  std::vector<AccountDevice> devices_;
  Instant now_;
};

}  // namespace sorrelby
