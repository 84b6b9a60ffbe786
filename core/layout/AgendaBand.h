#pragma once
// The bars of the agenda: over the shown days, when each thing can be done (its window),
// the one day a late thing is to be caught up, and the windows of its coming cycles;
// their rows where a grid stacks them, and the split into shown and hidden rows.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/Cycle.h"
#include "core/engine/EngineInput.h"
#include "core/engine/Tracker.h"
#include "core/layout/IdList.h"
#include "core/layout/ProjectedWindow.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

class JSONValue;

// Days are indexes counted from the first shown day; rows count from 0 at the top.
struct AgendaBand {
  // call: a window of an appointment thing; act: of a task; late: the day to catch up.
  enum class Style { call, act, late };

  std::string trackerId;
  Style style = Style::call;
  std::int64_t first = 0;
  // Inclusive; never less than first.
  std::int64_t last = 0;
  bool continuesBefore = false;
  bool continuesAfter = false;
  // Drawn in its soon form: snoozed, scheduled, or projected.
  bool isSoon = false;
  bool isBookmarked = false;
  // On a late band only: the cycle's momentEnd.
  std::optional<CalendarDate> lateSince;
  std::int64_t row = 0;
  // On a projected band only: the projected window's due day.
  std::optional<CalendarDate> projectedDue;

  // The key of the bar: the tracker id, followed for a projected band by "-" and its due day.
  std::string id() const;
  bool isProjected() const noexcept { return projectedDue.has_value(); }

  friend bool operator==(const AgendaBand&, const AgendaBand&) = default;
};

// The raw texts "call", "act" and "late".
std::string_view rawText(AgendaBand::Style style) noexcept;
std::optional<AgendaBand::Style> bandStyleFromRawText(std::string_view text);

// Rowed bands split at a row limit: hidden bands are counted behind a more mark.
struct BandSplit {
  std::vector<AgendaBand> shown;
  std::vector<AgendaBand> hidden;
  // Rows drawn, the more mark's row included.
  std::int64_t rows = 0;

  friend bool operator==(const BandSplit&, const BandSplit&) = default;
};

JSONValue toJSON(AgendaBand::Style style);
void fromJSON(const JSONValue& json, AgendaBand::Style& out);
JSONValue toJSON(const AgendaBand& band);
// "lateSince" and "projectedDue" may be missing; every other key is required.
void fromJSON(const JSONValue& json, AgendaBand& out);

namespace Engine {

// One thing as the band builder receives it.
struct BandThing {
  std::string trackerId;
  Rule rule;
  Cycle cycle;
  // Its coming windows (projectedWindows).
  std::vector<ProjectedWindow> timesToCome;

  friend bool operator==(const BandThing&, const BandThing&) = default;
};

// A band thing read in place: its id, rule, cycle and coming windows stay where their
// owner keeps them, for as long as the bands are made.
struct BandThingRef {
  std::string_view trackerId;
  const Rule* rule = nullptr;
  const Cycle* cycle = nullptr;
  std::span<const ProjectedWindow> timesToCome;
};

// Whether a thing with this rule draws its coming windows: seasonal, anchor and single
// things do, and interval things of 60 days or more.
bool drawsTimesToCome(const Rule& rule);

// The bands over the days from...to (inclusive), all in row 0: the window and late bands of
// the things named in `floating` (the lists' bands, in their order), then the projected
// bands of every thing, in the things' order. A late band stands on the thing's action day
// (today without one), or on shownFrom if that is later.
std::vector<AgendaBand> floatingBands(const std::vector<BandThing>& things, const IdList& floating,
                                      CalendarDate today, CalendarDate from, CalendarDate to, CalendarDate shownFrom);

// The same from things read in place.
std::vector<AgendaBand> floatingBands(std::span<const BandThingRef> things, const IdList& floating,
                                      CalendarDate today, CalendarDate from, CalendarDate to, CalendarDate shownFrom);

// The floating bands with their rows (stackBands over to - from + 1 days).
std::vector<AgendaBand> agendaBands(const std::vector<BandThing>& things, const IdList& floating,
                                    CalendarDate today, CalendarDate from, CalendarDate to, CalendarDate shownFrom);

// The same from engine inputs (distinct tracker ids), with today from the first input: an
// input whose cycle fails is left out, and one whose projection fails draws no coming windows.
std::vector<AgendaBand> floatingBands(const std::vector<EngineInput>& inputs, CalendarDate from, CalendarDate to,
                                      CalendarDate shownFrom);
std::vector<AgendaBand> agendaBands(const std::vector<EngineInput>& inputs, CalendarDate from, CalendarDate to,
                                    CalendarDate shownFrom);

// The bands with their rows: those before the first late band keep their places, the late
// bands are packed into rows of single days (moving right to the next free day of a row
// before opening another), and the rest follow below them. A late band starting outside the
// days is moved into them; with no day at all, each late band takes a row of its own.
std::vector<AgendaBand> stackBands(std::vector<AgendaBand> bands, std::int64_t dayCount);

// The rowed bands shown within maxRows rows, and those hidden, by row then first day.
BandSplit splitBands(std::vector<AgendaBand> bands, std::int64_t maxRows);

}  // namespace Engine
}  // namespace sorrelby
