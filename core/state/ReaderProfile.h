#pragma once
// Who the news is chosen for, read from the synced settings.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace sorrelby {

struct ReaderProfile {
  std::optional<std::int64_t> birthYear;
  std::set<std::string> attributes;
  std::optional<std::string> postalCode;
  // Two letters A-Z, never "ZZ".
  std::optional<std::string> country;

  ReaderProfile() = default;

  // Reads "profile.birthYear", "profile.attributes", "profile.postalCode" and
  // "profile.country" from setting key -> value, ignoring every other key. Never fails:
  // a value that does not read leaves its field empty.
  explicit ReaderProfile(const std::map<std::string, std::string>& settings);

  friend bool operator==(const ReaderProfile&, const ReaderProfile&) = default;
};

}  // namespace sorrelby
