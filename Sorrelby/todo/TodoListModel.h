#pragma once
// The rows of the to-do screen as a keyed list model: the shown things by tracker id,
// group after group, each with its group for the sections, its thing line and its
// bookmark. It follows the model: after each change of the listing, the chosen thing,
// the search or the book, the rows are worked out again on the next turn of the event
// loop, and only what differs is told. What the screen shows around the rows (the
// empty state, no result, the offer card) and the walk's order come with them.
//
// Roles: key, trackerId, groupId, groupTitle, category, categoryName, symbol, status
// (rich text in the appearance of `dark`), statusText (its words alone), late,
// bookmarkOffered, bookmarked, chosen.

#include <QPointer>

#include "Sorrelby/common/KeyedListModel.h"
#include "Sorrelby/common/QueuedRun.h"

namespace sorrelby {

class AppModel;
class SyncStatus;

class TodoListModel : public KeyedListModel {
  Q_OBJECT
  // What the screen shows.
  Q_PROPERTY(Content content READ content NOTIFY refreshed)
  // The tracker ids of the rows, in order.
  Q_PROPERTY(QStringList walkOrder READ walkOrder NOTIFY refreshed)
  // The backup offer card above the groups: offered, and no search under way.
  Q_PROPERTY(bool showsOfferCard READ showsOfferCard NOTIFY refreshed)
  // The status lines' appearance.
  Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)

 public:
  // Nothing to do at all (whatever the search), the search leaving nothing, or the rows.
  enum Content { Empty, NoResult, List };
  Q_ENUM(Content)

  // Follows `model` when given (it must outlive this list, or be destroyed first), and
  // the backup service's coming and going as `syncStatus` tells it (none: not followed;
  // it outlives the list).
  explicit TodoListModel(AppModel* model = nullptr, const SyncStatus* syncStatus = nullptr, QObject* parent = nullptr);

  struct Shown {
    std::vector<Row> rows;
    Content content = Empty;
    QStringList walkOrder;
    bool showsOfferCard = false;
  };
  static Shown shownFor(AppModel& model, bool dark);
  // Works the rows out again now.
  Q_INVOKABLE void refresh();

  Content content() const noexcept { return content_; }
  QStringList walkOrder() const { return walkOrder_; }
  bool showsOfferCard() const noexcept { return showsOfferCard_; }
  bool dark() const noexcept { return dark_; }
  void setDark(bool dark);

 signals:
  // After each refresh, whether or not a row changed.
  void refreshed();
  void darkChanged();

 private:
  void setFollowed(AppModel* model, const SyncStatus* syncStatus);
  void scheduleRefresh();

  QPointer<AppModel> model_;
  Content content_ = Empty;
  QStringList walkOrder_;
  bool showsOfferCard_ = false;
  bool dark_ = false;
  QueuedRun queuedRefresh_{this, [this] { refresh(); }};
};

}  // namespace sorrelby
