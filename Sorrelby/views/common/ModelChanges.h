#pragma once
// What the views' models follow of the program's model: one `changed` signal after
// each change among the model's signals named: at once, or once the change is whole (on
// the next turn of the event loop), however many of those signals the model sent
// meanwhile. Without a model it never signals.

#include <QObject>

#include <span>

#include "Sorrelby/common/QueuedRun.h"

namespace sorrelby {

class AppModel;

class ModelChanges : public QObject {
  Q_OBJECT

 public:
  using Signal = void (AppModel::*)();
  enum class Timing { whole, atOnce };

  explicit ModelChanges(std::span<const Signal> followed, Timing timing = Timing::whole, QObject* parent = nullptr);

  // What the pile shows follows: the listing, the pile's view, today, the chosen thing
  // and done item, the selection.
  static std::span<const Signal> panel();
  // The agenda mode, which only the full card reads of all the pile shows (whether the
  // agenda is a time grid).
  static std::span<const Signal> agendaMode();
  // What a thing's marks (its bookmark) and its detail sheet follow: the listing.
  static std::span<const Signal> listing();

 signals:
  void changed();

 private:
  void schedule() { changedSoon_.ask(); }

  QueuedRun changedSoon_{this, [this] {
                           changedSoon_.running();
                           emit changed();
                         }};
};

}  // namespace sorrelby
