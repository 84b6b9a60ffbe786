// The start of the real program on a book of many things: the window is drawn before
// the book is read, shows that it is being read, and takes no edit until it is.

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QString>
#include <Qt>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Sorrelby/program/AllocatorSettings.h"
#include "bench/GeneratedBook.h"
#include "tests/support/ProgramWindow.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace startup_test {

// Every line of the book, in key order, through the sqlite3 tool.
std::string bookLines(const std::filesystem::path& book) {
  return runCommand({"sqlite3", "-readonly", book.string(), "SELECT tbl, id, book, alive FROM line ORDER BY tbl, id;"})
      .output;
}

TEST(Startup, TheWindowIsDrawnBeforeTheBookIsReadAndTakesNoEditMeanwhile) {
  TestDesktop desktop(SORRELBY_EXECUTABLE);
  std::filesystem::create_directories(desktop.dataFolder());
  bench::writeGeneratedBook(desktop.book(), 16'000);
  const std::string lines = bookLines(desktop.book());
  ASSERT_FALSE(lines.empty());

  ProgramWindow window(desktop, {}, ProgramWindow::Ready::firstFrame);
  const auto reading = [&] { return !window.request({{"op", "loaded"}}).value("loaded").isDouble(); };
  // At once after the first frame: the command for a new thing. Whatever the driver
  // answers before the book is read was done before it.
  window.key(Qt::Key_N, Qt::ControlModifier);
  const bool keyedWhileReading = reading();
  // Then a click on a screen's tab: the screens, made meanwhile over the model that
  // has no book yet, stay hidden, and the click finds nothing.
  const bool clickTook = window.request({{"op", "click"}, {"name", "To do"}}).value("ok").toBool();
  const bool clickedWhileReading = reading();
  if (clickedWhileReading) {
    EXPECT_FALSE(clickTook) << window.shownNames();
  }
  // The window says that the book is being read (the line comes in once the read
  // takes a moment: a pause and a fade of under half a second), never that the book is
  // empty, and shows no screen.
  bool toldReading = false;
  bool readLong = false;  // still read well after the line's pause and fade
  const std::chrono::steady_clock::time_point firstFrame{std::chrono::nanoseconds(window.firstFrame())};
  ASSERT_TRUE(eventually([&] {
    const auto names = window.shownNameList();
    const auto shows = [&](const char* name) { return std::find(names.begin(), names.end(), QString(name)) != names.end(); };
    if (!reading()) return true;
    readLong = std::chrono::steady_clock::now() - firstFrame > std::chrono::seconds(2);
    EXPECT_FALSE(shows("A brand-new book")) << window.shownNames();
    EXPECT_FALSE(shows("To do")) << window.shownNames();
    toldReading = shows("Opening your book…");
    return toldReading;
  })) << window.log();

  ASSERT_TRUE(window.waitForLoad()) << window.log();
  // The program read its book with the allocator's settings in force: the command
  // started the window program with them, in its own process (the same pid).
  if (AllocatorSettings::glibcAllocates() && std::getenv("GLIBC_TUNABLES") == nullptr) {
    const std::string environment = readFile("/proc/" + std::to_string(window.pid()) + "/environ");
    // glibc may cut the text of its settings where it reads them: the first one is enough.
    const std::string tunables = AllocatorSettings::tunables;
    const std::string setting = "GLIBC_TUNABLES=" + tunables.substr(0, tunables.find(':'));
    EXPECT_NE(environment.find(setting), std::string::npos);
  }
  EXPECT_LE(window.firstFrame(), window.loaded());
  EXPECT_LE(window.loaded(), window.shown());
  // The start's moments: the read, begun as soon as the store is made, hands its book
  // over once read and worked out; the book goes in after the first frame and once the
  // screens are made, and the start settles before the book is shown.
  const QJsonObject moments = window.request({{"op", "timeline"}});
  std::vector<double> order;
  for (const char* moment : {"readStarted", "bookRead", "listingWorkedOut", "readDelivered", "screensMade",
                             "bookInstalled", "settled", "shown"}) {
    ASSERT_TRUE(moments.value(QString::fromLatin1(moment)).isDouble()) << moment;
    order.push_back(moments.value(QString::fromLatin1(moment)).toDouble());
  }
  EXPECT_TRUE(std::ranges::is_sorted(order));
  EXPECT_LE(moments.value("firstFrame").toDouble(), moments.value("bookInstalled").toDouble());
  if (!clickTook) {
    EXPECT_TRUE(window.waitUntil("Agenda", [](const auto& tab) { return tab.selected; })) << window.shownNames();
    EXPECT_FALSE(window.find("To do").selected) << window.shownNames();
  }
  EXPECT_NE(window.log().find("16,000 things in your book"), std::string::npos) << window.log();
  // The early command left no add sheet (its catalogue) for when the book was there.
  if (keyedWhileReading) {
    EXPECT_FALSE(window.find("Dental check-up").found) << window.shownNames();
  }

  // How far the read had got at each check depends on the machine (a book of this size
  // takes a while to read, even on a fast one): each check above bites where the read
  // was still going, and the line must have come in where it went on long after it.
  if (readLong) {
    EXPECT_TRUE(toldReading);
  }
  EXPECT_EQ(window.quit(), 0) << window.log();
  EXPECT_EQ(bookLines(desktop.book()), lines);
}

}  // namespace startup_test
}  // namespace sorrelby
