#pragma once
// What the calendar service's tests share: a store that passes every call on to the
// fake and counts them (and can make an event stop refreshing, as one deleted behind
// the service's back), instants written as UTC, and a fixture with the fake store,
// the service, Paris as the current zone and French as the locale.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Sorrelby/resources/SlotRules.h"
#include "Sorrelby/services/CalendarService.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/support/FakeCalendarStore.h"
#include "tests/support/FakeClock.h"

namespace sorrelby {

class CountingStore final : public CalendarStore {
 public:
  explicit CountingStore(CalendarStore& inner) : inner_(inner) {}

  // Every call made since the start, authorization status included.
  std::size_t calls = 0;
  // Identifiers whose refresh answers that the event is gone.
  std::set<std::string> gone;

  AuthorizationStatus authorizationStatus() const override { return count(), inner_.authorizationStatus(); }
  void requestFullAccess(std::function<void(bool)> done) override {
    count();
    inner_.requestFullAccess(std::move(done));
  }
  std::vector<Source> sources() const override { return count(), inner_.sources(); }
  std::vector<Calendar> calendars(const std::string& source) const override {
    return count(), inner_.calendars(source);
  }
  std::optional<Calendar> calendar(const std::string& id) const override { return count(), inner_.calendar(id); }
  std::optional<Calendar> defaultCalendarForNewEvents() const override {
    return count(), inner_.defaultCalendarForNewEvents();
  }
  std::optional<Event> event(const std::string& id) const override { return count(), inner_.event(id); }
  std::vector<Event> eventsWithExternalIdentifier(const std::string& uid) const override {
    return count(), inner_.eventsWithExternalIdentifier(uid);
  }
  bool refresh(Event& event) const override {
    count();
    return !gone.contains(event.eventIdentifier) && inner_.refresh(event);
  }
  std::vector<Event> events(Instant start, Instant end) const override {
    return count(), inner_.events(start, end);
  }
  Event save(const Event& event, Span span) override { return count(), inner_.save(event, span); }
  void remove(const Event& event, Span span) override {
    count();
    inner_.remove(event, span);
  }
  Cancellable onChange(std::function<void()> changed) override { return inner_.onChange(std::move(changed)); }

 private:
  void count() const { ++const_cast<CountingStore*>(this)->calls; }
  CalendarStore& inner_;
};

inline Instant utc(int year, unsigned month, unsigned day, int hour, int minute, int second = 0) {
  using namespace std::chrono;
  const auto moment = sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}} +
                      hours{hour} + minutes{minute} + seconds{second};
  return Instant::fromSeconds(static_cast<double>(moment.time_since_epoch().count()));
}

// A wall time in Paris in winter (UTC+1), where the tests' January days lie.
inline Instant parisWinter(int year, unsigned month, unsigned day, int hour, int minute, int second = 0) {
  return utc(year, month, day, hour, minute, second).adding(-3600);
}

inline CalendarDate date(int year, int month, int day) { return CalendarDate::fromYearMonthDay(year, month, day); }

inline SlotRules testSlotRules() {
  SlotRules rules;
  rules.stepMinutes = 15;
  rules.durationMinutes = 60;
  rules.defaultStart = WallTime{9 * 60};
  return rules;
}

class CalendarServiceTest : public ::testing::Test {
 protected:
  static constexpr const char* home = "cal-home";
  static constexpr const char* work = "cal-work";
  static constexpr const char* holidays = "cal-holidays";  // read-only

  CalendarServiceTest() { addCalendars(fake); }

  static void addCalendars(FakeCalendarStore& store) {
    store.addSource({"src-local", "Sur cet ordinateur", CalendarStore::SourceType::local});
    store.addCalendar({home, "Maison", DisplayColor{200, 40, 40, 255}, true, "src-local"});
    store.addCalendar({work, "Travail", DisplayColor{40, 40, 200, 255}, true, "src-local"});
    store.addCalendar({holidays, "Jours f\xC3\xA9ri\xC3\xA9s", DisplayColor{0, 160, 0, 255}, false, "src-local"});
  }

  // A timed event of the fake store.
  CalendarStore::Event addTimed(const std::string& title, Instant start, Instant end,
                                const std::string& calendar = home) {
    CalendarStore::Event event;
    event.calendarIdentifier = calendar;
    event.title = title;
    event.start = start;
    event.end = end;
    return fake.addEvent(event);
  }

  // The service's own saves, as the fake recorded them.
  std::vector<CalendarStore::Event> saved() const {
    std::vector<CalendarStore::Event> events;
    for (const auto& call : fake.calls()) {
      if (call.kind == FakeCalendarStore::Call::Kind::save) events.push_back(*call.event);
    }
    return events;
  }

  CalendarScope zone{"Europe/Paris"};
  LocaleScope locale{"fr_FR"};
  FakeMainExecutor main;
  FakeCalendarStore fake{main};
  CountingStore store{fake};
  CalendarService service{store, main, testSlotRules()};
};

}  // namespace sorrelby
