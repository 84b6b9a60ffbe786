#include "core/layout/YearAxis.h"

#include <algorithm>
#include <cmath>

namespace sorrelby {

YearAxis::YearAxis(CalendarDate start, double cardWidth)
    : start_(start),
      end_(start.addingMonths(12)),
      totalDays_(end_.dayNumber() - start.dayNumber()),
      trackWidth_(trackWidth(cardWidth)) {}

double YearAxis::trackWidth(double cardWidth) {
  const double width = std::isfinite(cardWidth) ? cardWidth : 0.0;
  return std::max(width - thingColumn - nextColumn, smallestTrack);
}

double YearAxis::fraction(std::int64_t days) const {
  return trackWidth_ * static_cast<double>(days) / static_cast<double>(totalDays_);
}

double YearAxis::trackX(CalendarDate day) const {
  // Compared before subtracting, so a day far away never overflows the difference.
  if (day <= start_) return 0;
  if (day >= end_) return trackWidth_;
  return fraction(day.dayNumber() - start_.dayNumber());
}

YearAxis::MonthColumn YearAxis::month(int index) const {
  MonthColumn column;
  column.monthStart = start_.addingMonths(index);
  column.left = trackX(column.monthStart);
  column.right = trackX(column.monthStart.addingMonths(1));
  column.shaded = index % 2 == 1;
  const auto civil = column.monthStart.civil();
  column.yearLine = civil.month == 1;
  if (index == 0 || column.yearLine) column.year = civil.year;
  return column;
}

double YearAxis::bandHeight(std::int64_t lines, bool hasEvents) {
  if (!hasEvents) return 0;
  return std::max(linePitch * static_cast<double>(lines) + bandPadding, smallestBandHeight);
}

double YearAxis::contentHeight(double bandHeight, std::size_t rows) {
  return headerHeight + bandHeight + rowHeight * static_cast<double>(rows);
}

YearAxis::Extent YearAxis::span(CalendarDate first, CalendarDate last) const {
  const double left = trackX(first);
  // The whole last day: up to the start of the day after it.
  const double right = last >= end_ ? trackWidth_ : trackX(last.adding(1));
  return Extent{left, std::max(right, left + smallestSpan)};
}

YearAxis::Extent YearAxis::bar(CalendarDate from, CalendarDate to) const {
  const double left = trackX(from);
  return Extent{left, std::max(trackX(to), left + smallestBar)};
}

bool YearAxis::hasCallMark(YearWindow::Kind kind, const Extent& bar) {
  return kind == YearWindow::Kind::call && bar.width() > callMarkWidth;
}

std::optional<double> YearAxis::marker(CalendarDate appointment) const {
  if (!contains(appointment)) return std::nullopt;
  return trackX(appointment) - markerSize / 2;
}

std::optional<double> YearAxis::todayX(CalendarDate today) const {
  if (!contains(today)) return std::nullopt;
  return x(today);
}

}  // namespace sorrelby
