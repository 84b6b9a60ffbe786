#include "DeleteKeysFilter.h"

#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QQuickWindow>

#include "Sorrelby/interactions/DeleteKeys.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {

namespace {

// The window a key event goes to: the receiver's, else the focused window.
QWindow* windowOf(QObject* watched) {
  if (auto* window = qobject_cast<QWindow*>(watched)) return window;
  if (auto* item = qobject_cast<QQuickItem*>(watched)) return item->window();
  return QGuiApplication::focusWindow();
}

// The window's focused object takes text input.
bool hasTextFocus(QWindow* window) {
  QObject* focused = window ? window->focusObject() : nullptr;
  if (!focused) return false;
  QInputMethodQueryEvent query(Qt::ImEnabled);
  QCoreApplication::sendEvent(focused, &query);
  return query.value(Qt::ImEnabled).toBool();
}

}  // namespace

DeleteKeysFilter::DeleteKeysFilter(QQuickItem* parent) : QQuickItem(parent) {}

DeleteKeysFilter::~DeleteKeysFilter() {
  if (active_) qApp->removeEventFilter(this);
}

void DeleteKeysFilter::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if (change == ItemVisibleHasChanged || change == ItemSceneChange) update();
}

void DeleteKeysFilter::update() {
  const bool shown = isVisible() && window() != nullptr;
  if (shown == active_) return;
  active_ = shown;
  if (active_) {
    qApp->installEventFilter(this);
  } else {
    qApp->removeEventFilter(this);
  }
  emit activeChanged();
}

bool DeleteKeysFilter::eventFilter(QObject* watched, QEvent* event) {
  const bool override = event->type() == QEvent::ShortcutOverride;
  if (!override && event->type() != QEvent::KeyPress) return false;
  AppModel* model = AppModelSingleton::create(nullptr, nullptr);
  if (!model) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  QWindow* target = windowOf(watched);
  const auto decision = DeleteKeys::decide(key->key(), key->modifiers(), target && target == window(),
                                           hasTextFocus(target), model->hasOpenSheet(), model->selection().has_value(),
                                           model->chosenTrackerId().has_value());
  if (decision == DeleteKeys::Decision::pass) return false;
  if (override) {
    // Claimed: no shortcut runs, and the press comes to this filter.
    event->accept();
    return true;
  }
  DeleteKeys::apply(*model, decision);
  return true;
}

}  // namespace sorrelby
