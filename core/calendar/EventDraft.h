#pragma once
// The event editor's form of an event, to be created or saved. Its fields are
// changed in place while the user edits.

#include <optional>
#include <string>

#include "core/values/Instant.h"

namespace sorrelby {

struct EventDraft {
  std::string title;
  Instant start;
  Instant end;
  bool isAllDay = false;
  // Empty means no location.
  std::string location;
  // The calendar to save into; absent means none was chosen (which is not the same
  // as an empty identifier).
  std::optional<std::string> calendarId;

  friend bool operator==(const EventDraft&, const EventDraft&) = default;
};

}  // namespace sorrelby
