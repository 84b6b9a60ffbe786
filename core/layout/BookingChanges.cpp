// BookingEvents::changes: how the event records of one thing follow an engine action.

#include <map>
#include <string_view>

#include "core/layout/BookingEvents.h"
#include "core/values/Checked.h"

namespace sorrelby::BookingEvents {

namespace {

constexpr std::int64_t minutesPerDay = 1440;

// The day (and time) at which an occurrence stands on the agenda: its appointment, or
// for a done occurrence that someone is named for, its completion day.
std::optional<Moment> bookingMoment(const Occurrence& o) {
  if (o.appointmentDate) return Moment{*o.appointmentDate, o.appointmentTime};
  if (o.isDone() && o.doneBy && o.completedOn) return Moment{*o.completedOn, std::nullopt};
  return std::nullopt;
}

// Minutes since 1970-01-01 00:00 of a day and a time of day.
std::int64_t absoluteMinutes(CalendarDate day, std::int64_t minutes) {
  return checkedAdd(checkedMul(day.dayNumber(), minutesPerDay), minutes);
}

// The record at `moment`: timed when the moment's time reads, keeping the record's own
// length when it is timed with readable times (the timing's length otherwise); all day
// when not, keeping the number of days of an all-day record.
Event moved(Event record, const Moment& moment, const Timing& timing, const std::string& timeZone) {
  const std::optional<std::int64_t> minutes =
      moment.time ? LocalDateTime::minutesOf(*moment.time) : std::optional<std::int64_t>();
  if (minutes) {
    std::int64_t length = timing.durationMinutes;
    if (!record.allDay && record.startTime && record.endTime) {
      const auto startMinutes = LocalDateTime::minutesOf(*record.startTime);
      const auto endMinutes = LocalDateTime::minutesOf(*record.endTime);
      if (startMinutes && endMinutes) {
        length = std::max<std::int64_t>(0, checkedSub(absoluteMinutes(record.endDate, *endMinutes),
                                                      absoluteMinutes(record.startDate, *startMinutes)));
      }
    }
    const std::int64_t end = checkedAdd(absoluteMinutes(moment.day, *minutes), length);
    record.allDay = false;
    record.startDate = moment.day;
    record.startTime = LocalDateTime::time(*minutes);
    record.endDate = CalendarDate(floorDiv(end, minutesPerDay));
    record.endTime = LocalDateTime::time(floorMod(end, minutesPerDay));
    if (!record.tz) record.tz = timeZone;
    return record;
  }
  const std::int64_t days = record.allDay ? record.startDate.daysTo(record.endDate) : 0;
  record.allDay = true;
  record.startDate = moment.day;
  record.endDate = moment.day.adding(days);
  record.startTime.reset();
  record.endTime.reset();
  record.tz.reset();
  return record;
}

}  // namespace

Changes changes(const Action& action, const std::vector<Occurrence>& before, const std::vector<Occurrence>& after,
                const std::vector<Event>& events, const std::string& title, const std::optional<std::string>& note,
                const Timing& timing, const std::string& timeZone, const std::optional<Moment>& eventMoment,
                const NewEventId& makeId) {
  Changes result;
  if (after.empty()) return result;

  // The first element of each id.
  std::map<std::string_view, const Occurrence*> earlier;
  for (const Occurrence& o : before) earlier.emplace(o.id, &o);
  std::map<std::string_view, const Event*> records;
  for (const Event& event : events) records.emplace(event.id, &event);

  const bool booking = action.kind() == Action::Kind::book;

  // A new record for the occurrence, at its appointment (or completion day), named by it.
  const auto makeRecord = [&](Occurrence& o) {
    Event record;
    record.id = makeId();
    record.title = title;
    record.place = o.appointmentPlace;
    record.note = note;
    record.allDay = true;
    record.startDate = o.appointmentDate ? *o.appointmentDate : o.completedOn.value_or(CalendarDate{});
    record.endDate = record.startDate;
    const Moment at{record.startDate, o.appointmentDate ? o.appointmentTime : std::nullopt};
    record = moved(std::move(record), at, timing, timeZone);
    o.eventId = record.id;
    result.toCopy.push_back(record.id);
    result.events.push_back(std::move(record));
  };

  for (Occurrence o : after) {
    const auto foundPrev = earlier.find(o.id);
    const Occurrence* prev = foundPrev == earlier.end() ? nullptr : foundPrev->second;
    const Event* stored = nullptr;
    if (o.eventId) {
      if (const auto found = records.find(*o.eventId); found != records.end()) stored = found->second;
    }

    if (booking && o.isOpen() && o.appointmentDate) {
      // A new booking; an earlier eventId is replaced, not deleted.
      makeRecord(o);
    } else if (prev && prev->appointmentDate && !o.appointmentDate && o.isOpen()) {
      // A cancelled appointment.
      if (o.eventId) result.deleted.push_back(*o.eventId);
    } else if (prev && prev->isDone() && o.outcome == Outcome::missed) {
      // Done undone.
      if (o.eventId && stored) result.deleted.push_back(*o.eventId);
    } else if (const std::optional<Moment> now = bookingMoment(o)) {
      const std::optional<Moment> previous = prev ? bookingMoment(*prev) : std::nullopt;
      if (previous && *previous == *now) {
        if (o.isDone() && !prev->isDone() && !stored && !o.calendarEventUid) makeRecord(o);
      } else if (stored) {
        const Moment& to = o.isOpen() && eventMoment ? *eventMoment : *now;
        result.events.push_back(moved(*stored, to, timing, timeZone));
      } else if (o.isDone() && !o.calendarEventUid) {
        makeRecord(o);
      }
    }
    result.occurrences.push_back(std::move(o));
  }
  return result;
}

}  // namespace sorrelby::BookingEvents
