#pragma once
// The user's calendars as the calendar service sees them: the access to them,
// their accounts (sources) and calendars, their events by identifier, uid or time
// window, saving and removing events, and a callback after each change. Used on the
// main thread only; every call is synchronous except the access request, whose
// answer comes later on the main thread, never inside the call.
//
// A refusal of the store throws CalendarStoreError with a code. Reads that find
// nothing answer an empty value; reads that cannot tell (an event file that cannot
// be read) throw "unreadable", which a caller must never take for a deletion.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/calendar/DisplayColor.h"
#include "core/values/Instant.h"
#include "platform/Cancellable.h"

namespace sorrelby {

class CalendarStoreError : public std::runtime_error {
 public:
  // The codes the stores throw.
  static constexpr const char* noAccess = "no_access";                  // access is not granted
  static constexpr const char* calendarNotFound = "calendar_not_found";  // no such calendar (or it cannot be read)
  static constexpr const char* readOnly = "read_only";                  // the calendar allows no changes
  static constexpr const char* eventNotFound = "event_not_found";        // no such event or occurrence
  static constexpr const char* unreadable = "unreadable";                // the event's file cannot be read as an event
  static constexpr const char* unsupported = "unsupported";  // the file holds what could not be written back intact
  static constexpr const char* invalidDates = "invalid_dates";  // an end before the start, or a date out of range
  static constexpr const char* writeFailed = "write_failed";    // the file system refused the write

  CalendarStoreError(std::string code, const std::string& detail);
  const std::string& code() const noexcept { return code_; }

 private:
  std::string code_;
};

class CalendarStore {
 public:
  enum class AuthorizationStatus { notDetermined, fullAccess, denied };

  // How far a change of a repeating event reaches: this occurrence, or this one and
  // every later one.
  enum class Span { thisEvent, futureEvents };

  // The kind of an account, as the desktop's calendar frameworks tell it.
  enum class SourceType { local, exchange, calDAV, mobileMe, subscribed, birthdays };

  // An account of calendars.
  struct Source {
    std::string identifier;
    std::string title;
    SourceType type = SourceType::local;
    friend bool operator==(const Source&, const Source&) = default;
  };

  struct Calendar {
    std::string identifier;
    std::string title;
    DisplayColor color;
    bool allowsContentModifications = false;
    std::string sourceIdentifier;
    friend bool operator==(const Calendar&, const Calendar&) = default;
  };

  // One event, or one occurrence of a repeating event. A new event has an empty
  // identifier until it is saved.
  struct Event {
    // The fields a caller changes; save() writes those that differ from `loaded`.
    struct Fields {
      std::string calendarIdentifier;
      std::string title;
      std::optional<std::string> location;
      std::optional<std::string> notes;
      Instant start;
      // For a whole-day event, the last second of its last day.
      Instant end;
      bool isAllDay = false;
      friend bool operator==(const Fields&, const Fields&) = default;
    };

    std::string eventIdentifier;
    // The uid that other devices and invitations share.
    std::string externalIdentifier;
    std::string calendarIdentifier;
    std::string title;
    std::optional<std::string> location;
    std::optional<std::string> notes;
    Instant start;
    // For a whole-day event, the last second of its last day; a save takes the last
    // day from it (and the start day when it lies before the start).
    Instant end;
    bool isAllDay = false;
    bool hasRecurrenceRules = false;
    std::optional<Instant> lastModified;
    // The original start of this occurrence: how a change of one occurrence finds it.
    Instant occurrenceDate;
    // The fields as the store gave them; none for a new event (every field is written).
    std::optional<Fields> loaded;
    // Every line of the event's file reads as it is written. A file that does not
    // is never written back: a save or removal of the event is refused.
    bool isIntact = true;

    Fields fields() const { return {calendarIdentifier, title, location, notes, start, end, isAllDay}; }
    friend bool operator==(const Event&, const Event&) = default;
  };

  virtual ~CalendarStore() = default;

  virtual AuthorizationStatus authorizationStatus() const = 0;
  // Asks for full access; `done` is called later on the main thread with whether
  // access is now granted.
  virtual void requestFullAccess(std::function<void(bool granted)> done) = 0;

  // Without access, every read below is empty and every write throws "no_access".
  virtual std::vector<Source> sources() const = 0;
  virtual std::vector<Calendar> calendars(const std::string& sourceIdentifier) const = 0;
  virtual std::optional<Calendar> calendar(const std::string& identifier) const = 0;
  virtual std::optional<Calendar> defaultCalendarForNewEvents() const = 0;

  // The event with that identifier (a repeating event: its first occurrence).
  virtual std::optional<Event> event(const std::string& identifier) const = 0;
  // Every event whose uid is `uid`, in any calendar.
  virtual std::vector<Event> eventsWithExternalIdentifier(const std::string& uid) const = 0;
  // Reads the event again (the same occurrence); false when it is gone.
  virtual bool refresh(Event& event) const = 0;
  // One value per occurrence that overlaps [start, end), over all calendars.
  virtual std::vector<Event> events(Instant start, Instant end) const = 0;

  // Saves a new event, or the changes of an existing one over `span`; gives the
  // event as saved (for a change of later occurrences: the first changed one).
  virtual Event save(const Event& event, Span span) = 0;
  virtual void remove(const Event& event, Span span) = 0;

  // Calls `changed` on the main thread after the store changed, by this program or
  // another, until the handle is cancelled. A burst of changes is one call.
  [[nodiscard]] virtual Cancellable onChange(std::function<void()> changed) = 0;

 protected:
  CalendarStore() = default;
  CalendarStore(const CalendarStore&) = default;
  CalendarStore& operator=(const CalendarStore&) = default;
};

}  // namespace sorrelby
