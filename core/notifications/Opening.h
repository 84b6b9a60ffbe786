#pragma once
// What a tap on a delivered notification opens.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/notifications/PlannerValues.h"

namespace sorrelby {

class JSONValue;

// The list of things, a thing's presumed-done form, its questions, or its card.
enum class Opening { list, presumedDone, questions, card };

// The case names: "list", "presumedDone", "questions", "card".
std::string_view rawText(Opening opening) noexcept;
std::optional<Opening> openingFromRawText(std::string_view text);

// Opening.forNotification: the list unless the notification is about exactly one thing
// that was found; then its questions for a waiting-for-answer notification, its presumed-done
// form for a presumed-done notification while the thing is still presumed done, else its card.
Opening openingForNotification(std::span<const std::string> trackerIds, NotificationPlanner::Kind kind,
                               bool isPresumedDone, bool thingFound);

JSONValue toJSON(Opening opening);
// A raw text that names no case fails with DecodingError.
void fromJSON(const JSONValue& json, Opening& out);

}  // namespace sorrelby

template <>
struct std::hash<sorrelby::Opening> {
  std::size_t operator()(sorrelby::Opening opening) const noexcept {
    return std::hash<std::string_view>{}(sorrelby::rawText(opening));
  }
};
