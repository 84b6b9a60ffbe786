// Event files through libical: which files are events, the occurrences of repeating
// events in a window, and the changes of one occurrence, of later ones and of a
// whole series, leaving the rest of the file as it was.

#include "platform/calendars/EventFile.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace sorrelby {
namespace event_file_test {

using Event = CalendarStore::Event;
using Span = CalendarStore::Span;

const EventFile::Context paris{"Europe/Paris", Instant::fromSeconds(1'767'603'600)};  // 2026-01-05 09:00 UTC

Instant at(const char* iso) {  // "2026-01-05T09:00:00Z"
  std::tm tm{};
  strptime(iso, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return Instant::fromSeconds(static_cast<double>(timegm(&tm)));
}

std::string iso(Instant instant) {
  const auto seconds = static_cast<std::time_t>(instant.secondsSince1970);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

std::string calendar(const std::string& events, const std::string& zones = "") {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n" + zones + events + "END:VCALENDAR\r\n";
}

std::unique_ptr<EventFile> parsed(const std::string& text) {
  std::string reason;
  auto file = EventFile::parse(text, &reason);
  EXPECT_TRUE(file) << reason;
  return file;
}

std::vector<std::string> starts(const EventFile& file, const char* from, const char* to,
                                EventFile::Limits limits = {}) {
  std::vector<std::string> found;
  for (const auto& o : file.occurrences(at(from), at(to), paris, limits)) found.push_back(iso(o.start));
  return found;
}

Event eventAt(const EventFile& file, const char* recurrenceId) {
  const auto o = file.occurrence(at(recurrenceId), paris, {});
  EXPECT_TRUE(o) << recurrenceId;
  return file.event(*o, "vdir:home/x.ics", "vdir:home", Instant{}, paris);
}

TEST(EventFile, TellsWhatIsNoEventFile) {
  const std::string event = "BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20260105T090000Z\r\nEND:VEVENT\r\n";
  const struct {
    const char* name;
    std::string text;
    const char* reason;
  } cases[] = {
      {"garbage", "hello\x01 world", "not iCalendar"},
      {"truncated", calendar(event).substr(0, 80), "not iCalendar"},
      {"no event", calendar("BEGIN:VTODO\r\nUID:a\r\nEND:VTODO\r\n"), "no VEVENT"},
      {"no uid", calendar("BEGIN:VEVENT\r\nDTSTART:20260105T090000Z\r\nEND:VEVENT\r\n"), "no UID"},
      {"no start", calendar("BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:x\r\nEND:VEVENT\r\n"), "no DTSTART"},
      {"nul byte", calendar(event) + std::string(1, '\0'), "a NUL byte"},
      {"two calendars", calendar(event) + calendar(event), "not one VCALENDAR"},
  };
  for (const auto& c : cases) {
    std::string reason;
    EXPECT_EQ(EventFile::parse(c.text, &reason), nullptr) << c.name;
    EXPECT_EQ(reason, c.reason) << c.name;
  }
  auto good = parsed(calendar(event));
  EXPECT_TRUE(good->intact());
  // Lines libical cannot read make a file that is never written back.
  auto lossy = parsed(calendar("BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20260105T090000Z\r\nRRULE:FREQ=WEEKLY;X-NAME=Y\r\n"
                               "END:VEVENT\r\n"));
  EXPECT_FALSE(lossy->intact());
}

TEST(EventFile, ExpandsRepeatingEvents) {
  const struct {
    const char* name;
    std::string body;
    const char* from;
    const char* to;
    std::vector<std::string> starts;
  } cases[] = {
      {"count", "DTSTART:20260105T090000Z\r\nRRULE:FREQ=DAILY;COUNT=3\r\n", "2026-01-01T00:00:00Z",
       "2026-02-01T00:00:00Z", {"2026-01-05T09:00:00Z", "2026-01-06T09:00:00Z", "2026-01-07T09:00:00Z"}},
      {"until", "DTSTART:20260105T090000Z\r\nRRULE:FREQ=WEEKLY;UNTIL=20260119T090000Z\r\n", "2026-01-01T00:00:00Z",
       "2026-03-01T00:00:00Z", {"2026-01-05T09:00:00Z", "2026-01-12T09:00:00Z", "2026-01-19T09:00:00Z"}},
      {"exdate", "DTSTART:20260105T090000Z\r\nRRULE:FREQ=DAILY;COUNT=4\r\nEXDATE:20260106T090000Z\r\n",
       "2026-01-01T00:00:00Z", "2026-02-01T00:00:00Z",
       {"2026-01-05T09:00:00Z", "2026-01-07T09:00:00Z", "2026-01-08T09:00:00Z"}},
      {"rdate", "DTSTART:20260105T090000Z\r\nDTEND:20260105T100000Z\r\nRDATE:20260110T090000Z\r\n",
       "2026-01-01T00:00:00Z", "2026-02-01T00:00:00Z", {"2026-01-05T09:00:00Z", "2026-01-10T09:00:00Z"}},
      {"weekly 09:00 in Paris across the March change",
       "DTSTART;TZID=Europe/Paris:20260323T090000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n", "2026-03-01T00:00:00Z",
       "2026-05-01T00:00:00Z", {"2026-03-23T08:00:00Z", "2026-03-30T07:00:00Z", "2026-04-06T07:00:00Z"}},
      {"whole-day yearly", "DTSTART;VALUE=DATE:20240704\r\nRRULE:FREQ=YEARLY\r\n", "2026-01-01T00:00:00Z",
       "2027-01-01T00:00:00Z", {"2026-07-03T22:00:00Z"}},
      {"a window far into an endless daily series", "DTSTART:20000101T090000Z\r\nRRULE:FREQ=DAILY\r\n",
       "2026-01-05T00:00:00Z", "2026-01-07T00:00:00Z", {"2026-01-05T09:00:00Z", "2026-01-06T09:00:00Z"}},
      {"an event that began before the window", "DTSTART:20260104T230000Z\r\nDTEND:20260105T010000Z\r\n",
       "2026-01-05T00:00:00Z", "2026-01-06T00:00:00Z", {"2026-01-04T23:00:00Z"}},
  };
  for (const auto& c : cases) {
    auto file = parsed(calendar("BEGIN:VEVENT\r\nUID:a\r\n" + c.body + "END:VEVENT\r\n"));
    EXPECT_EQ(starts(*file, c.from, c.to), c.starts) << c.name;
  }
}

TEST(EventFile, AnOverrideReplacesItsOccurrence) {
  auto file = parsed(calendar(
      "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Team\r\nDTSTART:20260105T090000Z\r\nDTEND:20260105T100000Z\r\n"
      "RRULE:FREQ=WEEKLY;COUNT=3\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:a\r\nRECURRENCE-ID:20260112T090000Z\r\nSUMMARY:Moved\r\n"
      "DTSTART:20260114T150000Z\r\nDTEND:20260114T160000Z\r\nEND:VEVENT\r\n"));
  EXPECT_EQ(starts(*file, "2026-01-01T00:00:00Z", "2026-02-01T00:00:00Z"),
            (std::vector<std::string>{"2026-01-05T09:00:00Z", "2026-01-14T15:00:00Z", "2026-01-19T09:00:00Z"}));
  const Event moved = eventAt(*file, "2026-01-12T09:00:00Z");
  EXPECT_EQ(moved.title, "Moved");
  EXPECT_EQ(moved.start, at("2026-01-14T15:00:00Z"));
  EXPECT_EQ(moved.occurrenceDate, at("2026-01-12T09:00:00Z"));
  EXPECT_TRUE(moved.hasRecurrenceRules);
  // A window that holds only the moved occurrence's new day finds it.
  EXPECT_EQ(starts(*file, "2026-01-14T00:00:00Z", "2026-01-15T00:00:00Z"),
            (std::vector<std::string>{"2026-01-14T15:00:00Z"}));
}

TEST(EventFile, ExpansionIsBounded) {
  auto file = parsed(calendar("BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20260105T090000Z\r\nRRULE:FREQ=SECONDLY\r\nEND:VEVENT\r\n"));
  EventFile::Limits limits;
  limits.maxOccurrences = 100;
  const auto found = starts(*file, "2026-06-01T00:00:00Z", "2026-06-02T00:00:00Z", limits);
  ASSERT_EQ(found.size(), 100u);
  EXPECT_EQ(found.front(), "2026-06-01T00:00:00Z");  // started near the window, not in January
}

// Files whose expansion once took seconds to minutes (or never ended) per query: they
// answer here at once, with what can be told and a flag where something was left out.
TEST(EventFile, TheWorkOfAQueryIsBounded) {
  auto read = [](const std::string& body, const std::string& zones = "") {
    return parsed(calendar("BEGIN:VEVENT\r\nUID:a\r\n" + body + "END:VEVENT\r\n", zones));
  };
  const auto window = [](const EventFile& file, bool* complete) {
    return file.occurrences(at("2025-12-29T00:00:00Z"), at("2026-02-09T00:00:00Z"), paris, {}, complete);
  };
  bool complete = false;

  // A yearly day that lasts 2000 years: each of the 2001 occurrences that reach the
  // window ends 730485 days after its start.
  auto centuries = read("DTSTART;VALUE=DATE:00010101\r\nDTEND;VALUE=DATE:20010101\r\nRRULE:FREQ=YEARLY\r\n");
  const auto long_ = window(*centuries, &complete);
  ASSERT_EQ(long_.size(), 2001u);
  EXPECT_TRUE(complete);
  EXPECT_EQ(iso(long_.back().start), "2025-12-31T23:00:00Z");
  EXPECT_EQ(iso(long_.back().end), "4025-12-31T23:00:00Z");  // midnight in Paris, 400-year cycles on

  // A zone of the file that changes every minute would make libical list millions of
  // changes: it is set aside, its times read as floating ones, the file kept as it is.
  const std::string everyMinute =
      "BEGIN:VTIMEZONE\r\nTZID:Bomb\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+0100\r\n"
      "TZOFFSETTO:+0000\r\nRRULE:FREQ=MINUTELY\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
  auto bomb = read("DTSTART;TZID=Bomb:20260105T100000\r\nDTEND;TZID=Bomb:20260105T110000\r\n", everyMinute);
  ASSERT_EQ(window(*bomb, &complete).size(), 1u);
  EXPECT_EQ(iso(window(*bomb, &complete)[0].start), "2026-01-05T09:00:00Z");
  EXPECT_FALSE(bomb->intact());

  // Rules that libical would search second by second through months are not
  // expanded: the first occurrence stands, flagged.
  for (const char* rule : {"FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30", "FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30",
                           "FREQ=HOURLY;BYMONTH=2"}) {
    auto costly = read("DTSTART:20260105T100000Z\r\nRRULE:" + std::string(rule) + "\r\n");
    EXPECT_EQ(window(*costly, &complete).size(), 1u) << rule;
    EXPECT_FALSE(complete) << rule;
  }
  // A rule that never matches costs no more than the window.
  auto never = read("DTSTART;VALUE=DATE:19000105\r\nRRULE:FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30\r\n");
  EXPECT_TRUE(window(*never, &complete).empty());
  EXPECT_TRUE(complete);
  // A counted rule must be stepped from its start: past the bound, the rest is left out.
  auto counted = read("DTSTART:19700101T000000Z\r\nRRULE:FREQ=MINUTELY;COUNT=100000000\r\n");
  EXPECT_TRUE(window(*counted, &complete).empty());
  EXPECT_FALSE(complete);
}

TEST(EventFile, ReadsZonesFromTheSystemFirst) {
  // A VTIMEZONE that knows only winter time: the system's data for Europe/Paris wins.
  const std::string winterOnly =
      "BEGIN:VTIMEZONE\r\nTZID:Europe/Paris\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+0100\r\n"
      "TZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
      "BEGIN:VTIMEZONE\r\nTZID:Office Time\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+0300\r\n"
      "TZOFFSETTO:+0300\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
  const struct {
    const char* start;
    const char* expected;
  } cases[] = {
      {"DTSTART;TZID=Europe/Paris:20260701T090000", "2026-07-01T07:00:00Z"},
      {"DTSTART;TZID=Office Time:20260701T090000", "2026-07-01T06:00:00Z"},
      {"DTSTART;TZID=/freeassociation.sourceforge.net/Europe/Paris:20260701T090000", "2026-07-01T07:00:00Z"},
      {"DTSTART;TZID=Nowhere/Known:20260701T090000", "2026-07-01T07:00:00Z"},  // floating: the system's zone
      {"DTSTART:20260701T090000", "2026-07-01T07:00:00Z"},
      {"DTSTART;TZID=../../etc/passwd:20260701T090000", "2026-07-01T07:00:00Z"},
  };
  for (const auto& c : cases) {
    auto file = parsed(calendar("BEGIN:VEVENT\r\nUID:a\r\n" + std::string(c.start) + "\r\nEND:VEVENT\r\n", winterOnly));
    EXPECT_EQ(iso(file->first(paris, {})->start), c.expected) << c.start;
  }
}

TEST(EventFile, WholeDaysEndOnTheirLastSecondAndSavingKeepsThem) {
  auto file = parsed(calendar("BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Trip\r\nDTSTART;VALUE=DATE:20260310\r\n"
                              "DTEND;VALUE=DATE:20260313\r\nEND:VEVENT\r\n"));
  Event trip = file->event(*file->first(paris, {}), "id", "cal", Instant{}, paris);
  EXPECT_TRUE(trip.isAllDay);
  EXPECT_EQ(iso(trip.start), "2026-03-09T23:00:00Z");
  EXPECT_EQ(iso(trip.end), "2026-03-12T22:59:59Z");
  trip.title = "Long trip";
  file->change(trip, Span::thisEvent, "unused", paris, {});
  EXPECT_NE(file->text().find("DTEND;VALUE=DATE:20260313"), std::string::npos);
  // A move sets the end to the start of the last day, as a whole-day move does.
  trip.loaded = trip.fields();
  trip.start = at("2026-03-19T23:00:00Z");
  trip.end = trip.start;
  file->change(trip, Span::thisEvent, "unused", paris, {});
  const std::string text = file->text();
  EXPECT_NE(text.find("DTSTART;VALUE=DATE:20260320"), std::string::npos) << text;
  EXPECT_NE(text.find("DTEND;VALUE=DATE:20260321"), std::string::npos) << text;
}

const std::string richSeries = calendar(
    "BEGIN:VEVENT\r\nUID:rich\r\nSUMMARY:Standup\r\nLOCATION:Room 1\r\n"
    "DTSTART;TZID=Europe/Paris:20260105T093000\r\nDTEND;TZID=Europe/Paris:20260105T094500\r\n"
    "RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=6\r\nEXDATE;TZID=Europe/Paris:20260126T093000\r\n"
    "ATTENDEE;CN=Ann;PARTSTAT=ACCEPTED:mailto:ann@example.org\r\nX-SYNC-TAG;X-P=1:kept\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Soon\r\nTRIGGER:-PT10M\r\nEND:VALARM\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:rich\r\nRECURRENCE-ID;TZID=Europe/Paris:20260112T093000\r\nSUMMARY:Standup (late)\r\n"
    "DTSTART;TZID=Europe/Paris:20260112T110000\r\nDTEND;TZID=Europe/Paris:20260112T111500\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:rich\r\nRECURRENCE-ID;TZID=Europe/Paris:20260202T093000\r\nSUMMARY:Standup (remote)\r\n"
    "DTSTART;TZID=Europe/Paris:20260202T093000\r\nDTEND;TZID=Europe/Paris:20260202T094500\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:other\r\nSUMMARY:Another event\r\nDTSTART:20260301T100000Z\r\nEND:VEVENT\r\n",
    "BEGIN:VTIMEZONE\r\nTZID:Europe/Paris\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nTZOFFSETFROM:+0200\r\n"
    "TZOFFSETTO:+0100\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\n"
    "DTSTART:19700329T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
    "END:DAYLIGHT\r\nEND:VTIMEZONE\r\n");

// The text of every component of a file, but for the ones named by their RECURRENCE-ID.
std::vector<std::string> componentTexts(const std::string& text, const std::string& except = "") {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while ((at = text.find("BEGIN:V", at)) != std::string::npos) {
    if (text.compare(at, 15, "BEGIN:VCALENDAR") == 0 || text.compare(at, 12, "BEGIN:VALARM") == 0) {
      at += 6;
      continue;
    }
    const std::string kind = text.substr(at + 6, text.find("\r\n", at) - at - 6);
    const std::size_t end = text.find("END:" + kind + "\r\n", at);
    std::string part = text.substr(at, end - at);
    if (except.empty() || part.find(except) == std::string::npos) parts.push_back(part);
    at = end;
  }
  return parts;
}

TEST(EventFile, ChangingOneOccurrenceKeepsTheRestOfTheFile) {
  auto before = parsed(richSeries);
  auto file = parsed(richSeries);
  Event third = eventAt(*file, "2026-01-19T08:30:00Z");
  third.title = "Standup with guests";
  const auto change = file->change(third, Span::thisEvent, "unused", paris, {});
  EXPECT_EQ(change.newSeries, nullptr);
  const std::string text = file->text();
  // Every component that was there reads as before; the new override is the only addition.
  EXPECT_EQ(componentTexts(text, "RECURRENCE-ID;TZID=Europe/Paris:20260119T093000"), componentTexts(before->text()));
  auto reread = parsed(text);
  const Event changed = eventAt(*reread, "2026-01-19T08:30:00Z");
  EXPECT_EQ(changed.title, "Standup with guests");
  EXPECT_EQ(changed.location, "Room 1");
  EXPECT_EQ(eventAt(*reread, "2026-01-12T08:30:00Z").title, "Standup (late)");
  const std::string added = componentTexts(text).back();
  EXPECT_NE(added.find("BEGIN:VALARM"), std::string::npos);
  EXPECT_NE(added.find("ATTENDEE"), std::string::npos);
  EXPECT_NE(added.find("X-SYNC-TAG"), std::string::npos);
  EXPECT_EQ(added.find("RRULE"), std::string::npos);
  EXPECT_EQ(added.find("EXDATE"), std::string::npos);
}

TEST(EventFile, AnOccurrenceGoneMeanwhileIsNotFound) {
  auto file = parsed(richSeries);
  Event excluded = eventAt(*file, "2026-01-19T08:30:00Z");
  excluded.occurrenceDate = at("2026-01-26T08:30:00Z");  // an EXDATE
  excluded.title = "x";
  try {
    file->change(excluded, Span::thisEvent, "unused", paris, {});
    FAIL();
  } catch (const CalendarStoreError& error) {
    EXPECT_EQ(error.code(), CalendarStoreError::eventNotFound);
  }
}

TEST(EventFile, MovingOneOccurrenceWritesItsRecurrenceIdInTheEventsZone) {
  auto file = parsed(richSeries);
  Event fourth = eventAt(*file, "2026-02-09T08:30:00Z");
  fourth.start = at("2026-02-10T08:30:00Z");
  fourth.end = at("2026-02-10T08:45:00Z");
  file->change(fourth, Span::thisEvent, "unused", paris, {});
  const std::string text = file->text();
  EXPECT_NE(text.find("RECURRENCE-ID;TZID=Europe/Paris:20260209T093000"), std::string::npos) << text;
  EXPECT_NE(text.find("DTSTART;TZID=Europe/Paris:20260210T093000"), std::string::npos) << text;
  EXPECT_EQ(starts(*parsed(text), "2026-02-08T00:00:00Z", "2026-02-12T00:00:00Z"),
            (std::vector<std::string>{"2026-02-10T08:30:00Z"}));
}

TEST(EventFile, MovingTheWholeSeriesShiftsItsDatesAlike) {
  auto file = parsed(richSeries);
  Event first = eventAt(*file, "2026-01-05T08:30:00Z");
  first.start = first.start.adding(86400);  // Monday to Tuesday
  first.end = first.end.adding(86400);
  first.title = "Daily meeting";
  file->change(first, Span::futureEvents, "unused", paris, {});
  auto reread = parsed(file->text());
  EXPECT_EQ(starts(*reread, "2026-01-01T00:00:00Z", "2026-03-01T00:00:00Z"),
            (std::vector<std::string>{"2026-01-06T08:30:00Z", "2026-01-13T10:00:00Z", "2026-01-20T08:30:00Z",
                                      "2026-02-03T08:30:00Z", "2026-02-10T08:30:00Z"}));
  // Texts follow where the occurrence had the series' own; an override's own title stays.
  EXPECT_EQ(eventAt(*reread, "2026-01-20T08:30:00Z").title, "Daily meeting");
  EXPECT_EQ(eventAt(*reread, "2026-01-13T08:30:00Z").title, "Standup (late)");
  EXPECT_NE(file->text().find("BYDAY=TU"), std::string::npos);
}

TEST(EventFile, ChangingLaterOccurrencesSplitsTheSeries) {
  auto file = parsed(richSeries);
  Event third = eventAt(*file, "2026-01-19T08:30:00Z");
  third.title = "New standup";
  third.start = third.start.adding(3600);
  third.end = third.end.adding(3600);
  auto change = file->change(third, Span::futureEvents, "new-uid", paris, {});
  ASSERT_NE(change.newSeries, nullptr);
  // The old series keeps its first two occurrences, COUNT recounted; the rest moved.
  auto old = parsed(file->text());
  EXPECT_EQ(starts(*old, "2026-01-01T00:00:00Z", "2026-04-01T00:00:00Z"),
            (std::vector<std::string>{"2026-01-05T08:30:00Z", "2026-01-12T10:00:00Z"}));
  EXPECT_NE(file->text().find("COUNT=2"), std::string::npos);
  EXPECT_NE(file->text().find("Another event"), std::string::npos);
  auto split = parsed(change.newSeries->text());
  EXPECT_EQ(split->uid(), "new-uid");
  EXPECT_EQ(split->text().find("Another event"), std::string::npos);
  EXPECT_NE(split->text().find("COUNT=4"), std::string::npos);
  // 19 Jan, 26 Jan excluded, 2 Feb (its own override), 9 Feb: an hour later.
  EXPECT_EQ(starts(*split, "2026-01-01T00:00:00Z", "2026-04-01T00:00:00Z"),
            (std::vector<std::string>{"2026-01-19T09:30:00Z", "2026-02-02T09:30:00Z", "2026-02-09T09:30:00Z"}));
  EXPECT_EQ(eventAt(*split, "2026-02-02T09:30:00Z").title, "Standup (remote)");
  EXPECT_EQ(eventAt(*split, "2026-02-09T09:30:00Z").title, "New standup");
  EXPECT_EQ(iso(change.recurrenceId), "2026-01-19T09:30:00Z");
}

TEST(EventFile, EndingASeriesWritesItsUntilInTheRightForm) {
  const struct {
    const char* name;
    std::string start;
    const char* occurrence;
    const char* until;
  } cases[] = {
      {"timed", "DTSTART;TZID=Europe/Paris:20260105T093000", "2026-01-19T08:30:00Z", "UNTIL=20260119T082959Z"},
      {"whole days", "DTSTART;VALUE=DATE:20260105", "2026-01-18T23:00:00Z", "UNTIL=20260118\r\n"},
  };
  for (const auto& c : cases) {
    auto file = parsed(calendar("BEGIN:VEVENT\r\nUID:a\r\n" + c.start + "\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n"));
    EXPECT_FALSE(file->remove(at(c.occurrence), Span::futureEvents, paris, {})) << c.name;
    EXPECT_NE(file->text().find(c.until), std::string::npos) << c.name << "\n" << file->text();
    EXPECT_EQ(starts(*parsed(file->text()), "2026-01-01T00:00:00Z", "2027-01-01T00:00:00Z").size(), 2u) << c.name;
  }
}

TEST(EventFile, RemovingOccurrences) {
  auto file = parsed(richSeries);
  // One occurrence: an EXDATE in the event's zone, and its override goes.
  EXPECT_FALSE(file->remove(at("2026-01-12T08:30:00Z"), Span::thisEvent, paris, {}));
  EXPECT_NE(file->text().find("EXDATE;TZID=Europe/Paris:20260112T093000"), std::string::npos);
  EXPECT_EQ(file->text().find("Standup (late)"), std::string::npos);
  // From the first occurrence on: the whole event, but not the file's other event.
  EXPECT_TRUE(file->remove(at("2026-01-05T08:30:00Z"), Span::futureEvents, paris, {}));
  EXPECT_TRUE(file->holdsEvents());
  EXPECT_EQ(file->text().find("Standup"), std::string::npos);
  EXPECT_NE(file->text().find("Another event"), std::string::npos);
}

TEST(EventFile, NewEventsCarryTheirZoneAndCleanTexts) {
  Event event;
  event.title = "Lunch\x01 with\r\n Bob\x7f";
  event.location = "Caf\xc3\xa9\xc2\x85";
  event.start = at("2026-07-01T10:00:00Z");
  event.end = at("2026-07-01T11:00:00Z");
  auto file = EventFile::create(event, "the-uid", paris);
  const std::string text = file->text();
  EXPECT_NE(text.find("DTSTART;TZID=Europe/Paris:20260701T120000"), std::string::npos) << text;
  EXPECT_NE(text.find("BEGIN:VTIMEZONE\r\nTZID:Europe/Paris"), std::string::npos) << text;
  EXPECT_EQ(text.find("freeassociation"), std::string::npos);
  EXPECT_EQ(text.find("1981"), std::string::npos);  // truncated to the event's time
  auto reread = parsed(text);
  const Event read = reread->event(*reread->first(paris, {}), "id", "cal", Instant{}, paris);
  EXPECT_EQ(read.title, "Lunch with\n Bob");
  EXPECT_EQ(read.location, "Caf\xc3\xa9");
  EXPECT_EQ(read.externalIdentifier, "the-uid");
  EXPECT_EQ(read.start, event.start);
  EXPECT_EQ(read.lastModified, paris.now);
  // In a zone libical does not know, times are written in UTC.
  auto utc = EventFile::create(event, "u", {"Mars/Olympus", paris.now});
  EXPECT_NE(utc->text().find("DTSTART:20260701T100000Z"), std::string::npos);
}

TEST(EventFile, RefusesAnEndBeforeTheStart) {
  auto file = parsed(richSeries);
  Event event = eventAt(*file, "2026-01-05T08:30:00Z");
  event.end = event.start.adding(-60);
  try {
    file->change(event, Span::thisEvent, "unused", paris, {});
    FAIL();
  } catch (const CalendarStoreError& error) {
    EXPECT_EQ(error.code(), CalendarStoreError::invalidDates);
  }
}

}  // namespace event_file_test
}  // namespace sorrelby
