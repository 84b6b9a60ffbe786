#include "Sorrelby/views/detail/DetailStates.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QJSEngine>
#include <QUrl>

#include "Sorrelby/detail/ItemDetail.h"
#include "Sorrelby/detail/QuestionForms.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/resources/SlotRules.h"
#include "Sorrelby/views/common/Days.h"
#include "Sorrelby/views/detail/DetailSheetTypes.h"
#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {
namespace {

// The desktop's clipboard.
class DesktopClipboard final : public Clipboard {
 public:
  void setText(const std::string& text) override {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(text));
  }
};

DesktopClipboard& desktopClipboard() {
  static DesktopClipboard clipboard;
  return clipboard;
}

// The desktop's handler of the address's scheme (the mail program for "mailto:").
bool openWithDesktop(const std::string& address) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode));
}

}  // namespace

ChooseDayState* DetailStates::chooseDay(const QString& trackerId) const {
  AppModel* model = sharedAppModel();
  if (!model) return nullptr;
  const auto entry = model->entry(trackerId.toStdString());
  if (!entry) return nullptr;
  auto* state = new ChooseDayState(*model, sharedDetailSheet(), *entry);
  QJSEngine::setObjectOwnership(state, QJSEngine::JavaScriptOwnership);
  return state;
}

ShareFormState* DetailStates::share(const QString& trackerId) const {
  AppModel* model = sharedAppModel();
  AppServices* services = sharedServices();
  if (!model || !services) return nullptr;
  const auto entry = model->entry(trackerId.toStdString());
  if (!entry) return nullptr;
  auto* state = new ShareFormState(*model, services->cloud(), *entry, desktopClipboard(), openWithDesktop);
  QJSEngine::setObjectOwnership(state, QJSEngine::JavaScriptOwnership);
  return state;
}

QString DetailStates::category(const QString& trackerId) const {
  AppModel* model = sharedAppModel();
  const auto entry = model ? model->entry(trackerId.toStdString()) : std::nullopt;
  return entry ? QString::fromStdString(entry->tracker.category) : QString();
}

void DetailStates::clearError() const {
  if (AppModel* model = sharedAppModel()) ItemDetail::close(*model, {});
}

QString DetailStates::presumedStatement(const QString& trackerId) const {
  AppModel* model = sharedAppModel();
  const auto entry = model ? model->entry(trackerId.toStdString()) : std::nullopt;
  if (!entry) return {};
  return QString::fromStdString(PresumedDoneForm::statement(entry->cycle, model->today()));
}

bool DetailStates::notDone(const QString& trackerId) const {
  AppModel* model = sharedAppModel();
  return model && PresumedDoneForm::notDone(*model, trackerId.toStdString(), {});
}

bool DetailStates::alreadyDone(const QString& trackerId, const QString& day) const {
  AppModel* model = sharedAppModel();
  const auto date = dayFromText(day);
  return model && date && AlreadyDoneForm::done(*model, trackerId.toStdString(), *date, {});
}

bool DetailStates::book(const QString& trackerId, const QString& day, const QString& time,
                        const QString& place) const {
  AppModel* model = sharedAppModel();
  const auto date = dayFromText(day);
  const auto minutes = wallTimeFromText(time.toStdString());
  if (!model || !date || !minutes) return false;
  return BookingForm::save(*model, trackerId.toStdString(), *date, minutes->minutes, place.toStdString(), {});
}

AppointmentStart DetailStates::defaultAppointment() const {
  AppModel* model = sharedAppModel();
  if (!model) return {};
  const LocalDateTime start =
      BookingForm::defaultAppointment(model->now(), model->defaultStart(), SlotRules::shared().weekHours.end);
  AppointmentStart shown;
  shown.day = QString::fromStdString(start.date().description());
  shown.time = QString::fromStdString(wallTimeText(WallTime{start.minutes()}));
  return shown;
}

bool DetailStates::isPastAppointment(const QString& day, const QString& time) const {
  AppModel* model = sharedAppModel();
  const auto date = dayFromText(day);
  const auto minutes = wallTimeFromText(time.toStdString());
  return model && date && minutes && BookingForm::isPast(model->now(), *date, minutes->minutes);
}

QString DetailStates::defaultStart() const {
  AppModel* model = sharedAppModel();
  return model ? QString::fromStdString(wallTimeText(model->defaultStart())) : QString();
}

}  // namespace sorrelby
