// The main journeys through the real program: its window under a display of the
// test's own, driven by the accessible names a screen reader reads, and its book on
// disk read back once it has quit.

#include <gtest/gtest.h>

#include <signal.h>

#include <QString>
#include <Qt>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/BusMonitor.h"
#include "tests/support/DunstOnPrivateBus.h"
#include "tests/support/ProgramWindow.h"
#include "tests/support/QtEvents.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace journeys_test {

// The book's table sizes and its schema version, through the sqlite3 tool as any
// other program reads the file.
std::string bookSummary(const std::filesystem::path& book) {
  const auto result = runCommand({"sqlite3", "-readonly", book.string(),
                                  "SELECT 'lines', count(*) FROM line; SELECT 'memory', count(*) FROM journal_memory; "
                                  "PRAGMA user_version;"});
  return result.exitCode == 0 ? result.output : "<sqlite3 failed> " + result.output;
}

// Every line of the book, in key order.
std::string bookLines(const std::filesystem::path& book) {
  return runCommand({"sqlite3", "-readonly", book.string(), "SELECT tbl, id, book, alive FROM line ORDER BY tbl, id;"})
      .output;
}

// Whether a shown name starts with `prefix` (names that end on today's dates). Times
// are formatted with narrow no-break spaces ("9:00 AM"): any space matches a space.
bool showsNameStartingWith(ProgramWindow& window, const QString& prefix) {
  const auto spaced = [](QString text) {
    return text.replace(QChar(0x202F), QChar(' ')).replace(QChar(0x00A0), QChar(' ')).trimmed();
  };
  for (const QString& name : window.shownNameList()) {
    if (spaced(name).startsWith(prefix)) return true;
  }
  return false;
}

std::vector<std::string> setAsideFiles(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".unreadable-") != std::string::npos) names.push_back(name);
  }
  return names;
}

// Adds the catalogue's yearly "Dental check-up" through the add sheet and the thing
// form, as offered: every year, due within a month.
void addDentalCheckUp(ProgramWindow& window) {
  ASSERT_TRUE(window.click("Add")) << window.shownNames();
  ASSERT_TRUE(window.click("Dental check-up")) << window.shownNames();
  ASSERT_TRUE(window.waitFor("Every year")) << window.shownNames();
  ASSERT_TRUE(window.click("Add")) << window.shownNames();
  ASSERT_TRUE(window.waitForGone("How often?")) << window.shownNames();
}

class Journeys : public ::testing::Test {
 protected:
  TestDesktop desktop_{SORRELBY_EXECUTABLE};

  std::filesystem::path calendars() const { return desktop_.bus().home() / "calendars"; }

  // A calendar folder "Home" that the program may read, and the arguments that point it
  // there on a set day.
  std::vector<std::string> calendarArguments(const char* today) {
    std::filesystem::create_directories(calendars() / "home");
    writeFile(calendars() / "home" / "displayname", "Home\n");
    return {"-calendars.root", calendars().string(), "-calendars.access", "true", "-today", today};
  }

  // The dental check-up added on March 5, 2040, late on April 8 and booked through its
  // booking form for Tuesday, April 10 at the default 9:00 (the window opens at 7:00,
  // before it); the window of April 8.
  std::unique_ptr<ProgramWindow> lateDentalCheckUpBooked() {
    {
      ProgramWindow window(desktop_, calendarArguments("2040-03-05"));
      addDentalCheckUp(window);
      if (::testing::Test::HasFatalFailure() || window.quit() != 0) return nullptr;
    }
    std::vector<std::string> arguments = calendarArguments("2040-04-08");
    arguments.resize(arguments.size() - 2);  // the moment below in place of the day
    arguments.push_back("--test-now=2040-04-08T07:00:00Z");
    auto window = std::make_unique<ProgramWindow>(desktop_, arguments);
    const bool booked = window->click("To do") && window->click("Dental check-up") &&
                        window->click("Book an appointment") && window->click("April 8, 2040") &&
                        window->click("10") && window->waitFor("April 10, 2040") && window->click("Save") &&
                        window->waitForGone("Your appointment") &&
                        eventually([&] {
                          return showsNameStartingWith(*window, "Every year · Appointment on Tue, Apr 10 at 9:00 AM");
                        });
    EXPECT_TRUE(booked) << window->shownNames();
    return booked ? std::move(window) : nullptr;
  }

  // The one event file of the calendar "Home"; empty when there is none.
  std::filesystem::path eventFile() const {
    std::filesystem::path found;
    for (const auto& entry : std::filesystem::directory_iterator(calendars() / "home")) {
      if (entry.path().extension() == ".ics") found = entry.path();
    }
    return found;
  }

  // The events of April 2040 as khal lists them: title|start|end a line, on a
  // configuration and cache of the test's own.
  std::string khalList() {
    const auto folder = desktop_.bus().folder() / "khal";
    std::filesystem::create_directories(folder / "cache");
    writeFile(folder / "config",
              "[calendars]\n[[home]]\npath = " + (calendars() / "home").string() +
                  "\ntype = calendar\n[locale]\nlocal_timezone = UTC\ndefault_timezone = UTC\n"
                  "timeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
                  "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n"
                  "[default]\ndefault_calendar = home\n[sqlite]\npath = " +
                  (folder / "cache" / "khal.db").string() + "\n");
    std::filesystem::remove(folder / "cache" / "khal.db");
    const std::string base = folder.string();
    const CommandResult result = runCommand(
        {"khal", "-c", (folder / "config").string(), "list", "--day-format", "", "--format", "{title}|{start}|{end}",
         "2040-04-01", "2040-04-30"},
        "",
        environmentWith({{"HOME", base}, {"XDG_CONFIG_HOME", base + "/config"}, {"XDG_DATA_HOME", base + "/data"},
                         {"XDG_CACHE_HOME", base + "/cache"}, {"TZ", "UTC"}, {"LANG", "C.UTF-8"},
                         {"LC_ALL", "C.UTF-8"}}));
    return result.exitCode == 0 ? result.output : "<khal failed> " + result.output;
  }

  // A later launch over the same data folder, which hands over to the first and ends;
  // its exit code.
  int secondLaunch() {
    Subprocess::Options options;
    options.environment = desktop_.environment();
    options.log = desktop_.bus().folder() / "second.txt";
    Subprocess second({desktop_.program().string()}, options);
    return exitCodeWithin(second);
  }

  // One field of each occurrence the book keeps (deleted ones left out), a line each.
  std::string occurrenceFields(const std::string& field) {
    return runCommand({"sqlite3", "-readonly", desktop_.book().string(),
                       "SELECT json_extract(book, '$.value.occurrence." + field +
                           "') FROM line WHERE tbl = 'occurrences' AND json_extract(book, '$.deletedAt') IS NULL;"})
        .output;
  }
};

TEST_F(Journeys, FirstStartOpensOnTheAgendaWithTheNewBooksEmptyPileAndWritesOnlyTheSchema) {
  ProgramWindow window(desktop_);
  ASSERT_TRUE(window.waitFor("A brand-new book")) << window.shownNames();
  EXPECT_TRUE(window.waitUntil("Agenda", [](const auto& tab) { return tab.selected; })) << window.shownNames();
  EXPECT_FALSE(window.find("To do").selected);
  EXPECT_EQ(window.quit(), 0) << window.log();

  EXPECT_EQ(bookSummary(desktop_.book()), "lines|0\nmemory|0\n1\n");
}

TEST_F(Journeys, AYearlyAppointmentAddedFromTheCatalogueShowsInThePileAndToDoAndOutlivesARestart) {
  std::string written;
  {
    ProgramWindow window(desktop_);
    ASSERT_NO_FATAL_FAILURE(addDentalCheckUp(window));
    EXPECT_TRUE(eventually([&] { return showsNameStartingWith(window, "Dental check-up: added, back on"); }))
        << window.shownNames();

    // In the pile's coming things, soon; in the to-do list, within a month.
    ASSERT_TRUE(window.click("Coming")) << window.shownNames();
    EXPECT_TRUE(window.waitFor("What comes back later, on an estimated date.")) << window.shownNames();
    EXPECT_TRUE(window.waitFor("Dental check-up"));
    EXPECT_TRUE(eventually([&] { return showsNameStartingWith(window, "Every year · Next on"); })) << window.shownNames();
    ASSERT_TRUE(window.click("To do")) << window.shownNames();
    EXPECT_TRUE(window.waitFor("Within a month")) << window.shownNames();
    for (const char* other : {"Now", "Within three months", "Later"}) EXPECT_TRUE(window.waitForGone(other)) << other;
    EXPECT_TRUE(window.waitFor("Dental check-up"));
    EXPECT_EQ(window.quit(), 0) << window.log();
    written = bookLines(desktop_.book());
    EXPECT_NE(written.find("Dental check-up"), std::string::npos) << written;
  }

  // Started again: the same thing in the same place, and the book as it was.
  ProgramWindow window(desktop_);
  ASSERT_TRUE(window.click("To do")) << window.shownNames();
  EXPECT_TRUE(window.waitFor("Within a month")) << window.shownNames();
  EXPECT_TRUE(window.waitFor("Dental check-up")) << window.shownNames();
  EXPECT_TRUE(eventually([&] { return showsNameStartingWith(window, "Every year · Next on"); })) << window.shownNames();
  EXPECT_EQ(window.quit(), 0) << window.log();
  EXPECT_EQ(bookLines(desktop_.book()), written);
}

TEST_F(Journeys, AContactAddedOnTheContactsScreenIsOfferedByTheThingForm) {
  ProgramWindow window(desktop_);
  ASSERT_TRUE(window.click("Contacts")) << window.shownNames();
  ASSERT_TRUE(window.click("New contact")) << window.shownNames();
  ASSERT_TRUE(window.click("First name")) << window.shownNames();
  window.type("Ana");
  ASSERT_TRUE(window.click("Last name")) << window.shownNames();
  window.type("Martin");
  ASSERT_TRUE(window.click("Save")) << window.shownNames();
  ASSERT_TRUE(window.waitFor("Add a thing for Ana Martin")) << window.shownNames();
  ASSERT_TRUE(window.waitForGone("First name")) << window.shownNames();

  ASSERT_TRUE(window.click("Agenda")) << window.shownNames();
  ASSERT_TRUE(eventually([&] { return window.find("Agenda").selected; })) << window.shownNames();
  ASSERT_TRUE(window.click("Add")) << window.shownNames();
  ASSERT_TRUE(window.click("Dental check-up")) << window.shownNames();
  // "For whom?" offers the new contact; the thing is then hers.
  ASSERT_TRUE(window.click("For me")) << window.shownNames();
  ASSERT_TRUE(window.click("Ana Martin")) << window.shownNames();
  ASSERT_TRUE(window.click("Add")) << window.shownNames();
  ASSERT_TRUE(window.waitForGone("How often?")) << window.shownNames();
  EXPECT_EQ(window.quit(), 0) << window.log();

  const auto contact = runCommand({"sqlite3", "-readonly", desktop_.book().string(),
                                   "SELECT id FROM line WHERE tbl LIKE 'contact%' AND book LIKE '%\"Ana\"%';"});
  ASSERT_EQ(contact.exitCode, 0);
  const std::string contactId = contact.output.substr(0, contact.output.find('\n'));
  ASSERT_FALSE(contactId.empty()) << bookLines(desktop_.book());
  const auto things = runCommand({"sqlite3", "-readonly", desktop_.book().string(),
                                  "SELECT count(*) FROM line WHERE tbl LIKE 'tracker%' AND book LIKE '%" + contactId +
                                      "%' AND book LIKE '%Dental check-up%';"});
  EXPECT_EQ(things.output, "1\n") << bookLines(desktop_.book());
}

TEST_F(Journeys, AGarbageBookIsSetAsideAndASecondLaunchRaisesTheFirstWindow) {
  std::filesystem::create_directories(desktop_.dataFolder());
  const std::string garbage(4096, '\x5a');
  writeFile(desktop_.book(), garbage);

  ProgramWindow window(desktop_);
  ASSERT_TRUE(window.waitFor("A brand-new book")) << window.shownNames();
  const auto setAside = setAsideFiles(desktop_.dataFolder());
  ASSERT_EQ(setAside.size(), 1u);
  EXPECT_EQ(readFile(desktop_.dataFolder() / setAside.front()), garbage);
  EXPECT_NE(window.log().find("set aside"), std::string::npos) << window.log();
  // The window tells where the old file went and why, once.
  ASSERT_TRUE(window.waitFor("A new book was started")) << window.shownNames();
  EXPECT_TRUE(showsNameStartingWith(window, "Your book could not be read")) << window.shownNames();
  ASSERT_TRUE(window.click("Close")) << window.shownNames();
  EXPECT_TRUE(window.waitForGone("A new book was started")) << window.shownNames();

  // A second launch over the same data folder hands over to the first and ends; the
  // first window is shown and active, and no second book is opened.
  ASSERT_TRUE(window.request({{"op", "hide"}}).value("ok").toBool());
  ASSERT_FALSE(window.request({{"op", "window"}}).value("visible").toBool());
  EXPECT_EQ(secondLaunch(), 0) << readFile(desktop_.bus().folder() / "second.txt");
  EXPECT_TRUE(eventually([&] {
    const auto shown = window.request({{"op", "window"}});
    return shown.value("visible").toBool() && shown.value("active").toBool();
  })) << window.log();
  EXPECT_EQ(setAsideFiles(desktop_.dataFolder()).size(), 1u);

  EXPECT_EQ(window.quit(), 0) << window.log();
  EXPECT_EQ(bookSummary(desktop_.book()), "lines|0\nmemory|0\n1\n");
}

TEST_F(Journeys, AThingCompletedFromItsDetailIsPlannedForItsNextCycleAndUndoAndRedoFollow) {
  {
    ProgramWindow window(desktop_, {"-today", "2025-03-05"});
    ASSERT_NO_FATAL_FAILURE(addDentalCheckUp(window));
    EXPECT_EQ(window.quit(), 0) << window.log();
  }
  // Five weeks on it is late: the to-do list offers to book it or to tell when it was done.
  ProgramWindow window(desktop_, {"-today", "2025-04-08"});
  ASSERT_TRUE(window.click("To do")) << window.shownNames();
  ASSERT_TRUE(window.click("Dental check-up")) << window.shownNames();
  ASSERT_TRUE(window.click("Already done…")) << window.shownNames();
  ASSERT_TRUE(window.waitFor("When was it done?")) << window.shownNames();
  EXPECT_TRUE(window.waitFor("April 8, 2025")) << window.shownNames();
  // The sheet's own button is drawn over the row's of the same name.
  ASSERT_TRUE(window.click("Mark as done")) << window.shownNames();
  ASSERT_TRUE(window.waitForGone("When was it done?")) << window.shownNames();

  const auto showsNext = [&] { return showsNameStartingWith(window, "Every year · Next in April 2026"); };
  const auto showsLate = [&] { return showsNameStartingWith(window, "Every year · Late since"); };
  EXPECT_TRUE(eventually(showsNext)) << window.shownNames();
  EXPECT_TRUE(window.waitFor("Later")) << window.shownNames();
  EXPECT_TRUE(window.waitFor("Dental check-up: done. Back in April 2026.")) << window.shownNames();

  ASSERT_TRUE(window.click("Undo")) << window.shownNames();
  EXPECT_TRUE(eventually(showsLate)) << window.shownNames();
  EXPECT_TRUE(window.waitFor("Now")) << window.shownNames();
  EXPECT_TRUE(window.waitForGone("Later")) << window.shownNames();

  ASSERT_TRUE(window.click("Redo")) << window.shownNames();
  EXPECT_TRUE(eventually(showsNext)) << window.shownNames();
  EXPECT_TRUE(window.waitFor("Later")) << window.shownNames();

  EXPECT_EQ(window.quit(), 0) << window.log();

  // One occurrence, done on the day told.
  EXPECT_EQ(runCommand({"sqlite3", "-readonly", desktop_.book().string(),
                        "SELECT json_extract(book, '$.value.occurrence.outcome'), "
                        "json_extract(book, '$.value.occurrence.completedOn') FROM line "
                        "WHERE tbl = 'occurrences' AND json_extract(book, '$.deletedAt') IS NULL;"})
                .output,
            "done|2025-04-08\n")
      << bookLines(desktop_.book());
}

TEST_F(Journeys, ABookingIsWrittenToTheCalendarFolderAndFollowsItsEventMovedByAnotherProgram) {
  auto window = lateDentalCheckUpBooked();
  ASSERT_TRUE(window);
  const auto event = eventFile();
  ASSERT_FALSE(event.empty());
  EXPECT_EQ(khalList(), "Dental check-up|2040-04-10 09:00|2040-04-10 10:00\n");

  // Another program moves it to the next day, replacing the file as calendar tools do;
  // the window, hidden meanwhile, follows once it is shown and active again.
  ASSERT_TRUE(window->request({{"op", "hide"}}).value("ok").toBool());
  std::string text = readFile(event);
  for (auto at = text.find("20400410T"); at != std::string::npos; at = text.find("20400410T")) text.replace(at, 8, "20400411");
  writeFile(event.string() + ".new", text);
  std::filesystem::rename(event.string() + ".new", event);
  EXPECT_EQ(khalList(), "Dental check-up|2040-04-11 09:00|2040-04-11 10:00\n");
  ASSERT_EQ(secondLaunch(), 0);
  EXPECT_TRUE(eventually([&] {
    return showsNameStartingWith(*window, "Dental check-up: appointment moved to Wed, Apr 11 at 9:00 AM, as in the calendar.");
  })) << window->shownNames();
  EXPECT_TRUE(showsNameStartingWith(*window, "Every year · Appointment on Wed, Apr 11 at 9:00 AM"))
      << window->shownNames();
  EXPECT_EQ(window->quit(), 0) << window->log();
  EXPECT_EQ(occurrenceFields("appointmentDate"), "2040-04-11\n") << bookLines(desktop_.book());
}

TEST_F(Journeys, ABookingIsUndoneAndRedoneFromTheEditMenuAndItsKeysWithItsCalendarEvent) {
  auto window = lateDentalCheckUpBooked();
  ASSERT_TRUE(window);
  ASSERT_FALSE(eventFile().empty());
  const std::string bookedEvent = "Dental check-up|2040-04-10 09:00|2040-04-10 10:00\n";
  const auto booked = [&] {
    return showsNameStartingWith(*window, "Every year · Appointment on Tue, Apr 10 at 9:00 AM") &&
           !eventFile().empty();
  };
  const auto unbooked = [&] {
    return showsNameStartingWith(*window, "Every year · Late since") && eventFile().empty();
  };
  // Each step waits for the toast to go: from then on only the menu and the keys undo.
  const auto toastGone = [&] { return window->waitForGone("Undo") && window->waitForGone("Redo"); };
  // Edit > `item`, from the news screen, where no button of the chosen to-do row is also
  // named "Edit"; then back to the to-do list.
  const auto fromEditMenu = [&](const QString& item) {
    return window->click("News") && window->find("Edit").count == 1 && window->click("Edit") &&
           window->click(item) && window->click("To do");
  };

  // Edit > Undo takes the booking back, its event with it.
  ASSERT_TRUE(toastGone()) << window->shownNames();
  ASSERT_TRUE(fromEditMenu("Undo")) << window->shownNames();
  EXPECT_TRUE(eventually(unbooked)) << window->shownNames();

  // Ctrl+Shift+Z books it again and writes its event back.
  ASSERT_TRUE(toastGone()) << window->shownNames();
  window->key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(eventually(booked)) << window->shownNames();
  EXPECT_EQ(khalList(), bookedEvent);

  // Ctrl+Z undoes it again, Edit > Redo redoes it.
  ASSERT_TRUE(toastGone()) << window->shownNames();
  window->key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(eventually(unbooked)) << window->shownNames();
  ASSERT_TRUE(toastGone()) << window->shownNames();
  ASSERT_TRUE(fromEditMenu("Redo")) << window->shownNames();
  EXPECT_TRUE(eventually(booked)) << window->shownNames();
  EXPECT_EQ(khalList(), bookedEvent);

  EXPECT_EQ(window->quit(), 0) << window->log();
  EXPECT_EQ(occurrenceFields("appointmentDate"), "2040-04-10\n") << bookLines(desktop_.book());
}

TEST_F(Journeys, TheMonthAndYearViewsShowTheBookedAppointmentOnItsDay) {
  auto window = lateDentalCheckUpBooked();
  ASSERT_TRUE(window);
  ASSERT_TRUE(window->click("Agenda")) << window->shownNames();

  // The month: the appointment's line in Tuesday April 10's cell, right of its number
  // and left of Wednesday's, under it and over the next week's, and at its time.
  ASSERT_TRUE(window->click("Month")) << window->shownNames();
  ASSERT_TRUE(window->waitFor("Tuesday, April 10")) << window->shownNames();
  // Read until the grid has settled: the month comes in while its cells are laid out.
  std::vector<double> number, nextDay, nextWeek, line;
  const auto lineInItsCell = [&] {
    number = window->find("Tuesday, April 10").box;
    nextDay = window->find("Wednesday, April 11").box;
    nextWeek = window->find("Tuesday, April 17").box;
    line = window->find("Dental check-up").box;
    for (const auto* box : {&number, &nextDay, &nextWeek, &line}) {
      if (box->size() != 4u) return false;
    }
    return line[0] >= number[0] && line[0] < nextDay[0] && line[1] >= number[1] && line[1] < nextWeek[1];
  };
  EXPECT_TRUE(eventually(lineInItsCell)) << window->shownNames();
  for (const auto& box : {number, nextDay, nextWeek, line}) ASSERT_EQ(box.size(), 4u) << window->shownNames();
  EXPECT_TRUE(lineInItsCell())
      << "line " << line[0] << "," << line[1] << "; number " << number[0] << "," << number[1] << "; next day "
      << nextDay[0] << "; next week " << nextWeek[1];
  EXPECT_TRUE(eventually([&] {
    const auto names = window->shownNameList();
    const auto from = std::find(names.begin(), names.end(), "Tuesday, April 10");
    const auto to = std::find(from, names.end(), "Wednesday, April 11");
    return std::find_if(from, to, [](const QString& name) { return name.startsWith(QString::fromUtf8("9:00\u202FAM")); }) != to;
  })) << window->shownNames();

  // The year: the thing's row marks the booked day.
  ASSERT_TRUE(window->click("Year")) << window->shownNames();
  EXPECT_TRUE(window->waitFor("Booked Tue, Apr 10")) << window->shownNames();
  EXPECT_TRUE(window->waitFor("April 2040 – March 2041")) << window->shownNames();
  EXPECT_EQ(window->quit(), 0) << window->log();
}

TEST_F(Journeys, TheReminderOfAThingToBookReachesTheNotificationServerAndItsClickShowsTheThing) {
  coreApplication();
  DunstOnPrivateBus dunst(desktop_.bus(), "[urgency_normal]\ntimeout = 0\n");
  // Added on Monday March 5, 2040: its first reminder to book is planned for Thursday
  // at the reminder time, 9:30.
  {
    ProgramWindow window(desktop_, {"--test-now=2040-03-05T10:00:00Z"});
    ASSERT_NO_FATAL_FAILURE(addDentalCheckUp(window));
    EXPECT_TRUE(eventually([&] {
      return readFile(desktop_.dataFolder() / "notifications.json").find("\"r:me:2040-03-08\"") != std::string::npos;
    })) << readFile(desktop_.dataFolder() / "notifications.json");
    EXPECT_EQ(window.quit(), 0) << window.log();
  }

  // Started again half a minute after it, on the to-do screen: the reminder that came
  // due while the program was not running goes out, and the plan made at start, which
  // holds only what is later than now, does not take it back.
  BusMonitor monitor(desktop_.bus().address(), {"interface='org.freedesktop.Notifications'"});
  ProgramWindow window(desktop_, {"--test-now=2040-03-08T09:30:30Z"});
  ASSERT_TRUE(window.click("To do")) << window.shownNames();
  ASSERT_TRUE(monitor.waitFor("member=Notify", 1, std::chrono::seconds(90))) << monitor.output();
  ASSERT_TRUE(monitor.waitFor("   int32 -1\n")) << monitor.output();
  EXPECT_EQ(monitor.count("string \"Book Dental check-up soon.\""), 1u) << monitor.output();
  EXPECT_FALSE(window.find("Call by Thu, Mar 22 (14 days left). Appointments usually take 2 weeks to get.").visible);

  // Its click (dunst's default action, as `dunstctl action 0` asks) brings the hidden
  // window forward on the agenda, with the thing's card chosen in the pile.
  ASSERT_TRUE(window.request({{"op", "hide"}}).value("ok").toBool());
  ASSERT_EQ(runCommand({"gdbus", "call", "--session", "--dest", "org.freedesktop.Notifications", "--object-path",
                        "/org/freedesktop/Notifications", "--method", "org.dunstproject.cmd0.NotificationAction", "0"},
                       {}, environmentWith(desktop_.bus().variables()))
                .exitCode,
            0);
  EXPECT_TRUE(eventually([&] { return window.request({{"op", "window"}}).value("visible").toBool(); }));
  EXPECT_TRUE(eventually([&] { return window.find("Agenda").selected; })) << window.shownNames();
  EXPECT_TRUE(window.waitFor("Call by Thu, Mar 22 (14 days left). Appointments usually take 2 weeks to get."))
      << window.shownNames();
  EXPECT_TRUE(window.waitFor("Share…")) << window.shownNames();  // shown on the chosen card only
  EXPECT_EQ(window.quit(), 0) << window.log();
}

}  // namespace journeys_test
}  // namespace sorrelby
