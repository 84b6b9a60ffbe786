#include "core/notifications/NotificationPlanner.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "core/text/Text.h"
#include "core/values/Checked.h"

namespace sorrelby::NotificationPlanner {
namespace {

constexpr std::int64_t maxDay = std::numeric_limits<std::int64_t>::max();

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? maxDay : std::numeric_limits<std::int64_t>::min();
  return sum;
}

// The order of a plan: by fire time, then by key. Ids, profile ids and keys are ordered as
// texts: by Unicode scalars after canonical composition.
bool comesFirst(const Request& a, const Request& b) {
  if (a.fireAt != b.fireAt) return a.fireAt < b.fireAt;
  return Text::compareCanonical(a.key, b.key) < 0;
}

std::string countText(std::size_t count) { return std::to_string(count); }

// Steps laid from a start day, each one's tone and the gap to the next set by where it
// falls against the due day. Bands, by the step day X against the due day D:
//   X < D-14: gentle, 14 days | D-14 <= X <= D: soon, 7 | D < X <= D+27: overdue, 7
//   D+27 < X <= D+90: overdue, 14 | D+90 < X: overdue, 30
// Edges saturate, so a due day far beyond any calendar still gives a walk.
class StepWalk {
 public:
  StepWalk(CalendarDate start, CalendarDate due)
      : day_(start.dayNumber()),
        due_(due.dayNumber()),
        nearFrom_(saturatingAdd(due_, EngineConfig::reminderEdges.near)),
        lateFrom_(saturatingAdd(due_, EngineConfig::reminderEdges.late)),
        longLateFrom_(saturatingAdd(due_, EngineConfig::reminderEdges.longLate)) {}

  std::int64_t day() const noexcept { return day_; }
  Step step() const { return Step{CalendarDate(day_), band().tone}; }

  // To the next step; false (staying put) when that day is beyond any 64-bit day number.
  bool next() {
    std::int64_t nextDay;
    if (__builtin_add_overflow(day_, band().gap, &nextDay)) return false;
    day_ = nextDay;
    return true;
  }

  // To the first step on or after `target`, crossing each band in one jump.
  void skipTo(std::int64_t target) {
    while (day_ < target) {
      const Band b = band();
      const std::int64_t limit = std::min(b.lastDay, target - 1);
      // day_ <= limit; the distance may exceed the signed range, never the unsigned one.
      const std::uint64_t distance = static_cast<std::uint64_t>(limit) - static_cast<std::uint64_t>(day_);
      const std::uint64_t gap = static_cast<std::uint64_t>(b.gap);
      day_ = static_cast<std::int64_t>(static_cast<std::uint64_t>(day_) + distance / gap * gap);
      if (!next()) return;
    }
  }

 private:
  struct Band {
    Tone tone;
    std::int64_t gap;
    std::int64_t lastDay;
  };

  Band band() const {
    constexpr auto gaps = EngineConfig::reminderGaps;
    if (day_ < nearFrom_) return {Tone::gentle, gaps.early, nearFrom_ - 1};
    if (day_ <= due_) return {Tone::soon, gaps.near, due_};
    if (day_ <= lateFrom_) return {Tone::overdue, gaps.near, lateFrom_};
    if (day_ <= longLateFrom_) return {Tone::overdue, gaps.late, longLateFrom_};
    return {Tone::overdue, gaps.longLate, maxDay};
  }

  std::int64_t day_;
  std::int64_t due_;
  std::int64_t nearFrom_;
  std::int64_t lateFrom_;
  std::int64_t longLateFrom_;
};

Message titled(std::string key, const Thing& thing) {
  return Message{.key = std::move(key), .params = {{"title", thing.title}}};
}

Message counted(std::string key, std::size_t count) {
  return Message{.key = std::move(key), .params = {{"count", countText(count)}}};
}

bool isReminded(Status status) {
  return status == Status::scheduled || status == Status::toBook || status == Status::toDo ||
         status == Status::overdue;
}

// The day reminders and digest mentions start from: snoozedUntil while snoozed, else bookFrom.
std::optional<CalendarDate> startDay(const Thing& thing) {
  return thing.snoozedUntil ? thing.snoozedUntil : thing.bookFrom;
}

// The cut of an ordered list of `size` requests to at most `maxPending`: `at(i)` is the i-th
// request as far as its kind and fire time, `take(i)` the whole request, asked once for each
// one kept. Reserving more than maxPending - 1 appointments would leave no place for the sentinel.
template <class At, class Take>
Plan cutInOrder(std::size_t size, std::int64_t maxPending, std::int64_t reservedAppointments, At at, Take take) {
  const std::int64_t maximum = std::max<std::int64_t>(maxPending, 0);
  std::vector<Request> requests;
  if (static_cast<std::uint64_t>(size) <= static_cast<std::uint64_t>(maximum)) {
    requests.reserve(size);
    for (std::size_t i = 0; i < size; ++i) requests.push_back(take(i));
    return Plan{.requests = std::move(requests), .truncated = false};
  }
  // From here the list is longer than the maximum, so the maximum is a small count.
  const std::int64_t reserve =
      std::min(std::max<std::int64_t>(reservedAppointments, 0), std::max<std::int64_t>(maximum - 1, 0));
  std::vector<bool> kept(size, false);
  std::int64_t reserved = 0;
  for (std::size_t i = 0; i < size && reserved < reserve; ++i) {
    if (at(i).kind == Kind::appointment) kept[i] = true, ++reserved;
  }
  std::int64_t budget = std::max<std::int64_t>(maximum - 1 - reserved, 0);
  std::optional<std::size_t> firstDropped;
  for (std::size_t i = 0; i < size; ++i) {
    if (kept[i]) continue;
    if (budget >= 1) {
      kept[i] = true;
      --budget;
    } else if (!firstDropped) {
      firstDropped = i;
    }
  }
  // The list is longer than what can be kept, so something was dropped.
  const LocalDateTime cutAt = at(*firstDropped).fireAt;
  Request sentinel{.key = "s:" + cutAt.date().description(),
                   .fireAt = cutAt,
                   .kind = Kind::sentinel,
                   .message = Message{.key = "notif.sentinel"}};
  requests.reserve(static_cast<std::size_t>(maximum) + 1);
  for (std::size_t i = 0; i < size; ++i) {
    if (kept[i]) requests.push_back(take(i));
  }
  const auto place = std::upper_bound(requests.begin(), requests.end(), sentinel, comesFirst);
  requests.insert(place, std::move(sentinel));
  return Plan{.requests = std::move(requests), .truncated = true};
}

// A text in the form that text order compares by bytes: canonically composed, so that the
// order of UTF-8 bytes is the order of Unicode scalars. ASCII text is already composed.
std::string_view comparable(std::string_view text, std::deque<std::string>& storage) {
  if (Text::isASCII(text)) return text;
  return storage.emplace_back(Text::nfc(text));
}

// One call's working data and the rules that need the whole input.
class Planning {
 public:
  explicit Planning(const Input& input) : input_(input), now_(input.now) {
    static const CalendarDate firstDay = CalendarDate::fromYearMonthDay(1, 1, 1);
    static const CalendarDate lastDay = CalendarDate::fromYearMonthDay(9999, 12, 31);
    const std::int64_t horizon = std::max<std::int64_t>(input.limits.horizonDays, 0);
    fromDay_ = std::max(now_.date(), firstDay);
    horizonEnd_ = std::min(CalendarDate(saturatingAdd(now_.date().dayNumber(), horizon)), lastDay);
    reminderMinutes_ = LocalDateTime::minutesOf(input.settings.reminderTime)
                           .value_or(*LocalDateTime::minutesOf(EngineConfig::defaultReminderTime));
    prepareThings();
  }

  Plan run() {
    if (horizonEnd_ < fromDay_) return {};
    for (std::size_t rank = 0; rank < things_.size(); ++rank) planThing(rank);
    appendDays();
    appendDigests();
    std::vector<std::size_t> order(list_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b) { return comesFirst(list_[a], list_[b]); });
    return cutInOrder(
        order.size(), input_.limits.maxPending, input_.limits.reservedAppointments,
        [&](std::size_t i) -> const Request& { return list_[order[i]]; },
        [&](std::size_t i) {
          Request request = std::move(list_[order[i]]);
          const std::vector<std::size_t>& ranks = laterIds_[order[i]];
          request.trackerIds.reserve(request.trackerIds.size() + ranks.size());
          for (std::size_t rank : ranks) request.trackerIds.push_back(thingAt(rank).id);
          return request;
        });
  }

 private:
  // A thing with its profile's mode and place in text order. Its position in things_ (its
  // rank) is its place in thing order.
  struct Prepared {
    const Thing* thing;
    std::string_view idKey;
    std::size_t profileOrder;
    NotifyMode mode;
  };

  // A reminder step or a waiting-for-answer request of one thing on one day. A day's
  // entries, sorted, are its reminders by profile (each profile's things in thing order),
  // then its waiting-for-answer requests in thing order.
  struct DayEntry {
    std::int64_t day;
    bool waiting;
    std::size_t profileOrder;
    std::size_t rank;
    Tone tone;

    bool operator<(const DayEntry& other) const {
      return std::tie(day, waiting, profileOrder, rank) <
             std::tie(other.day, other.waiting, other.profileOrder, other.rank);
    }
  };

  // Things in thing order (by id), each with its profile's mode (the first profile of that id
  // counts; none means individual) and its profile id's place in text order.
  void prepareThings() {
    std::unordered_map<std::string_view, NotifyMode> modes;
    for (const Profile& profile : input_.profiles) modes.emplace(comparable(profile.id, texts_), profile.notifyMode);
    std::unordered_map<std::string_view, std::size_t> profileIndex;
    std::vector<std::string_view> profileKeys;
    things_.reserve(input_.things.size());
    for (const Thing& thing : input_.things) {
      const std::string_view profileKey = comparable(thing.profileId, texts_);
      const auto [entry, added] = profileIndex.emplace(profileKey, profileKeys.size());
      if (added) profileKeys.push_back(profileKey);
      const auto mode = modes.find(profileKey);
      things_.push_back({.thing = &thing,
                         .idKey = comparable(thing.id, texts_),
                         .profileOrder = entry->second,
                         .mode = mode == modes.end() ? NotifyMode::individual : mode->second});
    }
    // Profile indexes in order of appearance become places in text order.
    std::vector<std::size_t> byText(profileKeys.size());
    std::iota(byText.begin(), byText.end(), std::size_t{0});
    std::sort(byText.begin(), byText.end(),
              [&](std::size_t a, std::size_t b) { return profileKeys[a] < profileKeys[b]; });
    std::vector<std::size_t> place(profileKeys.size());
    for (std::size_t i = 0; i < byText.size(); ++i) place[byText[i]] = i;
    for (Prepared& prepared : things_) prepared.profileOrder = place[prepared.profileOrder];
    // Things of one id (never two in a sound input) keep their input order.
    std::sort(things_.begin(), things_.end(), [](const Prepared& a, const Prepared& b) {
      if (a.idKey != b.idKey) return a.idKey < b.idKey;
      return std::less<const Thing*>{}(a.thing, b.thing);
    });
  }

  const Thing& thingAt(std::size_t rank) const { return *things_[rank].thing; }

  // Within the years the plan may hold, not after the horizon's end, and later than now.
  bool isPlannable(CalendarDate day, std::int64_t minutes) const {
    return day >= fromDay_ && day <= horizonEnd_ && (day > now_.date() || minutes > now_.minutes());
  }

  void append(Request request) {
    if (isPlannable(request.fireAt.date(), request.fireAt.minutes())) add(std::move(request));
  }

  // A request whose tracker ids are those of the things at `ranks`, filled in only if it is kept.
  void add(Request request, std::vector<std::size_t> ranks = {}) {
    list_.push_back(std::move(request));
    laterIds_.push_back(std::move(ranks));
  }

  void planThing(std::size_t rank) {
    const Prepared& prepared = things_[rank];
    const Thing& thing = *prepared.thing;
    if (prepared.mode == NotifyMode::off) return;
    const bool booked = thing.status == Status::booked;
    // Appointment requests fire from seven days to one day before; other days cannot be plannable.
    if (booked && thing.appointmentDate && *thing.appointmentDate > fromDay_ &&
        thing.appointmentDate->dayNumber() <= horizonEnd_.dayNumber() + 7) {
      for (Request& request : appointmentRequests(thing, *thing.appointmentDate, input_.settings, reminderMinutes_)) {
        append(std::move(request));
      }
    }
    planPresumedDone(thing, booked ? thing.appointmentDate : thing.presumedDoneOn);
    if (prepared.mode == NotifyMode::digest) return;
    if (thing.status == Status::needsInput && thing.needsInputSince) planWaiting(rank, *thing.needsInputSince);
    if (isReminded(thing.status)) planReminders(rank);
  }

  void planPresumedDone(const Thing& thing, const std::optional<CalendarDate>& day) {
    if (!day || thing.told || *day < fromDay_.adding(-1) || *day >= horizonEnd_) return;
    append(Request{.key = "p:" + thing.id + ":" + day->description(),
                   .fireAt = LocalDateTime(day->adding(1), reminderMinutes_),
                   .kind = Kind::presumedDone,
                   .profileId = thing.profileId,
                   .trackerIds = {thing.id},
                   .message = titled("notif.presumedDone", thing)});
  }

  void planWaiting(std::size_t rank, CalendarDate since) {
    // A day more than a month before the plan's first day, or after its end, gives nothing.
    if (since < fromDay_.adding(-31) || since > horizonEnd_) return;
    for (CalendarDate day : {since, since.addingMonths(EngineConfig::needsInputRepeatMonths)}) {
      if (isPlannable(day, reminderMinutes_)) {
        dayEntries_.push_back({.day = day.dayNumber(), .waiting = true, .profileOrder = 0, .rank = rank,
                               .tone = Tone::gentle});
      }
    }
  }

  void planReminders(std::size_t rank) {
    const Thing& thing = thingAt(rank);
    const std::optional<CalendarDate> start = startDay(thing);
    if (!start || !thing.momentEnd) return;
    const CalendarDate end = thing.seasonal ? std::min(*thing.momentEnd, horizonEnd_) : horizonEnd_;
    if (end < *start) return;
    StepWalk walk(*start, *thing.momentEnd);
    walk.skipTo(fromDay_.dayNumber());
    while (walk.day() <= end.dayNumber()) {
      const Step step = walk.step();
      if (isPlannable(step.date, reminderMinutes_)) {
        dayEntries_.push_back({.day = step.date.dayNumber(), .waiting = false,
                               .profileOrder = things_[rank].profileOrder, .rank = rank, .tone = step.tone});
      }
      if (!walk.next()) break;
    }
  }

  void appendDays() {
    std::sort(dayEntries_.begin(), dayEntries_.end());
    for (auto first = dayEntries_.begin(); first != dayEntries_.end();) {
      const auto last = std::find_if(first, dayEntries_.end(), [&](const DayEntry& e) { return e.day != first->day; });
      appendDay(CalendarDate(first->day), std::span<const DayEntry>(first, last));
      first = last;
    }
  }

  // One day's reminder and waiting-for-answer requests, or one overall request when they are
  // more than maxPerDay.
  void appendDay(CalendarDate day, std::span<const DayEntry> entries) {
    const LocalDateTime fireAt(day, reminderMinutes_);
    const std::string dayText = day.description();
    const auto sameGroup = [](const DayEntry& a, const DayEntry& b) {
      return !a.waiting && !b.waiting && a.profileOrder == b.profileOrder;
    };
    std::uint64_t count = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) count += i == 0 || !sameGroup(entries[i - 1], entries[i]);
    if (count > static_cast<std::uint64_t>(std::max<std::int64_t>(input_.limits.maxPerDay, 0))) {
      // Every id of the day in text order, which is thing order.
      std::vector<std::size_t> ranks;
      ranks.reserve(entries.size());
      for (const DayEntry& entry : entries) ranks.push_back(entry.rank);
      std::sort(ranks.begin(), ranks.end());
      Message message = counted("notif.global", ranks.size());
      add(Request{.key = "g:" + dayText, .fireAt = fireAt, .kind = Kind::reminder, .message = std::move(message)},
          std::move(ranks));
      return;
    }
    for (std::size_t i = 0; i < entries.size();) {
      const DayEntry& entry = entries[i];
      const Thing& thing = thingAt(entry.rank);
      if (entry.waiting) {
        add(Request{.key = "n:" + thing.id + ":" + dayText,
                    .fireAt = fireAt,
                    .kind = Kind::needsInput,
                    .profileId = thing.profileId,
                    .trackerIds = {thing.id},
                    .message = titled("notif.needsInput", thing)});
        ++i;
        continue;
      }
      std::size_t end = i + 1;
      while (end < entries.size() && sameGroup(entry, entries[end])) ++end;
      std::vector<std::size_t> ranks;
      for (std::size_t j = i; j < end; ++j) ranks.push_back(entries[j].rank);
      Message message = ranks.size() == 1 ? reminderMessage(thing, entry.tone) : counted("notif.group", ranks.size());
      add(Request{.key = "r:" + thing.profileId + ":" + dayText,
                  .fireAt = fireAt,
                  .kind = Kind::reminder,
                  .profileId = thing.profileId,
                  .message = std::move(message)},
          std::move(ranks));
      i = end;
    }
  }

  // The digest days from the plan's first day through its end, in order.
  std::vector<CalendarDate> digestDays() const {
    const Digest& digest = input_.settings.digest;
    std::vector<CalendarDate> days;
    if (digest.frequency == Digest::Frequency::weekly) {
      if (!digest.weekday || *digest.weekday < 1 || *digest.weekday > 7) return days;
      CalendarDate day = fromDay_.adding(floorMod(*digest.weekday - fromDay_.dayOfWeek(), 7));
      for (; day <= horizonEnd_; day = day.adding(7)) days.push_back(day);
    } else if (digest.frequency == Digest::Frequency::monthly) {
      if (!digest.monthday || *digest.monthday < 1 || *digest.monthday > 31) return days;
      const CivilDay first = fromDay_.civil();
      for (std::int64_t year = first.year, month = first.month;;) {
        if (*digest.monthday <= CalendarDate::daysInMonth(year, month)) {
          const CalendarDate day = CalendarDate::fromYearMonthDay(year, month, *digest.monthday);
          if (day > horizonEnd_) break;
          if (day >= fromDay_) days.push_back(day);
        } else if (CalendarDate::fromYearMonthDay(year, month, 1) > horizonEnd_) {
          break;
        }
        if (++month > 12) month = 1, ++year;
      }
    }
    return days;
  }

  void appendDigests() {
    const Digest& digest = input_.settings.digest;
    if (digest.frequency == Digest::Frequency::off) return;
    // The things a digest may mention, in thing order, with the days between which they are.
    struct Candidate {
      std::size_t rank;
      CalendarDate from;
      CalendarDate through;
    };
    const CalendarDate always(std::numeric_limits<std::int64_t>::min());
    const CalendarDate forever(maxDay);
    std::vector<Candidate> candidates;
    for (std::size_t rank = 0; rank < things_.size(); ++rank) {
      const Thing& thing = thingAt(rank);
      if (things_[rank].mode == NotifyMode::off) continue;
      if (thing.status == Status::needsInput) {
        candidates.push_back({rank, always, forever});
      } else if (isReminded(thing.status)) {
        const std::optional<CalendarDate> start = startDay(thing);
        if (!start) continue;
        if (!thing.seasonal) {
          candidates.push_back({rank, *start, forever});
        } else if (thing.momentEnd) {
          candidates.push_back({rank, *start, *thing.momentEnd});
        }
      }
    }
    const std::string key = digest.frequency == Digest::Frequency::weekly ? "notif.digest.week" : "notif.digest.month";
    for (CalendarDate day : digestDays()) {
      if (!isPlannable(day, reminderMinutes_)) continue;
      std::vector<std::size_t> ranks;
      for (const Candidate& candidate : candidates) {
        if (candidate.from <= day && day <= candidate.through) ranks.push_back(candidate.rank);
      }
      if (ranks.empty()) continue;
      Message message = counted(key, ranks.size());
      add(Request{.key = "d:" + day.description(),
                  .fireAt = LocalDateTime(day, reminderMinutes_),
                  .kind = Kind::digest,
                  .message = std::move(message)},
          std::move(ranks));
    }
  }

  const Input& input_;
  LocalDateTime now_;
  // The days a request may fire on: from now (and year 1) through the horizon's end (and year 9999).
  CalendarDate fromDay_;
  CalendarDate horizonEnd_;
  std::int64_t reminderMinutes_ = 0;
  // The composed forms of non-ASCII ids and profile ids, which the views point into.
  std::deque<std::string> texts_;
  std::vector<Prepared> things_;
  std::vector<DayEntry> dayEntries_;
  // The requests in the order made, and beside each the ranks of the things whose ids it
  // still lacks: the long lists of overall, group and digest requests are written only for
  // the requests the cap keeps.
  std::vector<Request> list_;
  std::vector<std::vector<std::size_t>> laterIds_;
};

}  // namespace

std::vector<Step> steps(CalendarDate start, CalendarDate due, CalendarDate end) {
  std::vector<Step> result;
  if (end < start) return result;
  StepWalk walk(start, due);
  while (walk.day() <= end.dayNumber()) {
    result.push_back(walk.step());
    if (!walk.next()) break;
  }
  return result;
}

std::vector<Request> appointmentRequests(const Thing& thing, CalendarDate appointmentDay, const Settings& settings,
                                         std::int64_t reminderMinutes) {
  std::vector<Request> requests;
  const std::string dayText = appointmentDay.description();
  const AppointmentReminders& reminders = settings.appointmentReminders;
  auto request = [&](std::string key, LocalDateTime fireAt, Message message) {
    if (thing.appointmentTime) message.params.emplace("time", *thing.appointmentTime);
    requests.push_back(Request{.key = std::move(key) + thing.id + ":" + dayText,
                               .fireAt = fireAt,
                               .kind = Kind::appointment,
                               .profileId = thing.profileId,
                               .trackerIds = {thing.id},
                               .message = std::move(message)});
  };
  if (reminders.weekBefore) {
    Message message = titled(thing.appointmentTime ? "notif.appointment.weekBefore" : "notif.appointment.weekBeforeDay",
                             thing);
    message.params.emplace("date", dayText);
    request("w:", LocalDateTime(appointmentDay.adding(-7), reminderMinutes), std::move(message));
  }
  if (const auto minutes = reminders.dayBefore ? LocalDateTime::minutesOf(*reminders.dayBefore) : std::nullopt) {
    request("a:", LocalDateTime(appointmentDay.adding(-1), *minutes),
            titled(thing.appointmentTime ? "notif.appointment.dayBefore" : "notif.appointment.dayBeforeDay", thing));
  }
  return requests;
}

Message reminderMessage(const Thing& thing, Tone tone) {
  Message message = titled(std::string("notif.") + (thing.mode == Mode::task ? "do" : "book") + "." +
                               std::string(rawText(tone)),
                           thing);
  if (tone == Tone::overdue && thing.momentEnd) message.params.emplace("date", thing.momentEnd->description());
  return message;
}

Plan capPending(std::vector<Request> ordered, std::int64_t maxPending, std::int64_t reservedAppointments) {
  return cutInOrder(
      ordered.size(), maxPending, reservedAppointments, [&](std::size_t i) -> const Request& { return ordered[i]; },
      [&](std::size_t i) { return std::move(ordered[i]); });
}

Plan plan(const Input& input) { return Planning(input).run(); }

}  // namespace sorrelby::NotificationPlanner
