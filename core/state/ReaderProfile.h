#pragma once
// Who the news is chosen for, read from the synced settings.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/values/CalendarDate.h"

namespace sorrelby {

class JSONValue;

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

  // The reader's age in whole years on `day`: the day's year minus the birth year,
  // whatever the day and month of birth. None without a birth year, and none when
  // the difference does not fit 64 bits (a birth year no real reader has).
  std::optional<std::int64_t> age(CalendarDate day) const;

  friend bool operator==(const ReaderProfile&, const ReaderProfile&) = default;
};

// The non-empty pieces between the commas of a setting's value, each exactly as
// written (no trimming): the attributes of a profile, the ids of read articles.
std::set<std::string> commaSeparatedSet(std::string_view text);

// {"birthYear", "attributes", "postalCode", "country"}: every key may be missing or null
// (no value, or no attributes); a present key of the wrong type fails. "attributes" is
// an array of texts, always written; the other keys are left out when absent.
JSONValue toJSON(const ReaderProfile& profile);
void fromJSON(const JSONValue& json, ReaderProfile& out);

}  // namespace sorrelby
