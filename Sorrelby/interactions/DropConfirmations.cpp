#include "Sorrelby/interactions/DropConfirmations.h"

#include <utility>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/Messages.h"
#include "Sorrelby/formatting/ThingPhrases.h"
#include "Sorrelby/model/AppModel.h"

namespace sorrelby {

ConfirmationTexts confirmationTexts(const AppModel::PendingPlace& place) {
  std::string message = formatDropWhen(place.day, place.time);
  if (place.then) message += " " + *place.then;
  return {place.isTask ? formatPlanQuestionTitle(place.title) : formatBookQuestionTitle(place.title), message,
          localizedString("move.cancel"),
          localizedString(place.isTask ? "drop.ask.planConfirm" : "drop.ask.bookConfirm")};
}

ConfirmationTexts confirmationTexts(const AppModel::PendingMove& move) {
  return {localizedFormat("move.title", {move.title}),
          localizedFormat("move.fromTo", {formatDropWhen(move.fromDay, move.fromTime), formatDropWhen(move.day, move.time)}),
          localizedString("move.cancel"), localizedString("move.confirm")};
}

ConfirmationTexts confirmationTexts(const AppModel::PendingCompletion& completion) {
  return {localizedString("done.confirmTitle"),
          localizedFormat("done.confirmMessage", {completion.title, formatDropWhen(completion.day, completion.time)}),
          localizedString("move.cancel"), localizedString("action.done")};
}

ConfirmationTexts confirmationTexts(const AppModel::PendingReplan& replan) {
  return {localizedFormat("replan.title", {replan.done.title}),
          localizedFormat("replan.message", {formatDropWhen(replan.day, replan.time)}), localizedString("move.cancel"),
          localizedString("replan.confirm")};
}

DropConfirmation::DropConfirmation(AppModel* model, QObject* parent) : QObject(parent), model_(model) {
  if (model == nullptr) return;
  for (auto signal : {&AppModel::pendingPlaceChanged, &AppModel::pendingMoveChanged,
                      &AppModel::pendingCompletionChanged, &AppModel::pendingReplanChanged}) {
    connect(model, signal, this, [this] {
      if (keeper_.isNull()) emit changed();
    });
  }
  // The drop-when phrases name days from today.
  connect(model, &AppModel::currentDayChanged, this, &DropConfirmation::changed);
}

void DropConfirmation::setKind(Kind kind) {
  if (kind < Kind::Place || kind > Kind::Replan || kind == kind_) return;
  kind_ = kind;
  emit changed();
}

void KeptConfirmations::setPlace(std::optional<AppModel::PendingPlace> place) {
  place_ = std::move(place);
  emit confirmationChanged();
}

void KeptConfirmations::setMove(std::optional<AppModel::PendingMove> move) {
  move_ = std::move(move);
  emit confirmationChanged();
}

void KeptConfirmations::setCompletion(std::optional<AppModel::PendingCompletion> completion) {
  completion_ = std::move(completion);
  emit confirmationChanged();
}

QObject* DropConfirmation::keeper() const { return keeper_.data(); }

void DropConfirmation::setKeeper(QObject* keeper) {
  auto* state = qobject_cast<KeptConfirmations*>(keeper);
  if (state == keeper_.data()) return;
  disconnect(keeperConnection_);
  keeper_ = state;
  if (state != nullptr) {
    keeperConnection_ = connect(state, &KeptConfirmations::confirmationChanged, this, &DropConfirmation::changed);
  }
  emit changed();
}

std::optional<ConfirmationTexts> DropConfirmation::texts() const {
  const KeptConfirmations* kept = keeper_.data();
  const AppModel* model = model_.data();
  if (kept == nullptr && model == nullptr) return std::nullopt;
  switch (kind_) {
    case Kind::Place: {
      const auto& value = kept != nullptr ? kept->place() : model->pendingPlace();
      return value ? std::optional(confirmationTexts(*value)) : std::nullopt;
    }
    case Kind::Move: {
      const auto& value = kept != nullptr ? kept->move() : model->pendingMove();
      return value ? std::optional(confirmationTexts(*value)) : std::nullopt;
    }
    case Kind::Completion: {
      const auto& value = kept != nullptr ? kept->completion() : model->pendingCompletion();
      return value ? std::optional(confirmationTexts(*value)) : std::nullopt;
    }
    case Kind::Replan:
      if (kept != nullptr || !model->pendingReplan()) return std::nullopt;
      return confirmationTexts(*model->pendingReplan());
  }
  return std::nullopt;
}

bool DropConfirmation::isAsking() const { return texts().has_value(); }

QString DropConfirmation::text(std::string ConfirmationTexts::* field) const {
  const auto all = texts();
  return all ? QString::fromStdString((*all).*field) : QString();
}

void DropConfirmation::clear() {
  if (KeptConfirmations* kept = keeper_.data()) {
    switch (kind_) {
      case Kind::Place: kept->setPlace(std::nullopt); break;
      case Kind::Move: kept->setMove(std::nullopt); break;
      case Kind::Completion: kept->setCompletion(std::nullopt); break;
      case Kind::Replan: break;
    }
    return;
  }
  AppModel* model = model_.data();
  if (model == nullptr) return;
  switch (kind_) {
    case Kind::Place: model->setPendingPlace(std::nullopt); break;
    case Kind::Move: model->setPendingMove(std::nullopt); break;
    case Kind::Completion: model->setPendingCompletion(std::nullopt); break;
    case Kind::Replan: model->setPendingReplan(std::nullopt); break;
  }
}

bool DropConfirmation::confirm() {
  const QPointer<AppModel> model = model_;
  const KeptConfirmations* kept = keeper_.data();
  if (model.isNull() || !isAsking()) return false;
  // The value is taken before the operation runs: an operation that asks again sets it anew.
  switch (kind_) {
    case Kind::Place: {
      const auto value = kept != nullptr ? *kept->place() : *model->pendingPlace();
      clear();
      return model.data()->confirmPlace(value);
    }
    case Kind::Move: {
      const auto value = kept != nullptr ? *kept->move() : *model->pendingMove();
      clear();
      return model.data()->confirmMove(value);
    }
    case Kind::Completion: {
      const auto value = kept != nullptr ? *kept->completion() : *model->pendingCompletion();
      clear();
      return model.data()->completeOnDay(value.trackerId, value.day, value.time);
    }
    case Kind::Replan: {
      AppModel* const app = model.data();
      if (app == nullptr || !app->pendingReplan().has_value()) return false;
      const AppModelTypes::PendingReplan value = *app->pendingReplan();
      clear();
      return app->confirmReplan(value);
    }
  }
  return false;
}

void DropConfirmation::cancel() { clear(); }

}  // namespace sorrelby
