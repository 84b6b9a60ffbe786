#pragma once
// The one object that reads and writes the user's calendars: the events the agenda
// shows, the events of booked appointments and the copies of the program's own
// events all pass here. Main thread only, over the calendar store the app model
// gives it (it keeps the store for its whole life).
//
// It never throws: a refusal of the store comes back as the operation's empty
// answer (absent, false, an empty list or map), and the caller words the message.
// Operations that need access answer that empty value at once without it, asking
// the store nothing.
//
// Days and minutes are those of the current calendar (Calendar::current(), read once
// per operation). A minute of the day given to a move or a new event is a wall-clock
// minute: the start lands at that time of the day, whatever clock change the day
// holds (a skipped time gives the next valid one, a repeated one the first; 1440 is
// the start of the next day); lengths are elapsed minutes.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Sorrelby/resources/SlotRules.h"
#include "core/calendar/AgendaEvent.h"
#include "core/calendar/BookingEvent.h"
#include "core/calendar/CalendarAccount.h"
#include "core/calendar/EventDraft.h"
#include "core/values/CalendarDate.h"
#include "core/values/Instant.h"
#include "platform/Cancellable.h"
#include "platform/calendars/CalendarStore.h"

namespace sorrelby {

class MainExecutor;

// AccountKind.forSource: by the source's type, and for a CalDAV (or any other)
// source by its title, or without one by its calendars' titles: "icloud" gives
// iCloud, "google" or "gmail" google, in any letter case.
AccountKind accountKindForSource(const CalendarStore::Source& source, const std::vector<std::string>& calendarTitles);

// The seconds of an instant as piece ids write them: the shortest text that reads
// back to the same double, in plain notation, with at least one fractional digit
// (30 gives "30.0", 2.5 "2.5", -1.5 "-1.5", 1.7e9 "1700000000.0").
std::string secondsText(Instant instant);

class CalendarService {
 public:
  enum class Access { notDetermined, granted, denied };
  using Span = CalendarStore::Span;

  // A lookup that tells a missing event from one that could not be read.
  struct Lookup {
    std::optional<BookingEvent> event;
    // False when the store could not tell whether the event exists (no access, a
    // file it cannot read): then a missing event is no sign of a deletion.
    bool readable = false;
  };

  // `rules`: the app model's slot rules (the step is the shortest timed event the
  // editor saves; the adapter takes its default length from them).
  CalendarService(CalendarStore& store, MainExecutor& main, SlotRules rules);
  ~CalendarService();
  CalendarService(const CalendarService&) = delete;
  CalendarService& operator=(const CalendarService&) = delete;

  // The calendar permission as last read from the store: at creation and at the
  // end of each request, never on a change.
  Access access() const noexcept { return access_; }
  const SlotRules& slotRules() const noexcept { return rules_; }

  // Called after each change the store reports, the service's own saves included.
  void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

  // Asks the store for access. `done` runs later on the main thread, never inside
  // this call, exactly once, also when the service is gone by then; the service
  // reads the status again first.
  void requestAccess(std::function<void()> done);

  // Where the desktop lets the user grant calendar access or add accounts: nothing
  // answers these on Linux, so both are absent (and their buttons hidden).
  static std::optional<std::string> privacySettingsURL() { return std::nullopt; }
  static std::optional<std::string> accountsSettingsURL() { return std::nullopt; }

  // ---- Calendars ----
  std::optional<CalendarInfo> calendarInfo(const std::string& calendarId) const;
  std::optional<std::string> defaultCalendarId() const;
  bool hasCalendar(const std::string& calendarId) const;
  bool isWritable(const std::string& calendarId) const;
  // Accounts with at least one calendar, by title; each one's calendars by title.
  std::vector<CalendarAccount> accounts() const;

  // ---- Listings ----
  // The events of the days from the first to the last (ascending), cut into one piece
  // per day: days between them get pieces even when the list leaves them out.
  std::map<CalendarDate, std::vector<AgendaEvent>> agendaEventsByDay(const std::vector<CalendarDate>& days) const;
  // One value per occurrence overlapping [start, end), in the store's order.
  std::vector<AgendaEvent> eventsBetween(Instant start, Instant end) const;
  // The calendar of the event with that identifier (no access needed).
  std::optional<std::string> eventCalendarId(const std::string& eventIdentifier) const;

  // ---- The editor's writes ----
  // The new event's identifier; absent without a calendar in the draft.
  std::optional<std::string> addEvent(const EventDraft& draft);
  // A new event (`edited` absent) or the edited occurrence, over `span` when it repeats.
  bool saveEvent(const EventDraft& draft, const std::optional<AgendaEvent>& edited, Span span);
  bool deleteEvent(const AgendaEvent& event, Span span);
  bool moveOccurrence(const AgendaEvent& event, Instant newStart, Instant newEnd, bool laterOccurrencesToo);

  // ---- Events by identifier: booked appointments and copies of own events ----
  // Without a minute the event becomes whole-day on the day; with one it starts at
  // that wall time and keeps its length in whole minutes (at least 1), or takes
  // `defaultLengthMinutes` when it was whole-day.
  bool moveEvent(const std::string& eventIdentifier, CalendarDate day, std::optional<std::int64_t> minute,
                 std::int64_t defaultLengthMinutes);
  void removeEvent(const std::string& eventIdentifier);
  // A new event: whole-day without a minute, else `lengthMinutes` from that wall time.
  std::optional<BookingEvent> addBookingEvent(const std::string& title, CalendarDate day,
                                              std::optional<std::int64_t> minute, std::int64_t lengthMinutes,
                                              const std::optional<std::string>& place, const std::string& calendarId);
  // A new event between two instants; a whole-day event's `end` is the start of the
  // day after its last day.
  std::optional<BookingEvent> writeEvent(const std::string& title, const std::optional<std::string>& place,
                                         const std::optional<std::string>& notes, Instant start, Instant end,
                                         bool isAllDay, const std::string& calendarId);
  // By identifier (while it still refreshes), else by uid; absent when not found or
  // not readable.
  std::optional<BookingEvent> findBookingEvent(const std::optional<std::string>& eventIdentifier,
                                               const std::optional<std::string>& uid) const;
  // The same lookup, telling also whether a missing event is truly missing: a caller
  // that takes a missing event for a deletion must ask this one.
  Lookup lookUpBookingEvent(const std::optional<std::string>& eventIdentifier,
                            const std::optional<std::string>& uid) const;

  // BookingEvent.fromEvent: none for an event without identifier or start.
  static std::optional<BookingEvent> bookingEventOf(const CalendarStore::Event& event);
  // Whether a store event is the occurrence an agenda event stands for: the same
  // identifier (not empty) and exactly the same start.
  static bool matchesOccurrence(const CalendarStore::Event& event, const AgendaEvent& agendaEvent);

  // The colour of an event without a calendar.
  static constexpr DisplayColor gray{142, 142, 147, 255};

 private:
  bool granted() const noexcept { return access_ == Access::granted; }
  // The store instance of an agenda event: the occurrence at its start, else (for an
  // event that does not repeat) the event by identifier.
  std::optional<CalendarStore::Event> findOccurrence(const AgendaEvent& event) const;
  std::optional<BookingEvent> saveNew(CalendarStore::Event event);
  bool save(const CalendarStore::Event& event, Span span);

  CalendarStore& store_;
  MainExecutor& main_;
  SlotRules rules_;
  Access access_ = Access::notDetermined;
  std::function<void()> onChange_;
  Cancellable changes_;
  // Lets an answer to an access request tell whether the service still exists.
  std::shared_ptr<CalendarService*> self_;
};

// The raw texts of Access: the case names.
std::string_view rawText(CalendarService::Access access) noexcept;
std::optional<CalendarService::Access> accessFromRawText(std::string_view text);

}  // namespace sorrelby
