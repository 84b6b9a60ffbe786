#pragma once
// The span of hours of the day that the week agenda shows, a synced setting
// ("agenda.weekHours") stored as its JSON text: {"end":20,"start":8}.

#include <cstdint>

namespace sorrelby {

class JSONValue;

struct WeekHours {
  // The hour at which the agenda's day starts.
  std::int64_t start = 0;
  // The hour at which it ends.
  std::int64_t end = 0;

  // 0 <= start < end <= 23: a day of at least one hour that ends by 23:00.
  constexpr bool isValid() const noexcept { return start >= 0 && start < end && end <= 23; }

  friend bool operator==(const WeekHours&, const WeekHours&) = default;
};

// {"end", "start"}, both integers. Reading needs both members as integers
// (DecodingError otherwise), ignores any other member and does not check isValid.
JSONValue toJSON(const WeekHours& hours);
void fromJSON(const JSONValue& json, WeekHours& out);

}  // namespace sorrelby
