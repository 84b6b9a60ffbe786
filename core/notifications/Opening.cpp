#include "core/notifications/Opening.h"

#include "core/engine/RawText.h"
#include "core/values/JSONValue.h"

namespace sorrelby {

std::string_view rawText(Opening opening) noexcept {
  switch (opening) {
    case Opening::list: return "list";
    case Opening::presumedDone: return "presumedDone";
    case Opening::questions: return "questions";
    case Opening::card: return "card";
  }
  return "list";
}

std::optional<Opening> openingFromRawText(std::string_view text) {
  return detail::caseWithRawText(text, {Opening::list, Opening::presumedDone, Opening::questions, Opening::card});
}

Opening openingForNotification(std::span<const std::string> trackerIds, NotificationPlanner::Kind kind,
                               bool isPresumedDone, bool thingFound) {
  if (trackerIds.size() != 1 || !thingFound) return Opening::list;
  if (kind == NotificationPlanner::Kind::needsInput) return Opening::questions;
  if (kind == NotificationPlanner::Kind::presumedDone && isPresumedDone) return Opening::presumedDone;
  return Opening::card;
}

JSONValue toJSON(Opening opening) { return JSONValue(rawText(opening)); }

void fromJSON(const JSONValue& json, Opening& out) {
  out = detail::decodeRawText(json, &openingFromRawText, "opening");
}

}  // namespace sorrelby
