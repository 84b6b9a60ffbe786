#pragma once
// For whom a news article is written: an age range, attributes the reader must
// have, and a season of the year in which it is shown.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/state/ReaderProfile.h"
#include "core/values/CalendarDate.h"
#include "core/values/MonthDay.h"

namespace sorrelby {

class JSONValue;

struct Audience {
  // Inclusive bounds of the reader's age in years; either may be absent.
  std::optional<std::int64_t> ageMin;
  std::optional<std::int64_t> ageMax;
  // Attributes the reader must all have, compared exactly ("requires" in JSON,
  // a keyword in C++).
  std::vector<std::string> requirements;
  // The period of the year in which the article is shown; it needs both bounds,
  // and runs over the new year when the end comes before the start.
  std::optional<MonthDay> seasonStart;
  std::optional<MonthDay> seasonEnd;

  // Whether the audience admits the profile on `day`: age, then requirements, then
  // season. Only the profile's birth year and attributes are read. An age bound
  // admits no profile whose age is unknown.
  bool matches(const ReaderProfile& profile, CalendarDate day) const;
  // The season part of the test alone; the year of `day` plays no part.
  bool isInSeason(CalendarDate day) const;

  friend bool operator==(const Audience&, const Audience&) = default;
};

// {"ageMin", "ageMax", "requires", "seasonStart", "seasonEnd"}: every key may be missing
// or null; a present key of the wrong type fails (DecodingError), as does a month-day
// that does not read (CoreError, from the month-day reader). Month-days are written
// "MM-DD"; "requires" is always written, the absent bounds are left out.
JSONValue toJSON(const Audience& audience);
void fromJSON(const JSONValue& json, Audience& out);

}  // namespace sorrelby
