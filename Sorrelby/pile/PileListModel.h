#pragma once
// The rows of the pile panel's current view, as a keyed list model: the things of the
// view by tracker id (the estimated ones with their group's title, the first group
// marked), or the done items by done id with their month's title; each thing's row
// marked full (the highlighted thing, drawn as the full card) or compact. It follows
// the model: after each change of the listing, the view, the chosen thing or the
// selection, the rows are worked out again on the next turn of the event loop, and
// only what differs is told.
//
// Roles: key, kind (a RowKind), trackerId, full, section, sectionFirst.

#include <QPointer>

#include "Sorrelby/common/KeyedListModel.h"
#include "Sorrelby/common/QueuedRun.h"

namespace sorrelby {

class AppModel;

class PileListModel : public KeyedListModel {
  Q_OBJECT

 public:
  // A thing of the view, or a done item.
  enum RowKind { Entry, Done };
  Q_ENUM(RowKind)

  // Follows `model` when given (it must outlive this list, or be destroyed first).
  explicit PileListModel(AppModel* model = nullptr, QObject* parent = nullptr);

  // The rows of the model's current view.
  static std::vector<Row> rowsFor(AppModel& model);
  // Works the rows out again now.
  void refresh();

 signals:
  // After each refresh, whether or not a row changed (the rows of a new view exist).
  void refreshed();

 private:
  void scheduleRefresh();

  QPointer<AppModel> model_;
  QueuedRun queuedRefresh_{this, [this] { refresh(); }};
};

}  // namespace sorrelby
