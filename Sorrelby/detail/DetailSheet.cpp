#include "Sorrelby/detail/DetailSheet.h"

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/Publication.h"
#include "platform/defaults/UserDefaults.h"

namespace sorrelby {

static_assert(DetailSheet::Book == int(AppModelTypes::ThingQuestion::book) + 1 &&
              DetailSheet::ChooseDay == int(AppModelTypes::ThingQuestion::chooseDay) + 1 &&
              DetailSheet::AlreadyDone == int(AppModelTypes::ThingQuestion::alreadyDone) + 1 &&
              DetailSheet::PresumedDone == int(AppModelTypes::ThingQuestion::presumedDone) + 1 &&
              DetailSheet::Share == int(AppModelTypes::ThingQuestion::share) + 1);

DetailSheet::DetailSheet(AppModel& model, UserDefaults& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults), hasChosenDay_(defaults.boolValue(chosenDayKey).value_or(false)) {
  // The selection is told only when it changes: another thing closes the question of
  // the one before; dropping the selection leaves it as it is.
  connect(&model, &AppModel::selectedTrackerIdChanged, this, [this, &model] {
    if (model.selectedTrackerId()) setQuestion(std::nullopt);
  });
  connect(&model, &AppModel::thingQuestionAsked, this,
          [this](std::optional<ThingQuestion> question) { setQuestion(question); });
}

void DetailSheet::setQuestion(std::optional<ThingQuestion> question) {
  if (Publication::store(question_, question)) emit questionChanged();
}

void DetailSheet::setHasChosenDay(bool chosen) {
  if (Publication::store(hasChosenDay_, chosen)) emit hasChosenDayChanged();
  defaults_.set(chosenDayKey, hasChosenDay_);
}

DetailSheet::Question DetailSheet::kind(std::optional<ThingQuestion> question) noexcept {
  return question ? static_cast<Question>(int(*question) + 1) : NoQuestion;
}

std::optional<DetailSheet::ThingQuestion> DetailSheet::thingQuestion(Question kind) noexcept {
  for (const ThingQuestion question : AppModelTypes::allThingQuestions) {
    if (DetailSheet::kind(question) == kind) return question;
  }
  return std::nullopt;
}

void DetailSheet::setQuestionKind(Question kind) {
  if (kind == NoQuestion) setQuestion(std::nullopt);
  else if (const auto question = thingQuestion(kind)) setQuestion(question);
}

}  // namespace sorrelby
