#pragma once
// What a thing's one-line texts say, without their wording: where it stands now
// (StatusLine), how often it comes back (RhythmLine) and when (ComingBack). The
// application words each key under "status." and "rhythm.".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/engine/Cycle.h"
#include "core/engine/Tracker.h"
#include "core/values/CalendarDate.h"
#include "core/values/DateDuration.h"

namespace sorrelby {

class JSONValue;

struct StatusLine {
  enum class Key { planned, snoozed, scheduledDay, scheduled, toBook, toDo, overdue, booked, needsInput, ended, paused, dismissed };

  Key key = Key::scheduled;
  std::optional<CalendarDate> date;
  // A time of day such as "09:30".
  std::optional<std::string> time;

  friend bool operator==(const StatusLine&, const StatusLine&) = default;
};

// The case name.
std::string_view rawText(StatusLine::Key key) noexcept;
std::optional<StatusLine::Key> statusLineKeyFromRawText(std::string_view text);

struct RhythmLine {
  // dueOn and missing belong to the year view's line; the engine's rhythm gives the others.
  enum class Key { years, months, weeks, days, renew, once, dueOn, missing };

  Key key = Key::once;
  std::optional<std::int64_t> count;
  std::optional<CalendarDate> date;

  friend bool operator==(const RhythmLine&, const RhythmLine&) = default;
};

// The case name.
std::string_view rawText(RhythmLine::Key key) noexcept;
std::optional<RhythmLine::Key> rhythmLineKeyFromRawText(std::string_view text);

struct ComingBack {
  CalendarDate date;
  // The text names the very day, not only its month.
  bool toTheDay = false;

  friend bool operator==(const ComingBack&, const ComingBack&) = default;
};

JSONValue toJSON(StatusLine::Key key);
void fromJSON(const JSONValue& json, StatusLine::Key& out);
JSONValue toJSON(const StatusLine& line);
// "key" is required; "date" and "time" may be missing.
void fromJSON(const JSONValue& json, StatusLine& out);
JSONValue toJSON(RhythmLine::Key key);
void fromJSON(const JSONValue& json, RhythmLine::Key& out);
JSONValue toJSON(const RhythmLine& line);
// "key" is required; "count" and "date" may be missing.
void fromJSON(const JSONValue& json, RhythmLine& out);
JSONValue toJSON(const ComingBack& comingBack);
void fromJSON(const JSONValue& json, ComingBack& out);

namespace Engine {

// Where a thing with this cycle and rule stands now.
StatusLine statusLine(const Cycle& cycle, const Rule& rule);

// When the thing comes back: the season start, else the due day; none without either.
std::optional<ComingBack> comingBack(const Cycle& cycle);

// Engine.rhythm(of:): how often a thing with this rule comes back.
RhythmLine rhythm(const Rule& rule);
// Engine.rhythm(every:): the rhythm of an interval. A count too large to compute with
// (fields near the 64-bit limits) is left out; the key is still told.
RhythmLine rhythm(const DateDuration& every);

}  // namespace Engine
}  // namespace sorrelby
