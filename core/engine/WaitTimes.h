#pragma once
// Typical waits for an appointment in one country: a wait per catalogue entry for the
// whole country, and zones named by postal-code prefixes with waits of their own.
// Read from the country's "wait-times" resource; never written.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorrelby {

class JSONValue;

struct WaitTimes {
  struct Wait {
    // The typical wait in days.
    std::int64_t days = 0;
    friend bool operator==(const Wait&, const Wait&) = default;
  };

  // Waits by catalogue entry id.
  using Waits = std::map<std::string, Wait, std::less<>>;

  struct Zone {
    std::string id;
    // Shown to the user in the settings.
    std::string name;
    // Prefixes of postal keys that place a postal code in this zone, compared as written:
    // upper case and without separators, or they never match.
    std::vector<std::string> postalCodes;
    // Entries missing here fall through to the next matching zone, then to the default.
    Waits waitDays;
    friend bool operator==(const Zone&, const Zone&) = default;
  };

  std::string country;
  // JSON key "default".
  Waits defaultWaits;
  // In file order, which breaks ties between equally good matches.
  std::vector<Zone> zones;

  friend bool operator==(const WaitTimes&, const WaitTimes&) = default;

  // The postal code as typed, without white space and line ends at either end;
  // nothing when nothing is left. Inner spaces and letter case stay.
  static std::optional<std::string> postalCode(std::string_view typed);

  // Only the letters and numbers of the code, upper-cased: "sw1a 1aa" gives "SW1A1AA".
  static std::string postalKey(std::string_view postalCode);

  // The zones whose prefixes begin the code's postal key, the longest matching prefix
  // first, file order on ties. The pointers point into `zones`.
  std::vector<const Zone*> zonesMatching(std::string_view postalCode) const;

  // The best matching zone; nothing without a postal code or when none matches.
  std::optional<Zone> zone(std::optional<std::string_view> postalCode) const;

  // The wait for the entry: from the first matching zone that lists it, else from the
  // default waits; nothing when neither does.
  std::optional<std::int64_t> waitDays(std::string_view entryId, std::optional<std::string_view> postalCode) const;

  // The wait the thing form starts from: `formDefault` without an entry or when the
  // table knows no wait for it.
  std::int64_t initialWaitDays(std::optional<std::string_view> entryId, std::optional<std::string_view> postalCode,
                               std::int64_t formDefault) const;
};

// Strict: every key is required and of its kind; a fault anywhere fails the whole table.
void fromJSON(const JSONValue& json, WaitTimes::Wait& out);
void fromJSON(const JSONValue& json, WaitTimes::Zone& out);
void fromJSON(const JSONValue& json, WaitTimes& out);

}  // namespace sorrelby
