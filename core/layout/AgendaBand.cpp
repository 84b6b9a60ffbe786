#include "core/layout/AgendaBand.h"

#include <algorithm>
#include <utility>

#include "core/engine/Engine.h"
#include "core/engine/EngineConfig.h"
#include "core/engine/EngineError.h"
#include "core/engine/RawText.h"
#include "core/layout/IdIndex.h"
#include "core/layout/Lists.h"
#include "core/values/Checked.h"
#include "core/values/DateDuration.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

std::string AgendaBand::id() const {
  if (!projectedDue) return trackerId;
  return trackerId + "-" + projectedDue->description();
}

std::string_view rawText(AgendaBand::Style style) noexcept {
  switch (style) {
    case AgendaBand::Style::call: return "call";
    case AgendaBand::Style::act: return "act";
    case AgendaBand::Style::late: return "late";
  }
  return "call";
}

std::optional<AgendaBand::Style> bandStyleFromRawText(std::string_view text) {
  return detail::caseWithRawText(text, {AgendaBand::Style::call, AgendaBand::Style::act, AgendaBand::Style::late});
}

JSONValue toJSON(AgendaBand::Style style) { return JSONValue(rawText(style)); }
void fromJSON(const JSONValue& json, AgendaBand::Style& out) {
  out = detail::decodeRawText(json, &bandStyleFromRawText, "band style");
}

JSONValue toJSON(const AgendaBand& band) {
  JSONObject o;
  put(o, "trackerId", band.trackerId);
  put(o, "style", band.style);
  put(o, "first", band.first);
  put(o, "last", band.last);
  put(o, "continuesBefore", band.continuesBefore);
  put(o, "continuesAfter", band.continuesAfter);
  put(o, "isSoon", band.isSoon);
  put(o, "isBookmarked", band.isBookmarked);
  put(o, "lateSince", band.lateSince);
  put(o, "row", band.row);
  put(o, "projectedDue", band.projectedDue);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, AgendaBand& out) {
  const JSONObject& o = json.asObject();
  AgendaBand b;
  b.trackerId = required<std::string>(o, "trackerId");
  b.style = required<AgendaBand::Style>(o, "style");
  b.first = required<std::int64_t>(o, "first");
  b.last = required<std::int64_t>(o, "last");
  b.continuesBefore = required<bool>(o, "continuesBefore");
  b.continuesAfter = required<bool>(o, "continuesAfter");
  b.isSoon = required<bool>(o, "isSoon");
  b.isBookmarked = required<bool>(o, "isBookmarked");
  b.lateSince = optional<CalendarDate>(o, "lateSince");
  b.row = required<std::int64_t>(o, "row");
  b.projectedDue = optional<CalendarDate>(o, "projectedDue");
  out = std::move(b);
}

namespace Engine {
namespace {

AgendaBand::Style styleOf(const Rule& rule) {
  return rule.mode == Mode::task ? AgendaBand::Style::act : AgendaBand::Style::call;
}

// The band over the days start...end of the shown days from...to, or none when end is before start.
std::optional<AgendaBand> bandOver(std::string_view trackerId, const Rule& rule, const Cycle& cycle,
                                   CalendarDate windowFrom, CalendarDate windowEnd, CalendarDate from,
                                   CalendarDate to) {
  const CalendarDate start = std::max(from, windowFrom);
  const CalendarDate end = std::min(to, windowEnd);
  if (end < start) return std::nullopt;
  AgendaBand band;
  band.trackerId = trackerId;
  band.style = styleOf(rule);
  band.first = from.daysTo(start);
  band.last = from.daysTo(end);
  band.continuesBefore = windowFrom < from;
  band.continuesAfter = windowEnd > to;
  band.isBookmarked = cycle.bookmarked;
  return band;
}

std::vector<AgendaBand> bandsOfInputs(const std::vector<EngineInput>& inputs, CalendarDate from, CalendarDate to,
                                      CalendarDate shownFrom, bool stacked) {
  if (inputs.empty()) return {};
  std::vector<ListedThing> listed;
  std::vector<const EngineInput*> sources;
  listed.reserve(inputs.size());
  sources.reserve(inputs.size());
  for (const EngineInput& input : inputs) {
    try {
      // The bands read no occurrence, so none is copied.
      listed.emplace_back(input.tracker, computeCycle(input), std::vector<Occurrence>{});
      sources.push_back(&input);
    } catch (const EngineError&) {
      // A thing whose stored data cannot be evaluated draws no band.
    }
  }
  const CalendarDate today = inputs.front().today;
  std::vector<BandThing> things;
  things.reserve(listed.size());
  // The band things in list order. The lists' bands are the same whether the things are
  // given in input or in list order, since the order is stable.
  for (std::size_t i : listOrder(listed)) {
    const ListedThing& thing = listed[i];
    BandThing band{thing.tracker.id, thing.tracker.rule, thing.cycle, {}};
    // The windows are drawn only for the rules that draw them.
    if (drawsTimesToCome(band.rule)) {
      try {
        band.timesToCome = projectedWindows(*sources[i], thing.cycle, to);
      } catch (const EngineError&) {
        // Only this thing's coming windows are left out.
      }
    }
    things.push_back(std::move(band));
  }
  const IdList floating = bandsList(listed);
  return stacked ? agendaBands(things, floating, today, from, to, shownFrom)
                 : floatingBands(things, floating, today, from, to, shownFrom);
}

}  // namespace

bool drawsTimesToCome(const Rule& rule) {
  const auto* interval = rule.schedule.ifInterval();
  if (!interval) return true;
  try {
    return interval->every.approxDays() >= EngineConfig::minProjectedDays;
  } catch (const ArithmeticOverflow&) {
    // A span too long to count in days is no rhythm the agenda can draw.
    return false;
  }
}

std::vector<AgendaBand> floatingBands(const std::vector<BandThing>& things, const IdList& floating,
                                      CalendarDate today, CalendarDate from, CalendarDate to, CalendarDate shownFrom) {
  std::vector<BandThingRef> refs;
  refs.reserve(things.size());
  for (const BandThing& thing : things) refs.push_back({thing.trackerId, &thing.rule, &thing.cycle, thing.timesToCome});
  return floatingBands(std::span<const BandThingRef>(refs), floating, today, from, to, shownFrom);
}

std::vector<AgendaBand> floatingBands(std::span<const BandThingRef> things, const IdList& floating,
                                      CalendarDate today, CalendarDate from, CalendarDate to, CalendarDate shownFrom) {
  std::vector<AgendaBand> bands;
  bands.reserve(floating.size());
  std::vector<std::string_view> ids;
  ids.reserve(things.size());
  for (const BandThingRef& thing : things) ids.push_back(thing.trackerId);
  const layout::IdIndex index(std::move(ids));

  for (std::string_view id : floating) {
    const std::optional<std::size_t> position = index.find(id);
    if (!position) continue;
    const BandThingRef& thing = things[*position];
    const Cycle& cycle = *thing.cycle;
    if (!cycle.bookFrom || !cycle.momentEnd) continue;
    if (cycle.status == Status::overdue) {
      const CalendarDate lateDay = std::max(cycle.actionDate.value_or(today), shownFrom);
      if (lateDay < from) continue;
      if (lateDay <= to) {
        AgendaBand late;
        late.trackerId = thing.trackerId;
        late.style = AgendaBand::Style::late;
        late.first = late.last = from.daysTo(lateDay);
        late.isSoon = cycle.snoozed;
        late.isBookmarked = cycle.bookmarked;
        late.lateSince = cycle.momentEnd;
        bands.push_back(std::move(late));
        continue;
      }
    }
    if (auto band = bandOver(thing.trackerId, *thing.rule, cycle, *cycle.bookFrom, *cycle.momentEnd, from, to)) {
      band->isSoon = cycle.snoozed || cycle.status == Status::scheduled;
      bands.push_back(std::move(*band));
    }
  }

  for (const BandThingRef& thing : things) {
    if (thing.timesToCome.empty() || !drawsTimesToCome(*thing.rule)) continue;
    for (const ProjectedWindow& window : thing.timesToCome) {
      if (auto band = bandOver(thing.trackerId, *thing.rule, *thing.cycle, window.from, window.end, from, to)) {
        band->isSoon = true;
        band->projectedDue = window.due;
        bands.push_back(std::move(*band));
      }
    }
  }
  return bands;
}

std::vector<AgendaBand> agendaBands(const std::vector<BandThing>& things, const IdList& floating,
                                    CalendarDate today, CalendarDate from, CalendarDate to, CalendarDate shownFrom) {
  return stackBands(floatingBands(things, floating, today, from, to, shownFrom), checkedAdd(from.daysTo(to), 1));
}

std::vector<AgendaBand> floatingBands(const std::vector<EngineInput>& inputs, CalendarDate from, CalendarDate to,
                                      CalendarDate shownFrom) {
  return bandsOfInputs(inputs, from, to, shownFrom, false);
}

std::vector<AgendaBand> agendaBands(const std::vector<EngineInput>& inputs, CalendarDate from, CalendarDate to,
                                    CalendarDate shownFrom) {
  return bandsOfInputs(inputs, from, to, shownFrom, true);
}

std::vector<AgendaBand> stackBands(std::vector<AgendaBand> bands, std::int64_t dayCount) {
  const auto firstLate = std::find_if(bands.begin(), bands.end(), [](const AgendaBand& b) { return b.lateSince; });
  const auto k = static_cast<std::int64_t>(firstLate - bands.begin());
  std::vector<AgendaBand> result;
  result.reserve(bands.size());
  for (auto it = bands.begin(); it != firstLate; ++it) {
    it->row = static_cast<std::int64_t>(result.size());
    result.push_back(std::move(*it));
  }
  if (firstLate == bands.end()) return result;

  std::vector<AgendaBand> rest;
  rest.reserve(static_cast<std::size_t>(bands.end() - firstLate));
  std::int64_t lateRows = 0;
  if (dayCount <= 0) {
    // No day to stand on: each late band has a row of its own and keeps its days.
    for (auto it = firstLate; it != bands.end(); ++it) {
      if (!it->lateSince) {
        rest.push_back(std::move(*it));
        continue;
      }
      it->row = k + lateRows++;
      result.push_back(std::move(*it));
    }
  } else {
    const auto cells = static_cast<std::size_t>(dayCount);
    // Each late row: for every cell, the first free cell at or after it (cells + 1 slots, the
    // last standing for "none"), kept by path halving; and its last free cell, or none, so
    // that a row with no free cell at or after a band's start is passed at once.
    struct LateRow {
      std::vector<std::size_t> nextFree;
      std::optional<std::size_t> lastFree;
      std::size_t freeFrom(std::size_t cell) {
        while (nextFree[cell] != cell) {
          nextFree[cell] = nextFree[nextFree[cell]];
          cell = nextFree[cell];
        }
        return cell;
      }
    };
    std::vector<LateRow> rows;
    for (auto it = firstLate; it != bands.end(); ++it) {
      if (!it->lateSince) {
        rest.push_back(std::move(*it));
        continue;
      }
      // A start outside the days moves into them.
      const auto start = static_cast<std::size_t>(std::clamp<std::int64_t>(it->first, 0, dayCount - 1));
      for (std::size_t r = 0;; ++r) {
        if (r == rows.size()) {
          LateRow row{std::vector<std::size_t>(cells + 1), cells - 1};
          for (std::size_t c = 0; c <= cells; ++c) row.nextFree[c] = c;
          rows.push_back(std::move(row));
        }
        LateRow& row = rows[r];
        if (!row.lastFree || *row.lastFree < start) continue;
        const std::size_t cell = row.freeFrom(start);
        row.nextFree[cell] = cell + 1;
        if (cell == *row.lastFree) {
          // The last free cell is taken: find the one before it, if any.
          std::optional<std::size_t> before;
          for (std::size_t c = cell; c-- > 0;) {
            if (row.freeFrom(c) == c) {
              before = c;
              break;
            }
          }
          row.lastFree = before;
        }
        it->first = it->last = static_cast<std::int64_t>(cell);
        it->row = k + static_cast<std::int64_t>(r);
        break;
      }
      result.push_back(std::move(*it));
    }
    lateRows = static_cast<std::int64_t>(rows.size());
  }
  for (std::size_t i = 0; i < rest.size(); ++i) {
    rest[i].row = k + lateRows + static_cast<std::int64_t>(i);
    result.push_back(std::move(rest[i]));
  }
  return result;
}

BandSplit splitBands(std::vector<AgendaBand> bands, std::int64_t maxRows) {
  BandSplit split;
  std::int64_t highestShown = -1;
  std::vector<std::size_t> hidden;
  for (std::size_t i = 0; i < bands.size(); ++i) {
    if (bands[i].row < maxRows) {
      highestShown = std::max(highestShown, bands[i].row);
      split.shown.push_back(std::move(bands[i]));
    } else {
      hidden.push_back(i);
    }
  }
  // The hidden bands are sorted by position, then each moved once.
  std::stable_sort(hidden.begin(), hidden.end(), [&bands](std::size_t a, std::size_t b) {
    return bands[a].row != bands[b].row ? bands[a].row < bands[b].row : bands[a].first < bands[b].first;
  });
  split.hidden.reserve(hidden.size());
  for (std::size_t i : hidden) split.hidden.push_back(std::move(bands[i]));
  split.rows = highestShown + 1 + (split.hidden.empty() ? 0 : 1);
  return split;
}

}  // namespace Engine
}  // namespace sorrelby
