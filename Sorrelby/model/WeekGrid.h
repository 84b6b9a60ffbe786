#pragma once
// The values of the week grid: a timed block of a day (a calendar event, a booked or
// planned thing, a done thing), a band drawn over a span of days with what the views
// show of its thing, the split of bands into shown and hidden rows, and the columns
// that timed blocks share when they overlap.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Sorrelby/model/AppModelTypes.h"
#include "core/calendar/AgendaEvent.h"
#include "core/calendar/DisplayColor.h"
#include "core/layout/AgendaBand.h"
#include "core/values/WallTime.h"

namespace sorrelby::WeekGrid {

struct Block {
  // A thing booked or planned at a time of the day.
  struct Appointment {
    std::string trackerId;
    std::string category;
    friend bool operator==(const Appointment&, const Appointment&) = default;
  };
  // A thing done at a time of the day.
  struct Done {
    AppModelTypes::DoneSlot slot;
    friend bool operator==(const Done&, const Done&) = default;
  };
  // A calendar event, the program's own or a system calendar's, or a demonstration one.
  struct Agenda {
    friend bool operator==(const Agenda&, const Agenda&) = default;
  };

  // "appointment-" + tracker id, "done-" + occurrence id, or the grid event's id.
  std::string id;
  std::string title;
  WallTime start;
  // Never before start, never past midnight (1440).
  WallTime end;
  std::variant<Appointment, Done, Agenda> kind;
  // The calendar's colour of an event; none for a thing and a demonstration event.
  std::optional<DisplayColor> color;
  // The calendar event: of an agenda block, or the booked event of an appointment.
  std::optional<AgendaEvent> source;
  // The thing comes only once.
  bool once = false;
  // An appointment drawn over the times of its booked calendar event, which it stands for.
  bool linksBoth = false;

  bool isAppointment() const noexcept { return std::holds_alternative<Appointment>(kind); }
  bool isDone() const noexcept { return std::holds_alternative<Done>(kind); }
  bool isAgenda() const noexcept { return std::holds_alternative<Agenda>(kind); }

  friend bool operator==(const Block&, const Block&) = default;
};

// A band drawn over the grid, with its thing's title, category and colour.
struct Band {
  // Days counted from the span's first day; row 0 at the top.
  AgendaBand band;
  std::string title;
  std::string category;
  // The category's palette key.
  std::string colorKey;
  bool once = false;

  // The source band's id: the tracker id, and for a projected band "-" and its due day.
  std::string id() const { return band.id(); }
  std::int64_t first() const noexcept { return band.first; }
  std::int64_t last() const noexcept { return band.last; }
  std::int64_t row() const noexcept { return band.row; }

  friend bool operator==(const Band&, const Band&) = default;
};

struct BandSplit {
  // Rows below the limit, in their order.
  std::vector<Band> shown;
  // Rows at or above the limit, by row, then by first day.
  std::vector<Band> hidden;
  // Rows to draw: those of the shown bands, and one for the more mark when any is hidden.
  std::int64_t rows = 0;

  friend bool operator==(const BandSplit&, const BandSplit&) = default;
};

// The bands split at `limit` rows, as Engine::splitBands splits their source bands.
BandSplit splitBands(const std::vector<Band>& bands, std::int64_t limit);

// Where a timed block stands across its day: its column and the number of columns
// its group of overlapping blocks shares.
struct Column {
  std::int64_t column = 0;
  std::int64_t columns = 1;
  friend bool operator==(const Column&, const Column&) = default;
};

// One column per block, in the blocks' order. Blocks that overlap, directly or through
// others, form a group that shares the day's width; each block takes the first column
// free at its start (blocks taken by start, then by longer first, then in order). A block
// that ends where another starts does not overlap it. A block without length counts one
// minute, so that it still gets a column of its own.
std::vector<Column> timedColumns(const std::vector<Block>& blocks);

}  // namespace sorrelby::WeekGrid
