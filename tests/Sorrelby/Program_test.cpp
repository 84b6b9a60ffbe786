// The built program, run over a temporary home: it ends on SIGTERM with the book
// written; a second launch over the same data folder hands its arguments to the first
// and ends, one whose arguments are too long to hand over says so, and one that
// cannot reach the first says the folder is held; none touches the book. The data
// and settings are the user's alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "Sorrelby/store/BookDatabase.h"
#include "platform/instance/SingleInstance.h"
#include "core/state/GlobalState.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace program_test {

GlobalState bookState() {
  GlobalState state = stateWith(sampleThing());
  state.settings.set("share.name", Stamped<std::string>("Alex", "2026-01-02T10:00:00.000Z", "device-a"));
  return state;
}

// The next line of a child's output that is not a diagnostic ("Component: ..."), such
// as the credential store's note that secrets stay in memory without a keyring.
std::string nextStatusLine(int fd) {
  while (true) {
    std::string line = nextLine(fd);
    const auto colon = line.find(": ");
    const bool diagnostic = colon != std::string::npos && colon > 0 &&
                            std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(colon),
                                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
    if (!diagnostic) return line;
  }
}

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() {
    const auto& root = home_.path();
    environment_ = environmentWith({
        {"HOME", root.string()},
        {"XDG_DATA_HOME", (root / "data").string()},
        {"XDG_CONFIG_HOME", (root / "config").string()},
        {"XDG_CACHE_HOME", (root / "cache").string()},
        {"XDG_RUNTIME_DIR", root.string()},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (root / "no-bus").string()},
        {"QT_QPA_PLATFORM", "offscreen"},
        {"QT_QUICK_BACKEND", "software"},
        {"LANGUAGE", "en"},
        {"LC_ALL", std::nullopt},
        {"LC_MESSAGES", std::nullopt},
        {"LANG", std::nullopt},
        {"TZ", "UTC"},
    });
    std::filesystem::create_directories(dataFolder());
    BookDatabase book(dataFolder() / "book.sqlite");
    EXPECT_EQ(book.writeBook(bookState()), std::nullopt);
  }

  std::filesystem::path dataFolder() const { return home_.path() / "data" / "Sorrelby"; }

  std::unique_ptr<Subprocess> launch(std::vector<std::string> arguments = {}) {
    arguments.insert(arguments.begin(), SORRELBY_EXECUTABLE);
    return std::make_unique<Subprocess>(
        arguments,
        Subprocess::Options{.environment = environment_,
                            .input = std::nullopt,
                            .captureOutput = true,
                            .extraPipeFd = -1,
                            .log = home_.path() / "log.txt"});
  }

  static int terminate(Subprocess& program) {
    ::kill(program.pid(), SIGTERM);
    return program.finish();
  }

  TempFolder home_;
  std::vector<std::string> environment_;
};

TEST_F(ProgramTest, EndsOnSigtermWithTheBookWrittenAndLaterLaunchesLeaveTheBookAlone) {
  auto first = launch();
  EXPECT_EQ(nextStatusLine(first->outputFd()), "1 thing in your book");
  const std::string bytes = readFile(dataFolder() / "book.sqlite");

  // The first takes the arguments; the second ends at once.
  auto second = launch({"sorrelby://signin?code=ABCD-EFGH"});
  EXPECT_EQ(second->finish(), 0);
  EXPECT_EQ(readFile(dataFolder() / "book.sqlite"), bytes);

  // Arguments too long to hand over are refused with their own message, and no
  // second window opens.
  auto oversized = launch({std::string(SingleInstance::maxMessageBytes, 'x')});
  EXPECT_EQ(oversized->finish(), 2);
  EXPECT_NE(readFile(home_.path() / "log.txt").find("too long to hand to the Sorrelby already running"),
            std::string::npos);

  // With the first's socket gone, a later launch goes on alone and finds the folder held.
  for (const auto& entry : std::filesystem::directory_iterator(home_.path())) {
    if (entry.path().extension() == ".socket") std::filesystem::remove(entry.path());
  }
  auto third = launch();
  EXPECT_EQ(nextStatusLine(third->outputFd()),
            "Your book is already open in another Sorrelby window. Close that one first.");
  EXPECT_EQ(terminate(*third), 0);
  EXPECT_EQ(readFile(dataFolder() / "book.sqlite"), bytes);
  const std::string log = readFile(home_.path() / "log.txt");
  EXPECT_NE(log.find("does not answer"), std::string::npos);
  EXPECT_NE(log.find("open in another running Sorrelby"), std::string::npos);

  EXPECT_EQ(terminate(*first), 0);
  BookDatabase book(dataFolder() / "book.sqlite");
  EXPECT_EQ(book.readBook(), bookState());
}

unsigned modeOf(const std::filesystem::path& path) {
  struct stat seen {};
  return ::lstat(path.c_str(), &seen) == 0 ? seen.st_mode & 07777 : 0;
}

TEST_F(ProgramTest, TheDataAndSettingsAreForTheUserAloneEvenWhereAnEarlierRunLeftThemOpen) {
  const auto settings = home_.path() / "config" / "Sorrelby";
  std::filesystem::create_directories(settings);
  writeFile(settings / "Sorrelby.ini", "[General]\n");
  writeFile(dataFolder() / "notifications.unreadable-2026-01-31T08-00-00Z.json", "old reminders");
  for (const auto& folder : {dataFolder(), settings}) {
    ::chmod(folder.c_str(), 0755);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) ::chmod(entry.path().c_str(), 0644);
  }
  auto program = launch();
  EXPECT_EQ(nextStatusLine(program->outputFd()), "1 thing in your book");
  EXPECT_EQ(modeOf(dataFolder()), 0700u);
  EXPECT_EQ(modeOf(settings), 0700u);
  for (const auto& folder : {dataFolder(), settings}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.is_regular_file()) {
        EXPECT_EQ(modeOf(entry.path()), 0600u) << entry.path();
      }
    }
  }
  EXPECT_EQ(terminate(*program), 0);
}

}  // namespace program_test
}  // namespace sorrelby
