#pragma once
// What a thing offers right now (the buttons and menu items of its card, row and
// detail), and what dragging it onto the week grid or back onto the pile panel does.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/engine/Action.h"
#include "core/engine/Cycle.h"
#include "core/engine/Tracker.h"
#include "core/values/CalendarDate.h"
#include "core/values/LocalDateTime.h"

namespace sorrelby {

class JSONValue;

// What a drop on the week grid does. plan and movePlan are book and reschedule for a
// task; done and complete are the completing drops.
enum class WeekDrop { book, reschedule, plan, movePlan, done, complete, replan };

// The case name.
std::string_view rawText(WeekDrop drop) noexcept;
std::optional<WeekDrop> weekDropFromRawText(std::string_view text);

// WeekDrop.question: the text key of the question asked before the drop, "drop.ask." + the case name.
std::string question(WeekDrop drop);

// WeekDrop.fits(_:today:): a completing drop suits days up to today, any other drop days
// from today on; today suits both.
bool fits(WeekDrop drop, CalendarDate day, CalendarDate today);
// WeekDrop.fits(_:at:now:): the same for a slot (day and minutes since midnight) against now.
bool fits(WeekDrop drop, CalendarDate day, std::int64_t minute, const LocalDateTime& now);

// WeekDrop.landing(on:today:): the drop itself where it fits; otherwise a completing drop
// becomes replan and any other drop complete.
std::optional<WeekDrop> landing(WeekDrop drop, CalendarDate day, CalendarDate today);
// WeekDrop.landing(on:at:now:): the same for a slot against now.
std::optional<WeekDrop> landing(WeekDrop drop, CalendarDate day, std::int64_t minute, const LocalDateTime& now);

// What a drop back on the pile panel does.
enum class PanelDrop { cancelAppointment, unplanMoment, notDone };

// The case name.
std::string_view rawText(PanelDrop drop) noexcept;
std::optional<PanelDrop> panelDropFromRawText(std::string_view text);

// PanelDrop.action(occurrenceId:): the engine action the drop performs: notDone carries the
// occurrence id; cancelAppointment and unplanMoment both cancel the appointment.
Action action(PanelDrop drop, std::optional<std::string> occurrenceId);

struct Offers {
  bool call = false;
  bool book = false;
  bool done = false;
  bool notDone = false;
  bool skip = false;
  bool bookmark = false;
  // Absent: the thing cannot be dropped there.
  std::optional<WeekDrop> weekDrop;
  std::optional<PanelDrop> panelDrop;

  friend bool operator==(const Offers&, const Offers&) = default;
};

JSONValue toJSON(WeekDrop drop);
void fromJSON(const JSONValue& json, WeekDrop& out);
JSONValue toJSON(PanelDrop drop);
void fromJSON(const JSONValue& json, PanelDrop& out);
JSONValue toJSON(const Offers& offers);
// The six booleans are required; "weekDrop" and "panelDrop" may be missing.
void fromJSON(const JSONValue& json, Offers& out);

namespace Engine {

// What a thing with this cycle and rule offers.
Offers offers(const Cycle& cycle, const Rule& rule);

}  // namespace Engine
}  // namespace sorrelby
