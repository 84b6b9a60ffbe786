#pragma once
// What one thing row of the year frieze shows, as values: the texts and windows that
// depend on the thing and the frieze's twelve months (built when the listing, the first
// month or today change), and their geometry on the axis (placed again at each change
// of the card's width, without building the windows again). Likewise the event spans of
// the band: their titles are measured when the events or the masking change, and
// placed again on each width.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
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
  // is no palette key). Texts are shared between the rows that show the same one.
  QString colorKey;
  QString dueText;
  QString nextText;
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

// The texts of due and next lines, kept from one build of the rows to the next (a
// listing of thousands of things shares a few thousand of them, and a rebuild after a
// change finds them made). Emptied when the formatting locale or the string tables
// change, and when it grows past a bound.
class YearTextCache {
 public:
  // Before a build: empties the cache when what the texts are made with changed.
  void settle();
  // Moves each time settle finds the locale or the string tables changed: texts made
  // before are not those a build makes now.
  std::uint64_t generation() const noexcept { return generation_; }
  const QString& due(const RhythmLine& line);
  const QString& next(const NextLine& line);

 private:
  // (line key, count or date, date) with -1 for an absent part.
  struct LineKey {
    int key = 0;
    std::int64_t first = -1;
    std::int64_t second = -1;
    friend bool operator==(const LineKey&, const LineKey&) = default;
  };
  struct LineKeyHash {
    std::size_t operator()(const LineKey& k) const noexcept {
      return std::hash<std::int64_t>()((k.first * 31 + k.second) * 16 + k.key);
    }
  };
  static constexpr std::size_t bound = 50'000;

  std::string locale_;
  const void* bundle_ = nullptr;
  std::uint64_t generation_ = 0;
  std::unordered_map<LineKey, QString, LineKeyHash> dues_;
  std::unordered_map<LineKey, QString, LineKeyHash> nexts_;
};

// Builds the rows of one listing over [start, end), with the colour of each category
// looked up once.
class YearRowBuilder {
 public:
  YearRowBuilder(CalendarDate start, CalendarDate end, const CategoryStyles& styles, YearTextCache& texts);

  // The row of a listed thing: `input` is the engine's view of the thing now, and the
  // entry's cycle is the one its windows are drawn from, so bars and texts tell the
  // same cycle. An engine failure leaves the row without windows.
  YearRow row(const AppModelTypes::Entry& entry, const EngineInput& input);

 private:
  CalendarDate start_;
  CalendarDate end_;
  const CategoryStyles& styles_;
  YearTextCache& texts_;
  std::unordered_map<std::string, QString> colorKeys_;
};

// One row alone.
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
