#include "Sorrelby/settings/DeviceListModel.h"

#include <utility>

#include <QString>

#include "Sorrelby/settings/BackupTexts.h"

namespace sorrelby {

DeviceListModel::DeviceListModel(QObject* parent) : QAbstractListModel(parent) {}

int DeviceListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(devices_.size());
}

QVariant DeviceListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
  const AccountDevice& device = devices_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case idRole:
      return QString::fromStdString(device.id);
    case nameRole:
      return QString::fromStdString(device.name);
    case symbolRole:
      return QString::fromUtf8(deviceSymbol(device.platform));
    case subtitleRole:
      return QString::fromStdString(deviceSubtitle(device, now_));
    case removableRole:
      return !device.current;
    default:
      return {};
  }
}

QHash<int, QByteArray> DeviceListModel::roleNames() const {
  return {{idRole, "id"},
          {nameRole, "name"},
          {symbolRole, "symbol"},
          {subtitleRole, "subtitle"},
          {removableRole, "removable"}};
}

void DeviceListModel::setDevices(std::vector<AccountDevice> devices) {
  if (devices == devices_) return;
  const int before = count();
  beginResetModel();
  devices_ = std::move(devices);
  endResetModel();
  if (count() != before) emit countChanged();
}

void DeviceListModel::setNow(Instant now) {
  if (now == now_) return;
  now_ = now;
  if (!devices_.empty()) emit dataChanged(index(0), index(count() - 1), {subtitleRole});
}

}  // namespace sorrelby
