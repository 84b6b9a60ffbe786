// Toasts: at most one on screen, each with its own dismissal. A toast goes 6 seconds
// after it was shown, counted on the continuous clock; one shown while the program is
// inactive waits for the program's next activation first. The dismissal clears only
// its own toast: a newer toast, or none, is left alone.

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/ShellTexts.h"
#include "platform/activity/AppActivity.h"
#include "platform/time/Clock.h"

namespace sorrelby {

namespace {

constexpr double toastSeconds = 6;

}  // namespace

void AppModel::showToast(std::string message, std::optional<std::string> masked, Toast::Button button) {
  // The button belongs to the change running now, or to the last one while no
  // other has started; a change that registered no step offers none.
  const bool stepOfChange = changeNumber_ > 0 && (changeOpen_ || changeRegistered_);
  if (!stepOfChange) button = Toast::Button::none;
  Toast toast{QUuid::createUuid(), std::move(message), std::move(masked), button};
  const QUuid id = toast.id;
  toastStep_.reset();
  if (button != Toast::Button::none) toastStep_ = ToastStep{id, changeNumber_};
  setToast(std::move(toast));
  startToastDismissal(id);
}

void AppModel::startToastDismissal(const QUuid& id) {
  const QPointer<AppModel> self(this);
  auto wait = [self, id] {
    AppModel* shown = self.data();
    if (shown == nullptr) return;
    Cancellable timer = shown->clock_.after(toastSeconds, [self, id] {
      AppModel* model = self.data();
      if (model == nullptr) return;
      const QUuid toastId = id;  // the timer's handle, and this closure with it, go below
      if (model->toast_ && model->toast_->id == toastId) model->setToast(std::nullopt);
      model->toastTimers_.erase(toastId);
    });
    shown->toastTimers_.insert_or_assign(id, std::move(timer));
  };
  if (activity_.isActive()) {
    wait();
  } else {
    connect(&activity_, &AppActivity::activated, this, wait, Qt::SingleShotConnection);
  }
}

void AppModel::closeToast() { setToast(std::nullopt); }

std::optional<std::int64_t> AppModel::toastChange() const {
  if (!toast_ || !toastStep_ || toastStep_->toastId != toast_->id) return std::nullopt;
  return toastStep_->change;
}

QString AppModel::toastText() const {
  if (!toast_) return {};
  return QString::fromStdString(toastShownText(*toast_, maskAgendaTitles_, maskedForCapture_));
}

}  // namespace sorrelby
