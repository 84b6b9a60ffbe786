#pragma once
// The file that keeps the notification centre's pending requests between two runs:
// "notifications.json" in the data folder, {"pending": [request, ...]} in the
// requests' order (canonical JSON), replaced as a whole at every change so that a
// reader finds the old list or the new one, never a mix. The caller holds the data
// folder's lock.

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/values/Instant.h"
#include "platform/notifications/NotificationCenter.h"

namespace sorrelby::PendingRequestsFile {

inline constexpr std::string_view fileName = "notifications.json";
// A larger file is not read (the plan holds a few dozen requests).
inline constexpr std::uintmax_t sizeLimit = 8 * 1024 * 1024;

struct Loaded {
  std::vector<NotificationCenter::Request> requests{};
  // Where an unreadable file was moved; none when the file was read or missing.
  std::optional<std::filesystem::path> setAside{};
  // Why the file could not be read; empty when it was.
  std::string problem{};
};

// The requests of the folder's file; none when there is no file. A file that cannot
// be read (too large, not JSON, another shape, a request without its fields or with
// a trigger that names no real moment) is moved aside as
// "notifications.unreadable-<stamp of now>.json", never overwritten, and reads as
// empty. A second request with an identifier already read is passed over.
Loaded load(const std::filesystem::path& folder, Instant now);

// Replaces the folder's file with these requests: written beside it, flushed to disk,
// then renamed over it. Returns the error; the old file stays whole when it fails.
std::error_code save(const std::filesystem::path& folder, const std::vector<NotificationCenter::Request>& requests);

}  // namespace sorrelby::PendingRequestsFile
