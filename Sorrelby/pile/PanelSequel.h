#pragma once
// The one short line under a pile card that depends on the pile's view: in the planned
// view, when the thing comes back after what is planned; in the estimated view, when it
// was last done; nothing in the others.

#include <optional>

#include "Sorrelby/theme/TextRuns.h"
#include "Sorrelby/model/AppModelTypes.h"

namespace sorrelby {

class AppModel;

namespace PanelSequel {

// planned: for a thing that comes back and whose next time after its booking has a
// coming-back day, "repeat" and "pile.thenDay" (day and month) or "pile.then" (month
// and year), in petrol. estimated: for a thing done in the listing, "checkmark" and
// "pile.doneOn" with its last done day (the weekday in today's year, else the date with
// its year), or "pile.doneOnAt" with the time of its done slot, secondary. None otherwise.
std::optional<TextRuns> line(AppModel& model, AppModelTypes::PanelView view, const AppModelTypes::Entry& entry);

}  // namespace PanelSequel
}  // namespace sorrelby
