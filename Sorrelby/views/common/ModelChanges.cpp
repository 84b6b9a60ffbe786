#include "Sorrelby/views/common/ModelChanges.h"

#include "Sorrelby/views/shell/AppTypes.h"

namespace sorrelby {

ModelChanges::ModelChanges(std::span<const Signal> followed, Timing timing, QObject* parent) : QObject(parent) {
  AppModel* shared = sharedAppModel();
  if (!shared) return;
  for (const Signal signal : followed) {
    if (timing == Timing::atOnce) connect(shared, signal, this, &ModelChanges::changed);
    else connect(shared, signal, this, &ModelChanges::schedule);
  }
}

std::span<const ModelChanges::Signal> ModelChanges::panel() {
  static constexpr Signal followed[] = {&AppModel::listingChanged,         &AppModel::panelViewChanged,
                                       &AppModel::currentDayChanged,      &AppModel::chosenTrackerIdChanged,
                                       &AppModel::chosenDoneItemIdChanged, &AppModel::selectionChanged};
  return followed;
}

std::span<const ModelChanges::Signal> ModelChanges::agendaMode() {
  static constexpr Signal followed[] = {&AppModel::agendaModeChanged};
  return followed;
}

std::span<const ModelChanges::Signal> ModelChanges::listing() {
  static constexpr Signal followed[] = {&AppModel::listingChanged};
  return followed;
}

}  // namespace sorrelby
