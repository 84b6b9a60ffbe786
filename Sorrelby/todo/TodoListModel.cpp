#include "Sorrelby/todo/TodoListModel.h"

#include <QMetaObject>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/sync/SyncStatus.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/widgets/ThingLine.h"
#include "Sorrelby/todo/TodoListView.h"
#include "core/layout/ListSearch.h"
#include "core/layout/Offers.h"
#include "Sorrelby/common/QtText.h"

namespace sorrelby {
// The list's contents are the screen's, case for case.
static_assert(int(TodoListModel::Empty) == int(TodoListView::Content::empty) &&
              int(TodoListModel::NoResult) == int(TodoListView::Content::noResult) &&
              int(TodoListModel::List) == int(TodoListView::Content::list));

TodoListModel::TodoListModel(AppModel* model, const SyncStatus* syncStatus, QObject* parent)
    : KeyedListModel({"trackerId", "groupId", "groupTitle", "category", "categoryName", "symbol", "status",
                      "statusText", "late", "bookmarkOffered", "bookmarked", "chosen"},
                     parent) {
  setFollowed(model, syncStatus);
}

void TodoListModel::setFollowed(AppModel* model, const SyncStatus* syncStatus) {
  model_ = model;
  if (!model) return;
  for (auto signal : {&AppModel::listingChanged, &AppModel::chosenTrackerIdChanged, &AppModel::searchChanged,
                      &AppModel::stateChanged}) {
    connect(model, signal, this, &TodoListModel::scheduleRefresh);
  }
  // The offer card comes and goes with the backup service.
  if (syncStatus != nullptr) {
    connect(syncStatus, &SyncStatus::hasServiceChanged, this, &TodoListModel::scheduleRefresh);
  }
  refresh();
}

TodoListModel::Shown TodoListModel::shownFor(AppModel& model, bool dark) {
  const auto groups = TodoListView::groups(model);
  const auto shown = TodoListView::shownGroups(model, groups, model.search());
  const CategoryStyles& styles = CategoryStyles::shared();
  const std::optional<std::string>& chosen = model.chosenTrackerId();
  const Appearance appearance = dark ? Appearance::dark : Appearance::light;
  Shown result;
  for (const TodoListView::UrgencyGroup& group : shown) {
    for (const AppModelTypes::Entry& entry : group.entries) {
      const Tracker& tracker = entry.tracker;
      const RunTone tone = ThingLine::statusTone(entry.cycle, RunTone::secondary);
      const TextRuns status = ThingLine::statusText(entry, tone, true);
      const QString id = qt(tracker.id);
      result.rows.push_back({id,
                             {id, qt(group.id), qt(group.title), qt(tracker.category),
                              qt(styles.style(tracker.category).name), qt(styles.symbolName(tracker.category)),
                              qt(styledText(status, appearance)), qt(plainText(status)),
                              tone == RunTone::coralText, Engine::offers(entry.cycle, tracker.rule).bookmark,
                              entry.cycle.bookmarked, chosen == tracker.id}});
      result.walkOrder.append(id);
    }
  }
  result.content = static_cast<Content>(TodoListView::content(groups, shown));
  result.showsOfferCard = model.shouldOfferBackup() && ListSearch::isBlank(model.search());
  return result;
}

void TodoListModel::refresh() {
  queuedRefresh_.running();
  if (model_) {
    Shown shown = shownFor(*model_, dark_);
    setRows(std::move(shown.rows));
    content_ = shown.content;
    walkOrder_ = shown.walkOrder;
    showsOfferCard_ = shown.showsOfferCard;
  }
  emit refreshed();
}

void TodoListModel::setDark(bool dark) {
  if (dark_ == dark) return;
  dark_ = dark;
  emit darkChanged();
  refresh();
}

void TodoListModel::scheduleRefresh() { queuedRefresh_.ask(); }

}  // namespace sorrelby
