#pragma once
// Moving files out of the way without ever overwriting one: the moves that set an
// unreadable file aside under a name holding the time, so that a fresh file can take
// its place while the old bytes stay on disk for the user.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace sorrelby::SetAside {

// Moves a file without ever replacing one already at `to`. A `to` that exists
// gives std::errc::file_exists and moves nothing.
std::error_code moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// The moment as an ISO-8601 UTC text with every ":" replaced by "-":
// 2026-01-31T08-15-00Z, or 2026-01-31T08-15-00.123Z with milliseconds.
std::string fileStamp(std::chrono::system_clock::time_point moment, bool withMilliseconds);

// Moves `file` beside itself as stem + "." + label + "-" + stamp + extension
// (settings.ini -> settings.unreadable-2026-01-31T08-15-00Z.ini), adding "-2", "-3"...
// after the stamp while that name is taken. Returns the error of the move; a missing
// `file` gives std::errc::no_such_file_or_directory. `moved` receives the new path.
std::error_code moveAside(const std::filesystem::path& file, std::string_view label, std::string_view stamp,
                          std::filesystem::path* moved = nullptr);

}  // namespace sorrelby::SetAside
