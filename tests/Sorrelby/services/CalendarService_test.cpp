// The calendar service over the fake store: the cut into days, access, accounts,
// the writes and the placement of a minute on days with a clock change.

#include "Sorrelby/services/CalendarService.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Sorrelby/formatting/DateBridges.h"
#include "tests/Sorrelby/services/ServiceFixtures.h"

namespace sorrelby {
namespace calendar_service_test {

using Event = CalendarStore::Event;
using Span = CalendarService::Span;

struct Piece {
  CalendarDate day;
  std::int64_t start;
  std::int64_t end;
  friend bool operator==(const Piece&, const Piece&) = default;
};

std::ostream& operator<<(std::ostream& out, const Piece& piece) {
  return out << piece.day.description() << " " << piece.start << "-" << piece.end;
}

std::vector<Piece> piecesOf(const std::map<CalendarDate, std::vector<AgendaEvent>>& byDay) {
  std::vector<Piece> pieces;
  for (const auto& [day, events] : byDay) {
    for (const auto& event : events) {
      EXPECT_EQ(event.day, day);
      pieces.push_back({event.day, event.start.minutes, event.end.minutes});
    }
  }
  return pieces;
}

TEST_F(CalendarServiceTest, CutsEventsIntoPiecesPerDay) {
  struct Case {
    const char* what;
    Instant start;
    Instant end;
    bool isAllDay;
    std::vector<Piece> pieces;
  };
  const CalendarDate d5 = date(2026, 1, 5), d6 = date(2026, 1, 6), d7 = date(2026, 1, 7);
  const Case cases[] = {
      {"22:00 to midnight", parisWinter(2026, 1, 5, 22, 0), parisWinter(2026, 1, 6, 0, 0), false, {{d5, 1320, 1440}}},
      {"22:00 to 02:00", parisWinter(2026, 1, 5, 22, 0), parisWinter(2026, 1, 6, 2, 0), false,
       {{d5, 1320, 1440}, {d6, 0, 120}}},
      {"begun before the window", parisWinter(2026, 1, 4, 10, 0), parisWinter(2026, 1, 5, 8, 0), false,
       {{d5, 0, 480}}},
      // The 6th is not asked for, but lies between the days asked for.
      {"over a middle day", parisWinter(2026, 1, 5, 10, 0), parisWinter(2026, 1, 7, 9, 0), false,
       {{d5, 600, 1440}, {d6, 0, 1440}, {d7, 0, 540}}},
      {"zero length at midnight", parisWinter(2026, 1, 6, 0, 0), parisWinter(2026, 1, 6, 0, 0), false, {}},
      {"zero length at 10:00", parisWinter(2026, 1, 6, 10, 0), parisWinter(2026, 1, 6, 10, 0), false,
       {{d6, 600, 600}}},
      {"ending where the window starts", parisWinter(2026, 1, 4, 20, 0), parisWinter(2026, 1, 5, 0, 0), false, {}},
      {"running past the window", parisWinter(2026, 1, 7, 23, 0), parisWinter(2026, 1, 8, 1, 0), false,
       {{d7, 1380, 1440}}},
      {"seconds dropped", parisWinter(2026, 1, 6, 9, 59, 59), parisWinter(2026, 1, 6, 10, 30, 30), false,
       {{d6, 599, 630}}},
      // A whole day as the store gives it (to the last second of the day), cut by its instants.
      {"a whole day", parisWinter(2026, 1, 6, 0, 0), parisWinter(2026, 1, 6, 23, 59, 59), true, {{d6, 0, 1439}}},
  };
  for (const Case& c : cases) {
    FakeCalendarStore alone(main);
    addCalendars(alone);
    Event event;
    event.calendarIdentifier = home;
    event.start = c.start;
    event.end = c.end;
    event.isAllDay = c.isAllDay;
    alone.addEvent(event);
    CalendarService cutter(alone, main, testSlotRules());
    EXPECT_EQ(piecesOf(cutter.agendaEventsByDay({d5, d7})), c.pieces) << c.what;
  }
}

TEST_F(CalendarServiceTest, CutsByWallClockOnClockChangeDays) {
  const CalendarDate spring = date(2024, 3, 31), autumn = date(2024, 10, 27), after = date(2024, 10, 28);
  // 01:30 to 03:30 on 31 March is one hour; 02:30 summer time to 02:30 winter time on 27 October too.
  addTimed("Printemps", utc(2024, 3, 31, 0, 30), utc(2024, 3, 31, 1, 30));
  addTimed("Automne", utc(2024, 10, 27, 0, 30), utc(2024, 10, 27, 1, 30));
  addTimed("Minuit", utc(2024, 10, 27, 22, 30), utc(2024, 10, 27, 23, 30));
  EXPECT_EQ(piecesOf(service.agendaEventsByDay({spring})), (std::vector<Piece>{{spring, 90, 210}}));
  EXPECT_EQ(piecesOf(service.agendaEventsByDay({autumn, after})),
            (std::vector<Piece>{{autumn, 150, 150}, {autumn, 1410, 1440}, {after, 0, 30}}));
}

TEST_F(CalendarServiceTest, PiecesShareTheEventsFieldsAndDifferInIdAndDay) {
  const Instant start = parisWinter(2026, 1, 5, 22, 0);
  Event event;
  event.calendarIdentifier = home;
  event.title = "Train de nuit";
  event.location = "";
  event.start = start;
  event.end = parisWinter(2026, 1, 6, 2, 0);
  fake.addEvent(event);
  addTimed("", parisWinter(2026, 1, 5, 9, 0), parisWinter(2026, 1, 5, 10, 0), holidays);
  addTimed("Orphan", parisWinter(2026, 1, 5, 11, 0), parisWinter(2026, 1, 5, 12, 0), "cal-gone");

  const auto byDay = service.agendaEventsByDay({date(2026, 1, 5), date(2026, 1, 6)});
  ASSERT_EQ(byDay.at(date(2026, 1, 5)).size(), 3u);
  ASSERT_EQ(byDay.at(date(2026, 1, 6)).size(), 1u);
  const AgendaEvent& holiday = byDay.at(date(2026, 1, 5))[0];
  const AgendaEvent& orphan = byDay.at(date(2026, 1, 5))[1];
  const AgendaEvent& first = byDay.at(date(2026, 1, 5))[2];
  const AgendaEvent& second = byDay.at(date(2026, 1, 6))[0];

  EXPECT_EQ(first.id(), "fake-1-1767646800.0-2026-01-05");
  EXPECT_EQ(second.id(), "fake-1-1767646800.0-2026-01-06");
  EXPECT_EQ((std::pair{first.start, first.end}), (std::pair{WallTime{22 * 60}, WallTime{1440}}));
  EXPECT_EQ((std::pair{second.start, second.end}), (std::pair{WallTime{0}, WallTime{2 * 60}}));
  for (const AgendaEvent* piece : {&first, &second}) {
    EXPECT_EQ(piece->eventIdentifier(), "fake-1");
    EXPECT_EQ(piece->title(), "Train de nuit");
    EXPECT_EQ(piece->externalId(), "uid-fake-1");
    EXPECT_EQ(piece->location(), std::optional<std::string>(""));  // an empty location stays empty
    EXPECT_EQ(piece->occurrenceStart, start);
    EXPECT_EQ(piece->occurrenceEnd, parisWinter(2026, 1, 6, 2, 0));
    EXPECT_EQ(piece->calendarId(), home);
    EXPECT_EQ(piece->calendarColor, (DisplayColor{200, 40, 40, 255}));
    EXPECT_TRUE(piece->isEditable);
    EXPECT_FALSE(piece->isRecurring);
  }
  EXPECT_EQ(holiday.title(), "");
  EXPECT_FALSE(holiday.isEditable);
  EXPECT_EQ(holiday.calendarColor, (DisplayColor{0, 160, 0, 255}));
  // An event whose calendar the store no longer knows: gray, not editable.
  EXPECT_EQ(orphan.calendarId(), "cal-gone");
  EXPECT_EQ(orphan.calendarColor, CalendarService::gray);
  EXPECT_FALSE(orphan.isEditable);

  // A piece kept after its listing is gone reads the same, as does a whole occurrence.
  const auto [kept, whole] = [&] {
    const auto listing = service.agendaEventsByDay({date(2026, 1, 6)});
    const auto occurrences = service.eventsBetween(start, start.adding(1));
    return std::pair{listing.at(date(2026, 1, 6)).front(), occurrences.front()};
  }();
  EXPECT_EQ(kept, second);
  EXPECT_EQ(whole.id(), "fake-1-1767646800.0");
  EXPECT_EQ(whole.texts(), second.texts());
}

// Each piece takes the colour of its own calendar, among many whose identifiers
// differ only in the middle, or only in their length, met in turn.
TEST_F(CalendarServiceTest, EachPieceTakesItsOwnCalendarAmongLookalikes) {
  std::vector<std::string> calendars;
  for (int i = 0; i < 12; ++i) calendars.push_back("calendar-of-" + std::string(1, char('a' + i)) + "-the-family");
  calendars.push_back("cal");
  calendars.push_back("cal ");
  calendars.push_back("calendar");
  calendars.push_back("calendar-");
  for (std::size_t i = 0; i < calendars.size(); ++i) {
    fake.addCalendar({calendars[i], calendars[i], DisplayColor{std::uint8_t(i), 0, 0, 255}, i % 2 == 0, "src-local"});
  }
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < calendars.size(); ++i) {
      const std::size_t which = (i * 7 + static_cast<std::size_t>(round)) % calendars.size();
      const Instant at = parisWinter(2026, 1, 5, 8, 0).adding(static_cast<double>(round * 100 + i) * 60);
      addTimed("E", at, at.adding(60), calendars[which]);
    }
  }
  const auto byDay = service.agendaEventsByDay({date(2026, 1, 5)});
  ASSERT_EQ(byDay.at(date(2026, 1, 5)).size(), 3 * calendars.size());
  for (const AgendaEvent& piece : byDay.at(date(2026, 1, 5))) {
    const auto index = static_cast<std::size_t>(
        std::find(calendars.begin(), calendars.end(), piece.calendarId()) - calendars.begin());
    ASSERT_LT(index, calendars.size());
    EXPECT_EQ(piece.calendarColor, (DisplayColor{std::uint8_t(index), 0, 0, 255})) << piece.calendarId();
    EXPECT_EQ(piece.isEditable, index % 2 == 0) << piece.calendarId();
  }
}

TEST_F(CalendarServiceTest, WholeOccurrencesBetweenTwoInstants) {
  addTimed("Nuit", parisWinter(2026, 1, 5, 22, 0), parisWinter(2026, 1, 6, 2, 0));
  const auto events = service.eventsBetween(parisWinter(2026, 1, 1, 0, 0), parisWinter(2027, 1, 1, 0, 0));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].id(), "fake-1-1767646800.0");
  EXPECT_EQ(events[0].day, date(2026, 1, 5));
  EXPECT_EQ(events[0].start, WallTime{1320});
  EXPECT_EQ(events[0].end, WallTime{120});  // on the day the end falls, smaller than the start
}

TEST(CalendarServiceZones, DaysAndMinutesAgreeWithTheCalendarEverywhere) {
  // Thousands of instants over two years, across every clock change, in zones with
  // whole-hour, half-hour and no changes, read by the listing and by the calendar.
  for (const char* zoneId : {"Europe/Paris", "America/New_York", "Australia/Lord_Howe", "Asia/Kolkata"}) {
    CalendarScope zone(zoneId);
    const Calendar calendar = Calendar::current();
    FakeMainExecutor main;
    FakeCalendarStore store(main);
    store.addCalendar({"c", "C", DisplayColor{}, true, "s"});
    const Instant from = utc(2024, 1, 1, 0, 0);
    const Instant to = utc(2026, 1, 1, 0, 0);
    for (Instant at = from; at < to; at = at.adding(19997.5)) {
      CalendarStore::Event event;
      event.calendarIdentifier = "c";
      event.start = at;
      event.end = at.adding(5400);
      store.addEvent(event);
    }
    CalendarService service(store, main, testSlotRules());
    const auto events = service.eventsBetween(from, to);
    ASSERT_EQ(events.size(), store.storedEvents().size()) << zoneId;
    for (const AgendaEvent& event : events) {
      ASSERT_EQ(event.day, calendarDateOf(event.occurrenceStart, calendar)) << zoneId << " " << event.id();
      ASSERT_EQ(event.start, wallTimeOf(event.occurrenceStart, calendar)) << zoneId << " " << event.id();
      ASSERT_EQ(event.end, wallTimeOf(event.occurrenceEnd, calendar)) << zoneId << " " << event.id();
    }
  }
}

TEST_F(CalendarServiceTest, EmptyOrReversedWindowsAskTheStoreNothing) {
  addTimed("Rendez-vous", parisWinter(2026, 1, 5, 10, 0), parisWinter(2026, 1, 5, 11, 0));
  const std::size_t before = store.calls;
  EXPECT_TRUE(service.agendaEventsByDay({date(2026, 1, 7), date(2026, 1, 5)}).empty());
  EXPECT_TRUE(service.agendaEventsByDay({}).empty());
  const Instant at = parisWinter(2026, 1, 5, 10, 0);
  EXPECT_TRUE(service.eventsBetween(at, at).empty());
  EXPECT_TRUE(service.eventsBetween(at.adding(60), at).empty());
  EXPECT_EQ(store.calls, before);
}

TEST(SecondsText, ShortestRoundTripInPlainNotation) {
  const std::pair<double, const char*> cases[] = {
      {30, "30.0"},   {2.5, "2.5"}, {-1.5, "-1.5"}, {1.7e9, "1700000000.0"}, {0, "0.0"},
      {0.1, "0.1"}, {1767646800.125, "1767646800.125"}, {-86400, "-86400.0"}, {1e22, "10000000000000000000000.0"},
      // Whole seconds of one to sixteen digits, and the first beyond them.
      {7, "7.0"}, {-9, "-9.0"}, {10, "10.0"}, {99, "99.0"}, {100, "100.0"}, {-101, "-101.0"},
      {8999999999999999, "8999999999999999.0"}, {-8999999999999999, "-8999999999999999.0"},
      {9e15, "9000000000000000.0"}, {-0.0, "-0.0"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(secondsText(Instant::fromSeconds(seconds)), text) << seconds;
}

// ---- Access ----

TEST_F(CalendarServiceTest, WithoutAccessEveryListingIsEmptyAndNothingIsAsked) {
  const Event event = addTimed("Rendez-vous", parisWinter(2026, 1, 5, 10, 0), parisWinter(2026, 1, 5, 11, 0));
  for (auto status : {CalendarStore::AuthorizationStatus::notDetermined, CalendarStore::AuthorizationStatus::denied}) {
    fake.setStatus(status);
    CalendarService locked(store, main, testSlotRules());
    EXPECT_NE(locked.access(), CalendarService::Access::granted);
    const std::size_t before = store.calls;
    AgendaEvent shown;
    shown.edit().eventIdentifier = event.eventIdentifier;
    shown.occurrenceStart = event.start;
    shown.occurrenceEnd = event.end;
    EventDraft draft{"Nouveau", event.start, event.end, false, "", std::string(home)};

    EXPECT_TRUE(locked.agendaEventsByDay({date(2026, 1, 5)}).empty());
    EXPECT_TRUE(locked.eventsBetween(event.start, event.end).empty());
    EXPECT_TRUE(locked.accounts().empty());
    EXPECT_EQ(locked.calendarInfo(home), std::nullopt);
    EXPECT_EQ(locked.defaultCalendarId(), std::nullopt);
    EXPECT_FALSE(locked.hasCalendar(home));
    EXPECT_FALSE(locked.isWritable(home));
    EXPECT_EQ(locked.findBookingEvent(event.eventIdentifier, event.externalIdentifier), std::nullopt);
    EXPECT_FALSE(locked.lookUpBookingEvent(event.eventIdentifier, std::nullopt).readable);
    EXPECT_EQ(locked.addEvent(draft), std::nullopt);
    EXPECT_FALSE(locked.saveEvent(draft, shown, Span::thisEvent));
    EXPECT_FALSE(locked.moveOccurrence(shown, event.start, event.end, false));
    EXPECT_EQ(locked.addBookingEvent("RDV", date(2026, 1, 5), 600, 30, std::nullopt, home), std::nullopt);
    EXPECT_EQ(locked.writeEvent("Copie", std::nullopt, std::nullopt, event.start, event.end, false, home),
              std::nullopt);
    EXPECT_EQ(store.calls, before) << static_cast<int>(status);

    // These reach the store anyway, which finds nothing without access.
    EXPECT_EQ(locked.eventCalendarId(event.eventIdentifier), std::nullopt);
    EXPECT_FALSE(locked.moveEvent(event.eventIdentifier, date(2026, 1, 6), 600, 60));
    EXPECT_FALSE(locked.deleteEvent(shown, Span::thisEvent));
    locked.removeEvent(event.eventIdentifier);
    EXPECT_GT(store.calls, before);
  }
  EXPECT_TRUE(saved().empty());
  EXPECT_EQ(fake.storedEvents().size(), 1u);
}

TEST_F(CalendarServiceTest, AccessRequestReadsTheStatusAgainThenCompletesOnce) {
  fake.setStatus(CalendarStore::AuthorizationStatus::notDetermined);
  fake.answerRequests(true, /*later=*/true);
  CalendarService asking(store, main, testSlotRules());
  EXPECT_EQ(asking.access(), CalendarService::Access::notDetermined);
  int completions = 0;
  asking.requestAccess([&] {
    EXPECT_EQ(asking.access(), CalendarService::Access::granted);
    ++completions;
  });
  main.runPosted();
  EXPECT_EQ(completions, 0);  // the answer is not in yet
  fake.answerAccess(true);
  main.runPosted();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(asking.access(), CalendarService::Access::granted);

  // A refusal is read as denied; a service gone by the answer still completes.
  fake.answerRequests(false, true);
  auto leaving = std::make_unique<CalendarService>(store, main, testSlotRules());
  leaving->requestAccess([&] { ++completions; });
  leaving.reset();
  fake.answerAccess(false);
  main.runPosted();
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(asking.access(), CalendarService::Access::granted);  // read only at its own requests
  EXPECT_EQ(fake.authorizationStatus(), CalendarStore::AuthorizationStatus::denied);
}

TEST(CalendarServiceAccess, RawTextsAreTheCaseNames) {
  using Access = CalendarService::Access;
  for (auto access : {Access::notDetermined, Access::granted, Access::denied}) {
    EXPECT_EQ(accessFromRawText(rawText(access)), access);
  }
  EXPECT_EQ(rawText(Access::notDetermined), "notDetermined");
  EXPECT_EQ(accessFromRawText("Granted"), std::nullopt);
  EXPECT_EQ(accessFromRawText(""), std::nullopt);
}

TEST_F(CalendarServiceTest, TellsEveryStoreChangeItsOwnSavesIncluded) {
  int changes = 0;
  service.setOnChange([&] { ++changes; });
  fake.fireChange();
  main.runPosted();
  EXPECT_EQ(changes, 1);
  ASSERT_TRUE(service.addBookingEvent("RDV", date(2026, 1, 6), 600, 30, std::nullopt, home));
  main.runPosted();
  EXPECT_EQ(changes, 2);
}

// ---- Accounts ----

TEST(AccountKindForSource, ByTypeThenByTitle) {
  using Type = CalendarStore::SourceType;
  struct Case {
    Type type;
    const char* title;
    std::vector<std::string> calendars;
    AccountKind kind;
  };
  const Case cases[] = {
      {Type::local, "iCloud", {}, AccountKind::thisMac},
      {Type::exchange, "Google au bureau", {}, AccountKind::exchange},
      {Type::mobileMe, "", {}, AccountKind::iCloud},
      {Type::subscribed, "Gmail", {}, AccountKind::subscribed},
      {Type::birthdays, "", {}, AccountKind::birthdays},
      {Type::calDAV, "GMAIL", {}, AccountKind::google},
      {Type::calDAV, "me@Google.com", {}, AccountKind::google},
      {Type::calDAV, "", {"Perso", "iCloud famille"}, AccountKind::iCloud},
      // A title decides alone: the calendars are read only without one.
      {Type::calDAV, "Nextcloud", {"iCloud"}, AccountKind::other},
      {Type::calDAV, "", {}, AccountKind::other},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(accountKindForSource({"id", c.title, c.type}, c.calendars), c.kind) << c.title;
  }
}

TEST_F(CalendarServiceTest, AccountsSortedByTitleWithTheirCalendars) {
  fake.addSource({"src-dav", "", CalendarStore::SourceType::calDAV});
  fake.addSource({"src-empty", "Abonnements", CalendarStore::SourceType::calDAV});
  fake.addSource({"src-gmail", "GMAIL", CalendarStore::SourceType::calDAV});
  fake.addCalendar({"dav-10", "Work 10", DisplayColor{1, 2, 3, 255}, true, "src-dav"});
  fake.addCalendar({"dav-9", "Work 9", DisplayColor{4, 5, 6, 255}, false, "src-dav"});
  fake.addCalendar({"dav-icloud", "iCloud", DisplayColor{7, 8, 9, 255}, true, "src-dav"});
  fake.addCalendar({"gmail", "Perso", DisplayColor{}, true, "src-gmail"});

  const auto accounts = service.accounts();
  std::vector<std::string> order;
  for (const auto& account : accounts) order.push_back(account.id);
  // The account without calendars is left out; "" sorts first.
  EXPECT_EQ(order, (std::vector<std::string>{"src-dav", "src-gmail", "src-local"}));
  const CalendarAccount& dav = accounts[0];
  EXPECT_EQ(dav.kind, AccountKind::iCloud);  // no title: its calendars' titles tell
  std::vector<std::string> titles;
  for (const auto& item : dav.calendars) titles.push_back(item.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"iCloud", "Work 9", "Work 10"}));
  EXPECT_EQ(dav.calendars[1].id, "dav-9");
  EXPECT_EQ(dav.calendars[1].color, (DisplayColor{4, 5, 6, 255}));
  EXPECT_FALSE(dav.calendars[1].isWritable);
  EXPECT_EQ(accounts[1].kind, AccountKind::google);
  EXPECT_EQ(accounts[2].kind, AccountKind::thisMac);
  EXPECT_EQ(accounts[2].calendars.size(), 3u);
}

TEST_F(CalendarServiceTest, CalendarQuestions) {
  fake.addCalendar({"loose", "Sans compte", DisplayColor{}, true, "src-none"});
  EXPECT_EQ(service.calendarInfo(work), (CalendarInfo{work, "Travail", "Sur cet ordinateur", AccountKind::thisMac}));
  EXPECT_EQ(service.calendarInfo("loose"), (CalendarInfo{"loose", "Sans compte", "", AccountKind::other}));
  EXPECT_EQ(service.calendarInfo("nowhere"), std::nullopt);
  EXPECT_EQ(service.defaultCalendarId(), std::optional<std::string>(home));
  EXPECT_TRUE(service.hasCalendar(holidays));
  EXPECT_FALSE(service.isWritable(holidays));
  EXPECT_TRUE(service.isWritable(work));
  EXPECT_FALSE(service.hasCalendar("nowhere"));
  EXPECT_FALSE(service.isWritable("nowhere"));
  const Event event = addTimed("RDV", parisWinter(2026, 1, 5, 10, 0), parisWinter(2026, 1, 5, 11, 0), work);
  EXPECT_EQ(service.eventCalendarId(event.eventIdentifier), std::optional<std::string>(work));
  EXPECT_EQ(service.eventCalendarId("fake-404"), std::nullopt);
}

// ---- Writes ----

TEST_F(CalendarServiceTest, SavingFromTheEditorRaisesShortEnds) {
  const Instant start = parisWinter(2026, 1, 5, 10, 0);
  struct Case {
    const char* what;
    bool isAllDay;
    Instant end;
    Instant saved;
  };
  const Case cases[] = {
      {"timed, end before start", false, start.adding(-600), start.adding(15 * 60)},
      {"timed, end before start plus the step", false, start.adding(60), start.adding(15 * 60)},
      {"timed, end at the bound", false, start.adding(15 * 60), start.adding(15 * 60)},
      {"timed, longer", false, start.adding(3600), start.adding(3600)},
      {"whole day, end before start", true, start.adding(-86400), start},
      {"whole day, end on the start", true, start, start},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(service.saveEvent({"Nouveau", start, c.end, c.isAllDay, "", std::string(work)}, std::nullopt,
                                  Span::futureEvents))
        << c.what;
    ASSERT_FALSE(saved().empty());
    EXPECT_EQ(saved().back().end, c.saved) << c.what;
    EXPECT_EQ(saved().back().calendarIdentifier, work);
    EXPECT_EQ(fake.calls().back().span, Span::thisEvent) << c.what;
  }
  // A new event needs a calendar the store knows.
  EXPECT_FALSE(service.saveEvent({"Nulle part", start, start.adding(3600), false, "", std::nullopt}, std::nullopt,
                                 Span::thisEvent));
  EXPECT_FALSE(service.saveEvent({"Nulle part", start, start.adding(3600), false, "", std::string("cal-gone")},
                                 std::nullopt, Span::thisEvent));
}

AgendaEvent shownOf(const Event& event, bool isRecurring = false) {
  AgendaEvent shown;
  shown.edit().eventIdentifier = event.eventIdentifier;
  shown.occurrenceStart = event.start;
  shown.occurrenceEnd = event.end;
  shown.isRecurring = isRecurring;
  return shown;
}

TEST_F(CalendarServiceTest, SavingAnEditedEvent) {
  Event original;
  original.calendarIdentifier = home;
  original.title = "Dentiste";
  original.location = "Cabinet";
  original.start = parisWinter(2026, 1, 5, 10, 0);
  original.end = parisWinter(2026, 1, 5, 11, 0);
  original = fake.addEvent(original);

  // An empty location clears the old one; a calendar the store does not know leaves the event where it is;
  // later occurrences asked of an event that does not repeat save that event alone.
  const EventDraft draft{"Dentiste (contr\xC3\xB4le)", original.start.adding(1800), original.end.adding(1800), false,
                         "", std::string("cal-gone")};
  EXPECT_TRUE(service.saveEvent(draft, shownOf(original), Span::futureEvents));
  const Event edited = saved().back();
  EXPECT_EQ(edited.eventIdentifier, original.eventIdentifier);
  EXPECT_EQ(edited.title, draft.title);
  EXPECT_EQ(edited.location, std::nullopt);
  EXPECT_EQ(edited.calendarIdentifier, home);
  EXPECT_EQ(edited.start, draft.start);
  EXPECT_EQ(fake.calls().back().span, Span::thisEvent);
  EXPECT_EQ(fake.storedEvents()[0].location, std::nullopt);

  // An occurrence no longer where the editor saw it, of an event that does not repeat: found by identifier.
  AgendaEvent stale = shownOf(original);
  EXPECT_TRUE(service.saveEvent({"D\xC3\xA9plac\xC3\xA9", original.start, original.end, false, "Ici", std::string(work)},
                                stale, Span::thisEvent));
  EXPECT_EQ(fake.storedEvents()[0].calendarIdentifier, work);
  EXPECT_EQ(fake.storedEvents()[0].location, std::optional<std::string>("Ici"));
  // Gone altogether.
  fake.loseEvent(original.eventIdentifier);
  EXPECT_FALSE(service.saveEvent(draft, stale, Span::thisEvent));
}

// A weekly event of three occurrences, as the fake holds a repeating event.
std::vector<Event> addWeekly(FakeCalendarStore& store, const std::string& calendar) {
  std::vector<Event> occurrences;
  for (int week = 0; week < 3; ++week) {
    Event event;
    event.eventIdentifier = "weekly";
    event.externalIdentifier = "uid-weekly";
    event.calendarIdentifier = calendar;
    event.title = "Piscine";
    event.hasRecurrenceRules = true;
    event.start = parisWinter(2026, 1, 5 + 7 * week, 18, 0);
    event.end = event.start.adding(3600);
    occurrences.push_back(store.addEvent(event));
  }
  return occurrences;
}

TEST_F(CalendarServiceTest, SpansOfRepeatingEvents) {
  const auto weekly = addWeekly(fake, home);
  const AgendaEvent second = shownOf(weekly[1], true);

  EXPECT_TRUE(service.saveEvent({"Piscine", weekly[1].start, weekly[1].end, false, "", std::nullopt}, second,
                                Span::futureEvents));
  EXPECT_EQ(fake.calls().back().span, Span::futureEvents);
  EXPECT_EQ(fake.calls().back().event->occurrenceDate, weekly[1].occurrenceDate);
  // The edited value says it does not repeat: this occurrence only.
  EXPECT_TRUE(service.saveEvent({"Piscine", weekly[1].start, weekly[1].end, false, "", std::nullopt},
                                shownOf(weekly[1], false), Span::futureEvents));
  EXPECT_EQ(fake.calls().back().span, Span::thisEvent);

  // An occurrence that is no longer at its start is not taken for the series' first one.
  AgendaEvent moved = second;
  moved.occurrenceStart = moved.occurrenceStart.adding(7200);
  moved.occurrenceEnd = moved.occurrenceEnd.adding(7200);
  EXPECT_FALSE(service.deleteEvent(moved, Span::futureEvents));
  EXPECT_EQ(fake.storedEvents().size(), 3u);

  EXPECT_TRUE(service.deleteEvent(second, Span::futureEvents));
  EXPECT_EQ(fake.calls().back().span, Span::futureEvents);
  EXPECT_EQ(fake.storedEvents().size(), 1u);

  const Event single = addTimed("Seul", parisWinter(2026, 1, 6, 9, 0), parisWinter(2026, 1, 6, 10, 0));
  EXPECT_TRUE(service.deleteEvent(shownOf(single), Span::futureEvents));
  EXPECT_EQ(fake.calls().back().span, Span::thisEvent);
}

TEST_F(CalendarServiceTest, MovingOneOccurrence) {
  const auto weekly = addWeekly(fake, home);
  const Instant later = weekly[1].start.adding(3600);
  EXPECT_TRUE(service.moveOccurrence(shownOf(weekly[1], true), later, later.adding(1800), false));
  EXPECT_EQ(fake.calls().back().span, Span::thisEvent);
  EXPECT_EQ(fake.calls().back().event->start, later);
  EXPECT_EQ(fake.calls().back().event->end, later.adding(1800));
  EXPECT_TRUE(service.moveOccurrence(shownOf(weekly[2], true), later.adding(7 * 86400),
                                     later.adding(7 * 86400 + 1800), true));
  EXPECT_EQ(fake.calls().back().span, Span::futureEvents);
  // Not found at its start: no fallback by identifier.
  EXPECT_FALSE(service.moveOccurrence(shownOf(weekly[1], true), later, later, false));
}

TEST_F(CalendarServiceTest, MovingAnEventByIdentifier) {
  auto timed = [&] { return addTimed("RDV", parisWinter(2026, 1, 5, 10, 0), parisWinter(2026, 1, 5, 10, 45)); };
  auto brief = [&] { return addTimed("Bref", parisWinter(2026, 1, 5, 12, 0), parisWinter(2026, 1, 5, 12, 0, 30)); };
  auto wholeDay = [&] {
    Event day;
    day.calendarIdentifier = home;
    day.title = "Anniversaire";
    day.isAllDay = true;
    day.start = parisWinter(2026, 1, 6, 0, 0);
    day.end = parisWinter(2026, 1, 6, 23, 59, 59);
    return fake.addEvent(day);
  };
  struct Case {
    const char* what;
    Event event;
    std::optional<std::int64_t> minute;
    bool isAllDay;
    Instant start;
    Instant end;
  };
  const Case cases[] = {
      {"no minute: whole day", timed(), std::nullopt, true, parisWinter(2026, 1, 8, 0, 0),
       parisWinter(2026, 1, 8, 0, 0)},
      {"whole day again", wholeDay(), std::nullopt, true, parisWinter(2026, 1, 8, 0, 0),
       parisWinter(2026, 1, 8, 0, 0)},
      {"timed keeps its length", timed(), 14 * 60, false, parisWinter(2026, 1, 8, 14, 0),
       parisWinter(2026, 1, 8, 14, 45)},
      {"whole day at 09:00 takes the default length", wholeDay(), 9 * 60, false, parisWinter(2026, 1, 8, 9, 0),
       parisWinter(2026, 1, 8, 11, 0)},
      {"thirty seconds last a minute", brief(), 600, false, parisWinter(2026, 1, 8, 10, 0),
       parisWinter(2026, 1, 8, 10, 1)},
      {"minute 1440 is the next day's start", timed(), 1440, false, parisWinter(2026, 1, 9, 0, 0),
       parisWinter(2026, 1, 9, 0, 45)},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(service.moveEvent(c.event.eventIdentifier, date(2026, 1, 8), c.minute, 120)) << c.what;
    const Event moved = saved().back();
    EXPECT_EQ(moved.eventIdentifier, c.event.eventIdentifier) << c.what;
    EXPECT_EQ(moved.title, c.event.title) << c.what;
    EXPECT_EQ(moved.isAllDay, c.isAllDay) << c.what;
    EXPECT_EQ(moved.start, c.start) << c.what;
    EXPECT_EQ(moved.end, c.end) << c.what;
    EXPECT_EQ(fake.calls().back().span, Span::thisEvent);
  }
  EXPECT_FALSE(service.moveEvent("fake-404", date(2026, 1, 8), 600, 60));
}

TEST_F(CalendarServiceTest, AddingEventsFromTheEditor) {
  const Instant start = parisWinter(2026, 1, 5, 10, 0);
  const std::size_t before = store.calls;
  EXPECT_EQ(service.addEvent({"Sans calendrier", start, start.adding(60), false, "", std::nullopt}), std::nullopt);
  EXPECT_EQ(store.calls, before);
  EXPECT_EQ(service.addEvent({"Inconnu", start, start.adding(60), false, "", std::string("cal-gone")}), std::nullopt);

  // No end rule here: the draft's times as they are.
  const auto id = service.addEvent({"Court", start, start.adding(60), false, "", std::string(work)});
  ASSERT_TRUE(id);
  ASSERT_TRUE(fake.event(*id));
  const Event stored = *fake.event(*id);
  EXPECT_EQ(stored.title, "Court");
  EXPECT_EQ(stored.end, start.adding(60));
  EXPECT_EQ(stored.location, std::nullopt);
  EXPECT_EQ(stored.calendarIdentifier, work);
}

TEST_F(CalendarServiceTest, BookingEventsAreWrittenWithTheirPlace) {
  const auto whole = service.addBookingEvent("Vaccin", date(2026, 1, 7), std::nullopt, 30, "", home);
  ASSERT_TRUE(whole);
  EXPECT_TRUE(whole->isAllDay);
  EXPECT_EQ(whole->start, parisWinter(2026, 1, 7, 0, 0));
  EXPECT_EQ(whole->calendarId, std::optional<std::string>(home));
  EXPECT_TRUE(whole->uid);
  EXPECT_EQ(saved().back().location, std::optional<std::string>(""));  // an empty place is written as empty

  fake.setNow(utc(2026, 1, 4, 8, 0));
  const auto timed = service.addBookingEvent("Coiffeur", date(2026, 1, 7), 17 * 60 + 30, 45, std::nullopt, work);
  ASSERT_TRUE(timed);
  EXPECT_FALSE(timed->isAllDay);
  EXPECT_EQ(timed->start, parisWinter(2026, 1, 7, 17, 30));
  EXPECT_EQ(timed->modifiedAt, utc(2026, 1, 4, 8, 0));
  EXPECT_EQ(saved().back().end, parisWinter(2026, 1, 7, 18, 15));
  EXPECT_EQ(saved().back().location, std::nullopt);
  EXPECT_EQ(service.addBookingEvent("Nulle part", date(2026, 1, 7), 600, 30, std::nullopt, "cal-gone"), std::nullopt);
}

TEST_F(CalendarServiceTest, WritingAWholeDayEventGivesTheStoreItsLastDay) {
  // From the 3rd to the 5th: the end handed over is the start of the 6th.
  const auto written = service.writeEvent("Vacances", std::string("Bretagne"), std::string("Valises"),
                                          parisWinter(2026, 2, 3, 0, 0), parisWinter(2026, 2, 6, 0, 0), true, home);
  ASSERT_TRUE(written);
  const Event event = saved().back();
  EXPECT_TRUE(event.isAllDay);
  EXPECT_EQ(event.start, parisWinter(2026, 2, 3, 0, 0));
  EXPECT_EQ(event.end, parisWinter(2026, 2, 5, 0, 0));
  EXPECT_EQ(event.location, std::optional<std::string>("Bretagne"));
  EXPECT_EQ(event.notes, std::optional<std::string>("Valises"));
  // An end that is no later than the start gives the start.
  ASSERT_TRUE(service.writeEvent("Un jour", std::nullopt, std::nullopt, parisWinter(2026, 2, 3, 0, 0),
                                 parisWinter(2026, 2, 3, 0, 0), true, home));
  EXPECT_EQ(saved().back().end, parisWinter(2026, 2, 3, 0, 0));
  // A timed event keeps its end.
  ASSERT_TRUE(service.writeEvent("Cours", std::nullopt, std::nullopt, parisWinter(2026, 2, 3, 9, 0),
                                 parisWinter(2026, 2, 3, 9, 50), false, home));
  EXPECT_EQ(saved().back().end, parisWinter(2026, 2, 3, 9, 50));
  EXPECT_EQ(saved().back().notes, std::nullopt);
}

TEST_F(CalendarServiceTest, FindingABookingEventByIdentifierThenUid) {
  const Event original = addTimed("RDV", parisWinter(2026, 1, 5, 10, 0), parisWinter(2026, 1, 5, 11, 0));
  Event elsewhere = original;
  elsewhere.eventIdentifier = "fake-moved";
  elsewhere.calendarIdentifier = work;
  elsewhere.start = parisWinter(2026, 1, 6, 10, 0);
  elsewhere.end = parisWinter(2026, 1, 6, 11, 0);
  fake.addEvent(elsewhere);

  auto found = service.findBookingEvent(original.eventIdentifier, std::nullopt);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, (BookingEvent{original.eventIdentifier, original.externalIdentifier, std::string(home),
                                  original.start, false, original.lastModified}));

  // The identifier still names an event that no longer refreshes: gone, the uid finds the other one.
  store.gone.insert(original.eventIdentifier);
  found = service.findBookingEvent(original.eventIdentifier, original.externalIdentifier);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->id, "fake-moved");
  EXPECT_EQ(found->calendarId, std::optional<std::string>(work));
  EXPECT_EQ(service.findBookingEvent(original.eventIdentifier, std::nullopt), std::nullopt);
  EXPECT_TRUE(service.lookUpBookingEvent(original.eventIdentifier, std::nullopt).readable);

  // Deleted: the uid alone.
  fake.loseEvent("fake-moved");
  EXPECT_EQ(service.findBookingEvent("fake-moved", original.externalIdentifier), std::nullopt);
  EXPECT_EQ(service.findBookingEvent(std::nullopt, std::nullopt), std::nullopt);
}

TEST_F(CalendarServiceTest, AnUnreadableEventIsNoDeletion) {
  const Event event = addTimed("RDV", parisWinter(2026, 1, 5, 10, 0), parisWinter(2026, 1, 5, 11, 0));
  fake.setUnreadable(event.eventIdentifier);
  for (const auto& [id, uid] : {std::pair<std::optional<std::string>, std::optional<std::string>>{
                                    event.eventIdentifier, std::nullopt},
                                {std::nullopt, event.externalIdentifier},
                                {event.eventIdentifier, event.externalIdentifier}}) {
    const auto lookup = service.lookUpBookingEvent(id, uid);
    EXPECT_EQ(lookup.event, std::nullopt);
    EXPECT_FALSE(lookup.readable);
    EXPECT_EQ(service.findBookingEvent(id, uid), std::nullopt);
  }
  EXPECT_EQ(service.eventCalendarId(event.eventIdentifier), std::nullopt);
  EXPECT_FALSE(service.moveEvent(event.eventIdentifier, date(2026, 1, 6), 600, 60));
  service.removeEvent(event.eventIdentifier);
  EXPECT_EQ(fake.storedEvents().size(), 1u);
}

TEST_F(CalendarServiceTest, EveryRefusalOfTheStoreIsTheEmptyAnswer) {
  const auto weekly = addWeekly(fake, home);
  const Event event = addTimed("RDV", parisWinter(2026, 1, 5, 10, 0), parisWinter(2026, 1, 5, 11, 0));
  const Instant start = event.start;
  for (const char* code : {CalendarStoreError::writeFailed, CalendarStoreError::readOnly,
                           CalendarStoreError::invalidDates, CalendarStoreError::unsupported}) {
    fake.refuseSaves(std::string(code));
    fake.refuseRemovals(std::string(code));
    EXPECT_EQ(service.addEvent({"Nouveau", start, start.adding(60), false, "", std::string(home)}), std::nullopt);
    EXPECT_FALSE(service.saveEvent({"Edit", start, start.adding(3600), false, "", std::nullopt}, shownOf(event),
                                   Span::thisEvent));
    EXPECT_FALSE(service.deleteEvent(shownOf(weekly[0], true), Span::futureEvents));
    EXPECT_FALSE(service.moveOccurrence(shownOf(event), start, start.adding(60), false));
    EXPECT_FALSE(service.moveEvent(event.eventIdentifier, date(2026, 1, 6), 600, 60));
    service.removeEvent(event.eventIdentifier);
    EXPECT_EQ(service.addBookingEvent("RDV", date(2026, 1, 6), 600, 30, std::nullopt, home), std::nullopt);
    EXPECT_EQ(service.writeEvent("Copie", std::nullopt, std::nullopt, start, start.adding(60), false, home),
              std::nullopt);
  }
  fake.refuseSaves(std::nullopt);
  fake.refuseRemovals(std::nullopt);
  // The store's own refusals: a read-only calendar, an end before the start.
  EXPECT_EQ(service.addBookingEvent("F\xC3\xA9ri\xC3\xA9", date(2026, 1, 6), 600, 30, std::nullopt, holidays),
            std::nullopt);
  EXPECT_EQ(service.addBookingEvent("\xC3\x80 rebours", date(2026, 1, 6), 600, -30, std::nullopt, home), std::nullopt);
  EXPECT_EQ(fake.storedEvents().size(), 4u);
}

// ---- Minutes of the day on days with a clock change ----

TEST_F(CalendarServiceTest, MinutesAreWallClockMinutesOnClockChangeDays) {
  struct Case {
    const char* what;
    CalendarDate day;
    std::int64_t minute;
    Instant start;
  };
  const Case cases[] = {
      // Summer time from 31 March 2024 (02:00 -> 03:00), winter time from 27 October (03:00 -> 02:00).
      {"10:00 on 31 March", date(2024, 3, 31), 600, utc(2024, 3, 31, 8, 0)},
      {"10:00 on 27 October", date(2024, 10, 27), 600, utc(2024, 10, 27, 9, 0)},
      {"02:30 skipped on 31 March: 03:00", date(2024, 3, 31), 150, utc(2024, 3, 31, 1, 0)},
      {"02:30 twice on 27 October: the first", date(2024, 10, 27), 150, utc(2024, 10, 27, 0, 30)},
      {"midnight after 31 March", date(2024, 3, 31), 1440, utc(2024, 3, 31, 22, 0)},
  };
  for (const Case& c : cases) {
    const auto booked = service.addBookingEvent("RDV", c.day, c.minute, 50, std::nullopt, home);
    ASSERT_TRUE(booked) << c.what;
    EXPECT_EQ(booked->start, c.start) << c.what;
    EXPECT_EQ(saved().back().end, c.start.adding(50 * 60)) << c.what;  // lengths stay elapsed minutes

    const Event other = addTimed("Autre", utc(2024, 1, 10, 9, 0), utc(2024, 1, 10, 9, 50));
    ASSERT_TRUE(service.moveEvent(other.eventIdentifier, c.day, c.minute, 60)) << c.what;
    EXPECT_EQ(saved().back().start, c.start) << c.what;
    EXPECT_EQ(saved().back().end, c.start.adding(50 * 60)) << c.what;
  }
}

TEST_F(CalendarServiceTest, AnEventMovedToItsOwnPlaceStaysThere) {
  for (const Instant start : {utc(2024, 3, 31, 8, 0), utc(2024, 10, 27, 9, 0), utc(2024, 10, 27, 1, 30),
                              utc(2024, 10, 27, 0, 30), utc(2024, 3, 31, 21, 59)}) {
    const Event event = addTimed("Ici", start, start.adding(1800));
    const auto byDay = service.eventsBetween(start, start.adding(1));
    const auto piece = std::find_if(byDay.begin(), byDay.end(),
                                    [&](const AgendaEvent& e) { return e.eventIdentifier() == event.eventIdentifier; });
    ASSERT_NE(piece, byDay.end());
    ASSERT_TRUE(service.moveEvent(event.eventIdentifier, piece->day, piece->start.minutes, 60));
    // 02:30 of 27 October happens twice: the second one is read back as the first.
    const Instant expected = start == utc(2024, 10, 27, 1, 30) ? utc(2024, 10, 27, 0, 30) : start;
    EXPECT_EQ(fake.event(event.eventIdentifier)->start, expected) << secondsText(start);
  }
}

}  // namespace calendar_service_test
}  // namespace sorrelby
