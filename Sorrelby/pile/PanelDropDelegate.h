#pragma once
// A drop on the pile panel: what a thing dragged over it would undo (its appointment
// cancelled, its planned moment taken back, a done item marked not done), read from
// the model's drag state alone, and the drop itself.

#include <optional>
#include <string>

#include "core/layout/Offers.h"

namespace sorrelby {

class AppModel;
class MainExecutor;

namespace PanelDropDelegate {

// None for a drag that started in the pile; notDone for a done item; else the panel
// drop the dragged thing offers, when it is listed.
std::optional<PanelDrop> currentDrop(AppModel& model);

// The drop of `text` (`hasText`: the drop carries plain text). Refused (false) without
// a current drop. A done item's id is taken and cleared before anything is read, and
// it is marked not done; a thing's appointment or moment is taken back. Either runs
// only when the text is the dragged thing's id, after this returns (posted to `main`).
bool perform(AppModel& model, MainExecutor& main, bool hasText, const std::string& text);

}  // namespace PanelDropDelegate
}  // namespace sorrelby
