#pragma once
// The year frieze's one day-to-x rule and every measure placed on it: twelve months from
// a first day laid side by side between the thing column (230 points) and the next-line
// column (130 points) of a card. Month columns, month names, event spans, thing windows,
// the appointment marker and the today line all come from x(), so they stay aligned.
//
// Lengths are points. "Canvas" x counts from the card's left edge (the axis starts at
// 230); "track" x counts from the axis's own left edge (0 to trackWidth).

#include <cstdint>
#include <optional>

#include "core/layout/YearWindow.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

class YearAxis {
 public:
  static constexpr double thingColumn = 230;
  static constexpr double nextColumn = 130;
  static constexpr double smallestTrack = 100;
  static constexpr double headerHeight = 44;
  static constexpr double rowHeight = 48;
  // Below the last row, for the today label.
  static constexpr double bottomRoom = 28;
  static constexpr double marginOffset = 226;
  // Event lines of the band.
  static constexpr double linePitch = 22;
  static constexpr double lineTop = 9;
  static constexpr double spanHeight = 14;
  static constexpr double smallestSpan = 4;
  static constexpr double smallestBandHeight = 44;
  static constexpr double bandPadding = 10;
  // Thing windows.
  static constexpr double smallestBar = 6;
  // A call bar shows its phone mark only when wider than this.
  static constexpr double callMarkWidth = 18;
  static constexpr double markerSize = 16;
  // A month column narrower than this names its month in the narrow form.
  static constexpr double abbreviationWidth = 34;

  struct MonthColumn {
    CalendarDate monthStart;
    // Track x of the month's first day and of the next month's.
    double left = 0;
    double right = 0;
    // Every other month, the first never.
    bool shaded = false;
    // The month is a January: the line between two years at `left`.
    bool yearLine = false;
    // The first month and every January carry their year.
    std::optional<std::int64_t> year;

    friend bool operator==(const MonthColumn&, const MonthColumn&) = default;
  };

  // An event span or a window bar, in track x.
  struct Extent {
    double left = 0;
    double right = 0;
    double width() const { return right - left; }
    friend bool operator==(const Extent&, const Extent&) = default;
  };

  // A card width that is not finite counts as 0.
  YearAxis(CalendarDate start, double cardWidth);

  CalendarDate start() const noexcept { return start_; }
  // Twelve months after start (excluded).
  CalendarDate end() const noexcept { return end_; }
  // 365 or 366.
  std::int64_t totalDays() const noexcept { return totalDays_; }
  double trackWidth() const noexcept { return trackWidth_; }
  // The card width less both columns, at least smallestTrack.
  static double trackWidth(double cardWidth);

  // Track x of the day, days outside the twelve months clamped to the axis's ends.
  double trackX(CalendarDate day) const;
  // Canvas x: thingColumn + trackX.
  double x(CalendarDate day) const { return thingColumn + trackX(day); }

  // Month column i (0 to 11).
  MonthColumn month(int index) const;

  // 0 without events; else the larger of 22 × lines + 10 and 44.
  static double bandHeight(std::int64_t lines, bool hasEvents);
  // The header, the band and the rows (the today label's room is not counted).
  static double contentHeight(double bandHeight, std::size_t rows);

  // The span of an event over its days, the last one whole, at least smallestSpan wide
  // (so a span on the last day may pass the axis's end by up to that).
  Extent span(CalendarDate first, CalendarDate last) const;
  // Top of an event line in the band.
  static double lineY(std::int64_t line) { return linePitch * static_cast<double>(line) + lineTop; }
  // A window's bar from its first to its last day, at least smallestBar wide.
  Extent bar(CalendarDate from, CalendarDate to) const;
  // A call bar wider than callMarkWidth carries the phone mark.
  static bool hasCallMark(YearWindow::Kind kind, const Extent& bar);
  // Track x of the appointment marker's left edge (centred on the day), for a day
  // within the twelve months only.
  std::optional<double> marker(CalendarDate appointment) const;
  // Canvas x of the today line, for a day within the twelve months only.
  std::optional<double> todayX(CalendarDate today) const;

  bool contains(CalendarDate day) const noexcept { return start_ <= day && day < end_; }

 private:
  double fraction(std::int64_t days) const;

  CalendarDate start_;
  CalendarDate end_;
  std::int64_t totalDays_ = 0;
  double trackWidth_ = smallestTrack;
};

}  // namespace sorrelby
