#pragma once
// The core's interface to a system calendar, through which the copy pass finds,
// writes, moves and removes the copies of the program's own events. Every call
// runs on the caller's thread and returns before the pass goes on.

#include <optional>
#include <string>

#include "core/calendar/CopyPass.h"
#include "core/state/Event.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

class SystemAgenda {
 public:
  virtual ~SystemAgenda() = default;

  // Writes a new copy of `event` into the calendar `calendarId`: its local id, its
  // uid when the calendar gives one, and the calendar that holds it (the requested
  // one when the store names none). Absent when no copy could be written.
  virtual std::optional<CopyPass::Written> writeCopy(const Event& event, const std::string& calendarId) = 0;

  // Moves the copy to the day and start time (absent: a whole-day copy). True only
  // when the copy now starts there and the change is saved.
  virtual bool moveCopy(const std::string& localId, CalendarDate date, const std::optional<std::string>& time) = 0;

  // Removes the copy if it exists; a failure is not reported.
  virtual void removeCopy(const std::string& localId) = 0;

  // The copy looked up by its local id and, failing that, by its uid; no copy when
  // neither finds it (never an error). `calendarVisible` tells whether the found
  // copy's calendar, or with no copy `calendarId`, exists and can be read.
  //
  // An agenda that cannot read the calendar (no access, the store unreadable, the
  // read failed) must answer no copy AND calendarVisible false, never a missing
  // copy in a visible calendar: the pass takes a copy missing from a visible
  // calendar for a deletion by the user and deletes the program's event after it.
  virtual CopyPass::Found findCopy(const std::optional<std::string>& localId, const std::optional<std::string>& uid,
                                   const std::optional<std::string>& calendarId) = 0;

 protected:
  SystemAgenda() = default;
  SystemAgenda(const SystemAgenda&) = default;
  SystemAgenda& operator=(const SystemAgenda&) = default;
};

}  // namespace sorrelby
