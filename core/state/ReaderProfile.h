#pragma once
// Who the news is chosen for, kept as five synced settings under "profile.".

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/values/CalendarDate.h"

namespace sorrelby {

class JSONValue;

struct ReaderProfile {
  std::optional<std::int64_t> birthYear;
  std::set<std::string> attributes;
  std::optional<std::string> postalCode;
  // Two letters A-Z, never "ZZ", when read from the settings.
  std::optional<std::string> country;

  // The keys of the profile's settings.
  struct SettingKey {
    static constexpr std::string_view birthYear = "profile.birthYear";    // decimal digits
    static constexpr std::string_view attributes = "profile.attributes";  // sorted, joined by ","
    static constexpr std::string_view postalCode = "profile.postalCode";  // as typed
    static constexpr std::string_view country = "profile.country";        // the region code
    // No field holds it: the key is only ever removed.
    static constexpr std::string_view sex = "profile.sex";
  };

  // The earliest birth year the settings accept.
  static constexpr std::int64_t earliestBirthYear = 1900;

  ReaderProfile() = default;

  // Reads the birth year, attributes, postal code and country from setting key ->
  // value, ignoring every other key. Never fails: a value that does not read leaves
  // its field empty. The country goes through DeviceRegion::normalized.
  explicit ReaderProfile(const std::map<std::string, std::string>& settings);

  // earliestBirthYear <= year <= the year of `today`.
  static bool isValidBirthYear(std::int64_t year, CalendarDate today);

  // What saving the profile writes: (key, value) for birthYear, attributes, postalCode,
  // country and sex, in that order; no value removes the key. Attributes are sorted in
  // Unicode scalar order of their composed forms and joined with "," (none when there
  // are none); the country is written as held; "profile.sex" never has a value. A
  // profile read back from these is the same when no attribute is empty or holds ","
  // and its country is a region code.
  std::vector<std::pair<std::string_view, std::optional<std::string>>> settingValues() const;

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
