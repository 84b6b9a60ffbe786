#include "core/state/ReaderProfile.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "core/text/Text.h"
#include "core/values/Checked.h"
#include "core/values/DeviceRegion.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

namespace {

const std::string* find(const std::map<std::string, std::string>& settings, std::string_view key) {
  const auto it = settings.find(std::string(key));
  return it == settings.end() ? nullptr : &it->second;
}

// An optional "+" or "-" then one or more ASCII digits, nothing else, within 64 bits.
std::optional<std::int64_t> decimalInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // Parse the magnitude as unsigned so that the most negative value reads too.
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  constexpr std::uint64_t maxPositive = static_cast<std::uint64_t>(INT64_MAX);
  if (negative) {
    if (magnitude > maxPositive + 1) return std::nullopt;
    return magnitude == maxPositive + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
  }
  if (magnitude > maxPositive) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

}  // namespace

ReaderProfile::ReaderProfile(const std::map<std::string, std::string>& settings) {
  if (const auto* text = find(settings, SettingKey::birthYear)) birthYear = decimalInteger(*text);
  if (const auto* text = find(settings, SettingKey::attributes)) attributes = commaSeparatedSet(*text);
  if (const auto* text = find(settings, SettingKey::postalCode)) postalCode = *text;
  if (const auto* text = find(settings, SettingKey::country)) country = DeviceRegion::normalized(*text);
}

bool ReaderProfile::isValidBirthYear(std::int64_t year, CalendarDate today) {
  return year >= earliestBirthYear && year <= today.year();
}

std::vector<std::pair<std::string_view, std::optional<std::string>>> ReaderProfile::settingValues() const {
  std::optional<std::string> attributesText;
  if (!attributes.empty()) {
    std::vector<std::string_view> sorted(attributes.begin(), attributes.end());
    std::ranges::stable_sort(sorted, [](std::string_view a, std::string_view b) {
      return Text::compareCanonical(a, b) < 0;
    });
    attributesText.emplace(sorted.front());
    for (auto attribute = sorted.begin() + 1; attribute != sorted.end(); ++attribute) {
      attributesText->push_back(',');
      attributesText->append(*attribute);
    }
  }
  return {
      {SettingKey::birthYear, birthYear ? std::optional<std::string>(std::to_string(*birthYear)) : std::nullopt},
      {SettingKey::attributes, std::move(attributesText)},
      {SettingKey::postalCode, postalCode},
      {SettingKey::country, country},
      {SettingKey::sex, std::nullopt},
  };
}

std::set<std::string> commaSeparatedSet(std::string_view text) {
  std::set<std::string> pieces;
  while (true) {
    const auto comma = text.find(',');
    const std::string_view piece = text.substr(0, comma);
    if (!piece.empty()) pieces.emplace(piece);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return pieces;
}

std::optional<std::int64_t> ReaderProfile::age(CalendarDate day) const {
  if (!birthYear) return std::nullopt;
  try {
    return checkedSub(day.year(), *birthYear);
  } catch (const ArithmeticOverflow&) {
    return std::nullopt;
  }
}

JSONValue toJSON(const ReaderProfile& profile) {
  JSONObject object;
  put(object, "birthYear", profile.birthYear);
  put(object, "attributes", std::vector<std::string>(profile.attributes.begin(), profile.attributes.end()));
  put(object, "postalCode", profile.postalCode);
  put(object, "country", profile.country);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, ReaderProfile& out) {
  const JSONObject& object = json.asObject();
  ReaderProfile profile;
  profile.birthYear = optional<std::int64_t>(object, "birthYear");
  const auto attributes = optional<std::vector<std::string>>(object, "attributes");
  if (attributes) profile.attributes = std::set<std::string>(attributes->begin(), attributes->end());
  profile.postalCode = optional<std::string>(object, "postalCode");
  profile.country = optional<std::string>(object, "country");
  out = std::move(profile);
}

}  // namespace sorrelby
