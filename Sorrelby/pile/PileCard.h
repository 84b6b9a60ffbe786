#pragma once
// What the pile's cards show of a thing, as plain decisions: the full card of the
// highlighted thing (its chips, its lines with or without a target, the drag label)
// and the one information line of a compact card. PileCard.qml and CompactCard.qml
// draw them; the sequel line under both is PanelSequel's.

#include <optional>
#include <string>

#include "Sorrelby/theme/TextRuns.h"
#include "Sorrelby/model/AppModelTypes.h"
#include "core/layout/CardLines.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

namespace PileCard {

struct Content {
  // The chips row: the call chip, and the late chip from that day; no row without either.
  bool callChip = false;
  std::optional<CalendarDate> lateSince;

  // Without a target line: the status line (coralText for a late thing, else primary),
  // followed by the sequel line.
  std::optional<TextRuns> status;
  // With a target line: the rhythm with the last-done day (none for a thing that
  // happens once and was never done), the target line and its tone, and the call line.
  std::optional<TextRuns> rhythm;
  std::optional<std::string> target;
  RunTone targetTone = RunTone::primary;
  std::optional<TextRuns> call;

  // The drag label's string key, while the agenda has a time grid and a drop is offered.
  std::optional<std::string> dragLabelKey;

  bool hasTarget() const noexcept { return target.has_value(); }
  friend bool operator==(const Content&, const Content&) = default;
};

// The full card of the entry, today, with the agenda on a time grid or not.
Content content(const AppModelTypes::Entry& entry, CalendarDate today, bool grid);

}  // namespace PileCard

namespace CompactCard {

// The information line: `lead`, then the call chip when `callChip`, then `trail`.
struct InfoLine {
  TextRuns lead;
  bool callChip = false;
  TextRuns trail;
  friend bool operator==(const InfoLine&, const InfoLine&) = default;
};

// The line of the entry today, in its full form (with the rhythm of a thing that comes
// back) or its short one. A folded line shows when the card lines give one, after the
// call chip when a call is offered; without one, the status text and then the chip.
// Its words are coralText for a late thing, secondary otherwise.
InfoLine infoLine(const AppModelTypes::Entry& entry, CalendarDate today, bool full);

}  // namespace CompactCard
}  // namespace sorrelby
