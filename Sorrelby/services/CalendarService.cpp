#include "Sorrelby/services/CalendarService.h"

#include <QUuid>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <unordered_map>
#include <utility>

#include <unicode/basictz.h>
#include <unicode/calendar.h>
#include <unicode/tzrule.h>
#include <unicode/tztrans.h>

#include "Sorrelby/formatting/DateBridges.h"
#include "core/text/Text.h"
#include "core/values/Checked.h"
#include "platform/time/MainExecutor.h"

namespace sorrelby {

namespace {

using StoreEvent = CalendarStore::Event;

constexpr double secondsPerDay = 86400;
constexpr std::int64_t secondsPerDayWhole = 86400;
// ICU's calendars hold moments up to this many milliseconds either side of 1970.
constexpr double maxMillis = 183882168921600000.0;

CalendarService::Access accessOf(CalendarStore::AuthorizationStatus status) {
  switch (status) {
    case CalendarStore::AuthorizationStatus::fullAccess:
      return CalendarService::Access::granted;
    case CalendarStore::AuthorizationStatus::notDetermined:
      return CalendarService::Access::notDetermined;
    case CalendarStore::AuthorizationStatus::denied:
      break;
  }
  return CalendarService::Access::denied;
}

// The days and minutes of instants in one calendar, read from the zone's offset at
// each instant: the same answers as calendarDateOf and wallTimeOf, without making
// an ICU calendar for each of the thousands of instants a month's listing reads.
// Given a span, it lists the zone's offsets over it once, so that an instant there
// is read without asking the zone.
class LocalClock {
 public:
  explicit LocalClock(const Calendar& calendar) : calendar_(calendar) {}
  LocalClock(const Calendar& calendar, Instant from, Instant to) : calendar_(calendar) { listOffsets(from, to); }

  // The day of an instant and its minute of that day (hour × 60 + minute, seconds dropped).
  struct Reading {
    CalendarDate day;
    WallTime minute;
  };

  [[gnu::always_inline]] Reading read(Instant instant) const {
    if (const auto local = wholeLocalSeconds(instant)) return readLocal(local->seconds);
    return readOther(instant);
  }

  // An instant off the listed offsets or of a fraction of a second.
  Reading readOther(Instant instant) const {
    if (const auto local = localSeconds(instant)) {
      const double days = floorOf(*local / secondsPerDay);
      const double ofDay = *local - days * secondsPerDay;
      return {CalendarDate(static_cast<std::int64_t>(days)),
              WallTime{std::min<std::int64_t>(static_cast<std::int64_t>(floorOf(ofDay / 60)), 1439)}};
    }
    return {calendarDateOf(instant, calendar_), wallTimeOf(instant, calendar_)};
  }

  // The reading of an end, with the day of the second before it (the last day the
  // span it ends covers).
  struct EndReading {
    Reading atEnd;
    CalendarDate lastSecondDay;
  };

  EndReading readEnd(Instant end) const {
    if (const auto local = wholeLocalSeconds(end)) {
      // The second before under the same offset: one second less of local time.
      if ((end.secondsSince1970 - 1) * 1000.0 >= local->offset->since) {
        const Reading atEnd = readLocal(local->seconds);
        // The second before lies on the day before only when the end is that day's midnight.
        const std::int64_t day = atEnd.day.dayNumber();
        return {atEnd, local->seconds == day * secondsPerDayWhole ? CalendarDate(day - 1) : atEnd.day};
      }
    }
    return {read(end), day(end.adding(-1))};
  }

  CalendarDate day(Instant instant) const { return read(instant).day; }
  WallTime minute(Instant instant) const { return read(instant).minute; }

  // The first moment of the day.
  Instant startOf(CalendarDate day) const { return dateOn(WallTime{0}, noonDate(day, calendar_), calendar_); }

  // The wall time `minute` of the day; minutes past the day's end count on into the
  // next days (1440 is the start of the next day).
  Instant at(CalendarDate day, std::int64_t minute) const {
    CalendarDate target = day;
    try {
      target = day.adding(floorDiv(minute, 1440));
    } catch (const std::exception&) {
      return startOf(day);
    }
    return dateOn(WallTime{floorMod(minute, 1440)}, noonDate(target, calendar_), calendar_);
  }

  // The same wall time `days` calendar days away; none when it cannot be formed.
  std::optional<Instant> addingDays(Instant instant, std::int32_t days) const {
    const double millis = instant.secondsSince1970 * 1000.0;
    if (!std::isfinite(millis) || std::fabs(millis) > maxMillis) return std::nullopt;
    const auto icuCalendar = calendar_.makeICUCalendar();
    if (!icuCalendar) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    icuCalendar->setTime(millis, status);
    icuCalendar->add(UCAL_DATE, days, status);
    const UDate moved = icuCalendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return Instant::fromSeconds(moved / 1000.0);
  }

 private:
  static constexpr std::size_t maxOffsets = 1024;

  // std::floor of a value within ICU's range (far below 2^63), without the call into
  // the maths library: the listing reads thousands of instants.
  static double floorOf(double value) {
    const double cut = static_cast<double>(static_cast<std::int64_t>(value));
    return cut > value ? cut - 1 : cut;
  }

  // From `since` (milliseconds) on, the zone is `offset` milliseconds ahead of UTC.
  struct Offset {
    double since;
    std::int32_t offset;
    // The offset is a whole number of seconds.
    bool wholeSeconds;
  };

  static Offset offsetFrom(double since, std::int32_t offset) { return {since, offset, offset % 1000 == 0}; }

  // The seconds of a local time as a day and the minute of that day.
  [[gnu::always_inline]] static Reading readLocal(std::int64_t local) {
    const std::int64_t day = local >= 0 ? local / secondsPerDayWhole : floorDiv(local, secondsPerDayWhole);
    return {CalendarDate(day), WallTime{(local - day * secondsPerDayWhole) / 60}};
  }

  // An instant of whole seconds within the listed offsets, under a whole-second
  // offset (the usual case), as whole local seconds: the arithmetic of doubles in
  // `read` gives exactly the same day and minute for them.
  struct WholeLocal {
    std::int64_t seconds;
    const Offset* offset;
  };
  [[gnu::always_inline]] std::optional<WholeLocal> wholeLocalSeconds(Instant instant) const {
    const double seconds = instant.secondsSince1970;
    const Offset* offset = listedOffset(seconds * 1000.0);
    if (offset == nullptr || !offset->wholeSeconds) return std::nullopt;
    const auto whole = static_cast<std::int64_t>(seconds);  // within ICU's range: no overflow
    if (static_cast<double>(whole) != seconds) return std::nullopt;
    return WholeLocal{whole + offset->offset / 1000, offset};
  }

  // The listed offset in force at `millis`; none outside the listed span (or NaN).
  [[gnu::always_inline]] const Offset* listedOffset(double millis) const {
    if (offsets_.empty() || !(millis >= offsets_.front().since && millis < until_)) return nullptr;
    // A listing's span mostly holds a few offsets (one to three for a month): those are
    // searched from the last, without the steps of a binary search.
    if (offsets_.size() <= 4) {
      const Offset* offset = &offsets_.back();
      while (millis < offset->since) --offset;
      return offset;
    }
    const auto after =
        std::upper_bound(offsets_.begin(), offsets_.end(), millis, [](double m, const Offset& o) { return m < o.since; });
    return &*std::prev(after);
  }

  std::optional<std::int32_t> zoneOffset(double millis) const {
    std::int32_t raw = 0;
    std::int32_t daylight = 0;
    UErrorCode status = U_ZERO_ERROR;
    calendar_.zone().getOffset(millis, false, raw, daylight, status);
    if (U_FAILURE(status)) return std::nullopt;
    return raw + daylight;
  }

  void listOffsets(Instant from, Instant to) {
    const auto* zone = dynamic_cast<const icu::BasicTimeZone*>(&calendar_.zone());
    const double first = from.secondsSince1970 * 1000.0;
    const double last = to.secondsSince1970 * 1000.0;
    if (zone == nullptr || !(first < last) || std::fabs(first) > maxMillis || std::fabs(last) > maxMillis) return;
    const auto initial = zoneOffset(first);
    if (!initial) return;
    std::vector<Offset> offsets{offsetFrom(first, *initial)};
    icu::TimeZoneTransition transition;
    double at = first;
    double until = last;
    while (zone->getNextTransition(at, false, transition) && transition.getTime() < last) {
      const icu::TimeZoneRule* rule = transition.getTo();
      if (rule == nullptr || !(transition.getTime() > at)) return;  // nothing to rely on
      at = transition.getTime();
      if (offsets.size() == maxOffsets) {  // a span of centuries: the zone answers beyond
        until = at;
        break;
      }
      offsets.push_back(offsetFrom(at, rule->getRawOffset() + rule->getDSTSavings()));
    }
    offsets_ = std::move(offsets);
    until_ = until;
  }

  std::optional<double> localSeconds(Instant instant) const {
    const double millis = instant.secondsSince1970 * 1000.0;
    if (!std::isfinite(millis) || std::fabs(millis) > maxMillis) return std::nullopt;
    std::optional<std::int32_t> offset;
    if (const Offset* listed = listedOffset(millis)) {
      offset = listed->offset;
    } else {
      offset = zoneOffset(millis);
    }
    if (!offset) return std::nullopt;
    return instant.secondsSince1970 + static_cast<double>(*offset) / 1000.0;
  }

  const Calendar& calendar_;
  std::vector<Offset> offsets_;
  double until_ = 0;
};

// The calendars of the events of one listing, each asked of the store once.
class CalendarsSeen {
 public:
  explicit CalendarsSeen(const CalendarStore& store) : store_(store) {}

  [[gnu::always_inline]] const std::optional<CalendarStore::Calendar>& operator[](const std::string& identifier) {
    // A listing meets a few calendars, in no order: each one met sits in a slot chosen
    // by its key, so that it is found with one comparison and no branch on which one
    // comes (a guess the processor would often miss); the one found is then checked.
    const Key key = keyOf(identifier);
    const Recent& slot = slots_[slotOf(key)];
    const std::uint64_t differences = static_cast<std::uint64_t>(slot.key.size ^ key.size) |
                                      (slot.key.head ^ key.head) | (slot.key.tail ^ key.tail);
    if (differences == 0 && (key.size <= Key::exactSize || slot.entry->first == identifier)) {
      return slot.entry->second;
    }
    return lookUp(identifier, key);
  }

 private:
  using Entry = std::pair<const std::string, std::optional<CalendarStore::Calendar>>;

  // The size of a text and its first and last characters (up to eight of each, the
  // same ones for texts of one size): equal keys of texts up to `exactSize` long
  // mean equal texts.
  struct Key {
    static constexpr std::size_t exactSize = 16;
    std::size_t size = ~std::size_t{0};
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
  };

  struct Recent {
    Key key;
    const Entry* entry = nullptr;
  };

  static constexpr int slotBits = 6;

  static std::size_t slotOf(const Key& key) {
    constexpr std::uint64_t golden = 0x9E3779B97F4A7C15;
    const std::uint64_t mixed = (key.head ^ (key.tail * golden) ^ key.size) * golden;
    return static_cast<std::size_t>(mixed >> (64 - slotBits));
  }

  static Key keyOf(std::string_view text) {
    const char* data = text.data();
    const std::size_t size = text.size();
    Key key{size, 0, 0};
    if (size >= 8) {
      std::memcpy(&key.head, data, 8);
      std::memcpy(&key.tail, data + size - 8, 8);
    } else if (size >= 4) {
      std::uint32_t head = 0;
      std::uint32_t tail = 0;
      std::memcpy(&head, data, 4);
      std::memcpy(&tail, data + size - 4, 4);
      key.head = head;
      key.tail = tail;
    } else if (size > 0) {
      key.head = static_cast<unsigned char>(data[0]) | static_cast<unsigned char>(data[size / 2]) << 8 |
                 static_cast<unsigned char>(data[size - 1]) << 16;
    }
    return key;
  }

  const std::optional<CalendarStore::Calendar>& lookUp(const std::string& identifier, const Key& key) {
    auto found = seen_.find(identifier);
    if (found == seen_.end()) {
      std::optional<CalendarStore::Calendar> calendar;
      if (!identifier.empty()) {
        try {
          calendar = store_.calendar(identifier);
        } catch (const std::exception&) {
          calendar.reset();
        }
      }
      found = seen_.emplace(identifier, std::move(calendar)).first;
    }
    slots_[slotOf(key)] = {key, &*found};
    return found->second;
  }

  const CalendarStore& store_;
  std::unordered_map<std::string, std::optional<CalendarStore::Calendar>> seen_;
  // The calendars met, each in the slot of its key (the last one met of those that
  // share a slot). An empty slot's key has a size no text has.
  std::array<Recent, std::size_t{1} << slotBits> slots_{};
};

std::string randomIdentifier() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); }

bool isFinite(Instant instant) { return std::isfinite(instant.secondsSince1970); }

// Takes the texts of a store event into the listing, moved straight to their place
// there; gives the event's number.
[[gnu::always_inline]] inline std::size_t takeTexts(StoreEvent& event, AgendaEventListing& listing) {
  if (event.eventIdentifier.empty()) event.eventIdentifier = randomIdentifier();
  return listing.addEventMadeBy([&] {
    return AgendaEvent::Texts{std::move(event.title), std::move(event.eventIdentifier),
                              event.externalIdentifier.empty()
                                  ? std::nullopt
                                  : std::optional<std::string>(std::move(event.externalIdentifier)),
                              std::move(event.location), std::move(event.calendarIdentifier)};
  });
}

// "00" to "99", one after another.
constexpr std::array<char, 200> digitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Room for the text of any instant's seconds.
using SecondsBuffer = std::array<char, 400>;

// The seconds of an instant as piece ids write them (see secondsText), in `buffer`.
std::string_view writeSeconds(Instant instant, SecondsBuffer& buffer) {
  const double seconds = instant.secondsSince1970;
  char* const first = buffer.data();
  char* const last = first + buffer.size();
  // Whole seconds, the usual case, as an integer: the same text, written faster.
  if (std::fabs(seconds) < 9.0e15 && static_cast<double>(static_cast<std::int64_t>(seconds)) == seconds &&
      !(seconds == 0 && std::signbit(seconds))) {
    const std::int64_t whole = static_cast<std::int64_t>(seconds);
    std::uint64_t rest = static_cast<std::uint64_t>(whole < 0 ? -whole : whole);
    // The digits from the last, two at a time, before ".0" at the buffer's end.
    char* start = last;
    *--start = '0';
    *--start = '.';
    if (whole >= 100'000'000 && whole < 10'000'000'000) {
      // Nine or ten digits (the instants from 1973 to 2286): the last eight as four
      // pairs worked out apart, in 32 bits, rather than one after another.
      const auto low = static_cast<std::uint32_t>(rest % 100'000'000);
      const auto high = static_cast<std::uint32_t>(rest / 100'000'000);
      const std::uint32_t lowHalf = low % 10'000;
      const std::uint32_t highHalf = low / 10'000;
      start -= 8;
      std::memcpy(start + 6, &digitPairs[2 * (lowHalf % 100)], 2);
      std::memcpy(start + 4, &digitPairs[2 * (lowHalf / 100)], 2);
      std::memcpy(start + 2, &digitPairs[2 * (highHalf % 100)], 2);
      std::memcpy(start, &digitPairs[2 * (highHalf / 100)], 2);
      if (high >= 10) {
        start -= 2;
        std::memcpy(start, &digitPairs[2 * high], 2);
      } else {
        *--start = static_cast<char>('0' + high);
      }
      return {start, static_cast<std::size_t>(last - start)};
    }
    while (rest >= 100) {
      const std::size_t pair = static_cast<std::size_t>(rest % 100) * 2;
      rest /= 100;
      *--start = digitPairs[pair + 1];
      *--start = digitPairs[pair];
    }
    if (rest >= 10) {
      *--start = digitPairs[rest * 2 + 1];
      *--start = digitPairs[rest * 2];
    } else {
      *--start = static_cast<char>('0' + rest);
    }
    if (whole < 0) *--start = '-';
    return {start, static_cast<std::size_t>(last - start)};
  }
  const auto [end, error] = std::to_chars(first, last - 2, seconds, std::chars_format::fixed);
  if (error != std::errc()) return "nan";
  std::string_view text(first, static_cast<std::size_t>(end - first));
  if (std::isfinite(seconds) && text.find('.') == std::string_view::npos) {
    end[0] = '.';
    end[1] = '0';
    text = {first, text.size() + 2};
  }
  return text;
}

// The values besides the texts that every listing fills alike from a store event.
[[gnu::always_inline]] inline void fillPlainValues(AgendaEvent& value, const StoreEvent& event,
                                                   CalendarsSeen& calendars) {
  if (const auto& calendar = calendars[value.calendarId()]) {
    value.calendarColor = calendar->color;
    value.isEditable = calendar->allowsContentModifications;
  } else {
    value.calendarColor = CalendarService::gray;
  }
  value.isAllDay = event.isAllDay;
  value.occurrenceStart = event.start;
  value.occurrenceEnd = event.end;
  value.isRecurring = event.hasRecurrenceRules;
  value.isIntact = event.isIntact;
}

// Runs a call into the store; a refusal gives `empty`.
template <class Result, class Call>
Result guarded(Result empty, Call&& call) {
  try {
    return call();
  } catch (const std::exception&) {
    return empty;
  }
}

bool titleLess(const std::string& a, const std::string& b, std::string_view locale) {
  return Text::localizedStandardCompare(a, b, locale) < 0;
}

}  // namespace

std::string_view rawText(CalendarService::Access access) noexcept {
  switch (access) {
    case CalendarService::Access::notDetermined:
      return "notDetermined";
    case CalendarService::Access::granted:
      return "granted";
    case CalendarService::Access::denied:
      break;
  }
  return "denied";
}

std::optional<CalendarService::Access> accessFromRawText(std::string_view text) {
  for (auto access : {CalendarService::Access::notDetermined, CalendarService::Access::granted,
                      CalendarService::Access::denied}) {
    if (rawText(access) == text) return access;
  }
  return std::nullopt;
}

AccountKind accountKindForSource(const CalendarStore::Source& source, const std::vector<std::string>& calendarTitles) {
  using Type = CalendarStore::SourceType;
  switch (source.type) {
    case Type::local:
      return AccountKind::thisMac;
    case Type::exchange:
      return AccountKind::exchange;
    case Type::mobileMe:
      return AccountKind::iCloud;
    case Type::subscribed:
      return AccountKind::subscribed;
    case Type::birthdays:
      return AccountKind::birthdays;
    case Type::calDAV:
      break;
  }
  std::string name = source.title;
  if (name.empty()) {
    for (const std::string& title : calendarTitles) {
      if (!name.empty()) name += ' ';
      name += title;
    }
  }
  name = Text::lowercased(name, "");
  if (name.find("icloud") != std::string::npos) return AccountKind::iCloud;
  if (name.find("google") != std::string::npos || name.find("gmail") != std::string::npos) return AccountKind::google;
  return AccountKind::other;
}

std::string secondsText(Instant instant) {
  SecondsBuffer buffer;
  return std::string(writeSeconds(instant, buffer));
}

CalendarService::CalendarService(CalendarStore& store, MainExecutor& main, SlotRules rules)
    : store_(store), main_(main), rules_(std::move(rules)), self_(std::make_shared<CalendarService*>(this)) {
  access_ = accessOf(guarded(CalendarStore::AuthorizationStatus::denied, [&] { return store_.authorizationStatus(); }));
  changes_ = store_.onChange([this] {
    if (onChange_) onChange_();
  });
}

CalendarService::~CalendarService() = default;

void CalendarService::requestAccess(std::function<void()> done) {
  // Called once, whichever of the store's answer and a refusal to ask comes.
  auto pending = std::make_shared<std::function<void()>>(std::move(done));
  auto answer = [self = std::weak_ptr<CalendarService*>(self_), pending] {
    if (auto service = self.lock()) {
      CalendarService& me = **service;
      me.access_ = accessOf(guarded(CalendarStore::AuthorizationStatus::denied,
                                    [&] { return me.store_.authorizationStatus(); }));
    }
    if (auto finish = std::exchange(*pending, nullptr)) finish();
  };
  try {
    store_.requestFullAccess([answer](bool) { answer(); });
  } catch (const std::exception&) {
    main_.post(answer);
  }
}

// ---- Calendars ----

std::optional<CalendarInfo> CalendarService::calendarInfo(const std::string& calendarId) const {
  if (!granted()) return std::nullopt;
  return guarded(std::optional<CalendarInfo>(), [&]() -> std::optional<CalendarInfo> {
    const auto calendar = store_.calendar(calendarId);
    if (!calendar) return std::nullopt;
    CalendarInfo info{calendarId, calendar->title, "", AccountKind::other};
    for (const auto& source : store_.sources()) {
      if (source.identifier != calendar->sourceIdentifier) continue;
      std::vector<std::string> titles;
      for (const auto& each : store_.calendars(source.identifier)) titles.push_back(each.title);
      info.accountTitle = source.title;
      info.kind = accountKindForSource(source, titles);
      break;
    }
    return info;
  });
}

std::optional<std::string> CalendarService::defaultCalendarId() const {
  if (!granted()) return std::nullopt;
  return guarded(std::optional<std::string>(), [&]() -> std::optional<std::string> {
    const auto calendar = store_.defaultCalendarForNewEvents();
    if (!calendar || calendar->identifier.empty()) return std::nullopt;
    return calendar->identifier;
  });
}

bool CalendarService::hasCalendar(const std::string& calendarId) const {
  return granted() && guarded(false, [&] { return store_.calendar(calendarId).has_value(); });
}

bool CalendarService::isWritable(const std::string& calendarId) const {
  return granted() && guarded(false, [&] {
           const auto calendar = store_.calendar(calendarId);
           return calendar && calendar->allowsContentModifications;
         });
}

std::vector<CalendarAccount> CalendarService::accounts() const {
  if (!granted()) return {};
  const std::string locale = formattingLocale().getName();
  return guarded(std::vector<CalendarAccount>(), [&] {
    std::vector<CalendarAccount> accounts;
    for (const auto& source : store_.sources()) {
      auto calendars = store_.calendars(source.identifier);
      if (calendars.empty()) continue;
      std::stable_sort(calendars.begin(), calendars.end(), [&](const auto& a, const auto& b) {
        return titleLess(a.title, b.title, locale);
      });
      CalendarAccount account{source.identifier, source.title, AccountKind::other, {}};
      std::vector<std::string> titles;
      for (const auto& calendar : calendars) {
        titles.push_back(calendar.title);
        account.calendars.push_back(
            {calendar.identifier, calendar.title, calendar.color, calendar.allowsContentModifications});
      }
      account.kind = accountKindForSource(source, titles);
      accounts.push_back(std::move(account));
    }
    std::stable_sort(accounts.begin(), accounts.end(),
                     [&](const auto& a, const auto& b) { return titleLess(a.title, b.title, locale); });
    return accounts;
  });
}

// ---- Listings ----

std::map<CalendarDate, std::vector<AgendaEvent>> CalendarService::agendaEventsByDay(
    const std::vector<CalendarDate>& days) const {
  std::map<CalendarDate, std::vector<AgendaEvent>> byDay;
  if (!granted() || days.empty()) return byDay;
  const Calendar calendar = Calendar::current();
  const LocalClock dayClock(calendar);
  const Instant windowStart = dayClock.startOf(days.front());
  Instant windowEnd = windowStart;
  try {
    windowEnd = dayClock.startOf(days.back().adding(1));
  } catch (const std::exception&) {
    windowEnd = windowStart;
  }
  if (!(windowStart < windowEnd)) return byDay;
  auto events = guarded(std::vector<StoreEvent>(), [&] { return store_.events(windowStart, windowEnd); });
  // Offsets listed a week beyond each side: the starts and ends of the events that run
  // past the window.
  const LocalClock clock(calendar, windowStart.adding(-7 * secondsPerDay), windowEnd.adding(7 * secondsPerDay));
  CalendarsSeen calendars(store_);
  const Instant windowLast = windowEnd.adding(-1);

  // The window's days, each with its list and the text of its day in the pieces' ids.
  // A day outside them (only a zone that turns its clock back over midnight could
  // give one) goes straight to the map. Days go by their numbers here: those of
  // instants the calendar can read lie far from the ends of the integers.
  const std::int64_t windowFirstDay = clock.day(windowStart).dayNumber();
  const std::int64_t windowLastDay = clock.day(windowLast).dayNumber();
  const std::int64_t dayCount = std::max<std::int64_t>(windowLastDay - windowFirstDay + 1, 0);
  std::vector<std::vector<AgendaEvent>> lists(static_cast<std::size_t>(dayCount));
  std::vector<std::string> dayTexts(lists.size());
  auto inWindow = [&](std::int64_t day) {
    return static_cast<std::uint64_t>(day - windowFirstDay) < static_cast<std::uint64_t>(dayCount);
  };
  auto listOf = [&](std::int64_t day) -> std::vector<AgendaEvent>& {
    return inWindow(day) ? lists[static_cast<std::size_t>(day - windowFirstDay)] : byDay[CalendarDate(day)];
  };
  std::string outsideText;
  auto dayText = [&](std::int64_t day) -> std::string_view {
    if (!inWindow(day)) return outsideText = CalendarDate(day).description();
    std::string& text = dayTexts[static_cast<std::size_t>(day - windowFirstDay)];
    if (text.empty()) text = CalendarDate(day).description();
    return text;
  };

  // Where each event falls, first, so that every day's list is made at its size.
  struct Cut {
    std::int64_t firstDay, lastDay, startDay, endDay;
    WallTime startMinute, endMinute;
  };
  std::vector<std::optional<Cut>> cuts;
  cuts.reserve(events.size());
  // Each day's count as the change from the day before: +1 on an event's first day
  // in the window, -1 on the day after its last.
  std::vector<std::ptrdiff_t> countChanges(lists.size() + 1);
  for (const StoreEvent& event : events) {
    const Instant start = event.start;
    const Instant end = event.end;
    const Instant lastSecond = end.adding(-1);
    if (!isFinite(start) || !isFinite(end)) {
      cuts.emplace_back();
      continue;
    }
    const LocalClock::Reading atStart = clock.read(start);
    const auto [atEnd, lastSecondDay] = clock.readEnd(end);
    Cut cut;
    cut.startDay = atStart.day.dayNumber();
    cut.endDay = lastSecondDay.dayNumber();
    cut.firstDay = start < windowStart ? windowFirstDay : cut.startDay;
    cut.lastDay = lastSecond > windowLast ? windowLastDay : cut.endDay;
    if (cut.lastDay < cut.firstDay) {
      cuts.emplace_back();
      continue;
    }
    cut.startMinute = atStart.minute;
    // An end in the first second of a day is the midnight that ends the day before.
    cut.endMinute = atEnd.day.dayNumber() > cut.endDay ? WallTime{1440} : atEnd.minute;
    const std::int64_t from = std::max(cut.firstDay, windowFirstDay);
    const std::int64_t to = std::min(cut.lastDay, windowFirstDay + dayCount - 1);
    if (from <= to) {
      ++countChanges[static_cast<std::size_t>(from - windowFirstDay)];
      --countChanges[static_cast<std::size_t>(to - windowFirstDay + 1)];
    }
    cuts.push_back(cut);
  }
  std::ptrdiff_t count = 0;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    count += countChanges[i];
    lists[i].reserve(static_cast<std::size_t>(count));
  }

  // The texts of the events and the ids of their pieces go in one block the pieces share.
  AgendaEventListing listing(events.size());
  SecondsBuffer secondsBuffer;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (!cuts[i]) continue;
    const Cut& cut = *cuts[i];
    StoreEvent& event = events[i];
    const std::string_view seconds = writeSeconds(event.start, secondsBuffer);
    const std::size_t index = takeTexts(event, listing);
    // The first day's piece takes the event's values; the later days' pieces copy them,
    // and the start of its id: identifier, "-", seconds, "-". Each is made in its day's
    // list; the lists of the later days are others, so `first` stays where it is.
    const std::string_view firstDayText = dayText(cut.firstDay);
    AgendaEvent& first = listing.addPiece(listOf(cut.firstDay), index,
                                          std::string_view(listing.texts(index).eventIdentifier), "-", seconds, "-",
                                          firstDayText);
    const std::string_view idPrefix = first.id().substr(0, first.id().size() - firstDayText.size());
    fillPlainValues(first, event, calendars);
    first.day = CalendarDate(cut.firstDay);
    first.start = cut.firstDay == cut.startDay ? cut.startMinute : WallTime{0};
    first.end = cut.firstDay == cut.endDay ? cut.endMinute : WallTime{1440};
    for (std::int64_t day = cut.firstDay + 1; day <= cut.lastDay; ++day) {
      AgendaEvent& piece = listing.addPiece(listOf(day), first, idPrefix, dayText(day));
      piece.day = CalendarDate(day);
      piece.start = day == cut.startDay ? cut.startMinute : WallTime{0};
      piece.end = day == cut.endDay ? cut.endMinute : WallTime{1440};
    }
  }
  for (std::size_t i = 0; i < lists.size(); ++i) {
    if (!lists[i].empty()) {
      byDay.emplace(CalendarDate(windowFirstDay + static_cast<std::int64_t>(i)), std::move(lists[i]));
    }
  }
  return byDay;
}

std::vector<AgendaEvent> CalendarService::eventsBetween(Instant start, Instant end) const {
  std::vector<AgendaEvent> found;
  if (!granted() || !(start < end)) return found;
  const Calendar calendar = Calendar::current();
  // Offsets listed over the window and a week on: the ends of the events that run past it.
  const LocalClock clock(calendar, start, end.adding(7 * secondsPerDay));
  auto events = guarded(std::vector<StoreEvent>(), [&] { return store_.events(start, end); });
  CalendarsSeen calendars(store_);
  AgendaEventListing listing(events.size());
  found.reserve(events.size());
  SecondsBuffer secondsBuffer;
  for (StoreEvent& event : events) {
    if (!isFinite(event.start) || !isFinite(event.end)) continue;
    const std::string_view seconds = writeSeconds(event.start, secondsBuffer);
    const std::size_t index = takeTexts(event, listing);
    AgendaEvent& value =
        listing.addPiece(found, index, std::string_view(listing.texts(index).eventIdentifier), "-", seconds);
    fillPlainValues(value, event, calendars);
    const LocalClock::Reading atStart = clock.read(value.occurrenceStart);
    value.day = atStart.day;
    value.start = atStart.minute;
    value.end = clock.minute(value.occurrenceEnd);
  }
  return found;
}

std::optional<std::string> CalendarService::eventCalendarId(const std::string& eventIdentifier) const {
  return guarded(std::optional<std::string>(), [&]() -> std::optional<std::string> {
    const auto event = store_.event(eventIdentifier);
    if (!event || event->calendarIdentifier.empty()) return std::nullopt;
    return event->calendarIdentifier;
  });
}

// ---- Writes ----

bool CalendarService::matchesOccurrence(const StoreEvent& event, const AgendaEvent& agendaEvent) {
  return !event.eventIdentifier.empty() && event.eventIdentifier == agendaEvent.eventIdentifier() &&
         isFinite(event.start) && event.start == agendaEvent.occurrenceStart;
}

std::optional<StoreEvent> CalendarService::findOccurrence(const AgendaEvent& agendaEvent) const {
  return guarded(std::optional<StoreEvent>(), [&]() -> std::optional<StoreEvent> {
    const auto around =
        store_.events(agendaEvent.occurrenceStart.adding(-1), agendaEvent.occurrenceEnd.adding(1));
    for (const StoreEvent& event : around) {
      if (matchesOccurrence(event, agendaEvent)) return event;
    }
    // The event moved meanwhile: still the same event when it does not repeat. Of a
    // repeating one the identifier names the first occurrence, which is not the one
    // the user edits or deletes.
    auto event = store_.event(agendaEvent.eventIdentifier());
    if (!event || event->hasRecurrenceRules) return std::nullopt;
    return event;
  });
}

bool CalendarService::save(const StoreEvent& event, Span span) {
  return guarded(false, [&] {
    store_.save(event, span);
    return true;
  });
}

std::optional<BookingEvent> CalendarService::saveNew(StoreEvent event) {
  return guarded(std::optional<BookingEvent>(), [&] { return bookingEventOf(store_.save(event, Span::thisEvent)); });
}

std::optional<std::string> CalendarService::addEvent(const EventDraft& draft) {
  if (!granted() || !draft.calendarId) return std::nullopt;
  return guarded(std::optional<std::string>(), [&]() -> std::optional<std::string> {
    if (!store_.calendar(*draft.calendarId)) return std::nullopt;
    StoreEvent event;
    event.calendarIdentifier = *draft.calendarId;
    event.title = draft.title;
    event.isAllDay = draft.isAllDay;
    event.start = draft.start;
    event.end = draft.end;
    if (!draft.location.empty()) event.location = draft.location;
    const StoreEvent saved = store_.save(event, Span::thisEvent);
    if (saved.eventIdentifier.empty()) return std::nullopt;
    return saved.eventIdentifier;
  });
}

bool CalendarService::saveEvent(const EventDraft& draft, const std::optional<AgendaEvent>& edited, Span span) {
  if (!granted()) return false;
  StoreEvent event;
  if (edited) {
    auto found = findOccurrence(*edited);
    if (!found) return false;
    event = std::move(*found);
  }
  if (draft.calendarId && guarded(false, [&] { return store_.calendar(*draft.calendarId).has_value(); })) {
    event.calendarIdentifier = *draft.calendarId;
  }
  event.title = draft.title;
  event.isAllDay = draft.isAllDay;
  event.start = draft.start;
  const double shortest = draft.isAllDay ? 0 : static_cast<double>(rules_.stepMinutes) * 60;
  event.end = std::max(draft.end, draft.start.adding(shortest));
  event.location = draft.location.empty() ? std::nullopt : std::optional<std::string>(draft.location);
  const bool later = edited && edited->isRecurring && span == Span::futureEvents;
  return save(event, later ? Span::futureEvents : Span::thisEvent);
}

bool CalendarService::deleteEvent(const AgendaEvent& agendaEvent, Span span) {
  const auto event = findOccurrence(agendaEvent);
  if (!event) return false;
  const bool later = span == Span::futureEvents && event->hasRecurrenceRules;
  return guarded(false, [&] {
    store_.remove(*event, later ? Span::futureEvents : Span::thisEvent);
    return true;
  });
}

bool CalendarService::moveOccurrence(const AgendaEvent& agendaEvent, Instant newStart, Instant newEnd,
                                     bool laterOccurrencesToo) {
  if (!granted()) return false;
  auto event = guarded(std::optional<StoreEvent>(), [&]() -> std::optional<StoreEvent> {
    for (const StoreEvent& each :
         store_.events(agendaEvent.occurrenceStart.adding(-1), agendaEvent.occurrenceStart.adding(1))) {
      if (matchesOccurrence(each, agendaEvent)) return each;
    }
    return std::nullopt;
  });
  if (!event) return false;
  event->start = newStart;
  event->end = newEnd;
  const bool later = laterOccurrencesToo && event->hasRecurrenceRules;
  return save(*event, later ? Span::futureEvents : Span::thisEvent);
}

bool CalendarService::moveEvent(const std::string& eventIdentifier, CalendarDate day,
                                std::optional<std::int64_t> minute, std::int64_t defaultLengthMinutes) {
  auto event = guarded(std::optional<StoreEvent>(), [&] { return store_.event(eventIdentifier); });
  if (!event) return false;
  const Calendar calendar = Calendar::current();
  const LocalClock clock(calendar);
  if (!minute) {
    event->isAllDay = true;
    event->start = event->end = clock.startOf(day);
  } else {
    std::int64_t length = defaultLengthMinutes;
    if (!event->isAllDay) {
      // Whole minutes, cut toward zero; kept within what an instant can add.
      const double minutes = std::trunc(event->start.secondsUntil(event->end) / 60);
      length = std::isfinite(minutes) ? static_cast<std::int64_t>(std::clamp(minutes, -1e12, 1e12)) : 0;
    }
    length = std::max<std::int64_t>(length, 1);
    event->isAllDay = false;
    event->start = clock.at(day, *minute);
    event->end = event->start.adding(static_cast<double>(length) * 60);
  }
  return save(*event, Span::thisEvent);
}

void CalendarService::removeEvent(const std::string& eventIdentifier) {
  guarded(false, [&] {
    const auto event = store_.event(eventIdentifier);
    if (event) store_.remove(*event, Span::thisEvent);
    return true;
  });
}

std::optional<BookingEvent> CalendarService::addBookingEvent(const std::string& title, CalendarDate day,
                                                             std::optional<std::int64_t> minute,
                                                             std::int64_t lengthMinutes,
                                                             const std::optional<std::string>& place,
                                                             const std::string& calendarId) {
  if (!hasCalendar(calendarId)) return std::nullopt;
  const Calendar calendar = Calendar::current();
  const LocalClock clock(calendar);
  StoreEvent event;
  event.calendarIdentifier = calendarId;
  event.title = title;
  event.location = place;
  if (!minute) {
    event.isAllDay = true;
    event.start = event.end = clock.startOf(day);
  } else {
    event.start = clock.at(day, *minute);
    event.end = event.start.adding(static_cast<double>(lengthMinutes) * 60);
  }
  return saveNew(std::move(event));
}

std::optional<BookingEvent> CalendarService::writeEvent(const std::string& title,
                                                        const std::optional<std::string>& place,
                                                        const std::optional<std::string>& notes, Instant start,
                                                        Instant end, bool isAllDay, const std::string& calendarId) {
  if (!hasCalendar(calendarId)) return std::nullopt;
  StoreEvent event;
  event.calendarIdentifier = calendarId;
  event.title = title;
  event.location = place;
  event.notes = notes;
  event.isAllDay = isAllDay;
  event.start = start;
  event.end = end;
  if (isAllDay) {
    // The store takes a whole-day event's last day from its end.
    const Calendar calendar = Calendar::current();
    const auto lastDay = LocalClock(calendar).addingDays(end, -1);
    event.end = lastDay ? std::max(start, *lastDay) : start;
  }
  return saveNew(std::move(event));
}

// ---- Lookups ----

std::optional<BookingEvent> CalendarService::bookingEventOf(const StoreEvent& event) {
  if (event.eventIdentifier.empty() || !isFinite(event.start)) return std::nullopt;
  BookingEvent value;
  value.id = event.eventIdentifier;
  if (!event.externalIdentifier.empty()) value.uid = event.externalIdentifier;
  if (!event.calendarIdentifier.empty()) value.calendarId = event.calendarIdentifier;
  value.start = event.start;
  value.isAllDay = event.isAllDay;
  value.modifiedAt = event.lastModified;
  return value;
}

CalendarService::Lookup CalendarService::lookUpBookingEvent(const std::optional<std::string>& eventIdentifier,
                                                            const std::optional<std::string>& uid) const {
  if (!granted()) return {};
  Lookup lookup{std::nullopt, true};
  // The event as it is now; none when it is gone, and an unreadable lookup when the
  // store cannot tell.
  auto current = [&](StoreEvent event) -> std::optional<BookingEvent> {
    try {
      if (store_.refresh(event)) return bookingEventOf(event);
    } catch (const std::exception&) {
      lookup.readable = false;
    }
    return std::nullopt;
  };
  if (eventIdentifier) {
    try {
      if (auto event = store_.event(*eventIdentifier)) {
        if (auto found = current(std::move(*event))) return {std::move(found), true};
      }
    } catch (const std::exception&) {
      lookup.readable = false;
    }
  }
  if (uid) {
    try {
      for (StoreEvent& event : store_.eventsWithExternalIdentifier(*uid)) {
        if (auto found = current(std::move(event))) return {std::move(found), true};
      }
    } catch (const std::exception&) {
      lookup.readable = false;
    }
  }
  return lookup;
}

std::optional<BookingEvent> CalendarService::findBookingEvent(const std::optional<std::string>& eventIdentifier,
                                                              const std::optional<std::string>& uid) const {
  return lookUpBookingEvent(eventIdentifier, uid).event;
}

}  // namespace sorrelby
