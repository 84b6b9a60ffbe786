#include "core/news/Audience.h"

#include <algorithm>
#include <utility>

#include "core/values/JSONCoding.h"

namespace sorrelby {

namespace {

std::pair<std::int64_t, std::int64_t> monthAndDay(const MonthDay& md) { return {md.month(), md.day()}; }

}  // namespace

bool Audience::matches(const ReaderProfile& profile, CalendarDate day) const {
  if (ageMin || ageMax) {
    const auto age = profile.age(day);
    if (!age) return false;
    if (ageMin && *age < *ageMin) return false;
    if (ageMax && *age > *ageMax) return false;
  }
  const bool hasAll = std::all_of(requirements.begin(), requirements.end(), [&](const std::string& word) {
    return profile.attributes.contains(word);
  });
  return hasAll && isInSeason(day);
}

bool Audience::isInSeason(CalendarDate day) const {
  if (!seasonStart || !seasonEnd) return true;
  const CivilDay civil = day.civil();
  const std::pair<std::int64_t, std::int64_t> today{civil.month, civil.day};
  const auto start = monthAndDay(*seasonStart);
  const auto end = monthAndDay(*seasonEnd);
  if (start <= end) return start <= today && today <= end;
  return today >= start || today <= end;
}

JSONValue toJSON(const Audience& audience) {
  JSONObject object;
  put(object, "ageMin", audience.ageMin);
  put(object, "ageMax", audience.ageMax);
  put(object, "requires", audience.requirements);
  put(object, "seasonStart", audience.seasonStart);
  put(object, "seasonEnd", audience.seasonEnd);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, Audience& out) {
  const JSONObject& object = json.asObject();
  Audience audience;
  audience.ageMin = optional<std::int64_t>(object, "ageMin");
  audience.ageMax = optional<std::int64_t>(object, "ageMax");
  audience.requirements = optional<std::vector<std::string>>(object, "requires").value_or(std::vector<std::string>{});
  audience.seasonStart = optional<MonthDay>(object, "seasonStart");
  audience.seasonEnd = optional<MonthDay>(object, "seasonEnd");
  out = std::move(audience);
}

}  // namespace sorrelby
