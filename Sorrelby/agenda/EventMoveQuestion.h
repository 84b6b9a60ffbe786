#pragma once
// The question asked when a move of a repeating calendar event waits for its span:
// whether a move is pending, and the answers that apply it to this event alone or to
// this one and the following, or drop it.

#include <QObject>
#include <QPointer>

namespace sorrelby {

class AppModel;

class EventMoveQuestion : public QObject {
  Q_OBJECT
  // A move waits for the answer (AppModel::pendingEventMove is set).
  Q_PROPERTY(bool isAsking READ isAsking NOTIFY isAskingChanged)

 public:
  explicit EventMoveQuestion(AppModel* model, QObject* parent = nullptr);

  bool isAsking() const;
  // Applies the pending move to this event, or to this one and the following.
  Q_INVOKABLE void apply(bool futureEvents);
  // Drops the pending move.
  Q_INVOKABLE void cancel();

 signals:
  void isAskingChanged();

 private:
  QPointer<AppModel> model_;
  bool asking_ = false;
};

}  // namespace sorrelby
