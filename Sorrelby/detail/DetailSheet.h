#pragma once
// Where the item detail sheet stands: the question it asks of the selected thing (none:
// the thing's editor), and the tip of the choose-a-day form. Made with the model by the
// program (and by tests), it follows the model: the questions its operations ask
// (AppModel::thingQuestionAsked), and the selection, as choosing another thing closes
// the question open on the one before. The question is not stored; the tip is this
// computer's user default "tips.chosenDay" (a Boolean; false when missing or of another
// kind), read once at construction and written back at every write, changed or not.
// Every setter follows the model's rule (Publication.h): an equal value is stored
// without a signal. Main thread.

#include <optional>

#include <QObject>

#include "Sorrelby/model/AppModelTypes.h"

namespace sorrelby {

class AppModel;
class UserDefaults;

class DetailSheet : public QObject {
  Q_OBJECT
  // The question asked of the selected thing; NoQuestion for its editor.
  Q_PROPERTY(sorrelby::DetailSheet::Question question READ questionKind WRITE setQuestionKind NOTIFY questionChanged)
  // The user has chosen a day for a thing at least once.
  Q_PROPERTY(bool hasChosenDay READ hasChosenDay WRITE setHasChosenDay NOTIFY hasChosenDayChanged)

 public:
  using ThingQuestion = AppModelTypes::ThingQuestion;
  // The questions as the views compare them: NoQuestion, then case for case ThingQuestion.
  enum Question { NoQuestion, Book, ChooseDay, AlreadyDone, PresumedDone, Share };
  Q_ENUM(Question)

  static constexpr const char* chosenDayKey = "tips.chosenDay";

  // Follows the model for as long as both live; `defaults` outlives it.
  DetailSheet(AppModel& model, UserDefaults& defaults, QObject* parent = nullptr);

  const std::optional<ThingQuestion>& question() const noexcept { return question_; }
  void setQuestion(std::optional<ThingQuestion> question);

  static Question kind(std::optional<ThingQuestion> question) noexcept;
  // None for NoQuestion and for a value out of Question.
  static std::optional<ThingQuestion> thingQuestion(Question kind) noexcept;
  Question questionKind() const noexcept { return kind(question_); }
  // A value out of Question is ignored.
  void setQuestionKind(Question kind);

  bool hasChosenDay() const noexcept { return hasChosenDay_; }
  // Writes "tips.chosenDay".
  void setHasChosenDay(bool chosen);

 signals:
  void questionChanged();
  void hasChosenDayChanged();

 private:
  UserDefaults& defaults_;
  std::optional<ThingQuestion> question_;
  bool hasChosenDay_ = false;
};

}  // namespace sorrelby
