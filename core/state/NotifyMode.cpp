#include "core/state/NotifyMode.h"

#include <string>

#include "core/values/JSONValue.h"

namespace sorrelby::NotificationPlanner {

std::string_view rawText(NotifyMode mode) noexcept {
  switch (mode) {
    case NotifyMode::individual: return "individual";
    case NotifyMode::digest: return "digest";
    case NotifyMode::off: return "off";
  }
  return "individual";
}

std::optional<NotifyMode> notifyModeFromRawText(std::string_view text) {
  for (NotifyMode mode : {NotifyMode::individual, NotifyMode::digest, NotifyMode::off}) {
    if (rawText(mode) == text) return mode;
  }
  return std::nullopt;
}

JSONValue toJSON(NotifyMode mode) { return JSONValue(rawText(mode)); }

void fromJSON(const JSONValue& json, NotifyMode& out) {
  const std::string& text = json.asString();
  const auto mode = notifyModeFromRawText(text);
  if (!mode) throw DecodingError(DecodingError::Kind::dataCorrupted, "unknown notify mode \"" + text + "\"");
  out = *mode;
}

}  // namespace sorrelby::NotificationPlanner
