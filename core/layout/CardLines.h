#pragma once
// The facts behind the short lines of a thing's card in the pile panel, without
// their wording: when it was last done, by when it is due, by when to call to book,
// and the one folded line of the compact card.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/engine/Cycle.h"
#include "core/engine/Tracker.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

class JSONValue;

struct CardLines {
  // The due line.
  struct Target {
    // by: due today or later; since: due before today.
    enum class Key { by, since };

    Key key = Key::by;
    // The due day.
    CalendarDate date;
    // For by only: the due day minus today.
    std::optional<std::int64_t> daysLeft;

    friend bool operator==(const Target&, const Target&) = default;
  };

  // The line about calling to book.
  struct Call {
    enum class Key { by, today, now };

    Key key = Key::by;
    // by: the last day to call; now: the day the appointment may come when calling now
    // (absent where that day lies beyond the days the engine counts with); today: absent.
    std::optional<CalendarDate> date;
    // For by only: the last day to call minus today.
    std::optional<std::int64_t> daysLeft;
    // The rule's typical wait between calling and the appointment.
    std::int64_t waitDays = 0;

    friend bool operator==(const Call&, const Call&) = default;
  };

  // The one line of the compact card.
  struct Folded {
    enum class Key { callBy, callToday, callNow, doBy, doToday };

    Key key = Key::callBy;
    // callBy: the last day to call; doBy: the due day; otherwise absent.
    std::optional<CalendarDate> date;

    friend bool operator==(const Folded&, const Folded&) = default;
  };

  std::optional<CalendarDate> lastDone;
  std::optional<Target> target;
  std::optional<Call> call;
  std::optional<Folded> folded;

  friend bool operator==(const CardLines&, const CardLines&) = default;
};

// The case names.
std::string_view rawText(CardLines::Target::Key key) noexcept;
std::optional<CardLines::Target::Key> cardTargetKeyFromRawText(std::string_view text);
std::string_view rawText(CardLines::Call::Key key) noexcept;
std::optional<CardLines::Call::Key> cardCallKeyFromRawText(std::string_view text);
std::string_view rawText(CardLines::Folded::Key key) noexcept;
std::optional<CardLines::Folded::Key> cardFoldedKeyFromRawText(std::string_view text);

JSONValue toJSON(CardLines::Target::Key key);
void fromJSON(const JSONValue& json, CardLines::Target::Key& out);
JSONValue toJSON(CardLines::Call::Key key);
void fromJSON(const JSONValue& json, CardLines::Call::Key& out);
JSONValue toJSON(CardLines::Folded::Key key);
void fromJSON(const JSONValue& json, CardLines::Folded::Key& out);
JSONValue toJSON(const CardLines::Target& target);
void fromJSON(const JSONValue& json, CardLines::Target& out);
JSONValue toJSON(const CardLines::Call& call);
void fromJSON(const JSONValue& json, CardLines::Call& out);
JSONValue toJSON(const CardLines::Folded& folded);
void fromJSON(const JSONValue& json, CardLines::Folded& out);
JSONValue toJSON(const CardLines& lines);
// Optional fields may be missing; every other key is required.
void fromJSON(const JSONValue& json, CardLines& out);

namespace Engine {

// The card lines of a thing with this cycle and rule, today. Never fails.
CardLines cardLines(const Cycle& cycle, const Rule& rule, CalendarDate today);

}  // namespace Engine
}  // namespace sorrelby
