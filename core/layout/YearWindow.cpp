#include "core/layout/YearWindow.h"

#include <utility>

#include "core/engine/Engine.h"
#include "core/engine/RawText.h"
#include "core/layout/AgendaBand.h"
#include "core/layout/ProjectedWindow.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

std::string_view rawText(YearWindow::Kind kind) noexcept {
  switch (kind) {
    case YearWindow::Kind::call: return "call";
    case YearWindow::Kind::act: return "act";
    case YearWindow::Kind::late: return "late";
  }
  return "call";
}

std::optional<YearWindow::Kind> yearWindowKindFromRawText(std::string_view text) {
  using K = YearWindow::Kind;
  return detail::caseWithRawText(text, {K::call, K::act, K::late});
}

std::string_view rawText(NextLine::Key key) noexcept {
  using K = NextLine::Key;
  switch (key) {
    case K::planned: return "planned";
    case K::booked: return "booked";
    case K::lateSince: return "lateSince";
    case K::before: return "before";
    case K::from: return "from";
    case K::needsInput: return "needsInput";
  }
  return "planned";
}

std::optional<NextLine::Key> nextLineKeyFromRawText(std::string_view text) {
  using K = NextLine::Key;
  return detail::caseWithRawText(text, {K::planned, K::booked, K::lateSince, K::before, K::from, K::needsInput});
}

JSONValue toJSON(YearWindow::Kind kind) { return JSONValue(rawText(kind)); }
void fromJSON(const JSONValue& json, YearWindow::Kind& out) {
  out = detail::decodeRawText(json, &yearWindowKindFromRawText, "year window kind");
}

JSONValue toJSON(const YearWindow& window) {
  JSONObject o;
  put(o, "from", window.from);
  put(o, "to", window.to);
  put(o, "kind", window.kind);
  put(o, "projected", window.projected);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, YearWindow& out) {
  const JSONObject& o = json.asObject();
  out = YearWindow{required<CalendarDate>(o, "from"), required<CalendarDate>(o, "to"),
                   required<YearWindow::Kind>(o, "kind"), required<bool>(o, "projected")};
}

JSONValue toJSON(NextLine::Key key) { return JSONValue(rawText(key)); }
void fromJSON(const JSONValue& json, NextLine::Key& out) {
  out = detail::decodeRawText(json, &nextLineKeyFromRawText, "next line key");
}

JSONValue toJSON(const NextLine& line) {
  JSONObject o;
  put(o, "key", line.key);
  put(o, "date", line.date);
  return JSONValue(std::move(o));
}

void fromJSON(const JSONValue& json, NextLine& out) {
  const JSONObject& o = json.asObject();
  out = NextLine{required<NextLine::Key>(o, "key"), optional<CalendarDate>(o, "date")};
}

namespace Engine {

std::vector<YearWindow> yearWindows(const EngineInput& input, CalendarDate from, CalendarDate until) {
  return yearWindows(input, computeCycle(input), from, until);
}

std::vector<YearWindow> yearWindows(const EngineInput& input, const Cycle& cycle, CalendarDate from,
                                    CalendarDate until) {
  const Rule& rule = input.tracker.rule;
  const YearWindow::Kind kind = rule.mode == Mode::appointment ? YearWindow::Kind::call : YearWindow::Kind::act;
  std::vector<YearWindow> windows;
  // A booked or planned thing shows its day elsewhere, not a window.
  if (cycle.bookFrom && cycle.momentEnd && !cycle.appointmentDate) {
    windows.push_back({*cycle.bookFrom, *cycle.momentEnd, kind, false});
    if (cycle.status == Status::overdue) {
      windows.push_back({*cycle.momentEnd, input.today, YearWindow::Kind::late, false});
    }
  }
  if (drawsTimesToCome(rule)) {
    for (const ProjectedWindow& projected : projectedWindows(input, cycle, until)) {
      if (projected.from < until) windows.push_back({projected.from, projected.end, kind, true});
    }
  }
  std::erase_if(windows, [&](const YearWindow& w) { return w.to < from || !(w.from < until); });
  return windows;
}

std::optional<NextLine> nextLine(const Cycle& cycle, const Rule& rule) {
  using K = NextLine::Key;
  switch (cycle.status) {
    case Status::dismissed:
    case Status::ended:
    case Status::paused: return std::nullopt;
    case Status::needsInput: return NextLine{K::needsInput, std::nullopt};
    case Status::booked:
      if (!cycle.appointmentDate) return std::nullopt;
      return NextLine{rule.mode == Mode::appointment ? K::booked : K::planned, cycle.appointmentDate};
    case Status::scheduled:
      // The season's start says more than the window's opening.
      if (cycle.seasonStart) return NextLine{K::from, cycle.seasonStart};
      if (cycle.bookFrom) return NextLine{K::from, cycle.bookFrom};
      return std::nullopt;
    case Status::toBook:
    case Status::toDo:
      if (!cycle.momentEnd) return std::nullopt;
      return NextLine{K::before, cycle.momentEnd};
    case Status::overdue:
      if (!cycle.momentEnd) return std::nullopt;
      return NextLine{K::lateSince, cycle.momentEnd};
  }
  return std::nullopt;
}

RhythmLine yearRhythm(const Rule& rule, const Cycle& cycle) {
  if (!rule.schedule.ifAnchor()) return rhythm(rule);
  if (cycle.dueDate) return RhythmLine{RhythmLine::Key::dueOn, std::nullopt, cycle.dueDate};
  return RhythmLine{RhythmLine::Key::missing, std::nullopt, std::nullopt};
}

}  // namespace Engine
}  // namespace sorrelby
