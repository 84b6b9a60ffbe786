#include "Sorrelby/pile/PileListModel.h"

#include <QMetaObject>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/pile/DoneList.h"
#include "Sorrelby/common/QtText.h"

namespace sorrelby {
namespace {

KeyedListModel::Row entryRow(const AppModel::Entry& entry, const std::optional<std::string>& highlight,
                             const std::string& section = {}, bool first = false) {
  const QString id = qt(entry.tracker.id);
  return {id, {int{PileListModel::Entry}, id, highlight == entry.tracker.id, qt(section), first}};
}

}  // namespace

PileListModel::PileListModel(AppModel* model, QObject* parent)
    : KeyedListModel({"kind", "trackerId", "full", "section", "sectionFirst"}, parent), model_(model) {
  if (!model) return;
  for (auto signal : {&AppModel::listingChanged, &AppModel::panelViewChanged, &AppModel::chosenTrackerIdChanged,
                      &AppModel::selectionChanged}) {
    connect(model, signal, this, &PileListModel::scheduleRefresh);
  }
  refresh();
}

std::vector<KeyedListModel::Row> PileListModel::rowsFor(AppModel& model) {
  using View = AppModel::PanelView;
  std::vector<Row> rows;
  const std::optional<std::string> highlight = model.pileHighlightId();
  switch (model.panelView()) {
    case View::toPlace:
      for (const auto* entry : model.listedEntries(model.listing().lists.moment)) rows.push_back(entryRow(*entry, highlight));
      break;
    case View::planned:
      for (const auto* entry : model.listedEntries(model.listing().lists.planned)) rows.push_back(entryRow(*entry, highlight));
      break;
    case View::estimated: {
      bool first = true;
      for (const AppModel::EstimatedGroup& group : model.estimatedGroups()) {
        for (const auto* entry : group.entries) rows.push_back(entryRow(*entry, highlight, group.title, first));
        first = false;
      }
      break;
    }
    case View::done:
      for (const DoneList::Section& section : DoneList::sections(model.doneItems())) {
        for (const AppModel::DoneItem& item : section.items) {
          rows.push_back({qt(item.id),
                          {int{Done}, qt(item.entry.tracker.id), false, qt(section.title), section.isFirst}});
        }
      }
      break;
  }
  return rows;
}

void PileListModel::refresh() {
  queuedRefresh_.running();
  if (model_) setRows(rowsFor(*model_));
  emit refreshed();
}

void PileListModel::scheduleRefresh() { queuedRefresh_.ask(); }

}  // namespace sorrelby
