#pragma once
// The date question the thing form puts to the user for a set of answers.

#include <variant>

#include "core/values/MonthDay.h"

namespace sorrelby {

class JSONValue;

// Written only: an object whose key "kind" names the case ("when", "season", "lastTime",
// "validity", "none"), with "comesBack" for when and "start", "end" for season.
struct DateQuestion {
  // When is the thing due; whether it comes back.
  struct When {
    bool comesBack = false;
    friend bool operator==(const When&, const When&) = default;
  };
  // The rule is seasonal: the draft needs no answer, the question shows the season.
  struct Season {
    MonthDay start;
    MonthDay end;
    friend bool operator==(const Season&, const Season&) = default;
  };
  // When was the thing last done.
  struct LastTime {
    friend bool operator==(const LastTime&, const LastTime&) = default;
  };
  // Until when is the thing valid.
  struct Validity {
    friend bool operator==(const Validity&, const Validity&) = default;
  };
  // No date question.
  struct None {
    friend bool operator==(const None&, const None&) = default;
  };

  enum class Kind { when, season, lastTime, validity, none };  // in the order of `Value`'s alternatives

  static DateQuestion when(bool comesBack) { return {When{comesBack}}; }
  static DateQuestion season(MonthDay start, MonthDay end) { return {Season{start, end}}; }
  static DateQuestion lastTime() { return {LastTime{}}; }
  static DateQuestion validity() { return {Validity{}}; }
  static DateQuestion none() { return {None{}}; }

  Kind kind() const noexcept { return static_cast<Kind>(value.index()); }

  // True for `when` carrying true and for `lastTime`: exactly when the draft's schedule
  // will be an interval on the answered rhythm.
  bool comesBack() const noexcept;

  using Value = std::variant<When, Season, LastTime, Validity, None>;
  Value value = None{};

  friend bool operator==(const DateQuestion&, const DateQuestion&) = default;
};

JSONValue toJSON(const DateQuestion& question);

}  // namespace sorrelby
