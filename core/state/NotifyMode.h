#pragma once
// How the user is told about the things of one person or profile.

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace sorrelby {
class JSONValue;
}

namespace sorrelby::NotificationPlanner {

enum class NotifyMode { individual, digest, off };

// "individual", "digest" or "off".
std::string_view rawText(NotifyMode mode) noexcept;
std::optional<NotifyMode> notifyModeFromRawText(std::string_view text);

// One JSON string; any other string fails with DecodingError.
JSONValue toJSON(NotifyMode mode);
void fromJSON(const JSONValue& json, NotifyMode& out);

}  // namespace sorrelby::NotificationPlanner

// Hashed by the case's JSON text.
template <>
struct std::hash<sorrelby::NotificationPlanner::NotifyMode> {
  std::size_t operator()(sorrelby::NotificationPlanner::NotifyMode mode) const noexcept {
    return std::hash<std::string_view>{}(sorrelby::NotificationPlanner::rawText(mode));
  }
};
