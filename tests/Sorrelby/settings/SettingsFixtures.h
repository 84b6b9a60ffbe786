#pragma once
// The calendars of the settings tabs' tests, in the fake store behind the real
// calendar service: this computer's account (its "a-home" is the default calendar,
// the first writable id), an iCloud account with a writable and a read-only calendar,
// and a subscribed account whose only calendar is read-only.

#include "tests/support/FakeCalendarStore.h"

namespace sorrelby {

inline void addSettingsCalendars(FakeCalendarStore& store) {
  using Type = CalendarStore::SourceType;
  store.addSource({"src-local", "On this computer", Type::local});
  store.addSource({"src-icloud", "iCloud", Type::mobileMe});
  store.addSource({"src-feeds", "Feeds", Type::subscribed});
  store.addCalendar({"a-home", "Home", DisplayColor{200, 40, 40, 255}, true, "src-local"});
  store.addCalendar({"b-family", "Family.", DisplayColor{40, 120, 200, 255}, true, "src-icloud"});
  store.addCalendar({"c-shared", "Shared", DisplayColor{40, 160, 80, 255}, false, "src-icloud"});
  store.addCalendar({"d-holidays", "Holidays", DisplayColor{120, 120, 120, 255}, false, "src-feeds"});
}

}  // namespace sorrelby
