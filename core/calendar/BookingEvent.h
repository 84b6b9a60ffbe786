#pragma once
// A calendar event as the booking follow-up and the copy pass see it.

#include <optional>
#include <string>

#include "core/values/Instant.h"

namespace sorrelby {

struct BookingEvent {
  // The store's event identifier.
  std::string id;
  // The external identifier; absent when missing or empty.
  std::optional<std::string> uid;
  // The event's calendar, absent without one.
  std::optional<std::string> calendarId;
  Instant start;
  bool isAllDay = false;
  // When the store last modified the event.
  std::optional<Instant> modifiedAt;

  friend bool operator==(const BookingEvent&, const BookingEvent&) = default;
};

}  // namespace sorrelby
