#pragma once
// One cycle of a thing: open while under way (booked, snoozed, bookmarked or
// merely waiting), closed by an outcome.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/values/CalendarDate.h"
#include "core/values/OptionalDate.h"
#include "core/values/OptionalText.h"

namespace sorrelby {

class JSONValue;

enum class Outcome { done, skipped, missed };

std::string_view rawText(Outcome outcome) noexcept;
std::optional<Outcome> outcomeFromRawText(std::string_view text);

// Every member has an initializer, so designated initializers may name only some.
// The optional texts are OptionalText, one pointer each while absent; the optional
// days are OptionalDate, one day number each.
struct Occurrence {
  std::string id{};
  // The due day of the cycle when it was opened; a skipped cycle counts as closed on it.
  OptionalDate dueDate{};
  OptionalDate bookedOn{};
  // An open occurrence with an appointment day is booked.
  OptionalDate appointmentDate{};
  // "HH:MM"; a text that does not read as a time of day counts as no time.
  OptionalText appointmentTime{};
  OptionalText appointmentPlace{};
  bool bookedAtExit = false;
  // For an anchor thing, the anchor day this cycle belonged to.
  OptionalDate anchorValue{};
  OptionalDate snoozedUntil{};
  // Present means bookmarked.
  OptionalDate bookmarkedOn{};
  OptionalDate plannedDate{};
  OptionalText plannedTime{};
  // Absent while the cycle is open.
  std::optional<Outcome> outcome{};
  OptionalDate completedOn{};
  OptionalText note{};
  OptionalText calendarEventUid{};
  OptionalText eventId{};
  OptionalText doneBy{};
  // The id of another occurrence that this done occurrence closes.
  OptionalText closes{};

  bool isOpen() const noexcept { return !outcome.has_value(); }
  bool isDone() const noexcept { return outcome == Outcome::done; }

  friend bool operator==(const Occurrence&, const Occurrence&) = default;
};

JSONValue toJSON(Outcome outcome);
void fromJSON(const JSONValue& json, Outcome& out);
JSONValue toJSON(const Occurrence& occurrence);
// Lenient: "id" missing gives "occurrence", "bookedAtExit" missing gives false,
// every other key missing gives absent.
void fromJSON(const JSONValue& json, Occurrence& out);
// stored.unknownPart(toJSON(occurrence)), told without writing the occurrence
// (it follows the writer member by member).
std::optional<JSONValue> unknownPartAfterReading(const JSONValue& stored, const Occurrence& occurrence);

}  // namespace sorrelby

template <>
struct std::hash<sorrelby::Occurrence> {
  std::size_t operator()(const sorrelby::Occurrence& occurrence) const noexcept;
};
