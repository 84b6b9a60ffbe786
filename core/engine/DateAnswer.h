#pragma once
// The user's answer to the question of when a thing is due: the date vocabulary
// shared by the thing form and the assistant's proposals.

#include <variant>

#include "core/values/CalendarDate.h"
#include "core/values/DateDuration.h"

namespace sorrelby {

class JSONValue;

// JSON: an object whose key "way" names the case ("within", "before", "lastOn",
// "lastAgo", "asap"), with "duration" for within and lastAgo, "date" for before and lastOn.
struct DateAnswer {
  // Due when the span from today has passed.
  struct Within {
    DateDuration span;
    friend bool operator==(const Within&, const Within&) = default;
  };
  // Due on that day.
  struct Before {
    CalendarDate day;
    friend bool operator==(const Before&, const Before&) = default;
  };
  // Last done on that day; due one rhythm later.
  struct LastOn {
    CalendarDate day;
    friend bool operator==(const LastOn&, const LastOn&) = default;
  };
  // Last done that long ago; due one rhythm after that.
  struct LastAgo {
    DateDuration span;
    friend bool operator==(const LastAgo&, const LastAgo&) = default;
  };
  // As soon as possible: the first due day the engine gives a one-off thing starting today.
  struct Asap {
    friend bool operator==(const Asap&, const Asap&) = default;
  };

  enum class Kind { within, before, lastOn, lastAgo, asap };  // in the order of `Value`'s alternatives

  static DateAnswer within(DateDuration span) { return {Within{span}}; }
  static DateAnswer before(CalendarDate day) { return {Before{day}}; }
  static DateAnswer lastOn(CalendarDate day) { return {LastOn{day}}; }
  static DateAnswer lastAgo(DateDuration span) { return {LastAgo{span}}; }
  static DateAnswer asap() { return {Asap{}}; }

  Kind kind() const noexcept { return static_cast<Kind>(value.index()); }

  using Value = std::variant<Within, Before, LastOn, LastAgo, Asap>;
  Value value = Asap{};

  friend bool operator==(const DateAnswer&, const DateAnswer&) = default;
};

JSONValue toJSON(const DateAnswer& answer);
// Reads "way" and then the one key its case needs (required). Any other "way" fails with
// DecodingError(dataCorrupted) "Unknown way <text>"; calendar readers' errors pass through.
void fromJSON(const JSONValue& json, DateAnswer& out);

}  // namespace sorrelby
