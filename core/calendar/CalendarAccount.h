#pragma once
// The accounts and calendars of the system calendar store, as the settings and the
// hidden-calendar lists show them.

#include <string>
#include <vector>

#include "core/calendar/DisplayColor.h"

namespace sorrelby {

// The kind of an account (a source of calendars). The app turns it into a display name.
enum class AccountKind { thisMac, iCloud, google, exchange, subscribed, birthdays, other };

// What the calendar service tells of one calendar.
struct CalendarInfo {
  // The identifier asked for.
  std::string id;
  std::string title;
  // The title of its account, "" when it has none.
  std::string accountTitle;
  // `other` when it has no account.
  AccountKind kind = AccountKind::other;

  friend bool operator==(const CalendarInfo&, const CalendarInfo&) = default;
};

// One account of calendars, identified by `id`.
struct CalendarAccount {
  // One calendar of an account, identified by `id`.
  struct Item {
    // The calendar identifier, the same value as AgendaEvent::calendarId.
    std::string id;
    std::string title;
    DisplayColor color;
    // The calendar allows content modifications.
    bool isWritable = false;
  };

  // The source identifier: the key by which a whole account is hidden.
  std::string id;
  std::string title;
  AccountKind kind = AccountKind::other;
  // Sorted by title; never empty.
  std::vector<Item> calendars;
};

}  // namespace sorrelby
