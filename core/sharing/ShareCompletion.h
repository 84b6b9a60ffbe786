#pragma once
// A completion that the recipient of a shared thing recorded on its card, or the
// cancellation of one, as the share service hands it back to the sharer.

#include <optional>
#include <string>

#include "core/values/CalendarDate.h"

namespace sorrelby {

class JSONValue;

struct ShareCompletion {
  // Becomes the id of the imported occurrence and of the imported event.
  std::string id;
  // The shared thing.
  std::string thingId;
  // The day the thing was done.
  CalendarDate day;
  // Who did it, as the recipient wrote it.
  std::string doneBy;
  // An occurrence of the sharer's thing that this completion closes.
  std::optional<std::string> closes;
  // When it was recorded: an internet date-time, as sent.
  std::string recordedAt;
  // When it was cancelled; present makes the completion a cancellation.
  std::optional<std::string> cancelledAt;

  bool isCancellation() const noexcept { return cancelledAt.has_value(); }

  friend bool operator==(const ShareCompletion&, const ShareCompletion&) = default;
};

// The field names as keys; "closes" and "cancelledAt" left out when absent. Reading
// requires the other five (a missing key, a null or another type fails) and reads
// "day" as a day text.
JSONValue toJSON(const ShareCompletion& completion);
void fromJSON(const JSONValue& json, ShareCompletion& out);

}  // namespace sorrelby
