#include "Sorrelby/sync/BackupOfferAnswers.h"

#include "core/values/CoreError.h"
#include "platform/defaults/UserDefaults.h"

namespace sorrelby {
namespace BackupOfferAnswersReading {

std::optional<CalendarDate> dayValue(const UserDefaults& defaults, const char* key) {
  const auto text = defaults.string(key);
  if (!text) return std::nullopt;
  try {
    return CalendarDate::parsing(*text);
  } catch (const CoreError&) {
    return std::nullopt;
  }
}

}  // namespace BackupOfferAnswersReading

BackupOfferAnswers::BackupOfferAnswers(UserDefaults& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults) {
  memory_.answered = defaults_.boolValue(answeredKey).value_or(false);
  memory_.declines = defaults_.integer(declinesKey).value_or(0);
  memory_.declinedOn = BackupOfferAnswersReading::dayValue(defaults_, declinedOnKey);
}

void BackupOfferAnswers::setAnswered(bool answered) {
  if (memory_.answered != answered) {
    memory_.answered = answered;
    emit isAnsweredChanged();
  }
  defaults_.set(answeredKey, memory_.answered);
}

void BackupOfferAnswers::setDeclines(std::int64_t declines) {
  if (memory_.declines != declines) {
    memory_.declines = declines;
    emit declinesChanged();
  }
  defaults_.set(declinesKey, memory_.declines);
}

void BackupOfferAnswers::setDeclinedOn(std::optional<CalendarDate> day) {
  if (memory_.declinedOn != day) {
    memory_.declinedOn = day;
    emit declinedOnChanged();
  }
  if (memory_.declinedOn) {
    defaults_.set(declinedOnKey, memory_.declinedOn->description());
  } else {
    defaults_.remove(declinedOnKey);
  }
}

QString BackupOfferAnswers::declinedOnText() const {
  return memory_.declinedOn ? QString::fromStdString(memory_.declinedOn->description()) : QString();
}

void BackupOfferAnswers::setMemory(const BackupOffer::Memory& memory) {
  setAnswered(memory.answered);
  setDeclines(memory.declines);
  setDeclinedOn(memory.declinedOn);
}

}  // namespace sorrelby
