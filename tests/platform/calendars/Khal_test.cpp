// The calendar folders are shared with other programs: what the store writes is
// listed by khal as written, and what khal writes is read with every field. khal
// runs as a child process on a configuration of its own, in a temporary folder
// (with a new cache each run: its cache can miss a file rewritten in place).

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/calendars/VdirCalendarStore.h"
#include "tests/platform/calendars/FolderReads.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MemoryUserDefaults.h"
#include "tests/support/QtEvents.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace khal_test {

namespace fs = std::filesystem;
using Event = CalendarStore::Event;
using Span = CalendarStore::Span;

Instant at(const char* iso) {
  std::tm tm{};
  strptime(iso, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return Instant::fromSeconds(static_cast<double>(timegm(&tm)));
}

class Khal : public ::testing::Test {
 protected:
  Khal() : clock(at("2026-02-20T12:00:00Z"), "Europe/Paris", &main) {
    coreApplication();
    fs::create_directories(home());
    writeFile(home() / "displayname", "Home\n");
    defaults.set(VdirCalendarStore::rootKey, (folder.path() / "calendars").string());
    defaults.set(VdirCalendarStore::accessKey, true);
    writeFile(folder.path() / "config",
              "[calendars]\n[[home]]\npath = " + home().string() +
                  "\ntype = calendar\n[locale]\nlocal_timezone = Europe/Paris\ndefault_timezone = Europe/Paris\n"
                  "timeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
                  "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n"
                  "[default]\ndefault_calendar = home\n[sqlite]\npath = " +
                  (folder.path() / "cache" / "khal.db").string() + "\n");
  }

  fs::path home() const { return folder.path() / "calendars" / "home"; }

  std::string khal(std::vector<std::string> arguments) {
    fs::create_directories(folder.path() / "cache");
    arguments.insert(arguments.begin(), {"khal", "-c", (folder.path() / "config").string()});
    const std::string base = folder.path().string();
    const CommandResult result =
        runCommand(arguments, "",
                   environmentWith({{"HOME", base}, {"XDG_CONFIG_HOME", base + "/config-home"},
                                    {"XDG_DATA_HOME", base + "/data"}, {"XDG_CACHE_HOME", base + "/cache-home"},
                                    {"TZ", "Europe/Paris"}, {"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}}));
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return result.output;
  }

  std::vector<std::string> listed() {
    std::istringstream lines(khal({"list", "--day-format", "", "--format", "{uid}|{title}|{start}|{end}|{location}",
                                   "2026-03-01", "2026-04-30"}));
    std::vector<std::string> found;
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty()) found.push_back(line);
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  TempFolder folder;
  FakeMainExecutor main;
  FakeClock clock;
  MemoryUserDefaults defaults;
};

TEST_F(Khal, IsThere) {
  const CommandResult version = runCommand({"khal", "--version"});
  EXPECT_EQ(version.exitCode, 0) << "khal is needed by these tests (scripts/setup installs it)";
}

TEST_F(Khal, ListsWhatTheStoreWrites) {
  // A weekly event on Mondays at 09:00 in Paris, six times; the second moved to
  // Tuesday, the third removed, and the fifth on renamed for later weeks.
  writeFile(home() / "standup.ics",
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\nBEGIN:VEVENT\r\nUID:standup\r\n"
            "SUMMARY:Standup\r\nDTSTART;TZID=Europe/Paris:20260302T090000\r\n"
            "DTEND;TZID=Europe/Paris:20260302T100000\r\nRRULE:FREQ=WEEKLY;COUNT=6\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  VdirCalendarStore store(defaults, clock, main);
  waitForFolderReads(store, main);
  auto draft = [](const std::string& title, const char* start, const char* end) {
    Event event;
    event.calendarIdentifier = "vdir:home";
    event.title = title;
    event.start = at(start);
    event.end = at(end);
    return event;
  };
  Event dentist = draft("Dentist", "2026-03-10T09:00:00Z", "2026-03-10T10:30:00Z");
  dentist.location = "Café Central";
  const std::string dentistUid = store.save(dentist, Span::thisEvent).externalIdentifier;
  Event trip = draft("Trip", "2026-03-11T23:00:00Z", "2026-03-13T23:00:00Z");  // 12 to 14 March, whole days
  trip.isAllDay = true;
  const std::string tripUid = store.save(trip, Span::thisEvent).externalIdentifier;

  auto occurrence = [&](const char* start) {
    return store.events(at(start), at(start).adding(1)).at(0);
  };
  Event second = occurrence("2026-03-09T08:00:00Z");
  second.start = second.start.adding(86400);
  second.end = second.end.adding(86400);
  store.save(second, Span::thisEvent);
  store.remove(occurrence("2026-03-16T08:00:00Z"), Span::thisEvent);
  Event fifth = occurrence("2026-03-30T07:00:00Z");
  fifth.title = "Standup (new room)";
  const std::string splitUid = store.save(fifth, Span::futureEvents).externalIdentifier;

  std::vector<std::string> expected = {
      "standup|Standup|2026-03-02 09:00|2026-03-02 10:00|",
      "standup|Standup|2026-03-10 09:00|2026-03-10 10:00|",
      "standup|Standup|2026-03-23 09:00|2026-03-23 10:00|",
      splitUid + "|Standup (new room)|2026-03-30 09:00|2026-03-30 10:00|",
      splitUid + "|Standup (new room)|2026-04-06 09:00|2026-04-06 10:00|",
      dentistUid + "|Dentist|2026-03-10 10:00|2026-03-10 11:30|Café Central",
  };
  for (int day = 0; day < 3; ++day) expected.push_back(tripUid + "|Trip|2026-03-12|2026-03-14|");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed(), expected);
}

TEST_F(Khal, TheStoreReadsWhatKhalWrites) {
  khal({"new", "-a", "home", "-l", "Café Central", "2026-03-10", "10:00", "11:30", "Dentist :: bring the card"});
  khal({"new", "-a", "home", "2026-03-12", "2026-03-14", "Trip"});
  khal({"new", "-a", "home", "-r", "weekly", "--until", "2026-04-01", "2026-03-02", "09:00", "10:00", "Standup"});
  VdirCalendarStore store(defaults, clock, main);
  waitForFolderReads(store, main);
  const auto events = store.events(at("2026-03-01T00:00:00Z"), at("2026-05-01T00:00:00Z"));
  std::vector<std::string> seen;
  for (const Event& e : events) {
    std::ostringstream line;
    line << e.title << "|" << e.location.value_or("-") << "|" << e.notes.value_or("-") << "|"
         << static_cast<long long>(e.start.secondsSince1970) << "|" << static_cast<long long>(e.end.secondsSince1970)
         << "|" << e.isAllDay << e.hasRecurrenceRules;
    seen.push_back(line.str());
    EXPECT_EQ(e.eventIdentifier, "vdir:home/" + e.externalIdentifier + ".ics");
    EXPECT_EQ(e.calendarIdentifier, "vdir:home");
    EXPECT_TRUE(e.lastModified.has_value());
  }
  auto s = [](const char* iso) { return std::to_string(static_cast<long long>(at(iso).secondsSince1970)); };
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "Standup|-|-|" + s("2026-03-02T08:00:00Z") + "|" + s("2026-03-02T09:00:00Z") + "|01",
                      "Standup|-|-|" + s("2026-03-09T08:00:00Z") + "|" + s("2026-03-09T09:00:00Z") + "|01",
                      "Dentist|Café Central|bring the card|" + s("2026-03-10T09:00:00Z") + "|" +
                          s("2026-03-10T10:30:00Z") + "|00",
                      "Trip|-|-|" + s("2026-03-11T23:00:00Z") + "|" + s("2026-03-14T22:59:59Z") + "|10",
                      "Standup|-|-|" + s("2026-03-16T08:00:00Z") + "|" + s("2026-03-16T09:00:00Z") + "|01",
                      "Standup|-|-|" + s("2026-03-23T08:00:00Z") + "|" + s("2026-03-23T09:00:00Z") + "|01",
                      "Standup|-|-|" + s("2026-03-30T07:00:00Z") + "|" + s("2026-03-30T08:00:00Z") + "|01",
                  }));
}

}  // namespace khal_test
}  // namespace sorrelby
