#pragma once
// A wall-clock moment: a day and minutes since its midnight, without a time zone.

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/values/CalendarDate.h"

namespace sorrelby {

class JSONValue;

class LocalDateTime {
 public:
  constexpr LocalDateTime() noexcept = default;
  constexpr LocalDateTime(CalendarDate date, std::int64_t minutes) noexcept : date_(date), minutes_(minutes) {}

  // Reads "YYYY-MM-DDTHH:MM". The time is checked first (CoreError::invalidDate with the
  // whole text); a bad date piece throws the date reader's error, carrying that piece only.
  static LocalDateTime parsing(std::string_view text);

  constexpr CalendarDate date() const noexcept { return date_; }
  constexpr std::int64_t minutes() const noexcept { return minutes_; }
  std::string description() const;

  // Minutes since midnight of an "HH:MM" text (00:00...23:59), or nothing.
  static std::optional<std::int64_t> minutesOf(std::string_view text);  // minutes(of:)
  // "HH:MM" of a number of minutes.
  static std::string time(std::int64_t minutes);

  friend constexpr bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
  friend constexpr auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;

 private:
  CalendarDate date_;
  std::int64_t minutes_ = 0;
};

JSONValue toJSON(const LocalDateTime& moment);
void fromJSON(const JSONValue& json, LocalDateTime& out);

}  // namespace sorrelby

template <>
struct std::hash<sorrelby::LocalDateTime> {
  std::size_t operator()(const sorrelby::LocalDateTime& t) const noexcept {
    return std::hash<std::int64_t>{}(t.date().dayNumber()) * 1441u + std::hash<std::int64_t>{}(t.minutes());
  }
};
