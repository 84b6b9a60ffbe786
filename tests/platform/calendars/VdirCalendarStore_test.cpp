// The calendar store over calendar folders: their layout, the access the user gives,
// what it does with files and folders it cannot read, how it writes, and how it
// tells changes.

#include "platform/calendars/VdirCalendarStore.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/calendars/FolderReads.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MemoryUserDefaults.h"
#include "tests/support/QtEvents.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace vdir_calendar_store_test {

namespace fs = std::filesystem;
using Event = CalendarStore::Event;
using Span = CalendarStore::Span;

const Instant jan5 = FakeClock::defaultStart;  // 2026-01-05 09:00 UTC

std::string ics(const std::string& uid, const std::string& body) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\nBEGIN:VEVENT\r\nUID:" + uid + "\r\n" + body +
         "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

std::string timed(const std::string& uid, const std::string& title, const std::string& start = "20260105T100000Z",
                  const std::string& end = "20260105T110000Z") {
  return ics(uid, "SUMMARY:" + title + "\r\nDTSTART:" + start + "\r\nDTEND:" + end + "\r\n");
}

Event newEvent(const std::string& calendar, const std::string& title, Instant start, Instant end,
               std::optional<std::string> location = std::nullopt) {
  Event event;
  event.calendarIdentifier = calendar;
  event.title = title;
  event.location = std::move(location);
  event.start = start;
  event.end = end;
  return event;
}

std::vector<std::string> files(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string codeOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const CalendarStoreError& error) {
    return error.code();
  }
  return "";
}

class VdirStore : public ::testing::Test {
 protected:
  VdirStore() : clock(jan5, "Europe/Paris", &main) {
    coreApplication();
    defaults.set(VdirCalendarStore::rootKey, root().string());
    defaults.set(VdirCalendarStore::accessKey, true);
    fs::create_directories(root());
  }

  fs::path root() const { return folder.path() / "calendars"; }

  fs::path calendarFolder(const std::string& relative, const std::string& title = "") {
    const fs::path path = root() / relative;
    fs::create_directories(path);
    if (!title.empty()) writeFile(path / "displayname", title + "\n");
    return path;
  }

  VdirCalendarStore& open(VdirCalendarStore::Options options = {}) {
    options.report = [this](const std::string& line) { reports.push_back(line); };
    store = std::make_unique<VdirCalendarStore>(defaults, clock, main, options);
    observer = store->onChange([this] { ++changes; });
    waitForReads();
    changes = 0;
    return *store;
  }

  void waitForReads() { waitForFolderReads(*store, main); }

  // Lets the store see what changed on disk, and tell it.
  void settle() {
    processEventsUntil([&] { return clock.pendingTimers() > 0; }, std::chrono::seconds(3));
    clock.advance(5);
    waitForReads();
  }

  std::vector<Event> january() const { return store->events(jan5.adding(-5 * 86400), jan5.adding(25 * 86400)); }

  TempFolder folder;
  FakeMainExecutor main;
  FakeClock clock;
  MemoryUserDefaults defaults;
  std::vector<std::string> reports;
  std::unique_ptr<VdirCalendarStore> store;
  Cancellable observer;
  int changes = 0;
};

TEST_F(VdirStore, ReadsBothLayoutsOfTheFolders) {
  writeFile(calendarFolder("home", "Home") / "a.ics", timed("a", "Dentist"));
  writeFile(root() / "home" / "color", "#FF000080\n");
  writeFile(calendarFolder("work/team") / "b.ics", timed("b", "Review"));
  writeFile(root() / "work" / "team" / "color", "red");
  calendarFolder("work/later");
  calendarFolder(".hidden", "Hidden");
  open();

  EXPECT_EQ(store->sources(), (std::vector<CalendarStore::Source>{
                                  {"vdir:", "This computer", CalendarStore::SourceType::local},
                                  {"vdir:work", "work", CalendarStore::SourceType::calDAV}}));
  EXPECT_EQ(store->calendars("vdir:"),
            (std::vector<CalendarStore::Calendar>{{"vdir:home", "Home", {255, 0, 0, 128}, true, "vdir:"}}));
  EXPECT_EQ(store->calendars("vdir:work"),
            (std::vector<CalendarStore::Calendar>{{"vdir:work/later", "later", VdirCalendarStore::grey, true, "vdir:work"},
                                                  {"vdir:work/team", "team", VdirCalendarStore::grey, true, "vdir:work"}}));
  EXPECT_EQ(store->defaultCalendarForNewEvents()->identifier, "vdir:home");
  const auto events = january();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].eventIdentifier, "vdir:home/a.ics");
  EXPECT_EQ(events[1].eventIdentifier, "vdir:work/team/b.ics");
  EXPECT_EQ(events[1].calendarIdentifier, "vdir:work/team");
  // Identifiers are looked up, never turned into paths.
  EXPECT_EQ(store->event("vdir:home/../work/team/b.ics"), std::nullopt);
  EXPECT_EQ(store->event("vdir:work/team/../../home/a.ics"), std::nullopt);
  EXPECT_EQ(store->calendar("vdir:work/../home"), std::nullopt);
}

TEST_F(VdirStore, ReadsNothingBeforeTheUserAllowsIt) {
  defaults.remove(VdirCalendarStore::accessKey);
  writeFile(calendarFolder("home") / "a.ics", timed("a", "Dentist"));
  open();
  EXPECT_EQ(store->authorizationStatus(), CalendarStore::AuthorizationStatus::notDetermined);
  EXPECT_TRUE(store->sources().empty());
  EXPECT_TRUE(january().empty());
  EXPECT_EQ(codeOf([&] { store->save(newEvent("vdir:home", "", jan5, jan5), Span::thisEvent); }),
            CalendarStoreError::noAccess);

  std::optional<bool> answer;
  store->requestFullAccess([&](bool granted) { answer = granted; });
  EXPECT_EQ(answer, std::nullopt);  // never inside the call
  EXPECT_EQ(codeOf([&] { store->event("vdir:home/a.ics"); }), CalendarStoreError::unreadable);  // not read yet
  waitForReads();
  EXPECT_EQ(answer, true);
  EXPECT_EQ(changes, 1);  // once read
  EXPECT_EQ(store->authorizationStatus(), CalendarStore::AuthorizationStatus::fullAccess);
  EXPECT_EQ(defaults.boolValue(VdirCalendarStore::accessKey), true);
  EXPECT_EQ(january().size(), 1u);
}

TEST_F(VdirStore, AMissingRootIsNotCreatedByReading) {
  fs::remove(root());
  open();
  EXPECT_EQ(store->authorizationStatus(), CalendarStore::AuthorizationStatus::fullAccess);
  EXPECT_TRUE(january().empty());
  EXPECT_FALSE(fs::exists(root()));
  // A root made later by a sync tool is seen.
  writeFile(calendarFolder("home") / "a.ics", timed("a", "Dentist"));
  settle();
  EXPECT_EQ(january().size(), 1u);
  EXPECT_EQ(changes, 1);
}

TEST_F(VdirStore, SkipsFilesThatAreNoEventsAndNeverWritesThem) {
  const fs::path home = calendarFolder("home");
  const std::map<std::string, std::string> bad = {
      {"garbage.ics", "not a calendar \x01\x02"},
      {"truncated.ics", timed("t", "Cut").substr(0, 90)},
      {"nouid.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20260105T100000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"},
      {"large.ics", timed("large", std::string(3000, 'x'))},
  };
  for (const auto& [name, bytes] : bad) writeFile(home / name, bytes);
  writeFile(home / "good.ics", timed("good", "Good"));
  VdirCalendarStore::Options options;
  options.maxFileBytes = 2048;
  open(options);
  EXPECT_EQ(reports.size(), bad.size());
  for (const auto& [name, bytes] : bad) {
    EXPECT_EQ(codeOf([&] { store->event("vdir:home/" + name); }), CalendarStoreError::unreadable) << name;
  }
  // A file named after a uid that cannot be read may be that event: no answer by uid.
  EXPECT_EQ(codeOf([&] { store->eventsWithExternalIdentifier("garbage"); }), CalendarStoreError::unreadable);
  EXPECT_EQ(store->eventsWithExternalIdentifier("good").size(), 1u);

  // Saves beside them, and saves aimed at them, leave them as they are.
  store->save(newEvent("vdir:home", "New", jan5, jan5.adding(3600)), Span::thisEvent);
  Event good = *store->event("vdir:home/good.ics");
  good.title = "Better";
  store->save(good, Span::thisEvent);
  Event aimed = good;
  aimed.eventIdentifier = "vdir:home/garbage.ics";
  EXPECT_EQ(codeOf([&] { store->save(aimed, Span::thisEvent); }), CalendarStoreError::unreadable);
  EXPECT_EQ(codeOf([&] { store->remove(aimed, Span::thisEvent); }), CalendarStoreError::unreadable);
  settle();
  for (const auto& [name, bytes] : bad) EXPECT_EQ(readFile(home / name), bytes) << name;
  EXPECT_EQ(reports.size(), bad.size());  // once per version
  writeFile(home / "garbage.ics", "still not a calendar");
  settle();
  EXPECT_EQ(reports.size(), bad.size() + 1);
}

// A sync tool keeps the calendars and the to-do lists of an account side by side
// (khal reads the first, todoman the second): a folder of to-dos only is never where
// new events go, even when its name comes first.
TEST_F(VdirStore, AFolderOfToDosTakesNoEvents) {
  const std::string todo =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//todoman//EN\r\nBEGIN:VTODO\r\nUID:t1\r\nSUMMARY:Milk\r\n"
      "END:VTODO\r\nEND:VCALENDAR\r\n";
  writeFile(calendarFolder("account/a-tasks", "Tasks") / "t1.ics", todo);
  writeFile(calendarFolder("account/a-tasks") / "t2.ics", todo);
  writeFile(calendarFolder("account/b-personal", "Personal") / "e.ics", timed("e", "Dentist"));
  writeFile(calendarFolder("tasks-here") / "t.ics", todo);  // a calendar of this computer, by its .ics file
  calendarFolder("empty", "Empty");
  open();
  EXPECT_TRUE(reports.empty());  // to-dos are no faults
  EXPECT_FALSE(store->calendar("vdir:account/a-tasks")->allowsContentModifications);
  EXPECT_FALSE(store->calendar("vdir:tasks-here")->allowsContentModifications);
  EXPECT_TRUE(store->calendar("vdir:account/b-personal")->allowsContentModifications);
  EXPECT_TRUE(store->calendar("vdir:empty")->allowsContentModifications);  // a new calendar, not a to-do list
  EXPECT_EQ(store->defaultCalendarForNewEvents()->identifier, "vdir:account/b-personal");
  EXPECT_EQ(codeOf([&] { store->save(newEvent("vdir:account/a-tasks", "Booked", jan5, jan5), Span::thisEvent); }),
            CalendarStoreError::readOnly);
  EXPECT_TRUE(store->eventsWithExternalIdentifier("t1").empty());

  // An event written there by another program makes it a calendar again.
  writeFile(root() / "account" / "a-tasks" / "e2.ics", timed("e2", "Meeting"));
  settle();
  EXPECT_TRUE(store->calendar("vdir:account/a-tasks")->allowsContentModifications);
  EXPECT_EQ(store->defaultCalendarForNewEvents()->identifier, "vdir:account/a-tasks");
}

// Named pipes are opened without waiting for a writer, and nothing but regular files
// is read: such entries are no events and no names.
TEST_F(VdirStore, NeverWaitsOnWhatIsNoRegularFile) {
  const fs::path home = calendarFolder("home");
  writeFile(home / "a.ics", timed("a", "Dentist"));
  for (const char* name : {"pipe.ics", "displayname", "color"}) ASSERT_EQ(::mkfifo((home / name).c_str(), 0600), 0);
  fs::create_directories(home / "folder.ics");
  fs::create_symlink("/dev/zero", home / "zero.ics");
  fs::create_symlink(home / "a.ics", home / "link.ics");  // links are followed, as sync tools follow them
  open();
  const auto calendar = store->calendar("vdir:home");
  ASSERT_TRUE(calendar);
  EXPECT_EQ(calendar->title, "home");
  EXPECT_EQ(calendar->color, VdirCalendarStore::grey);
  const auto events = january();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].eventIdentifier, "vdir:home/a.ics");
  EXPECT_EQ(events[1].eventIdentifier, "vdir:home/link.ics");
  EXPECT_EQ(store->event("vdir:home/pipe.ics"), std::nullopt);
  EXPECT_EQ(store->event("vdir:home/zero.ics"), std::nullopt);
}

// Lines libical cannot read, or reads as something else than they say, would be lost
// or changed by a rewrite: such a file is shown as read and never written.
TEST_F(VdirStore, RefusesToRewriteAFileWithLinesItCannotRead) {
  const std::string zone =
      "BEGIN:VTIMEZONE\r\nTZID:Odd\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+0100\r\n"
      "TZOFFSETTO:+01:00\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
  const std::map<std::string, std::string> odd = {
      {"rule.ics", ics("rule", "SUMMARY:Odd\r\nDTSTART:20260105T100000Z\r\nRRULE:FREQ=WEEKLY;X-NEW=1\r\n")},
      {"cr.ics", ics("c\rr", "SUMMARY:Odd\r\nDTSTART:20260105T100000Z\r\n")},
      {"end.ics", ics("end", "SUMMARY:Odd\r\nDTSTART:20260105T100000Z\r\nDTEND:2026-01-05T11:00:00Z\r\n")},
      {"offset.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n" + zone +
                         "BEGIN:VEVENT\r\nUID:offset\r\nSUMMARY:Odd\r\nDTSTART;TZID=Odd:20260105T100000\r\n"
                         "END:VEVENT\r\nEND:VCALENDAR\r\n"},
  };
  for (const auto& [name, bytes] : odd) writeFile(calendarFolder("home") / name, bytes);
  open();
  for (const auto& [name, bytes] : odd) {
    Event event = *store->event("vdir:home/" + name);
    EXPECT_FALSE(event.isIntact) << name;
    event.title = "Renamed";
    EXPECT_EQ(codeOf([&] { store->save(event, Span::thisEvent); }), CalendarStoreError::unsupported) << name;
    EXPECT_EQ(codeOf([&] { store->remove(event, Span::thisEvent); }), CalendarStoreError::unsupported) << name;
    EXPECT_EQ(readFile(root() / "home" / name), bytes) << name;
  }
}

// Removing an event takes every override of it along, also one without a start that
// could not be read: left alone, it would be taken for the event and the file would
// no longer read. The file's other event stays.
TEST_F(VdirStore, RemovingAnEventTakesItsOverridesAlong) {
  const std::string text =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n"
      "BEGIN:VEVENT\r\nUID:s\r\nSUMMARY:Series\r\nDTSTART:20260105T100000Z\r\nRRULE:FREQ=DAILY;COUNT=3\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:s\r\nRECURRENCE-ID:20260106T100000Z\r\nSUMMARY:No start\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:other\r\nSUMMARY:Other\r\nDTSTART:20260110T100000Z\r\nEND:VEVENT\r\n"
      "END:VCALENDAR\r\n";
  writeFile(calendarFolder("home") / "s.ics", text);
  open();
  const Event series = *store->event("vdir:home/s.ics");
  store->remove(series, Span::futureEvents);
  settle();
  const auto left = january();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].title, "Other");
  EXPECT_EQ(readFile(root() / "home" / "s.ics").find("No start"), std::string::npos);
}

TEST_F(VdirStore, AFolderThatVanishesWhileReadIsMissing) {
  writeFile(calendarFolder("home") / "a.ics", timed("a", "Dentist"));
  writeFile(calendarFolder("work/team") / "b.ics", timed("b", "Review"));
  VdirCalendarStore::Options options;
  options.beforeReadingFolder = [&](const fs::path& path) {
    if (path.filename() == "team") fs::remove_all(path);
  };
  open(options);
  EXPECT_EQ(store->calendar("vdir:work/team"), std::nullopt);
  EXPECT_TRUE(store->calendars("vdir:work").empty());
  ASSERT_EQ(january().size(), 1u);
  EXPECT_EQ(january()[0].title, "Dentist");
}

// As a user for whom permissions hold (root reads every folder).
void becomeAnOrdinaryUser() {
  if (::geteuid() == 0) {
    ASSERT_EQ(::setgid(65534), 0);
    ASSERT_EQ(::setuid(65534), 0);
  }
}

TEST_F(VdirStore, DISABLED_FoldersItMayNotReadOrWrite) {
  ASSERT_EQ(childRole(), "ordinary user");
  becomeAnOrdinaryUser();
  TempFolder mine;
  defaults.set(VdirCalendarStore::rootKey, (mine.path() / "calendars").string());
  const fs::path base = mine.path() / "calendars";
  fs::create_directories(base / "home");
  writeFile(base / "home" / "a.ics", timed("a", "Dentist"));
  fs::create_directories(base / "work" / "secret");
  writeFile(base / "work" / "secret" / "s.ics", timed("s", "Secret"));
  fs::create_directories(base / "work" / "shared");
  writeFile(base / "work" / "shared" / "r.ics", timed("r", "Read only"));
  ::chmod((base / "work" / "secret").c_str(), 0);
  ::chmod((base / "work" / "shared").c_str(), 0555);
  open();
  EXPECT_EQ(store->calendar("vdir:work/secret"), std::nullopt);  // missing, not empty
  ASSERT_TRUE(store->calendar("vdir:work/shared"));
  EXPECT_FALSE(store->calendar("vdir:work/shared")->allowsContentModifications);
  Event readOnly = *store->event("vdir:work/shared/r.ics");
  readOnly.title = "Changed";
  EXPECT_EQ(codeOf([&] { store->save(readOnly, Span::thisEvent); }), CalendarStoreError::readOnly);
  EXPECT_EQ(codeOf([&] { store->remove(readOnly, Span::thisEvent); }), CalendarStoreError::readOnly);
  EXPECT_EQ(store->defaultCalendarForNewEvents()->identifier, "vdir:home");
  // A root that cannot be read denies access.
  ::chmod(base.c_str(), 0);
  VdirCalendarStore denied(defaults, clock, main);
  EXPECT_EQ(denied.authorizationStatus(), CalendarStore::AuthorizationStatus::denied);
  EXPECT_TRUE(denied.sources().empty());
  ::chmod(base.c_str(), 0755);
  ::chmod((base / "work" / "secret").c_str(), 0755);
  ::chmod((base / "work" / "shared").c_str(), 0755);
}

TEST_F(VdirStore, UnreadableFoldersAreMissingAndReadOnlyOnesRefuseWrites) {
  EXPECT_EQ(runTestInChild("VdirStore.DISABLED_FoldersItMayNotReadOrWrite", "ordinary user", {}), 0);
}

TEST_F(VdirStore, WritesNewFilesBesideOthersAndKeepsModes) {
  const fs::path home = calendarFolder("home");
  writeFile(home / "a.ics", timed("a", "Dentist"));
  ::chmod((home / "a.ics").c_str(), 0644);
  calendarFolder("work/team");
  open();
  const Event saved = store->save(newEvent("vdir:home", "Lunch", jan5, jan5.adding(3600), "Café"), Span::thisEvent);
  const std::string name = saved.externalIdentifier + ".ics";
  EXPECT_EQ(saved.eventIdentifier, "vdir:home/" + name);
  EXPECT_EQ(saved.lastModified, jan5);
  struct stat info {};
  ASSERT_EQ(::stat((home / name).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  Event dentist = *store->event("vdir:home/a.ics");
  dentist.title = "Dentist (moved)";
  store->save(dentist, Span::thisEvent);
  ASSERT_EQ(::stat((home / "a.ics").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);

  // A move to another calendar writes there, then removes the old file.
  dentist = *store->event("vdir:home/a.ics");
  dentist.calendarIdentifier = "vdir:work/team";
  const Event moved = store->save(dentist, Span::thisEvent);
  EXPECT_EQ(moved.eventIdentifier, "vdir:work/team/a.ics");
  EXPECT_EQ(moved.title, "Dentist (moved)");
  EXPECT_EQ(files(home), (std::vector<std::string>{name}));
  EXPECT_EQ(store->event("vdir:home/a.ics"), std::nullopt);
  EXPECT_EQ(january().size(), 2u);
  EXPECT_EQ(codeOf([&] { store->save(newEvent("vdir:nowhere", "", jan5, jan5), Span::thisEvent); }),
            CalendarStoreError::calendarNotFound);
}

TEST_F(VdirStore, AFailedWriteLeavesTheFileAsItWas) {
  const std::string bytes = ics(
      "rich", "SUMMARY:Standup\r\nDTSTART:20260105T100000Z\r\nDTEND:20260105T101500Z\r\nRRULE:FREQ=DAILY;COUNT=5\r\n"
              "ATTENDEE;CN=Ann:mailto:ann@example.org\r\nX-TAG:kept\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
              "DESCRIPTION:Soon\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n");
  const fs::path home = calendarFolder("home");
  writeFile(home / "rich.ics", bytes);
  open();
  Event second = store->events(jan5.adding(86400 - 3600), jan5.adding(2 * 86400)).at(0);
  second.title = "Standup with guests";
  // Files may grow no larger than the one there: the write of the longer one fails.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  ::getrlimit(RLIMIT_FSIZE, &before);
  rlimit small = before;
  small.rlim_cur = bytes.size();
  ::setrlimit(RLIMIT_FSIZE, &small);
  const std::string code = codeOf([&] { store->save(second, Span::thisEvent); });
  ::setrlimit(RLIMIT_FSIZE, &before);
  EXPECT_EQ(code, CalendarStoreError::writeFailed);
  EXPECT_EQ(readFile(home / "rich.ics"), bytes);
  EXPECT_EQ(files(home), (std::vector<std::string>{"rich.ics"}));
  // And the same save goes through afterwards.
  EXPECT_EQ(store->save(second, Span::thisEvent).title, "Standup with guests");
}

TEST_F(VdirStore, ChangingLaterOccurrencesWritesANewSeriesFile) {
  const fs::path home = calendarFolder("home");
  writeFile(home / "w.ics", ics("w", "SUMMARY:Weekly\r\nDTSTART;TZID=Europe/Paris:20260105T100000\r\n"
                                     "DTEND;TZID=Europe/Paris:20260105T110000\r\nRRULE:FREQ=WEEKLY;COUNT=4\r\n"));
  open();
  Event third = january().at(2);
  third.title = "Weekly, new room";
  const Event saved = store->save(third, Span::futureEvents);
  EXPECT_NE(saved.eventIdentifier, third.eventIdentifier);
  EXPECT_NE(saved.externalIdentifier, "w");
  EXPECT_EQ(saved.start, third.start);
  EXPECT_EQ(files(home).size(), 2u);
  std::vector<std::string> titles;
  for (const Event& e : january()) titles.push_back(e.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Weekly", "Weekly", "Weekly, new room", "Weekly, new room"}));
  // Removing the later part of the new series from its first occurrence removes its file.
  store->remove(saved, Span::futureEvents);
  EXPECT_EQ(files(home), (std::vector<std::string>{"w.ics"}));
  EXPECT_EQ(january().size(), 2u);
}

TEST_F(VdirStore, TellsEachBurstOfChangesOnce) {
  const fs::path home = calendarFolder("home");
  open();
  writeFile(home / "other.ics", timed("other", "From another program"));
  settle();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(january().size(), 1u);

  // Our own save, and then the watcher's news of it: one change. A later change by
  // someone else, seen after it, shows that the news of our save was heard.
  store->save(newEvent("vdir:home", "Ours", jan5, jan5), Span::thisEvent);
  settle();
  EXPECT_EQ(changes, 2);
  writeFile(home / "marker.ics", timed("marker", "Marker"));
  settle();
  EXPECT_EQ(changes, 3);

  for (int i = 0; i < 50; ++i) writeFile(home / ("bulk" + std::to_string(i) + ".ics"), timed("bulk" + std::to_string(i), "Bulk"));
  settle();
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(january().size(), 53u);

  // A file rewritten in place is seen too.
  writeFile(home / "other.ics", timed("other", "Renamed in place"));
  settle();
  EXPECT_EQ(changes, 5);
  EXPECT_EQ(store->event("vdir:home/other.ics")->title, "Renamed in place");
}

}  // namespace vdir_calendar_store_test
}  // namespace sorrelby
