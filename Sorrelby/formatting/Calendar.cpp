#include "Sorrelby/formatting/Calendar.h"

#include <limits>
#include <mutex>

#include <unicode/gregocal.h>
#include <unicode/localebuilder.h>
#include <unicode/unistr.h>

#include "Sorrelby/formatting/AppLanguage.h"

namespace sorrelby {
namespace {

std::shared_ptr<const icu::TimeZone> owned(icu::TimeZone* zone) { return std::shared_ptr<const icu::TimeZone>(zone); }

struct Pinned {
  std::mutex mutex;
  std::optional<Calendar> calendar;
  std::optional<std::string> localeId;
};

Pinned& pinned() {
  static Pinned instance;
  return instance;
}

}  // namespace

Calendar Calendar::utc() { return Calendar(owned(icu::TimeZone::getGMT()->clone())); }

std::optional<Calendar> Calendar::inZone(std::string_view zoneId) {
  const auto id = icu::UnicodeString::fromUTF8(icu::StringPiece(zoneId.data(), static_cast<int32_t>(zoneId.size())));
  auto zone = owned(icu::TimeZone::createTimeZone(id));
  icu::UnicodeString found;
  // ICU answers an id it does not know with the unknown zone, which behaves as UTC.
  if (!zone || zone->getID(found) == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID)) return std::nullopt;
  return Calendar(std::move(zone));
}

Calendar Calendar::host() {
  auto zone = owned(icu::TimeZone::detectHostTimeZone());
  if (!zone) return utc();
  return Calendar(std::move(zone));
}

Calendar Calendar::current() {
  {
    auto& state = pinned();
    std::lock_guard lock(state.mutex);
    if (state.calendar) return *state.calendar;
  }
  return host();
}

void Calendar::setCurrent(std::optional<Calendar> calendar) {
  auto& state = pinned();
  std::lock_guard lock(state.mutex);
  state.calendar = std::move(calendar);
}

std::string Calendar::zoneId() const {
  icu::UnicodeString id;
  std::string text;
  zone_->getID(id).toUTF8String(text);
  return text;
}

std::unique_ptr<icu::Calendar> Calendar::makeICUCalendar() const {
  UErrorCode status = U_ZERO_ERROR;
  auto calendar = std::make_unique<icu::GregorianCalendar>(*zone_, status);
  if (U_FAILURE(status)) return nullptr;
  // The earliest representable moment as the switch: Gregorian rules for every year.
  calendar->setGregorianChange(-std::numeric_limits<double>::max(), status);
  if (U_FAILURE(status)) return nullptr;
  calendar->setLenient(true);
  calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
  calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
  return calendar;
}

icu::Locale formattingLocale() {
  {
    auto& state = pinned();
    std::lock_guard lock(state.mutex);
    if (state.localeId) return icu::Locale(state.localeId->c_str());
  }
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale base = icu::Locale::forLanguageTag(resolveAppLanguage(), status);
  if (U_FAILURE(status)) return icu::Locale::getRoot();
  // ICU's default locale comes from the environment (LC_ALL, LC_MESSAGES, LANG);
  // "C" and "POSIX" become en_US_POSIX, whose region is no choice of the user's.
  const icu::Locale& environment = icu::Locale::getDefault();
  const std::string_view variant = environment.getVariant();
  const std::string_view region = variant == "POSIX" ? std::string_view() : environment.getCountry();
  if (region.empty() || *base.getCountry() != '\0') return base;
  icu::Locale withRegion = icu::LocaleBuilder().setLocale(base).setRegion(region).build(status);
  return U_FAILURE(status) ? base : withRegion;
}

void setFormattingLocale(std::optional<std::string> localeId) {
  auto& state = pinned();
  std::lock_guard lock(state.mutex);
  state.localeId = std::move(localeId);
}

}  // namespace sorrelby
