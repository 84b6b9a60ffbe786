#include "platform/calendars/EventFile.h"

#include <libical/ical.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include "core/text/Text.h"
#include "core/values/CalendarDate.h"
#include "core/values/Checked.h"

namespace sorrelby {

namespace {

using Event = CalendarStore::Event;
using Span = CalendarStore::Span;

constexpr std::string_view zonePrefix = "/freeassociation.sourceforge.net/";
constexpr std::string_view oldZonePrefix = "/freeassociation.sourceforge.net/Tzfile/";
constexpr const char* productId = "-//Sorrelby//Sorrelby//EN";
// 0001-01-01 and 9999-12-31 23:59:59 UTC: what an iCalendar date can hold.
constexpr double earliestSeconds = -62135596800.0;
constexpr double latestSeconds = 253402300799.0;
constexpr double lowest = -std::numeric_limits<double>::infinity();
constexpr double highest = std::numeric_limits<double>::infinity();

struct LibraryInit {
  LibraryInit() { icalerror_set_errors_are_fatal(0); }
};

void prepareLibrary() { static LibraryInit init; }

icaltimezone* utc() { return icaltimezone_get_utc_timezone(); }

std::string_view withoutPrefix(std::string_view tzid) {
  if (tzid.starts_with(oldZonePrefix)) return tzid.substr(oldZonePrefix.size());
  if (tzid.starts_with(zonePrefix)) return tzid.substr(zonePrefix.size());
  return tzid;
}

// A zone name that can only name a file of the system's zone data: letters, digits
// and "_+-", in parts separated by single "/", none of them "." or "..".
bool isZoneName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name.front() == '/' || name.back() == '/') return false;
  std::size_t partStart = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '/') {
      const std::string_view part = name.substr(partStart, i - partStart);
      if (part.empty() || part.front() == '.') return false;
      partStart = i + 1;
      continue;
    }
    const char c = name[i];
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '+' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// The zone of the system's data with that name (or TZID), or null.
icaltimezone* systemZone(std::string_view tzid) {
  const std::string name(withoutPrefix(tzid));
  if (!isZoneName(name)) return nullptr;
  return icaltimezone_get_builtin_timezone(name.c_str());
}

bool namesUTC(std::string_view name) {
  return name == "UTC" || name == "Etc/UTC" || name == "Etc/Universal" || name == "Universal" || name == "Zulu" ||
         name == "Etc/Zulu" || name == "GMT" || name == "Etc/GMT";
}

icaltimezone* contextZone(const EventFile::Context& context) {
  if (auto* zone = systemZone(context.zone)) return zone;
  return utc();
}

}  // namespace

// A time as a file writes it: a day, a UTC time, a time of a named zone or a
// floating time (read in the context's zone). Named, not internal: EventFile::Series
// holds moments.
namespace event_file {
struct Moment {
  enum class Kind { date, utc, zoned, floating };
  icaltimetype time = icaltime_null_time();  // as written, without zone
  Kind kind = Kind::floating;
  icaltimezone* zone = nullptr;  // for zoned
  std::string tzid;              // for zoned: the TZID to write
  bool isDate() const { return kind == Kind::date; }
};
}  // namespace event_file

namespace {

using event_file::Moment;

// The kind of moment in which new timed values of the context are written.
Moment contextKind(const EventFile::Context& context) {
  Moment kind;
  icaltimezone* zone = systemZone(context.zone);
  if (zone == nullptr || namesUTC(withoutPrefix(context.zone))) {
    kind.kind = Moment::Kind::utc;
  } else {
    kind.kind = Moment::Kind::zoned;
    kind.zone = zone;
    kind.tzid = std::string(withoutPrefix(context.zone));
  }
  return kind;
}

Moment resolve(icaltimetype time, icalproperty* property, icalcomponent* root) {
  Moment moment;
  const bool isUTC = icaltime_is_utc(time);
  time.zone = nullptr;
  moment.time = time;
  if (time.is_date) {
    moment.kind = Moment::Kind::date;
    return moment;
  }
  if (isUTC) {
    moment.kind = Moment::Kind::utc;
    return moment;
  }
  if (icalparameter* parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
    if (const char* tzid = icalparameter_get_tzid(parameter); tzid != nullptr && *tzid != '\0') {
      icaltimezone* zone = systemZone(tzid);
      if (zone == nullptr && root != nullptr) zone = icalcomponent_get_timezone(root, tzid);
      if (zone != nullptr) {
        moment.kind = Moment::Kind::zoned;
        moment.zone = zone;
        moment.tzid = tzid;
        return moment;
      }
    }
  }
  moment.kind = Moment::Kind::floating;
  return moment;
}

// libical lists a zone's changes up to the latest year it was asked about, and
// lists them again from the start whenever a later year comes: asking year after
// year costs the square of the distance, seconds for a series that runs centuries
// ahead. So a zone is listed once up to `zoneHorizonYear`, and a later time is read
// whole 400-year cycles earlier (the same days and weekdays), where the yearly rules
// that a zone ends with give the same offsets.
constexpr int zoneHorizonYear = 2400;
constexpr int zoneListedYear = 2100;  // a time before it needs no listing ahead
constexpr long long cycleYears = 400;
constexpr long long cycleSeconds = 146097LL * 86400;
const long long horizonSeconds = CalendarDate::daysFromCivil(zoneHorizonYear, 1, 1) * 86400;
const long long listedSeconds = CalendarDate::daysFromCivil(zoneListedYear, 1, 1) * 86400;

void listZoneAhead(icaltimezone* zone) {
  icaltimetype last = icaltime_null_time();
  last.year = zoneHorizonYear;
  last.month = 12;
  last.day = 31;
  icaltime_as_timet_with_zone(last, zone);
}

// The instant of a wall time of a zone.
double zoneSeconds(icaltimetype wall, icaltimezone* zone) {
  wall.zone = nullptr;
  if (zone == nullptr || zone == utc()) return static_cast<double>(icaltime_as_timet_with_zone(wall, utc()));
  long long shift = 0;
  if (wall.year > zoneHorizonYear) {
    const long long cycles = (wall.year - zoneHorizonYear + cycleYears - 1) / cycleYears;
    wall.year -= static_cast<int>(cycles * cycleYears);
    shift = cycles * cycleSeconds;
  }
  if (wall.year >= zoneListedYear) listZoneAhead(zone);
  return static_cast<double>(icaltime_as_timet_with_zone(wall, zone)) + static_cast<double>(shift);
}

// The wall time (or day) of an instant in a zone.
icaltimetype zoneTime(time_t seconds, bool isDate, icaltimezone* zone) {
  if (zone == nullptr || zone == utc()) return icaltime_from_timet_with_zone(seconds, isDate ? 1 : 0, utc());
  long long cycles = 0;
  if (seconds >= horizonSeconds) {
    cycles = (seconds - horizonSeconds) / cycleSeconds + 1;
    seconds -= static_cast<time_t>(cycles * cycleSeconds);
  }
  if (seconds >= listedSeconds) listZoneAhead(zone);
  icaltimetype time = icaltime_from_timet_with_zone(seconds, isDate ? 1 : 0, zone);
  time.year += static_cast<int>(cycles * cycleYears);
  return time;
}

double secondsOf(const Moment& moment, icaltimetype time, icaltimezone* local) {
  time.zone = nullptr;
  switch (moment.kind) {
    case Moment::Kind::date:
      time.is_date = 0;
      time.hour = time.minute = time.second = 0;
      return zoneSeconds(time, local);
    case Moment::Kind::utc:
      return zoneSeconds(time, utc());
    case Moment::Kind::zoned:
      return zoneSeconds(time, moment.zone);
    case Moment::Kind::floating:
      break;
  }
  return zoneSeconds(time, local);
}

double secondsOf(const Moment& moment, icaltimezone* local) { return secondsOf(moment, moment.time, local); }

// The wall time (or day) of the instant in the kind of `like`.
icaltimetype timeAt(double seconds, const Moment& like, icaltimezone* local) {
  const auto whole = static_cast<time_t>(std::floor(seconds));
  icaltimetype time;
  switch (like.kind) {
    case Moment::Kind::date:
      time = zoneTime(whole, true, local);
      time.is_date = 1;
      break;
    case Moment::Kind::utc:
      time = zoneTime(whole, false, utc());
      break;
    case Moment::Kind::zoned:
      time = zoneTime(whole, false, like.zone);
      break;
    case Moment::Kind::floating:
    default:
      time = zoneTime(whole, false, local);
      break;
  }
  time.zone = nullptr;
  return time;
}

Moment momentAt(double seconds, const Moment& like, icaltimezone* local) {
  Moment moment = like;
  moment.time = timeAt(seconds, like, local);
  return moment;
}

// The time with its zone, as libical's rules compare it with a UTC UNTIL.
icaltimetype zoned(const Moment& moment) {
  icaltimetype time = moment.time;
  time.zone = moment.kind == Moment::Kind::zoned ? moment.zone : moment.kind == Moment::Kind::utc ? utc() : nullptr;
  return time;
}

// Days since 1970-01-01 of a day value, by date arithmetic: a month or day out of
// its range counts on into the next ones, as libical reads it.
long long dayNumber(icaltimetype day) {
  const std::int64_t months = static_cast<std::int64_t>(day.month) - 1;
  return CalendarDate::daysFromCivil(static_cast<std::int64_t>(day.year) + floorDiv(months, 12),
                                     floorMod(months, 12) + 1, 1) +
         (static_cast<std::int64_t>(day.day) - 1);
}

// The day that many days later, in one step whatever the distance (libical's own
// adjustment walks month by month).
icaltimetype addingDays(icaltimetype day, long long days) {
  const CivilDay civil = CalendarDate::civilFromDays(dayNumber(day) + days);
  day.year = static_cast<int>(std::clamp<std::int64_t>(civil.year, -1'000'000, 1'000'000));
  day.month = static_cast<int>(civil.month);
  day.day = static_cast<int>(civil.day);
  return day;
}

// The wall time as seconds of a calendar counted as if it were UTC: differences of
// two wall times, whatever the zone's offsets.
long long wallSeconds(icaltimetype time) {
  time.zone = nullptr;
  time.is_date = 0;
  return static_cast<long long>(icaltime_as_timet_with_zone(time, utc()));
}

icaltimetype wallTimeAt(long long seconds, bool isDate) {
  icaltimetype time = icaltime_from_timet_with_zone(static_cast<time_t>(seconds), isDate ? 1 : 0, utc());
  time.zone = nullptr;
  time.is_date = isDate ? 1 : 0;
  return time;
}

std::string textOf(const char* text) { return text == nullptr ? std::string() : Text::replacingInvalidUTF8(text); }

icalproperty* firstProperty(icalcomponent* component, icalproperty_kind kind) {
  return icalcomponent_get_first_property(component, kind);
}

std::vector<icalproperty*> properties(icalcomponent* component, icalproperty_kind kind) {
  std::vector<icalproperty*> found;
  for (icalproperty* p = icalcomponent_get_first_property(component, kind); p != nullptr;
       p = icalcomponent_get_next_property(component, kind)) {
    found.push_back(p);
  }
  return found;
}

void removeProperties(icalcomponent* component, icalproperty_kind kind) {
  for (icalproperty* p : properties(component, kind)) {
    icalcomponent_remove_property(component, p);
    icalproperty_free(p);
  }
}

std::vector<icalcomponent*> components(icalcomponent* parent, icalcomponent_kind kind) {
  std::vector<icalcomponent*> found;
  for (icalcomponent* c = icalcomponent_get_first_component(parent, kind); c != nullptr;
       c = icalcomponent_get_next_component(parent, kind)) {
    found.push_back(c);
  }
  return found;
}

bool hasParseErrors(icalcomponent* component) {
  if (firstProperty(component, ICAL_XLICERROR_PROPERTY) != nullptr) return true;
  for (icalcomponent* child : components(component, ICAL_ANY_COMPONENT)) {
    if (hasParseErrors(child)) return true;
  }
  return false;
}

std::optional<Moment> propertyMoment(icalcomponent* component, icalproperty_kind kind, icalcomponent* root) {
  icalproperty* property = firstProperty(component, kind);
  if (property == nullptr || icalproperty_get_value(property) == nullptr) return std::nullopt;
  icaltimetype time = icaltime_null_time();
  switch (kind) {
    case ICAL_DTSTART_PROPERTY: time = icalproperty_get_dtstart(property); break;
    case ICAL_DTEND_PROPERTY: time = icalproperty_get_dtend(property); break;
    case ICAL_RECURRENCEID_PROPERTY: time = icalproperty_get_recurrenceid(property); break;
    default: return std::nullopt;
  }
  if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time)) return std::nullopt;
  return resolve(time, property, root);
}

// Writes a time value into a property, with its TZID parameter (or none).
void setTime(icalproperty* property, const Moment& moment) {
  icaltimetype time = moment.time;
  time.zone = moment.kind == Moment::Kind::utc ? utc() : nullptr;
  time.is_date = moment.isDate() ? 1 : 0;
  icalproperty_remove_parameter_by_kind(property, ICAL_TZID_PARAMETER);
  icalproperty_remove_parameter_by_kind(property, ICAL_VALUE_PARAMETER);
  switch (icalproperty_isa(property)) {
    case ICAL_DTSTART_PROPERTY: icalproperty_set_dtstart(property, time); break;
    case ICAL_DTEND_PROPERTY: icalproperty_set_dtend(property, time); break;
    case ICAL_RECURRENCEID_PROPERTY: icalproperty_set_recurrenceid(property, time); break;
    case ICAL_EXDATE_PROPERTY: icalproperty_set_exdate(property, time); break;
    case ICAL_RDATE_PROPERTY: {
      icaldatetimeperiodtype value{};
      value.time = time;
      value.period = icalperiodtype_null_period();
      icalproperty_set_rdate(property, value);
      break;
    }
    default: break;
  }
  if (moment.kind == Moment::Kind::zoned) icalproperty_set_parameter(property, icalparameter_new_tzid(moment.tzid.c_str()));
}

void putTime(icalcomponent* component, icalproperty_kind kind, const Moment& moment) {
  icalproperty* property = firstProperty(component, kind);
  if (property == nullptr) {
    property = icalproperty_new(kind);
    icalcomponent_add_property(component, property);
  }
  setTime(property, moment);
}

void putText(icalcomponent* component, icalproperty_kind kind, const std::optional<std::string>& text) {
  removeProperties(component, kind);
  if (!text) return;
  const std::string clean = writableText(*text);
  icalproperty* property = icalproperty_new(kind);
  icalproperty_set_value(property, icalvalue_new_text(clean.c_str()));
  icalcomponent_add_property(component, property);
}

void stamp(icalcomponent* component, const EventFile::Context& context) {
  const icaltimetype now = icaltime_from_timet_with_zone(static_cast<time_t>(std::floor(context.now.secondsSince1970)), 0, utc());
  removeProperties(component, ICAL_DTSTAMP_PROPERTY);
  removeProperties(component, ICAL_LASTMODIFIED_PROPERTY);
  icalcomponent_add_property(component, icalproperty_new_dtstamp(now));
  icalcomponent_add_property(component, icalproperty_new_lastmodified(now));
}

// Adds the VTIMEZONE of a zone of the system's data that the file lacks, under the
// plain zone name, without the transitions before `from`.
void ensureZone(icalcomponent* root, const Moment& moment, double from) {
  if (moment.kind != Moment::Kind::zoned) return;
  if (icalcomponent_get_timezone(root, moment.tzid.c_str()) != nullptr) return;
  icaltimezone* zone = systemZone(moment.tzid);
  if (zone == nullptr) return;
  icalcomponent* source = icaltimezone_get_component(zone);
  if (source == nullptr) return;
  icalcomponent* copy = icalcomponent_new_clone(source);
  removeProperties(copy, ICAL_TZID_PROPERTY);
  for (icalproperty* p : properties(copy, ICAL_X_PROPERTY)) {
    if (const char* name = icalproperty_get_x_name(p); name != nullptr && std::string_view(name) == "X-LIC-LOCATION") {
      icalcomponent_remove_property(copy, p);
      icalproperty_free(p);
    }
  }
  icalcomponent_add_property(copy, icalproperty_new_tzid(moment.tzid.c_str()));
  icaltimezone_truncate_vtimezone(copy, icaltime_from_timet_with_zone(static_cast<time_t>(std::floor(from)), 0, utc()),
                                  icaltime_null_time(), 0);
  icalcomponent_add_component(root, copy);
}

void checkDates(const Event& event) {
  for (double s : {event.start.secondsSince1970, event.end.secondsSince1970}) {
    if (!std::isfinite(s) || s < earliestSeconds || s > latestSeconds) {
      throw CalendarStoreError(CalendarStoreError::invalidDates, "a date out of range");
    }
  }
  if (!event.isAllDay && event.end < event.start) {
    throw CalendarStoreError(CalendarStoreError::invalidDates, "the end lies before the start");
  }
}

bool overlaps(double start, double end, double from, double to) {
  return start < to && (end > from || (start == end && start >= from));
}

struct Changed {
  bool title = true;
  bool location = true;
  bool notes = true;
  bool times = true;
};

Changed changedFields(const Event& event) {
  if (!event.loaded) return {};
  const Event::Fields& old = *event.loaded;
  return {event.title != old.title, event.location != old.location, event.notes != old.notes,
          event.start != old.start || event.end != old.end || event.isAllDay != old.isAllDay};
}

}  // namespace

std::string writableText(std::string_view text) {
  const std::string valid = Text::replacingInvalidUTF8(text);
  std::string clean;
  clean.reserve(valid.size());
  for (std::size_t i = 0; i < valid.size(); ++i) {
    const auto c = static_cast<unsigned char>(valid[i]);
    if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) continue;
    // C1 controls, U+0080 to U+009F.
    if (c == 0xC2 && i + 1 < valid.size() && static_cast<unsigned char>(valid[i + 1]) <= 0x9F) {
      ++i;
      continue;
    }
    clean.push_back(valid[i]);
  }
  return clean;
}

namespace {

icaltimetype untilFor(double seconds, const Moment& start, icaltimezone* local, bool lastDayBefore);
double untilSeconds(const icalrecurrencetype& rule, const Moment& start, icaltimezone* local);

// A rule that libical would search second by second (or minute, or hour) through
// days or months: every second of February takes seconds to step through, and every
// second of 30 February never ends. Such a rule is not expanded.
bool costlyRule(const icalrecurrencetype& rule) {
  if (rule.freq != ICAL_SECONDLY_RECURRENCE && rule.freq != ICAL_MINUTELY_RECURRENCE &&
      rule.freq != ICAL_HOURLY_RECURRENCE) {
    return false;
  }
  for (const short* list : {rule.by_month_day, rule.by_year_day, rule.by_week_no, rule.by_month, rule.by_set_pos}) {
    if (list[0] != ICAL_RECURRENCE_ARRAY_MAX) return true;
  }
  return false;
}

}  // namespace

// The event's rules and dates as read in one context.
struct EventFile::Series {
  icalcomponent* root = nullptr;
  icalcomponent* master = nullptr;
  icaltimezone* local = nullptr;
  Moment start;
  double startSeconds = 0;
  double durationSeconds = 0;   // timed
  long long durationDays = 1;   // whole days
  struct Rule {
    icalproperty* property;
    icalrecurrencetype recurrence;
  };
  std::vector<Rule> rules;
  struct Extra {
    icalproperty* property;
    Moment moment;
    double start;
    std::optional<double> end;  // a period
  };
  std::vector<Extra> rdates;
  std::vector<Extra> exdates;
  std::map<double, icalcomponent*> overrides;  // by the instant of their RECURRENCE-ID
  // A rule was left out as too costly to expand (costlyRule).
  bool ruleLeftOut = false;

  bool repeats() const { return !rules.empty() || !rdates.empty(); }

  double endOf(double at, const Moment& instance) const {
    if (!instance.isDate()) return at + durationSeconds;
    return secondsOf(instance, addingDays(instance.time, durationDays), local);
  }

  // The instants and the days (of whole-day values) of the exdates, looked up in
  // logarithmic time: a file may hold thousands of them.
  std::set<double> excludedStarts;
  std::set<long long> excludedDays;

  bool excluded(double at, const Moment& instance) const {
    if (excludedStarts.contains(at)) return true;
    // A day excludes every timed occurrence of that day.
    if (!excludedDays.empty() && !instance.isDate()) {
      Moment day;
      day.kind = Moment::Kind::date;
      if (excludedDays.contains(dayNumber(timeAt(at, day, local)))) return true;
    }
    return false;
  }

  // Calls emit(instance, start, end) for each instance of the rules and dates
  // (excluded ones too) that overlaps [from, to), until it returns false. False when
  // the rules needed more than limits.maxSteps steps: what lies beyond is left out.
  template <class Emit>
  bool instances(double from, double to, const Limits& limits, Emit emit) const {
    // Without a rule, the start is the first of the dates.
    if (rules.empty() && overlaps(startSeconds, endOf(startSeconds, start), from, to) &&
        !emit(start, startSeconds, endOf(startSeconds, start))) {
      return true;
    }
    std::size_t steps = 0;
    bool complete = !ruleLeftOut;
    for (const Rule& rule : rules) {
      icalrecurrencetype recurrence = rule.recurrence;
      // libical searches for the next match up to UNTIL only: a rule that matches
      // rarely (or never) costs no more than the window.
      if (recurrence.count == 0 && std::isfinite(to)) {
        const double limit = to + 86400.0;
        if (icaltime_is_null_time(recurrence.until) || untilSeconds(recurrence, start, local) > limit) {
          recurrence.until = untilFor(limit, start, local, false);
        }
      }
      icalrecur_iterator* iterator = icalrecur_iterator_new(recurrence, zoned(start));
      if (iterator == nullptr) continue;
      // Rules without COUNT start near the window.
      // (an hour of slack for a change of offset; whole days read in a zone).
      const double near = start.isDate() ? from - (durationDays + 1) * 86400.0 : from - durationSeconds - 3600.0;
      if (rule.recurrence.count == 0 && std::isfinite(near) && near > startSeconds) {
        Moment begin = momentAt(near, start, local);
        icalrecur_iterator_set_start(iterator, zoned(begin));
      }
      bool more = true;
      for (;;) {
        if (steps >= limits.maxSteps) {
          complete = false;
          break;
        }
        ++steps;
        icaltimetype next = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(next)) break;
        Moment instance = start;
        next.zone = nullptr;
        instance.time = next;
        const double s = secondsOf(instance, local);
        if (s >= to) break;
        const double e = endOf(s, instance);
        if (overlaps(s, e, from, to) && !(more = emit(instance, s, e))) break;
      }
      icalrecur_iterator_free(iterator);
      if (!more) return complete;
    }
    for (const Extra& rdate : rdates) {
      const double e = rdate.end ? *rdate.end : endOf(rdate.start, rdate.moment);
      if (overlaps(rdate.start, e, from, to) && !emit(rdate.moment, rdate.start, e)) return complete;
    }
    return complete;
  }

  // Whether an occurrence that is not excluded starts before `at`: a moved one
  // or one of the rules and dates.
  bool hasOccurrenceBefore(double at, const Limits& limits) const {
    for (const auto& [overrideId, component] : overrides) {
      if (overrideId < at && !excluded(overrideId, start)) return true;
    }
    bool found = false;
    instances(lowest, at, limits, [&](const Moment& instance, double from, double) {
      found = from < at && !excluded(from, instance);
      return !found;
    });
    return found;
  }
};

namespace {

// Whether libical can list the changes of a zone of the file up to zoneHorizonYear
// in bounded work: yearly rules only (as every real zone has), with few steps in all.
// A rule of every minute would make it list millions of changes, and hang.
bool boundedZone(icalcomponent* zone) {
  constexpr std::size_t maxSteps = 10000;
  std::size_t steps = 0;
  for (icalcomponent* observance : components(zone, ICAL_ANY_COMPONENT)) {
    for (icalproperty* p : properties(observance, ICAL_RRULE_PROPERTY)) {
      const icalrecurrencetype rule = icalproperty_get_rrule(p);
      if (rule.freq == ICAL_NO_RECURRENCE) continue;
      if (rule.freq != ICAL_YEARLY_RECURRENCE) return false;
      icalproperty* start = firstProperty(observance, ICAL_DTSTART_PROPERTY);
      if (start == nullptr) continue;
      icaltimetype first = icalproperty_get_dtstart(start);
      first.zone = nullptr;
      icalrecur_iterator* iterator = icalrecur_iterator_new(rule, first);
      if (iterator == nullptr) continue;
      bool bounded = true;
      for (;;) {
        if (++steps > maxSteps) {
          bounded = false;
          break;
        }
        const icaltimetype next = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(next) || next.year > zoneHorizonYear) break;
      }
      icalrecur_iterator_free(iterator);
      if (!bounded) return false;
    }
  }
  return true;
}

}  // namespace

EventFile::EventFile(icalcomponent* root) : root_(root) {}

EventFile::~EventFile() {
  for (icalcomponent* zone : setAside_) icalcomponent_free(zone);
  if (root_ != nullptr) icalcomponent_free(root_);
}

namespace {

// The unfolded content lines of a file, without their line ends.
std::vector<std::string> contentLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!lines.empty() && !line.empty() && (line.front() == ' ' || line.front() == '\t')) {
      lines.back().append(line.substr(1));
    } else if (!line.empty()) {
      lines.emplace_back(line);
    }
  }
  return lines;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// Whether libical reads the line's value as it is written: its readers of times,
// days, offsets and numbers take what they do not understand for something else
// ("+01:00" for one minute ahead, "1x" for 1), which a rewrite would then write.
bool faithfulLine(const std::string& line) {
  for (char c : line) {
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) return false;  // a bare CR, a control
  }
  // The value starts after the first colon outside quotes.
  std::size_t colon = std::string::npos;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ':' && !quoted) {
      colon = i;
      break;
    }
  }
  if (colon == std::string::npos) return false;
  const std::string_view head = std::string_view(line).substr(0, colon);
  if (equalIgnoringCase(head, "BEGIN") || equalIgnoringCase(head, "END")) return true;
  const std::string_view value = std::string_view(line).substr(colon + 1);
  // A list of times: each one on its own.
  if (value.find(',') != std::string_view::npos && head.size() >= 5) {
    const std::string name(head.substr(0, std::min(head.find(';'), head.size())));
    if (equalIgnoringCase(name, "EXDATE") || equalIgnoringCase(name, "RDATE")) {
      std::string_view rest = value;
      while (!rest.empty()) {
        const std::size_t comma = std::min(rest.find(','), rest.size());
        if (!faithfulLine(std::string(head) + ":" + std::string(rest.substr(0, comma)))) return false;
        rest.remove_prefix(std::min(comma + 1, rest.size()));
      }
      return true;
    }
  }
  icalproperty* property = icalproperty_new_from_string(line.c_str());
  if (property == nullptr) return false;
  bool faithful = true;
  if (const icalvalue* read = icalproperty_get_value(property)) {
    const icalvalue_kind kind = icalvalue_isa(read);
    if (kind == ICAL_DATETIME_VALUE || kind == ICAL_DATE_VALUE || kind == ICAL_UTCOFFSET_VALUE ||
        kind == ICAL_INTEGER_VALUE) {
      std::string written(value);
      // Offsets may carry seconds; libical keeps hours and minutes.
      if (kind == ICAL_UTCOFFSET_VALUE && written.size() == 7 && written.ends_with("00")) written.resize(5);
      const char* text = icalproperty_get_value_as_string(property);
      faithful = text != nullptr && equalIgnoringCase(written, text);
    }
  }
  icalproperty_free(property);
  return faithful;
}

}  // namespace

bool EventFile::faithfullyRead(std::string_view bytes) {
  for (const std::string& line : contentLines(bytes)) {
    if (!faithfulLine(line)) return false;
  }
  return true;
}

bool EventFile::holdsTasksOnly(std::string_view bytes) {
  bool tasks = false;
  while (!bytes.empty()) {
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.size() != 11 && line.size() != 12) continue;
    std::string upper(line);
    for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (upper == "BEGIN:VEVENT") return false;
    if (upper == "BEGIN:VTODO") tasks = true;
  }
  return tasks;
}

std::unique_ptr<EventFile> EventFile::parse(std::string_view bytes, std::string* reason) {
  prepareLibrary();
  auto fail = [&](const char* why) {
    if (reason != nullptr) *reason = why;
    return nullptr;
  };
  if (bytes.find('\0') != std::string_view::npos) return fail("a NUL byte");
  const std::string text(bytes);
  icalcomponent* root = icalparser_parse_string(text.c_str());
  if (root == nullptr) return fail("not iCalendar");
  std::unique_ptr<EventFile> file(new EventFile(root));
  if (icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT) return fail("not one VCALENDAR");
  std::string why;
  if (!file->index(&why)) {
    if (reason != nullptr) *reason = why;
    return nullptr;
  }
  file->intact_ = file->intact_ && faithfullyRead(bytes);
  return file;
}

bool EventFile::index(std::string* reason) {
  master_ = nullptr;
  overrides_.clear();
  // A zone that would cost unbounded work is set aside: its times read as floating
  // ones, and the file is never written back.
  for (icalcomponent* zone : components(root_, ICAL_VTIMEZONE_COMPONENT)) {
    if (boundedZone(zone)) continue;
    icalcomponent_remove_component(root_, zone);
    setAside_.push_back(zone);
  }
  const auto events = components(root_, ICAL_VEVENT_COMPONENT);
  for (icalcomponent* event : events) {
    if (firstProperty(event, ICAL_RECURRENCEID_PROPERTY) == nullptr) {
      master_ = event;
      break;
    }
  }
  if (master_ == nullptr && !events.empty()) master_ = events.front();
  if (master_ == nullptr) {
    *reason = "no VEVENT";
    return false;
  }
  const char* uid = icalcomponent_get_uid(master_);
  if (uid == nullptr || *uid == '\0') {
    *reason = "no UID";
    return false;
  }
  uid_ = uid;
  if (!propertyMoment(master_, ICAL_DTSTART_PROPERTY, root_)) {
    *reason = "no DTSTART";
    return false;
  }
  for (icalcomponent* event : events) {
    if (event == master_ || firstProperty(event, ICAL_RECURRENCEID_PROPERTY) == nullptr) continue;
    const char* other = icalcomponent_get_uid(event);
    if (other == nullptr || uid_ != other) continue;
    if (!propertyMoment(event, ICAL_RECURRENCEID_PROPERTY, root_) || !propertyMoment(event, ICAL_DTSTART_PROPERTY, root_)) {
      continue;
    }
    overrides_.push_back(event);
  }
  intact_ = setAside_.empty() && !hasParseErrors(root_);
  return true;
}

EventFile::Series EventFile::series(const Context& context) const {
  Series s;
  s.root = root_;
  s.master = master_;
  s.local = contextZone(context);
  s.start = *propertyMoment(master_, ICAL_DTSTART_PROPERTY, root_);
  s.startSeconds = secondsOf(s.start, s.local);
  if (auto end = propertyMoment(master_, ICAL_DTEND_PROPERTY, root_)) {
    if (s.start.isDate()) {
      s.durationDays = std::max<long long>(1, dayNumber(end->time) - dayNumber(s.start.time));
    } else {
      s.durationSeconds = std::max(0.0, secondsOf(*end, s.local) - s.startSeconds);
    }
  } else if (icalproperty* duration = firstProperty(master_, ICAL_DURATION_PROPERTY)) {
    const icaldurationtype d = icalproperty_get_duration(duration);
    if (s.start.isDate()) {
      s.durationDays = std::max<long long>(1, static_cast<long long>(d.days) + 7LL * d.weeks);
    } else {
      s.durationSeconds = std::max(0, icaldurationtype_as_int(d));
    }
  }
  const bool single = firstProperty(master_, ICAL_RECURRENCEID_PROPERTY) != nullptr;
  if (!single) {
    for (icalproperty* p : properties(master_, ICAL_RRULE_PROPERTY)) {
      const icalrecurrencetype rule = icalproperty_get_rrule(p);
      if (rule.freq == ICAL_NO_RECURRENCE) continue;
      if (costlyRule(rule)) {
        s.ruleLeftOut = true;
        continue;
      }
      s.rules.push_back({p, rule});
    }
    for (icalproperty* p : properties(master_, ICAL_RDATE_PROPERTY)) {
      const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
      Series::Extra extra{p, {}, 0, std::nullopt};
      if (!icaltime_is_null_time(value.time)) {
        extra.moment = resolve(value.time, p, root_);
      } else if (!icaltime_is_null_time(value.period.start)) {
        extra.moment = resolve(value.period.start, p, root_);
        Moment end = extra.moment;
        if (!icaltime_is_null_time(value.period.end)) {
          end.time = value.period.end;
          end.time.zone = nullptr;
          extra.end = secondsOf(end, s.local);
        } else {
          extra.end = secondsOf(extra.moment, s.local) + icaldurationtype_as_int(value.period.duration);
        }
      } else {
        continue;
      }
      extra.start = secondsOf(extra.moment, s.local);
      s.rdates.push_back(extra);
    }
    for (icalproperty* p : properties(master_, ICAL_EXDATE_PROPERTY)) {
      const icaltimetype time = icalproperty_get_exdate(p);
      if (icaltime_is_null_time(time)) continue;
      Series::Extra extra{p, resolve(time, p, root_), 0, std::nullopt};
      extra.start = secondsOf(extra.moment, s.local);
      s.exdates.push_back(extra);
      s.excludedStarts.insert(extra.start);
      if (extra.moment.isDate()) s.excludedDays.insert(dayNumber(extra.moment.time));
    }
  }
  for (icalcomponent* c : overrides_) {
    const Moment rid = *propertyMoment(c, ICAL_RECURRENCEID_PROPERTY, root_);
    s.overrides.emplace(secondsOf(rid, s.local), c);
  }
  return s;
}

bool EventFile::repeats() const {
  if (firstProperty(master_, ICAL_RECURRENCEID_PROPERTY) != nullptr) return false;
  return firstProperty(master_, ICAL_RRULE_PROPERTY) != nullptr || firstProperty(master_, ICAL_RDATE_PROPERTY) != nullptr;
}

namespace {

// The span of an override (or of any one component) in its own times.
EventFile::Occurrence componentOccurrence(icalcomponent* component, icalcomponent* root, double recurrenceId,
                                          icaltimezone* local) {
  const Moment start = *propertyMoment(component, ICAL_DTSTART_PROPERTY, root);
  const double s = secondsOf(start, local);
  double e = start.isDate() ? secondsOf(start, addingDays(start.time, 1), local) : s;
  if (auto end = propertyMoment(component, ICAL_DTEND_PROPERTY, root)) {
    if (start.isDate()) {
      const long long days = std::max<long long>(1, dayNumber(end->time) - dayNumber(start.time));
      e = secondsOf(start, addingDays(start.time, days), local);
    } else {
      e = std::max(s, secondsOf(*end, local));
    }
  } else if (icalproperty* duration = firstProperty(component, ICAL_DURATION_PROPERTY)) {
    const icaldurationtype d = icalproperty_get_duration(duration);
    if (start.isDate()) {
      const long long days = std::max<long long>(1, static_cast<long long>(d.days) + 7LL * d.weeks);
      e = secondsOf(start, addingDays(start.time, days), local);
    } else {
      e = s + std::max(0, icaldurationtype_as_int(d));
    }
  }
  return {Instant::fromSeconds(recurrenceId), Instant::fromSeconds(s), Instant::fromSeconds(e), start.isDate(), component};
}

}  // namespace

std::vector<EventFile::Occurrence> EventFile::occurrences(Instant from, Instant to, const Context& context,
                                                          const Limits& limits, bool* complete) const {
  const Series s = series(context);
  if (complete != nullptr) *complete = !s.ruleLeftOut;
  std::vector<Occurrence> found;
  if (!s.repeats()) {
    Occurrence only = componentOccurrence(master_, root_, s.startSeconds, s.local);
    if (overlaps(only.start.secondsSince1970, only.end.secondsSince1970, from.secondsSince1970, to.secondsSince1970)) {
      found.push_back(only);
    }
    return found;
  }
  const bool allSteps = s.instances(from.secondsSince1970, to.secondsSince1970, limits,
                                    [&](const Moment& instance, double start, double end) {
    if (s.excluded(start, instance) || s.overrides.contains(start)) return true;
    found.push_back({Instant::fromSeconds(start), Instant::fromSeconds(start), Instant::fromSeconds(end),
                     instance.isDate(), master_});
    return found.size() < limits.maxOccurrences;
  });
  if (complete != nullptr) *complete = allSteps;
  for (const auto& [rid, component] : s.overrides) {
    if (s.excluded(rid, s.start)) continue;
    Occurrence o = componentOccurrence(component, root_, rid, s.local);
    if (overlaps(o.start.secondsSince1970, o.end.secondsSince1970, from.secondsSince1970, to.secondsSince1970)) {
      found.push_back(o);
    }
  }
  std::sort(found.begin(), found.end(), [](const Occurrence& a, const Occurrence& b) {
    return a.start != b.start ? a.start < b.start : a.recurrenceId < b.recurrenceId;
  });
  if (found.size() > limits.maxOccurrences) found.resize(limits.maxOccurrences);
  return found;
}

std::optional<EventFile::Occurrence> EventFile::first(const Context& context, const Limits& limits) const {
  const Series s = series(context);
  if (!s.repeats()) return componentOccurrence(master_, root_, s.startSeconds, s.local);
  std::optional<Occurrence> best;
  s.instances(lowest, highest, limits, [&](const Moment& instance, double start, double end) {
    if (s.excluded(start, instance)) return true;
    best = Occurrence{Instant::fromSeconds(start), Instant::fromSeconds(start), Instant::fromSeconds(end),
                      instance.isDate(), master_};
    return false;
  });
  for (const auto& [rid, component] : s.overrides) {
    if (s.excluded(rid, s.start) || (best && best->recurrenceId.secondsSince1970 < rid)) continue;
    best = componentOccurrence(component, root_, rid, s.local);
    break;
  }
  if (best && best->component == master_) {
    if (auto it = s.overrides.find(best->recurrenceId.secondsSince1970); it != s.overrides.end()) {
      best = componentOccurrence(it->second, root_, it->first, s.local);
    }
  }
  return best;
}

std::optional<EventFile::Occurrence> EventFile::occurrence(Instant recurrenceId, const Context& context,
                                                           const Limits& limits) const {
  const Series s = series(context);
  if (!s.repeats()) {
    Occurrence only = componentOccurrence(master_, root_, s.startSeconds, s.local);
    if (only.recurrenceId != recurrenceId) return std::nullopt;
    return only;
  }
  const double rid = recurrenceId.secondsSince1970;
  if (auto it = s.overrides.find(rid); it != s.overrides.end()) {
    if (s.excluded(rid, s.start)) return std::nullopt;
    return componentOccurrence(it->second, root_, rid, s.local);
  }
  std::optional<Occurrence> found;
  s.instances(rid, rid + 1, limits, [&](const Moment& instance, double start, double end) {
    if (start != rid) return true;
    if (!s.excluded(start, instance)) {
      found = Occurrence{recurrenceId, recurrenceId, Instant::fromSeconds(end), instance.isDate(), master_};
    }
    return false;
  });
  return found;
}

Event EventFile::event(const Occurrence& occurrence, const std::string& eventIdentifier,
                       const std::string& calendarIdentifier, Instant fileTime, const Context&) const {
  auto* component = const_cast<icalcomponent*>(occurrence.component);
  Event event;
  event.eventIdentifier = eventIdentifier;
  event.externalIdentifier = uid_;
  event.calendarIdentifier = calendarIdentifier;
  if (icalproperty* p = firstProperty(component, ICAL_SUMMARY_PROPERTY)) event.title = textOf(icalproperty_get_summary(p));
  if (icalproperty* p = firstProperty(component, ICAL_LOCATION_PROPERTY)) {
    event.location = textOf(icalproperty_get_location(p));
  }
  if (icalproperty* p = firstProperty(component, ICAL_DESCRIPTION_PROPERTY)) {
    event.notes = textOf(icalproperty_get_description(p));
  }
  event.isAllDay = occurrence.isAllDay;
  event.start = occurrence.start;
  event.end = occurrence.isAllDay ? occurrence.end.adding(-1) : occurrence.end;
  event.hasRecurrenceRules = repeats();
  event.isIntact = intact_;
  event.occurrenceDate = occurrence.recurrenceId;
  event.lastModified = fileTime;
  for (icalproperty_kind kind : {ICAL_LASTMODIFIED_PROPERTY, ICAL_DTSTAMP_PROPERTY}) {
    if (icalproperty* p = firstProperty(component, kind)) {
      const icaltimetype time = kind == ICAL_LASTMODIFIED_PROPERTY ? icalproperty_get_lastmodified(p)
                                                                   : icalproperty_get_dtstamp(p);
      if (!icaltime_is_null_time(time) && icaltime_is_valid_time(time)) {
        event.lastModified = Instant::fromSeconds(secondsOf(resolve(time, p, root_), utc()));
        break;
      }
    }
  }
  event.loaded = event.fields();
  return event;
}

namespace {

// Writes the fields that changed into one component. `kind` is the kind of its
// timed values; whole days are days of the context's zone.
void applyFields(icalcomponent* component, icalcomponent* root, const Event& event, const Changed& changed,
                 const Moment& kind, const EventFile::Context& context) {
  if (changed.title) putText(component, ICAL_SUMMARY_PROPERTY,
                             event.title.empty() ? std::nullopt : std::optional<std::string>(event.title));
  if (changed.location) putText(component, ICAL_LOCATION_PROPERTY, event.location);
  if (changed.notes) putText(component, ICAL_DESCRIPTION_PROPERTY, event.notes);
  if (changed.times) {
    icaltimezone* local = contextZone(context);
    removeProperties(component, ICAL_DURATION_PROPERTY);
    if (event.isAllDay) {
      Moment day;
      day.kind = Moment::Kind::date;
      const Moment first = momentAt(event.start.secondsSince1970, day, local);
      Moment last = momentAt(event.end.secondsSince1970, day, local);
      if (dayNumber(last.time) < dayNumber(first.time)) last = first;
      Moment after = last;
      after.time = addingDays(last.time, 1);
      putTime(component, ICAL_DTSTART_PROPERTY, first);
      putTime(component, ICAL_DTEND_PROPERTY, after);
    } else {
      const Moment timed = kind.isDate() ? contextKind(context) : kind;
      Moment endKind = timed;
      if (auto end = propertyMoment(component, ICAL_DTEND_PROPERTY, root); end && !end->isDate() && !kind.isDate()) {
        endKind = *end;  // an end in a zone of its own keeps it
      }
      putTime(component, ICAL_DTSTART_PROPERTY, momentAt(event.start.secondsSince1970, timed, local));
      putTime(component, ICAL_DTEND_PROPERTY, momentAt(event.end.secondsSince1970, endKind, local));
      ensureZone(root, timed, event.start.secondsSince1970);
      ensureZone(root, endKind, event.start.secondsSince1970);
    }
  }
  stamp(component, context);
}

// Maps the times of a series when its edited occurrence moves from `before` to
// `after` (wall-clock difference in the series' zone; whole days by days), and when
// it changes between whole days and timed.
struct Shift {
  Moment to;                  // the kind of the new values
  long long wallDelta = 0;    // timed to timed
  long long dayDelta = 0;     // involving whole days
  long long timeOfDay = 0;    // whole days to timed: the new start's time of day

  Moment map(const Moment& old, icaltimezone* local) const {
    Moment moment = to;
    if (to.isDate()) {
      icaltimetype day = old.isDate() ? old.time : timeAt(secondsOf(old, local), to, local);
      day.is_date = 1;
      day.hour = day.minute = day.second = 0;
      moment.time = addingDays(day, dayDelta);
      return moment;
    }
    if (old.isDate()) {
      moment.time = wallTimeAt((dayNumber(old.time) + dayDelta) * 86400 + timeOfDay, false);
      return moment;
    }
    // A timed value in its own kind (the series keeps its zone), moved on the wall clock.
    const icaltimetype wall = old.kind == to.kind && old.zone == to.zone ? old.time
                                                                         : timeAt(secondsOf(old, local), to, local);
    moment.time = wallTimeAt(wallSeconds(wall) + wallDelta, false);
    return moment;
  }
};

Shift shiftFor(const Moment& seriesStart, const Event& event, const Event::Fields& old,
               const EventFile::Context& context) {
  icaltimezone* local = contextZone(context);
  Shift shift;
  if (event.isAllDay) {
    shift.to.kind = Moment::Kind::date;
  } else {
    shift.to = seriesStart.isDate() ? contextKind(context) : seriesStart;
  }
  Moment oldKind = seriesStart;
  if (old.isAllDay) oldKind.kind = Moment::Kind::date;
  if (!old.isAllDay && seriesStart.isDate()) oldKind = contextKind(context);
  const icaltimetype before = timeAt(old.start.secondsSince1970, oldKind, local);
  const icaltimetype after = timeAt(event.start.secondsSince1970, shift.to, local);
  shift.dayDelta = dayNumber(after) - dayNumber(before);
  shift.wallDelta = wallSeconds(after) - wallSeconds(before);
  shift.timeOfDay = wallSeconds(after) - dayNumber(after) * 86400;
  return shift;
}

void shiftWeekdays(icalrecurrencetype& rule, long long days) {
  if (rule.freq != ICAL_WEEKLY_RECURRENCE) return;
  const long long step = ((days % 7) + 7) % 7;
  if (step == 0) return;
  for (short& day : rule.by_day) {
    if (day == ICAL_RECURRENCE_ARRAY_MAX) break;
    if (icalrecurrencetype_day_position(day) != 0) continue;
    const int weekday = static_cast<int>(icalrecurrencetype_day_day_of_week(day));  // 1 Sunday .. 7 Saturday
    day = static_cast<short>(((weekday - 1 + step) % 7) + 1);
  }
}

// The UNTIL of a rule for a series whose first value is like `start`: a day for
// whole days, a floating time for floating ones, else UTC.
icaltimetype untilFor(double seconds, const Moment& start, icaltimezone* local, bool lastDayBefore) {
  if (start.isDate()) {
    icaltimetype day = timeAt(seconds, start, local);
    if (lastDayBefore) day = addingDays(day, -1);
    day.is_date = 1;
    return day;
  }
  const double at = lastDayBefore ? seconds - 1 : seconds;
  if (start.kind == Moment::Kind::floating) return timeAt(at, start, local);
  icaltimetype time = icaltime_from_timet_with_zone(static_cast<time_t>(std::floor(at)), 0, utc());
  time.zone = utc();
  return time;
}

double untilSeconds(const icalrecurrencetype& rule, const Moment& start, icaltimezone* local) {
  Moment until = start;
  until.time = rule.until;
  if (rule.until.is_date) {
    until.kind = Moment::Kind::date;
    return secondsOf(until, addingDays(rule.until, 1), local) - 1;
  }
  if (icaltime_is_utc(rule.until)) until.kind = Moment::Kind::utc;
  return secondsOf(until, local);
}

}  // namespace

EventFile::Change EventFile::change(const Event& event, Span span, const std::string& newUid, const Context& context,
                                    const Limits& limits) {
  checkDates(event);
  const Changed changed = changedFields(event);
  Series s = series(context);
  if (!s.repeats()) {
    applyFields(master_, root_, event, changed, s.start, context);
    return {nullptr, event.start};
  }
  const auto target = occurrence(event.occurrenceDate, context, limits);
  if (!target) throw CalendarStoreError(CalendarStoreError::eventNotFound, "the occurrence is gone");
  const double rid = event.occurrenceDate.secondsSince1970;
  const Event::Fields old = event.loaded.value_or(
      this->event(*target, event.eventIdentifier, event.calendarIdentifier, event.start, context).fields());

  if (span == Span::thisEvent) {
    icalcomponent* component = nullptr;
    if (auto it = s.overrides.find(rid); it != s.overrides.end()) {
      component = it->second;
    } else {
      component = icalcomponent_new_clone(master_);
      for (icalproperty_kind kind : {ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY, ICAL_EXRULE_PROPERTY,
                                     ICAL_DURATION_PROPERTY}) {
        removeProperties(component, kind);
      }
      putTime(component, ICAL_RECURRENCEID_PROPERTY, momentAt(rid, s.start, s.local));
      putTime(component, ICAL_DTSTART_PROPERTY, momentAt(rid, s.start, s.local));
      Moment end = s.start;
      end.time = s.start.isDate() ? addingDays(timeAt(rid, s.start, s.local), s.durationDays)
                                  : timeAt(target->end.secondsSince1970, s.start, s.local);
      putTime(component, ICAL_DTEND_PROPERTY, end);
      icalcomponent_add_component(root_, component);
      overrides_.push_back(component);
    }
    const Moment kind = *propertyMoment(component, ICAL_DTSTART_PROPERTY, root_);
    applyFields(component, root_, event, changed, kind.isDate() ? s.start : kind, context);
    return {nullptr, event.occurrenceDate};
  }

  // This and later occurrences: the whole series from its first occurrence, else a
  // new series from this one on.
  const bool earlier = s.hasOccurrenceBefore(rid, limits);
  if (earlier) {
    auto newSeries = splitAt(rid, newUid, context, limits);
    Event moved = event;
    moved.occurrenceDate = event.occurrenceDate;
    Change inNew = newSeries->change(moved, Span::futureEvents, newUid, context, limits);
    return {std::move(newSeries), inNew.recurrenceId};
  }

  // The whole series: every time moves alike, texts follow where they were the master's.
  const Shift shift = shiftFor(s.start, event, old, context);
  const Moment newStart = shift.map(s.start, s.local);
  const Event::Fields masterOld = this->event(Occurrence{Instant::fromSeconds(s.startSeconds), Instant::fromSeconds(s.startSeconds),
                                                         Instant::fromSeconds(s.endOf(s.startSeconds, s.start)),
                                                         s.start.isDate(), master_},
                                              "", "", event.start, context)
                                      .fields();
  if (changed.times) {
    const double newStartSeconds = secondsOf(newStart, s.local);
    Event masterTimes = event;
    masterTimes.start = Instant::fromSeconds(newStartSeconds);
    const double length = target->component == master_ ? event.end.secondsSince1970 - event.start.secondsSince1970
                                                        : masterOld.end.secondsSince1970 - masterOld.start.secondsSince1970;
    masterTimes.end = masterTimes.start.adding(length);
    for (const Series::Rule& rule : s.rules) {
      icalrecurrencetype recurrence = rule.recurrence;
      if (!icaltime_is_null_time(recurrence.until)) {
        Moment until = s.start;
        until.time = recurrence.until;
        until.time.zone = nullptr;
        if (recurrence.until.is_date) until.kind = Moment::Kind::date;
        else if (icaltime_is_utc(recurrence.until)) until.kind = Moment::Kind::utc;
        const double mapped = secondsOf(shift.map(until, s.local), s.local);
        recurrence.until = untilFor(mapped, newStart, s.local, false);
      }
      shiftWeekdays(recurrence, shift.dayDelta);
      icalproperty_set_rrule(rule.property, recurrence);
    }
    for (auto* extras : {&s.rdates, &s.exdates}) {
      for (Series::Extra& extra : *extras) setTime(extra.property, shift.map(extra.moment, s.local));
    }
    for (const auto& [overrideId, component] : s.overrides) {
      const Moment ridMoment = *propertyMoment(component, ICAL_RECURRENCEID_PROPERTY, root_);
      putTime(component, ICAL_RECURRENCEID_PROPERTY, shift.map(ridMoment, s.local));
      const Occurrence o = componentOccurrence(component, root_, overrideId, s.local);
      const Moment ownStart = *propertyMoment(component, ICAL_DTSTART_PROPERTY, root_);
      const Moment mappedStart = shift.map(ownStart, s.local);
      Event times = event;
      times.start = Instant::fromSeconds(secondsOf(mappedStart, s.local));
      times.end = times.start.adding(o.end.secondsSince1970 - o.start.secondsSince1970 - (o.isAllDay ? 1 : 0));
      if (component == target->component) {
        times.end = times.start.adding(event.end.secondsSince1970 - event.start.secondsSince1970);
      }
      applyFields(component, root_, times, Changed{false, false, false, true}, ownStart, context);
    }
    applyFields(master_, root_, masterTimes, Changed{false, false, false, true}, s.start, context);
  }
  Changed texts = changed;
  texts.times = false;
  applyFields(master_, root_, event, texts, s.start, context);
  for (icalcomponent* component : overrides_) {
    Occurrence o{};
    o.component = component;
    const Event::Fields own = this->event(o, "", "", event.start, context).fields();
    Changed follow{texts.title && (component == target->component || own.title == masterOld.title),
                   texts.location && (component == target->component || own.location == masterOld.location),
                   texts.notes && (component == target->component || own.notes == masterOld.notes), false};
    if (follow.title || follow.location || follow.notes) applyFields(component, root_, event, follow, s.start, context);
  }
  return {nullptr, Instant::fromSeconds(secondsOf(shift.map(momentAt(rid, s.start, s.local), s.local), s.local))};
}

std::unique_ptr<EventFile> EventFile::splitAt(double rid, const std::string& newUid, const Context& context,
                                              const Limits& limits) {
  Series s = series(context);
  // The new series: the calendar's own properties and zones, the event from `rid` on.
  icalcomponent* root = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
  for (icalproperty* p = icalcomponent_get_first_property(root_, ICAL_ANY_PROPERTY); p != nullptr;
       p = icalcomponent_get_next_property(root_, ICAL_ANY_PROPERTY)) {
    icalcomponent_add_property(root, icalproperty_new_clone(p));
  }
  for (icalcomponent* zone : components(root_, ICAL_VTIMEZONE_COMPONENT)) {
    icalcomponent_add_component(root, icalcomponent_new_clone(zone));
  }
  icalcomponent* master = icalcomponent_new_clone(master_);
  icalcomponent_set_uid(master, newUid.c_str());
  putTime(master, ICAL_DTSTART_PROPERTY, momentAt(rid, s.start, s.local));
  removeProperties(master, ICAL_DTEND_PROPERTY);
  removeProperties(master, ICAL_DURATION_PROPERTY);
  Moment end = s.start;
  end.time = s.start.isDate() ? addingDays(timeAt(rid, s.start, s.local), s.durationDays)
                              : timeAt(rid + s.durationSeconds, s.start, s.local);
  putTime(master, ICAL_DTEND_PROPERTY, end);
  icalcomponent_add_component(root, master);

  // Both sides keep the dates and overrides of their own part.
  for (auto* extras : {&s.rdates, &s.exdates}) {
    for (const Series::Extra& extra : *extras) {
      if (extra.start < rid) continue;
      icalcomponent_remove_property(master_, extra.property);
      icalproperty_free(extra.property);
    }
  }
  for (icalproperty_kind kind : {ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY}) {
    for (icalproperty* p : properties(master, kind)) {
      icaltimetype time = icaltime_null_time();
      if (kind == ICAL_RDATE_PROPERTY) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
        time = icaltime_is_null_time(value.time) ? value.period.start : value.time;
      } else {
        time = icalproperty_get_exdate(p);
      }
      if (secondsOf(resolve(time, p, root_), s.local) < rid) {
        icalcomponent_remove_property(master, p);
        icalproperty_free(p);
      }
    }
  }
  std::vector<icalcomponent*> kept;
  for (icalcomponent* component : overrides_) {
    const Moment ridMoment = *propertyMoment(component, ICAL_RECURRENCEID_PROPERTY, root_);
    if (secondsOf(ridMoment, s.local) < rid) {
      kept.push_back(component);
      continue;
    }
    icalcomponent_remove_component(root_, component);
    icalcomponent_set_uid(component, newUid.c_str());
    icalcomponent_add_component(root, component);
  }
  overrides_ = kept;

  // The rules: the old series ends before `rid` (COUNT recounted), the new one goes on.
  std::vector<icalproperty*> newRules = properties(master, ICAL_RRULE_PROPERTY);
  for (std::size_t i = 0; i < s.rules.size() && i < newRules.size(); ++i) {
    icalrecurrencetype before = s.rules[i].recurrence;
    icalrecurrencetype after = before;
    if (before.count > 0) {
      int counted = 0;
      icalrecur_iterator* iterator = icalrecur_iterator_new(before, zoned(s.start));
      std::size_t steps = 0;
      while (iterator != nullptr && steps++ < limits.maxSteps) {
        icaltimetype next = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(next)) break;
        Moment instance = s.start;
        next.zone = nullptr;
        instance.time = next;
        if (secondsOf(instance, s.local) >= rid) break;
        ++counted;
      }
      if (iterator != nullptr) icalrecur_iterator_free(iterator);
      after.count = std::max(1, before.count - counted);
      before.count = counted;
    } else if (icaltime_is_null_time(before.until) || untilSeconds(before, s.start, s.local) >= rid) {
      before.until = untilFor(rid, s.start, s.local, true);
    }
    if (s.rules[i].recurrence.count > 0 && before.count == 0) {
      icalcomponent_remove_property(master_, s.rules[i].property);
      icalproperty_free(s.rules[i].property);
    } else {
      icalproperty_set_rrule(s.rules[i].property, before);
    }
    icalproperty_set_rrule(newRules[i], after);
  }
  stamp(master_, context);
  std::unique_ptr<EventFile> file(new EventFile(root));
  std::string reason;
  file->index(&reason);
  return file;
}

bool EventFile::remove(Instant recurrenceId, Span span, const Context& context, const Limits& limits) {
  Series s = series(context);
  auto removeWhole = [&] {
    // Every override of the event goes with it, also one that could not be read (an
    // override left alone would be taken for the event, and without its start the
    // file would no longer read).
    for (icalcomponent* component : components(root_, ICAL_VEVENT_COMPONENT)) {
      const char* uid = icalcomponent_get_uid(component);
      if (component == master_ || uid == nullptr || uid_ != uid) continue;
      icalcomponent_remove_component(root_, component);
      icalcomponent_free(component);
    }
    overrides_.clear();
    icalcomponent_remove_component(root_, master_);
    icalcomponent_free(master_);
    master_ = nullptr;
    return true;
  };
  if (!s.repeats()) return removeWhole();
  if (!occurrence(recurrenceId, context, limits)) {
    throw CalendarStoreError(CalendarStoreError::eventNotFound, "the occurrence is gone");
  }
  const double rid = recurrenceId.secondsSince1970;
  auto dropOverride = [&](double at) {
    if (auto it = s.overrides.find(at); it != s.overrides.end()) {
      overrides_.erase(std::find(overrides_.begin(), overrides_.end(), it->second));
      icalcomponent_remove_component(root_, it->second);
      icalcomponent_free(it->second);
    }
  };
  if (span == Span::thisEvent) {
    dropOverride(rid);
    icalproperty* exdate = icalproperty_new(ICAL_EXDATE_PROPERTY);
    setTime(exdate, momentAt(rid, s.start, s.local));
    icalcomponent_add_property(master_, exdate);
    stamp(master_, context);
    return false;
  }
  const bool earlier = s.hasOccurrenceBefore(rid, limits);
  if (!earlier) return removeWhole();
  // End the series before this occurrence: the later part is cut off, not kept.
  const std::string unused = uid_ + "-ended";
  splitAt(rid, unused, context, limits);
  return false;
}

bool EventFile::holdsEvents() const { return icalcomponent_get_first_component(root_, ICAL_VEVENT_COMPONENT) != nullptr; }

std::string EventFile::text() const {
  char* text = icalcomponent_as_ical_string_r(root_);
  std::string result = text == nullptr ? std::string() : std::string(text);
  icalmemory_free_buffer(text);
  return result;
}

std::unique_ptr<EventFile> EventFile::create(const Event& event, const std::string& uid, const Context& context) {
  prepareLibrary();
  checkDates(event);
  icalcomponent* root = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
  icalcomponent_add_property(root, icalproperty_new_version("2.0"));
  icalcomponent_add_property(root, icalproperty_new_prodid(productId));
  icalcomponent* vevent = icalcomponent_new(ICAL_VEVENT_COMPONENT);
  icalcomponent_set_uid(vevent, uid.c_str());
  icalcomponent_add_component(root, vevent);
  Event all = event;
  all.loaded.reset();
  applyFields(vevent, root, all, Changed{}, contextKind(context), context);
  std::unique_ptr<EventFile> file(new EventFile(root));
  std::string reason;
  file->index(&reason);
  return file;
}

}  // namespace sorrelby
