#pragma once
// What one thing row of the year frieze shows, as values: the texts and windows that
// depend on the thing and the frieze's twelve months (built when the listing, the first
// month or today change), and their geometry on the axis (placed again at each change
// of the card's width, without building the windows again). Likewise the event spans of
// the band: their titles are measured when the events or the masking change, and
// placed again on each width.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Sorrelby/model/AppModelTypes.h"
#include "core/engine/EngineInput.h"
#include "core/layout/YearAxis.h"
#include "core/layout/YearEvents.h"
#include "core/layout/YearWindow.h"

namespace sorrelby {

class CategoryStyles;

struct YearRow {
  std::string trackerId;
  std::string category;
  // The category's palette key, as stored (the views show paletteSlate for a key that
  // is no palette key).
  std::string colorKey;
  std::string dueText;
  std::string nextText;
  // Overdue and not snoozed: the next line in coralText.
  bool isLate = false;
  // None when the engine failed for the thing.
  std::vector<YearWindow> windows;
  std::optional<CalendarDate> appointment;

  friend bool operator==(const YearRow&, const YearRow&) = default;
};

struct YearRowGeometry {
  struct Bar {
    // Track x.
    double left = 0;
    double width = 0;
    YearWindow::Kind kind = YearWindow::Kind::act;
    bool projected = false;
    bool callMark = false;
    friend bool operator==(const Bar&, const Bar&) = default;
  };
  std::vector<Bar> bars;
  // Track x of the appointment marker's left edge.
  std::optional<double> marker;

  friend bool operator==(const YearRowGeometry&, const YearRowGeometry&) = default;
};

// The row of a listed thing over [start, end): `input` is the engine's view of the
// thing now, and the entry's cycle is the one its windows are drawn from, so bars and
// texts tell the same cycle. An engine failure leaves the row without windows.
YearRow makeYearRow(const AppModelTypes::Entry& entry, const EngineInput& input, CalendarDate start,
                    CalendarDate end, const CategoryStyles& styles);

YearRowGeometry placeYearRow(const YearRow& row, const YearAxis& axis);

// One long event of the band with its measured title.
struct YearEventTitle {
  AppModelTypes::YearEvent event;
  // The shown title ("agenda.busy" while masked) and its width, rounded up.
  std::string title;
  double width = 0;
};

// The titles of the events, in the model's order, measured by `measure` (a width in points).
std::vector<YearEventTitle> measureYearEvents(const std::vector<AppModelTypes::YearEvent>& events, bool masked,
                                              const std::function<double(const std::string&)>& measure);

struct YearEventSpan {
  std::string id;
  std::string title;
  CalendarDate first;
  CalendarDate last;
  // Track x and the band's y of the capsule.
  double left = 0;
  double right = 0;
  double y = 0;
  YearEventPlacement::Title titleKind = YearEventPlacement::Title::hidden;
  // Track x of a title drawn outside the capsule.
  std::optional<double> titleX;

  friend bool operator==(const YearEventSpan&, const YearEventSpan&) = default;
};

struct YearEventBand {
  // One per distinct event id, the first event of an id, in placement order.
  std::vector<YearEventSpan> spans;
  std::int64_t lines = 0;
  double height = 0;
};

// Places the measured events on the axis in lines (limit the track width, gap 4,
// padding 6).
YearEventBand placeYearEvents(const std::vector<YearEventTitle>& titles, const YearAxis& axis);

}  // namespace sorrelby
