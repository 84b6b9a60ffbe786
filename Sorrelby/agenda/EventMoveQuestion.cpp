#include "Sorrelby/agenda/EventMoveQuestion.h"

#include "Sorrelby/model/AppModel.h"

namespace sorrelby {

EventMoveQuestion::EventMoveQuestion(AppModel* model, QObject* parent) : QObject(parent), model_(model) {
  if (model == nullptr) return;
  asking_ = model->pendingEventMove().has_value();
  connect(model, &AppModel::pendingEventMoveChanged, this, [this] {
    const AppModel* current = model_.data();
    const bool asking = current != nullptr && current->pendingEventMove().has_value();
    if (asking == asking_) return;
    asking_ = asking;
    emit isAskingChanged();
  });
}

bool EventMoveQuestion::isAsking() const { return asking_; }

void EventMoveQuestion::apply(bool futureEvents) {
  AppModel* model = model_.data();
  if (model == nullptr || !model->pendingEventMove()) return;
  const AppModel::PendingEventMove move = *model->pendingEventMove();
  model->applyEventMove(move, futureEvents);
}

void EventMoveQuestion::cancel() {
  if (AppModel* model = model_.data()) model->setPendingEventMove(std::nullopt);
}

}  // namespace sorrelby
