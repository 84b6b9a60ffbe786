#pragma once
// Where the item detail sheet stands: the question it asks of the selected thing (none:
// the thing's editor). Made with the model by the program (and by tests), it follows
// the model: the questions its operations ask (AppModel::thingQuestionAsked), and the
// selection, as choosing another thing closes the question open on the one before.
// Nothing here is stored. Every setter follows the model's rule (Publication.h): an
// equal value is stored without a signal. Main thread.

#include <optional>

#include <QObject>

#include "Sorrelby/model/AppModelTypes.h"

namespace sorrelby {

class AppModel;

class DetailSheet : public QObject {
  Q_OBJECT
  // The question asked of the selected thing; NoQuestion for its editor.
  Q_PROPERTY(sorrelby::DetailSheet::Question question READ questionKind WRITE setQuestionKind NOTIFY questionChanged)

 public:
  using ThingQuestion = AppModelTypes::ThingQuestion;
  // The questions as the views compare them: NoQuestion, then case for case ThingQuestion.
  enum Question { NoQuestion, Book, ChooseDay, AlreadyDone, PresumedDone, Share };
  Q_ENUM(Question)

  // Follows the model for as long as both live.
  explicit DetailSheet(AppModel& model, QObject* parent = nullptr);

  const std::optional<ThingQuestion>& question() const noexcept { return question_; }
  void setQuestion(std::optional<ThingQuestion> question);

  static Question kind(std::optional<ThingQuestion> question) noexcept;
  // None for NoQuestion and for a value out of Question.
  static std::optional<ThingQuestion> thingQuestion(Question kind) noexcept;
  Question questionKind() const noexcept { return kind(question_); }
  // A value out of Question is ignored.
  void setQuestionKind(Question kind);

 signals:
  void questionChanged();

 private:
  std::optional<ThingQuestion> question_;
};

}  // namespace sorrelby
