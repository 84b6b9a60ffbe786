#pragma once
// What the year frieze shows for one thing: the stretches of days in which something is to
// be done over the shown months (its windows), the line under it that says what comes next,
// and its rhythm line.

#include <optional>
#include <string_view>
#include <vector>

#include "core/engine/Cycle.h"
#include "core/engine/EngineInput.h"
#include "core/engine/Tracker.h"
#include "core/layout/Lines.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

class JSONValue;

struct YearWindow {
  // call: when to call and book (an appointment thing); act: when to do it (a task);
  // late: from the end of an overdue thing's window up to today.
  enum class Kind { call, act, late };

  CalendarDate from;
  // Inclusive.
  CalendarDate to;
  Kind kind = Kind::call;
  // A window of a coming cycle, not of the current one.
  bool projected = false;

  friend bool operator==(const YearWindow&, const YearWindow&) = default;
};

struct NextLine {
  enum class Key { planned, booked, lateSince, before, from, needsInput };

  Key key = Key::planned;
  std::optional<CalendarDate> date;

  friend bool operator==(const NextLine&, const NextLine&) = default;
};

// The case names.
std::string_view rawText(YearWindow::Kind kind) noexcept;
std::optional<YearWindow::Kind> yearWindowKindFromRawText(std::string_view text);
std::string_view rawText(NextLine::Key key) noexcept;
std::optional<NextLine::Key> nextLineKeyFromRawText(std::string_view text);

JSONValue toJSON(YearWindow::Kind kind);
void fromJSON(const JSONValue& json, YearWindow::Kind& out);
// "from", "to", "kind" and "projected", all required.
JSONValue toJSON(const YearWindow& window);
void fromJSON(const JSONValue& json, YearWindow& out);
JSONValue toJSON(NextLine::Key key);
void fromJSON(const JSONValue& json, NextLine::Key& out);
// "key" is required; "date" is left out when absent.
JSONValue toJSON(const NextLine& line);
void fromJSON(const JSONValue& json, NextLine& out);

namespace Engine {

// The thing's windows that meet from...until (until excluded), in this order: its current
// window unless it is booked or planned (with the late stretch after it when overdue), then the
// windows of its coming cycles (projectedWindows), for every thing whose rhythm draws them
// (drawsTimesToCome). Fails as computeCycle and projectedWindows do, with nothing listed.
std::vector<YearWindow> yearWindows(const EngineInput& input, CalendarDate from, CalendarDate until);

// The same from the cycle computeCycle gave for this input, without computing it again.
std::vector<YearWindow> yearWindows(const EngineInput& input, const Cycle& cycle, CalendarDate from,
                                    CalendarDate until);

// What comes next for a thing with this cycle and rule; none for a thing paused, ended or
// dismissed, or without the day its status would name.
std::optional<NextLine> nextLine(const Cycle& cycle, const Rule& rule);

// The rhythm line of the year view: the due day of an anchor thing (missing without one),
// the rule's rhythm for any other.
RhythmLine yearRhythm(const Rule& rule, const Cycle& cycle);

}  // namespace Engine
}  // namespace sorrelby
