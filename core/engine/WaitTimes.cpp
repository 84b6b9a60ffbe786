#include "core/engine/WaitTimes.h"

#include <algorithm>

#include "core/text/Text.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace {

WaitTimes::Waits decodeWaits(const JSONValue& json) {
  WaitTimes::Waits waits;
  for (const auto& [entryId, wait] : json.asObject()) waits.emplace(entryId, decodeAs<WaitTimes::Wait>(wait));
  return waits;
}

// The length in characters of `prefix` when `key` begins with it.
std::optional<std::size_t> matchedLength(const std::vector<std::string_view>& key, std::string_view prefix) {
  const auto chars = Text::characters(prefix);
  if (chars.size() > key.size()) return std::nullopt;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (!Text::canonicallyEqual(chars[i], key[i])) return std::nullopt;
  }
  return chars.size();
}

}  // namespace

void fromJSON(const JSONValue& json, WaitTimes::Wait& out) {
  out.days = required<std::int64_t>(json.asObject(), "days");
}

void fromJSON(const JSONValue& json, WaitTimes::Zone& out) {
  const JSONObject& o = json.asObject();
  WaitTimes::Zone zone;
  zone.id = required<std::string>(o, "id");
  zone.name = required<std::string>(o, "name");
  zone.postalCodes = required<std::vector<std::string>>(o, "postalCodes");
  zone.waitDays = decodeWaits(requiredMember(o, "waitDays"));
  out = std::move(zone);
}

void fromJSON(const JSONValue& json, WaitTimes& out) {
  const JSONObject& o = json.asObject();
  WaitTimes table;
  table.country = required<std::string>(o, "country");
  table.defaultWaits = decodeWaits(requiredMember(o, "default"));
  table.zones = required<std::vector<WaitTimes::Zone>>(o, "zones");
  out = std::move(table);
}

std::optional<std::string> WaitTimes::postalCode(std::string_view typed) {
  std::string code = Text::trimmed(typed);
  if (code.empty()) return std::nullopt;
  return code;
}

std::string WaitTimes::postalKey(std::string_view postalCode) {
  std::string kept;
  kept.reserve(postalCode.size());
  for (std::string_view c : Text::characters(postalCode)) {
    if (Text::isLetterOrNumber(c)) kept.append(c);
  }
  return Text::uppercased(kept, "");
}

std::vector<const WaitTimes::Zone*> WaitTimes::zonesMatching(std::string_view postalCode) const {
  const std::string key = postalKey(postalCode);
  const auto keyChars = Text::characters(key);
  struct Scored {
    const Zone* zone;
    std::size_t score;
  };
  std::vector<Scored> matching;
  for (const Zone& z : zones) {
    std::optional<std::size_t> best;
    for (const std::string& prefix : z.postalCodes) {
      if (const auto length = matchedLength(keyChars, prefix); length && (!best || *length > *best)) best = length;
    }
    if (best) matching.push_back({&z, *best});
  }
  std::stable_sort(matching.begin(), matching.end(),
                   [](const Scored& a, const Scored& b) { return a.score > b.score; });
  std::vector<const Zone*> result;
  result.reserve(matching.size());
  for (const Scored& s : matching) result.push_back(s.zone);
  return result;
}

std::optional<WaitTimes::Zone> WaitTimes::zone(std::optional<std::string_view> postalCode) const {
  if (!postalCode) return std::nullopt;
  const auto matching = zonesMatching(*postalCode);
  if (matching.empty()) return std::nullopt;
  return *matching.front();
}

std::optional<std::int64_t> WaitTimes::waitDays(std::string_view entryId,
                                                std::optional<std::string_view> postalCode) const {
  if (postalCode) {
    for (const Zone* z : zonesMatching(*postalCode)) {
      if (const auto it = z->waitDays.find(entryId); it != z->waitDays.end()) return it->second.days;
    }
  }
  if (const auto it = defaultWaits.find(entryId); it != defaultWaits.end()) return it->second.days;
  return std::nullopt;
}

std::int64_t WaitTimes::initialWaitDays(std::optional<std::string_view> entryId,
                                        std::optional<std::string_view> postalCode, std::int64_t formDefault) const {
  if (!entryId) return formDefault;
  return waitDays(*entryId, postalCode).value_or(formDefault);
}

}  // namespace sorrelby
