#pragma once
// The calendar the app resolves instants in: the proleptic Gregorian calendar in
// one time zone, and the process-wide current calendar and formatting locale
// that stand for the user's own (Calendar.current, Locale.current).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace sorrelby {

class Calendar {
 public:
  static Calendar utc();
  // The zone of a time-zone id ("Europe/Paris", "Etc/GMT-2"); nothing for an id ICU does not know.
  static std::optional<Calendar> inZone(std::string_view zoneId);
  // The host's zone as it is at this call (TZ, else /etc/localtime); UTC when none is found.
  static Calendar host();

  // The user's current calendar: the pinned one, else host(), read anew at each call
  // so that a change of the machine's zone shows at the next call.
  static Calendar current();
  // Pins current() (tests, or a zone the user chose); nothing goes back to the host's zone.
  static void setCurrent(std::optional<Calendar> calendar);

  std::string zoneId() const;
  const icu::TimeZone& zone() const noexcept { return *zone_; }

  // A new ICU calendar in this zone: Gregorian without the 1582 switch to Julian dates
  // (like CalendarDate), lenient, a wall time skipped by a clock change resolved to the
  // next valid time and a repeated one to its first occurrence. Null when ICU fails.
  std::unique_ptr<icu::Calendar> makeICUCalendar() const;

  friend bool operator==(const Calendar& a, const Calendar& b) { return *a.zone_ == *b.zone_; }

 private:
  explicit Calendar(std::shared_ptr<const icu::TimeZone> zone) noexcept : zone_(std::move(zone)) {}
  std::shared_ptr<const icu::TimeZone> zone_;
};

// The locale of numbers, days and times (Locale.current): the pinned one, else the
// language the program runs in with the region of the environment's locale
// ("en" under LANG=fr_FR.UTF-8 gives en_FR), read anew at each call.
icu::Locale formattingLocale();
// Pins formattingLocale() to an ICU locale id ("fr_FR"); nothing unpins it.
void setFormattingLocale(std::optional<std::string> localeId);

}  // namespace sorrelby
