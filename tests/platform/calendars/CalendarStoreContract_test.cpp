// What the calendar service relies on, held by both stores: the folders store and
// the fake the service's tests use.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/calendars/VdirCalendarStore.h"
#include "tests/platform/calendars/FolderReads.h"
#include "tests/support/FakeCalendarStore.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MemoryUserDefaults.h"
#include "tests/support/QtEvents.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace calendar_store_contract_test {

using Event = CalendarStore::Event;
using Span = CalendarStore::Span;
using Status = CalendarStore::AuthorizationStatus;

const Instant jan5 = FakeClock::defaultStart;  // 2026-01-05 09:00 UTC

// One writable calendar "home"; access as asked.
struct VdirWorld {
  explicit VdirWorld(bool access) : clock(jan5, "Europe/Paris", &main) {
    coreApplication();
    std::filesystem::create_directories(folder.path() / "home");
    writeFile(folder.path() / "home" / "displayname", "Home");
    defaults.set(VdirCalendarStore::rootKey, folder.path().string());
    if (access) defaults.set(VdirCalendarStore::accessKey, true);
    store = std::make_unique<VdirCalendarStore>(defaults, clock, main);
    waitForFolderReads(*store, main);
  }
  std::string home() const { return "vdir:home"; }
  void runLater() {
    processEventsUntil([&] { return clock.pendingTimers() > 0 || main.pending() > 0; }, std::chrono::seconds(1));
    clock.advance(5);
    waitForFolderReads(*store, main);
  }

  TempFolder folder;
  FakeMainExecutor main;
  FakeClock clock;
  MemoryUserDefaults defaults;
  std::unique_ptr<VdirCalendarStore> store;
};

struct FakeWorld {
  explicit FakeWorld(bool access) : store(std::make_unique<FakeCalendarStore>(main, access ? Status::fullAccess : Status::notDetermined)) {
    store->addSource({"local", "This computer", CalendarStore::SourceType::local});
    store->addCalendar({"home", "Home", {}, true, "local"});
  }
  std::string home() const { return "home"; }
  void runLater() { main.runPosted(); }

  FakeMainExecutor main;
  std::unique_ptr<FakeCalendarStore> store;
};

template <class World>
class CalendarStoreContract : public ::testing::Test {
 protected:
  Event draft(const std::string& title, Instant start, Instant end) {
    Event event;
    event.calendarIdentifier = world.home();
    event.title = title;
    event.start = start;
    event.end = end;
    return event;
  }
  std::string codeOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const CalendarStoreError& error) {
      return error.code();
    }
    return "";
  }

  World world{true};
};

using Worlds = ::testing::Types<VdirWorld, FakeWorld>;
class WorldNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, VdirWorld> ? "Vdir" : "Fake";
  }
};
TYPED_TEST_SUITE(CalendarStoreContract, Worlds, WorldNames);

TYPED_TEST(CalendarStoreContract, ASavedEventIsFoundEveryWay) {
  CalendarStore& store = *this->world.store;
  const Event saved = store.save(this->draft("Dentist", jan5, jan5.adding(3600)), Span::thisEvent);
  EXPECT_FALSE(saved.eventIdentifier.empty());
  EXPECT_FALSE(saved.externalIdentifier.empty());
  EXPECT_EQ(saved.calendarIdentifier, this->world.home());
  EXPECT_EQ(saved.title, "Dentist");
  EXPECT_EQ(saved.start, jan5);
  EXPECT_EQ(saved.occurrenceDate, jan5);
  EXPECT_FALSE(saved.hasRecurrenceRules);
  EXPECT_EQ(saved.loaded, saved.fields());
  EXPECT_EQ(store.event(saved.eventIdentifier), saved);
  EXPECT_EQ(store.eventsWithExternalIdentifier(saved.externalIdentifier), std::vector<Event>{saved});
  EXPECT_EQ(store.events(jan5.adding(-60), jan5.adding(60)), std::vector<Event>{saved});
  EXPECT_TRUE(store.events(jan5.adding(3600), jan5.adding(7200)).empty());
  Event copy = saved;
  EXPECT_TRUE(store.refresh(copy));
  EXPECT_EQ(copy, saved);
}

TYPED_TEST(CalendarStoreContract, ChangesAndRemovals) {
  CalendarStore& store = *this->world.store;
  Event event = store.save(this->draft("Dentist", jan5, jan5.adding(3600)), Span::thisEvent);
  event.title = "Dentist, Dr Roux";
  event.location = "Lyon";
  event.start = jan5.adding(86400);
  event.end = jan5.adding(86400 + 1800);
  const Event changed = store.save(event, Span::thisEvent);
  EXPECT_EQ(changed.eventIdentifier, event.eventIdentifier);
  EXPECT_EQ(changed.fields(), event.fields());
  EXPECT_EQ(changed.loaded, changed.fields());
  EXPECT_EQ(store.event(event.eventIdentifier)->location, "Lyon");

  store.remove(changed, Span::thisEvent);
  EXPECT_EQ(store.event(event.eventIdentifier), std::nullopt);
  Event gone = changed;
  EXPECT_FALSE(store.refresh(gone));
  EXPECT_EQ(this->codeOf([&] { store.remove(changed, Span::thisEvent); }), CalendarStoreError::eventNotFound);
  EXPECT_EQ(this->codeOf([&] { store.save(changed, Span::thisEvent); }), CalendarStoreError::eventNotFound);
}

TYPED_TEST(CalendarStoreContract, Refusals) {
  CalendarStore& store = *this->world.store;
  Event nowhere = this->draft("x", jan5, jan5);
  nowhere.calendarIdentifier = "no such calendar";
  EXPECT_EQ(this->codeOf([&] { store.save(nowhere, Span::thisEvent); }), CalendarStoreError::calendarNotFound);
  EXPECT_EQ(this->codeOf([&] { store.save(this->draft("x", jan5, jan5.adding(-1)), Span::thisEvent); }),
            CalendarStoreError::invalidDates);
  EXPECT_TRUE(store.events(jan5.adding(-86400), jan5.adding(86400)).empty());
}

TYPED_TEST(CalendarStoreContract, OwnSavesAreOneChange) {
  CalendarStore& store = *this->world.store;
  int changes = 0;
  Cancellable observer = store.onChange([&] { ++changes; });
  store.save(this->draft("One", jan5, jan5), Span::thisEvent);
  store.save(this->draft("Two", jan5, jan5), Span::thisEvent);
  EXPECT_EQ(changes, 0);  // never inside the call
  this->world.runLater();
  EXPECT_EQ(changes, 1);
  observer.cancel();
  store.save(this->draft("Three", jan5, jan5), Span::thisEvent);
  this->world.runLater();
  EXPECT_EQ(changes, 1);
}

TYPED_TEST(CalendarStoreContract, NothingWithoutAccessUntilItIsGranted) {
  TypeParam closed(false);
  CalendarStore& store = *closed.store;
  EXPECT_EQ(store.authorizationStatus(), Status::notDetermined);
  EXPECT_TRUE(store.sources().empty());
  EXPECT_EQ(store.calendar(closed.home()), std::nullopt);
  EXPECT_EQ(store.defaultCalendarForNewEvents(), std::nullopt);
  Event draft = this->draft("x", jan5, jan5);
  draft.calendarIdentifier = closed.home();
  EXPECT_EQ(this->codeOf([&] { store.save(draft, Span::thisEvent); }), CalendarStoreError::noAccess);

  std::optional<bool> answer;
  store.requestFullAccess([&](bool granted) { answer = granted; });
  EXPECT_EQ(answer, std::nullopt);
  closed.runLater();
  EXPECT_EQ(answer, true);
  EXPECT_EQ(store.authorizationStatus(), Status::fullAccess);
  EXPECT_EQ(store.calendar(closed.home())->title, "Home");
  EXPECT_EQ(store.defaultCalendarForNewEvents()->identifier, closed.home());
  EXPECT_EQ(store.save(draft, Span::thisEvent).title, "x");
}

// The fake's own powers, which the service's tests use.
TEST(FakeCalendarStore, RefusesLosesAndAnswersLater) {
  FakeMainExecutor main;
  FakeCalendarStore store(main, Status::notDetermined);
  store.addCalendar({"home", "Home", {}, true, "local"});
  store.answerRequests(true, /*later=*/true);
  std::optional<bool> answer;
  store.requestFullAccess([&](bool granted) { answer = granted; });
  main.runPosted();
  EXPECT_EQ(answer, std::nullopt);
  EXPECT_EQ(store.heldRequests(), 1u);
  store.answerAccess(false);
  main.runPosted();
  EXPECT_EQ(answer, false);
  EXPECT_EQ(store.authorizationStatus(), Status::denied);
  store.setStatus(Status::fullAccess);

  // Occurrences given by the test; one changed for later ones.
  Event weekly;
  weekly.eventIdentifier = "w";
  weekly.calendarIdentifier = "home";
  weekly.hasRecurrenceRules = true;
  for (int week = 0; week < 3; ++week) {
    weekly.start = jan5.adding(week * 7 * 86400.0);
    weekly.end = weekly.start.adding(3600);
    weekly.occurrenceDate = weekly.start;
    store.addEvent(weekly);
  }
  Event second = store.events(jan5.adding(7 * 86400 - 1), jan5.adding(7 * 86400 + 1)).at(0);
  second.title = "Later";
  second.start = second.start.adding(3600);
  second.end = second.end.adding(3600);
  store.save(second, Span::futureEvents);
  const auto all = store.storedEvents();
  EXPECT_EQ(all[0].title, "");
  EXPECT_EQ(all[2].title, "Later");
  EXPECT_EQ(all[2].start, jan5.adding(14 * 86400 + 3600));
  EXPECT_EQ(store.calls().back().span, Span::futureEvents);

  store.refuseSaves(CalendarStoreError::readOnly);
  EXPECT_THROW(store.save(second, Span::thisEvent), CalendarStoreError);
  store.refuseSaves(std::nullopt);
  store.setUnreadable("w");
  EXPECT_THROW(store.event("w"), CalendarStoreError);
  store.setUnreadable("w", false);
  int changes = 0;
  Cancellable observer = store.onChange([&] { ++changes; });
  main.runPosted();
  changes = 0;
  store.loseCalendar("home");
  EXPECT_EQ(store.event("w"), std::nullopt);
  EXPECT_EQ(changes, 0);
  store.fireChange();
  main.runPosted();
  EXPECT_EQ(changes, 1);
}

}  // namespace calendar_store_contract_test
}  // namespace sorrelby
