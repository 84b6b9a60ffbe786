#pragma once
// Bands built by hand for the tests of the agenda's bands and of the floating lane.

#include <cstdint>
#include <optional>
#include <string>

#include "core/layout/AgendaBand.h"

namespace sorrelby::bandfixtures {

inline AgendaBand band(std::string id, std::int64_t first, std::int64_t last,
                       AgendaBand::Style style = AgendaBand::Style::call) {
  AgendaBand b;
  b.trackerId = std::move(id);
  b.style = style;
  b.first = first;
  b.last = last;
  return b;
}

// A late band on one day, late since 1 June 2025.
inline AgendaBand late(std::string id, std::int64_t day) {
  AgendaBand b = band(std::move(id), day, day, AgendaBand::Style::late);
  b.lateSince = CalendarDate::parsing("2025-06-01");
  return b;
}

// The band given a row and, for a late band moved along its row, a day.
inline AgendaBand rowed(AgendaBand b, std::int64_t row, std::optional<std::int64_t> day = std::nullopt) {
  b.row = row;
  if (day) b.first = b.last = *day;
  return b;
}

}  // namespace sorrelby::bandfixtures
