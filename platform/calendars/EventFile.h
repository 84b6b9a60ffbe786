#pragma once
// One iCalendar file of a calendar folder, read and changed through libical: its
// event (the first VEVENT without RECURRENCE-ID, else the first VEVENT) with the
// overrides of the same uid, the occurrences it has in a window, and the changes
// the calendar store makes to it. Whatever else the file holds (other VEVENTs,
// alarms, attendees, X- and unknown properties) is kept as it is.
//
// Times: a TZID that names a zone of the system's data is read in that zone, else
// in the file's VTIMEZONE of that name; floating times and whole days are read in
// the zone of the context (the system's zone). One file is used by one thread at a
// time: files are parsed on a worker and queried on the main thread (libical guards
// its zone cache with a lock).

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/values/Instant.h"
#include "platform/calendars/CalendarStore.h"

struct icalcomponent_impl;

namespace sorrelby {

class EventFile {
 public:
  // What reading and expanding need to know of the present.
  struct Context {
    // The system's zone (IANA name): floating times and whole days are read in it,
    // and new timed events are written in it.
    std::string zone;
    Instant now;
  };

  // Bounds of one expansion of a repeating event.
  struct Limits {
    std::size_t maxOccurrences = 5000;  // occurrences given per event and query
    std::size_t maxSteps = 200000;      // rule steps taken per event and query: what bounds its cost
  };

  struct Occurrence {
    Instant recurrenceId;  // the original start: how an occurrence is named
    Instant start;
    Instant end;  // exclusive; a whole-day occurrence ends at the midnight after its last day
    bool isAllDay = false;
    const icalcomponent_impl* component = nullptr;  // the master or the override that gives its fields
  };

  // What a change did: where the occurrence now lives.
  struct Change {
    // A change of later occurrences that split the series: the new series, to be
    // written as a new file (before this one is rewritten).
    std::unique_ptr<EventFile> newSeries;
    // The recurrence id of the changed occurrence afterwards (in the new series
    // when there is one).
    Instant recurrenceId;
  };

  // Whether the bytes hold to-dos (VTODO) and no event: a file of a to-do list.
  static bool holdsTasksOnly(std::string_view bytes);
  // Parses a file's bytes. Absent, with `reason` set, for what is no event file:
  // bytes that do not parse, a NUL byte, no VCALENDAR with a VEVENT, no UID or no
  // DTSTART in the event.
  static std::unique_ptr<EventFile> parse(std::string_view bytes, std::string* reason);
  // A new file of one event from its fields, with that uid.
  static std::unique_ptr<EventFile> create(const CalendarStore::Event& event, const std::string& uid,
                                           const Context& context);

  ~EventFile();
  EventFile(const EventFile&) = delete;
  EventFile& operator=(const EventFile&) = delete;

  const std::string& uid() const noexcept { return uid_; }
  // The event has a rule or extra dates.
  bool repeats() const;
  // Whether libical read every line as it is written: a file with lines it could not
  // read, or read as something else (a time, a day, an offset or a number it reads
  // leniently, a control character in a value), is never written back, because
  // writing would lose those lines or change what they say.
  bool intact() const noexcept { return intact_; }
  // Whether every line of the bytes reads as it is written (see intact()).
  static bool faithfullyRead(std::string_view bytes);

  // The occurrences that overlap [from, to) (a zero-length one at `from` included),
  // by start; at most limits.maxOccurrences. `complete` is set to false when the
  // rules needed more than limits.maxSteps steps, so that later ones were left out.
  std::vector<Occurrence> occurrences(Instant from, Instant to, const Context& context, const Limits& limits,
                                      bool* complete = nullptr) const;
  // The first occurrence (absent when every one was excluded).
  std::optional<Occurrence> first(const Context& context, const Limits& limits) const;
  // The occurrence of that original start, if the event still has it.
  std::optional<Occurrence> occurrence(Instant recurrenceId, const Context& context, const Limits& limits) const;

  // The store's value of an occurrence. `fileTime` is the last modification when the
  // event carries neither LAST-MODIFIED nor DTSTAMP.
  CalendarStore::Event event(const Occurrence& occurrence, const std::string& eventIdentifier,
                             const std::string& calendarIdentifier, Instant fileTime, const Context& context) const;

  // Applies the fields of `event` that differ from event.loaded to the occurrence
  // event.occurrenceDate over `span`. Throws CalendarStoreError: "event_not_found"
  // when the occurrence is gone, "invalid_dates" for an end before the start.
  Change change(const CalendarStore::Event& event, CalendarStore::Span span, const std::string& newUid,
                const Context& context, const Limits& limits);
  // Removes the occurrence over `span`. True when the whole event goes (its
  // components are then removed from the file); throws "event_not_found" when the
  // occurrence is gone.
  bool remove(Instant recurrenceId, CalendarStore::Span span, const Context& context, const Limits& limits);
  // Whether the file still holds a VEVENT (after the whole event was removed).
  bool holdsEvents() const;

  // The file's text.
  std::string text() const;

 private:
  struct Series;
  explicit EventFile(icalcomponent_impl* root);
  bool index(std::string* reason);
  Series series(const Context& context) const;
  // Ends this series before `recurrenceId` and gives the rest as a new series with that uid.
  std::unique_ptr<EventFile> splitAt(double recurrenceId, const std::string& newUid, const Context& context,
                                     const Limits& limits);

  icalcomponent_impl* root_ = nullptr;
  icalcomponent_impl* master_ = nullptr;
  std::vector<icalcomponent_impl*> overrides_;
  // Zones of the file taken out of it because libical could not use them in bounded work.
  std::vector<icalcomponent_impl*> setAside_;
  std::string uid_;
  bool intact_ = true;
};

// The text with control characters other than tab and line feed dropped and
// ill-formed UTF-8 replaced: what the store writes into a file.
std::string writableText(std::string_view text);

}  // namespace sorrelby
