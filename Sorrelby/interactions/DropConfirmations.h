#pragma once
// The confirmations of drops on the agenda and on the choose-a-day form: placing a thing,
// moving it (or a completion), completing it on a day, and taking a completion back to
// plan it later. Each reads and assigns one pending value, by default the model's
// pending field, or the copy a keeper holds (the choose-a-day form keeps its own), and
// confirms through the model's operation, reporting whether it applied.

#include <optional>
#include <string>

#include <QObject>
#include <QPointer>
#include <QString>

#include "Sorrelby/model/AppModelTypes.h"

namespace sorrelby {

class AppModel;

// The pending drops a form keeps apart from the model's (the choose-a-day form takes
// them over while it shows): the confirmations shown over the form read and assign these.
class KeptConfirmations : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  const std::optional<AppModelTypes::PendingPlace>& place() const noexcept { return place_; }
  const std::optional<AppModelTypes::PendingMove>& move() const noexcept { return move_; }
  const std::optional<AppModelTypes::PendingCompletion>& completion() const noexcept { return completion_; }
  // Each assigns its copy (none to cancel) and tells confirmationChanged().
  void setPlace(std::optional<AppModelTypes::PendingPlace> place);
  void setMove(std::optional<AppModelTypes::PendingMove> move);
  void setCompletion(std::optional<AppModelTypes::PendingCompletion> completion);

 signals:
  void confirmationChanged();

 protected:
  std::optional<AppModelTypes::PendingPlace> place_;
  std::optional<AppModelTypes::PendingMove> move_;
  std::optional<AppModelTypes::PendingCompletion> completion_;
};

struct ConfirmationTexts {
  std::string title;
  std::string message;
  std::string cancel;
  std::string confirm;
};

// Place: the plan question's title for a task, else the booking question's; the drop-when
// phrase and the drop question after it; "drop.ask.planConfirm" or "drop.ask.bookConfirm".
ConfirmationTexts confirmationTexts(const AppModelTypes::PendingPlace& place);
// Move: "move.title", from and to by the drop-when phrase ("move.fromTo"), "move.confirm".
ConfirmationTexts confirmationTexts(const AppModelTypes::PendingMove& move);
// Completion: "done.confirmTitle", the title done on the drop-when phrase, "action.done".
ConfirmationTexts confirmationTexts(const AppModelTypes::PendingCompletion& completion);
// Replan: "replan.title" with the title, "replan.message" with the drop-when phrase,
// "replan.confirm".
ConfirmationTexts confirmationTexts(const AppModelTypes::PendingReplan& replan);

// One confirmation for QML: `kind` (a Kind) chooses the pending value; `keeper` null reads the model's, a KeptConfirmations its kept copies (it
// keeps no replan). Texts follow the value.
class DropConfirmation : public QObject {
  Q_OBJECT
  Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY changed)
  Q_PROPERTY(QObject* keeper READ keeper WRITE setKeeper NOTIFY changed)
  Q_PROPERTY(bool isAsking READ isAsking NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString message READ message NOTIFY changed)
  Q_PROPERTY(QString cancelText READ cancelText NOTIFY changed)
  Q_PROPERTY(QString confirmText READ confirmText NOTIFY changed)

 public:
  enum class Kind { Place, Move, Completion, Replan };
  Q_ENUM(Kind)

  explicit DropConfirmation(AppModel* model, QObject* parent = nullptr);

  Kind kind() const noexcept { return kind_; }
  void setKind(Kind kind);
  QObject* keeper() const;
  void setKeeper(QObject* keeper);

  bool isAsking() const;
  QString title() const { return text(&ConfirmationTexts::title); }
  QString message() const { return text(&ConfirmationTexts::message); }
  QString cancelText() const { return text(&ConfirmationTexts::cancel); }
  QString confirmText() const { return text(&ConfirmationTexts::confirm); }

  // Takes the value (assigning none) and runs its operation; true when it applied.
  Q_INVOKABLE bool confirm();
  // Assigns none.
  Q_INVOKABLE void cancel();

 signals:
  void changed();

 private:
  std::optional<ConfirmationTexts> texts() const;
  QString text(std::string ConfirmationTexts::* field) const;
  void clear();

  QPointer<AppModel> model_;
  QPointer<KeptConfirmations> keeper_;
  QMetaObject::Connection keeperConnection_;
  Kind kind_ = Kind::Place;
};

}  // namespace sorrelby
