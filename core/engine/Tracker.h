#pragma once
// A thing the user keeps track of: its rule (how it recurs, whether it is booked
// or done, how long an appointment takes to get) and its own details.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/values/CalendarDate.h"
#include "core/values/DateDuration.h"
#include "core/values/MonthDay.h"
#include "core/values/OptionalText.h"

namespace sorrelby {

class JSONValue;

// Whether each cycle is booked with someone first, or simply done.
enum class Mode { appointment, task };

std::string_view rawText(Mode mode) noexcept;
std::optional<Mode> modeFromRawText(std::string_view text);

// How a thing recurs. JSON: an object tagged by "type" ("interval", "seasonal",
// "anchor", "once"); an unknown "type" fails with EngineError::unsupportedSchedule.
struct Schedule {
  // The next cycle is due `every` after the last cycle closed.
  struct Interval {
    DateDuration every{};
    friend bool operator==(const Interval&, const Interval&) = default;
  };
  // One cycle a year, inside the season start...end; an end before the start runs over the new year.
  struct Seasonal {
    MonthDay start{};
    MonthDay end{};
    friend bool operator==(const Seasonal&, const Seasonal&) = default;
  };
  // Due `offset` after the anchor day held under `key`; with `renew` a new anchor day
  // is asked for after each done cycle, without it the thing ends after one.
  struct Anchor {
    std::string key{};
    DateDuration offset{};
    bool renew = false;
    friend bool operator==(const Anchor&, const Anchor&) = default;
  };
  // A single cycle.
  struct Once {
    friend bool operator==(const Once&, const Once&) = default;
  };

  enum class Kind { interval, seasonal, anchor, once };  // in the order of `Value`'s alternatives

  static Schedule interval(DateDuration every) { return {Interval{every}}; }
  static Schedule seasonal(MonthDay start, MonthDay end) { return {Seasonal{start, end}}; }
  static Schedule anchor(std::string key, DateDuration offset, bool renew) {
    return {Anchor{std::move(key), offset, renew}};
  }
  static Schedule once() { return {Once{}}; }

  Kind kind() const noexcept { return static_cast<Kind>(value.index()); }
  // The case's fields, or null when the schedule is of another case.
  const Interval* ifInterval() const noexcept { return std::get_if<Interval>(&value); }
  const Seasonal* ifSeasonal() const noexcept { return std::get_if<Seasonal>(&value); }
  const Anchor* ifAnchor() const noexcept { return std::get_if<Anchor>(&value); }

  using Value = std::variant<Interval, Seasonal, Anchor, Once>;
  Value value = Once{};

  friend bool operator==(const Schedule&, const Schedule&) = default;
};

// The "type" text of a schedule kind.
std::string_view rawText(Schedule::Kind kind) noexcept;

struct Rule {
  Schedule schedule{};
  Mode mode = Mode::appointment;
  // Days it usually takes from booking to the appointment.
  std::int64_t typicalWaitDays = 0;

  // A single cycle: the schedule is once, or an anchor that is not renewed.
  bool happensOnce() const noexcept {
    if (const auto* anchor = schedule.ifAnchor()) return !anchor->renew;
    return schedule.kind() == Schedule::Kind::once;
  }

  friend bool operator==(const Rule&, const Rule&) = default;
};

enum class TrackerState { active, paused, dismissed };

std::string_view rawText(TrackerState state) noexcept;
std::optional<TrackerState> trackerStateFromRawText(std::string_view text);

// Every member has an initializer, so designated initializers may name only some.
struct Tracker {
  std::string id{};
  // Attached by the creating caller; the engine never reads it.
  OptionalText entryId{};
  std::string title{};
  // The id of the thing's category.
  std::string category{};
  OptionalText contactId{};
  OptionalText groupId{};
  // An older free-text owner, moved into contacts on migration; new trackers leave it absent.
  OptionalText forWhom{};
  // The first cycle of an interval or single thing is counted from this day.
  CalendarDate startDate{};
  TrackerState state = TrackerState::active;
  Rule rule{};
  // Days before the due day at which the booking window opens; derived from the rule when absent.
  std::optional<std::int64_t> leadTimeDays{};
  OptionalText note{};

  friend bool operator==(const Tracker&, const Tracker&) = default;
};

JSONValue toJSON(Mode mode);
void fromJSON(const JSONValue& json, Mode& out);
JSONValue toJSON(const Schedule& schedule);
// Throws EngineError::unsupportedSchedule for an unknown "type", the reader's errors otherwise.
void fromJSON(const JSONValue& json, Schedule& out);
JSONValue toJSON(const Rule& rule);
void fromJSON(const JSONValue& json, Rule& out);
JSONValue toJSON(TrackerState state);
void fromJSON(const JSONValue& json, TrackerState& out);
JSONValue toJSON(const Tracker& tracker);
// Lenient: missing keys take their defaults ("id" "tracker", "title" empty, "category"
// "other", state active); "startDate" and "rule" are required.
void fromJSON(const JSONValue& json, Tracker& out);

// stored.unknownPart(toJSON(value)) for a value read from `stored`, told member by
// member without writing the value (book loading reads many trackers).
std::optional<JSONValue> unknownPartAfterReading(const JSONValue& stored, const Schedule& schedule);
std::optional<JSONValue> unknownPartAfterReading(const JSONValue& stored, const Rule& rule);
std::optional<JSONValue> unknownPartAfterReading(const JSONValue& stored, const Tracker& tracker);

}  // namespace sorrelby

template <>
struct std::hash<sorrelby::Schedule> {
  std::size_t operator()(const sorrelby::Schedule& schedule) const noexcept;
};
template <>
struct std::hash<sorrelby::Rule> {
  std::size_t operator()(const sorrelby::Rule& rule) const noexcept;
};
template <>
struct std::hash<sorrelby::Tracker> {
  std::size_t operator()(const sorrelby::Tracker& tracker) const noexcept;
};
