#pragma once
// The QML item DeleteKeys: put in the week agenda screen, it takes Backspace, Delete
// and Escape for the agenda's selection through an application event filter, which it
// installs while it is shown in a window and removes when hidden. It sees the
// ShortcutOverride as well as the KeyPress, so no shortcut takes the keys first.

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace sorrelby {

class DeleteKeysFilter : public QQuickItem {
  Q_OBJECT
  QML_NAMED_ELEMENT(DeleteKeys)

  // The filter is installed.
  Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)

 public:
  explicit DeleteKeysFilter(QQuickItem* parent = nullptr);
  ~DeleteKeysFilter() override;

  bool isActive() const noexcept { return active_; }
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  void activeChanged();

 protected:
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  void update();
  bool active_ = false;
};

}  // namespace sorrelby
