// One process per key: the first listens, later ones hand their texts over and end;
// in one process, across processes, after a first that was killed, with an oversized
// message, an idle connection, keys that must never meet, the folder chosen without
// a runtime folder, and another user at either end of the socket.

#include "platform/instance/SingleInstance.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/QtEvents.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace single_instance_test {

using Role = SingleInstance::Role;
using namespace std::chrono_literals;

SingleInstance::Message message(QStringList texts) { return {.texts = std::move(texts), .activationToken = {}}; }

QString folderOf(const TempFolder& folder) { return QString::fromStdString(folder.path().string()); }

// What a first instance received, one "text|text token" line per message.
struct Received {
  explicit Received(SingleInstance& instance) {
    QObject::connect(&instance, &SingleInstance::received, [this](const QStringList& texts, const QString& token) {
      lines.push_back((texts.join('|') + ' ' + token).toStdString());
    });
  }
  std::vector<std::string> lines;
};

// The test program's next line of its own ("> " and the text), past the test runner's.
std::string programLine(int fd) {
  while (true) {
    const std::string line = nextLine(fd);
    if (line.starts_with("> ")) return line.substr(2);
    if (line.ends_with("<no answer>") || line.ends_with("<closed>")) return line;
  }
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  SingleInstanceTest() { coreApplication(); }

  // The test program below, started in a process of its own over this folder.
  std::unique_ptr<Subprocess> startProgram(const std::string& texts) {
    return std::make_unique<Subprocess>(
        std::vector<std::string>{"/proc/self/exe", "--gtest_also_run_disabled_tests",
                                 "--gtest_filter=SingleInstanceProgram.DISABLED_Run"},
        Subprocess::Options{.environment = environmentWith({{"SORRELBY_INSTANCE_FOLDER", folder_.path().string()},
                                                            {"SORRELBY_INSTANCE_TEXTS", texts},
                                                            {"XDG_ACTIVATION_TOKEN", "token-1"}}),
                            .input = std::nullopt,
                            .captureOutput = true,
                            .extraPipeFd = -1,
                            .log = folder_.path() / "program.log"});
  }

  TempFolder folder_;
};

// A small program over SingleInstance: prints its role; the first then prints each
// message it receives, and ends after the first one.
TEST(SingleInstanceProgram, DISABLED_Run) {
  coreApplication();
  SingleInstance instance(QStringLiteral("/data/folder"), qEnvironmentVariable("SORRELBY_INSTANCE_FOLDER"));
  const QString texts = qEnvironmentVariable("SORRELBY_INSTANCE_TEXTS");
  const Role role = instance.start({.texts = texts.split(' ', Qt::SkipEmptyParts),
                                    .activationToken = qEnvironmentVariable("XDG_ACTIVATION_TOKEN")});
  std::printf("> %s\n", role == Role::first ? "first" : role == Role::forwarded ? "forwarded" : "unreachable");
  std::fflush(stdout);
  if (role != Role::first) return;
  Received received(instance);
  processEventsUntil([&] { return !received.lines.empty(); }, 60s);
  for (const auto& line : received.lines) std::printf("> %s\n", line.c_str());
  std::fflush(stdout);
}

TEST_F(SingleInstanceTest, InOneProcessTheSecondForwardsAndTheFirstGetsTheTextsInOrder) {
  SingleInstance first(QStringLiteral("/data/a"), folderOf(folder_));
  ASSERT_EQ(first.start({}), Role::first);
  Received received(first);
  for (const QStringList& texts : {QStringList{"sorrelby://signin?code=1", "-today"}, QStringList{"second"}}) {
    SingleInstance later(QStringLiteral("/data/a"), folderOf(folder_));
    EXPECT_EQ(later.start({.texts = texts, .activationToken = "tok"}), Role::forwarded);
  }
  processEventsUntil([&] { return received.lines.size() == 2; });
  EXPECT_EQ(received.lines, (std::vector<std::string>{"sorrelby://signin?code=1|-today tok", "second tok"}));

  // Another key never meets the first.
  SingleInstance other(QStringLiteral("/data/b"), folderOf(folder_));
  EXPECT_NE(other.socketPath(), first.socketPath());
  EXPECT_EQ(other.start({}), Role::first);
}

TEST_F(SingleInstanceTest, AFirstWhoseSocketIsGoneCannotBeReached) {
  SingleInstance first(QStringLiteral("/data/a"), folderOf(folder_));
  ASSERT_EQ(first.start({}), Role::first);
  Received received(first);
  ASSERT_TRUE(QFile::remove(first.socketPath()));
  SingleInstance later(QStringLiteral("/data/a"), folderOf(folder_));
  EXPECT_EQ(later.start(message({"x"}), 2s), Role::unreachable);
  EXPECT_TRUE(received.lines.empty());
}

TEST_F(SingleInstanceTest, AMessageOverTheBoundOrMalformedIsDroppedUnanswered) {
  SingleInstance first(QStringLiteral("/data/a"), folderOf(folder_));
  ASSERT_EQ(first.start({}), Role::first);
  Received received(first);
  const QByteArray tooLong = SingleInstance::encode(message({QString(SingleInstance::maxMessageBytes, 'x')}));
  for (const QByteArray& bytes : {tooLong, QByteArray("[\"not an object\"]\n"), QByteArray("{\"texts\": [1]}\n")}) {
    QLocalSocket socket;
    bool answered = false;
    QObject::connect(&socket, &QLocalSocket::readyRead, [&] { answered = true; });
    socket.connectToServer(first.socketPath());
    ASSERT_TRUE(processEventsUntil([&] { return socket.state() == QLocalSocket::ConnectedState; }));
    socket.write(bytes);
    EXPECT_TRUE(processEventsUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_FALSE(answered);
  }
  // The sender refuses it too, and says why.
  SingleInstance later(QStringLiteral("/data/a"), folderOf(folder_));
  EXPECT_EQ(later.start(message({QString(SingleInstance::maxMessageBytes, 'x')}), 1s), Role::tooLong);
  EXPECT_TRUE(received.lines.empty());

  // A message just within the bound goes through.
  SingleInstance within(QStringLiteral("/data/a"), folderOf(folder_));
  EXPECT_EQ(within.start(message({QString(SingleInstance::maxMessageBytes - 30, 'y')})), Role::forwarded);
  EXPECT_TRUE(processEventsUntil([&] { return received.lines.size() == 1; }));
}

TEST_F(SingleInstanceTest, AProgramStartedTwiceForwardsToItsFirstRun) {
  auto first = startProgram("");
  ASSERT_EQ(programLine(first->outputFd()), "first");
  auto second = startProgram("sorrelby://signin?code=2 more");
  EXPECT_EQ(programLine(second->outputFd()), "forwarded");
  EXPECT_EQ(second->finish(), 0);
  EXPECT_EQ(programLine(first->outputFd()), "sorrelby://signin?code=2|more token-1");
  EXPECT_EQ(first->finish(), 0);
}

TEST_F(SingleInstanceTest, AFirstThatWasKilledLeavesNothingThatStopsANewOne) {
  auto killed = startProgram("");
  ASSERT_EQ(programLine(killed->outputFd()), "first");
  ::kill(killed->pid(), SIGKILL);
  killed->finish();
  SingleInstance probe(QStringLiteral("/data/folder"), folderOf(folder_));
  ASSERT_TRUE(QFile::exists(probe.lockPath()));
  ASSERT_TRUE(QFile::exists(probe.socketPath()));

  SingleInstance next(QStringLiteral("/data/folder"), folderOf(folder_));
  EXPECT_EQ(next.start({}), Role::first);
  Received received(next);
  SingleInstance later(QStringLiteral("/data/folder"), folderOf(folder_));
  EXPECT_EQ(later.start(message({"after"})), Role::forwarded);
  EXPECT_TRUE(processEventsUntil([&] { return received.lines.size() == 1; }));
}

TEST_F(SingleInstanceTest, AConnectionThatSendsNoWholeLineIsClosedAtTheIdleDeadline) {
  SingleInstance first(QStringLiteral("/data/a"), folderOf(folder_));
  first.setIdleDeadline(200ms);
  ASSERT_EQ(first.start({}), Role::first);
  for (const QByteArray& bytes : {QByteArray(), QByteArray("{\"texts\": [")}) {
    QLocalSocket socket;
    socket.connectToServer(first.socketPath());
    ASSERT_TRUE(processEventsUntil([&] { return socket.state() == QLocalSocket::ConnectedState; }));
    socket.write(bytes);
    EXPECT_TRUE(processEventsUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 5s));
  }
}

// The process's environment changed for one test, and put back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

unsigned modeOf(const std::filesystem::path& path) {
  struct stat seen {};
  return ::lstat(path.c_str(), &seen) == 0 ? seen.st_mode & 07777 : 0;
}

TEST_F(SingleInstanceTest, WithoutAFitRuntimeFolderTheLockLivesInAPrivateFolderUnderTheCache) {
  const auto cache = folder_.path() / "cache";
  const auto ours = cache / "Sorrelby";
  const auto open = folder_.path() / "open";
  std::filesystem::create_directories(open);
  ::chmod(open.c_str(), 01777);
  const ScopedVariable home("HOME", folder_.path().string());
  const ScopedVariable cacheHome("XDG_CACHE_HOME", cache.string());
  // Unset, relative, missing, writable by all, a link: each falls back to the cache.
  for (const std::optional<std::string>& runtime :
       std::vector<std::optional<std::string>>{std::nullopt, "run", (folder_.path() / "none").string(), open.string()}) {
    const ScopedVariable variable("XDG_RUNTIME_DIR", runtime);
    EXPECT_EQ(SingleInstance::runtimeFolder().toStdString(), ours.string()) << runtime.value_or("unset");
    EXPECT_EQ(modeOf(ours), 0700u);
  }
  const ScopedVariable unset("XDG_RUNTIME_DIR", std::nullopt);
  std::filesystem::create_symlink(folder_.path(), folder_.path() / "link");
  {
    const ScopedVariable variable("XDG_RUNTIME_DIR", (folder_.path() / "link").string());
    EXPECT_EQ(SingleInstance::runtimeFolder().toStdString(), ours.string());
  }
  // A folder of ours left open to others is narrowed; the lock and socket work there.
  ::chmod(ours.c_str(), 0777);
  EXPECT_EQ(SingleInstance::runtimeFolder().toStdString(), ours.string());
  EXPECT_EQ(modeOf(ours), 0700u);
  {
    SingleInstance first(QStringLiteral("/data/a"));
    ASSERT_EQ(first.start({}), Role::first);
    EXPECT_EQ(std::filesystem::path(first.socketPath().toStdString()).parent_path(), ours);
    Received received(first);
    SingleInstance later(QStringLiteral("/data/a"));
    EXPECT_EQ(later.start(message({"x"})), Role::forwarded);
    EXPECT_TRUE(processEventsUntil([&] { return received.lines.size() == 1; }));
  }

  // A link in place of the cache's folder is never followed: no folder, no lock.
  std::filesystem::remove_all(ours);
  std::filesystem::create_symlink(open, ours);
  EXPECT_EQ(SingleInstance::runtimeFolder(), QString());
  EXPECT_EQ(SingleInstance(QStringLiteral("/data/a")).start({}), Role::unguarded);
  EXPECT_EQ(SingleInstance(QStringLiteral("/data/a"), QString::fromStdString(open.string())).start({}),
            Role::unguarded);
  EXPECT_TRUE(std::filesystem::is_empty(open));
}

// Another user, as root can have one in a forked child: nobody's uid.
constexpr uid_t anotherUser = 65534;

TEST_F(SingleInstanceTest, AnotherUserAtEitherEndOfTheSocketIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user needs root to switch to one in a child";
  SingleInstance first(QStringLiteral("/data/a"), folderOf(folder_));
  ASSERT_EQ(first.start({}), Role::first);
  Received received(first);

  // Even where the modes let another user reach the socket, the first hangs up unanswered.
  ::chmod(folder_.path().c_str(), 0711);
  ::chmod(first.socketPath().toLocal8Bit().constData(), 0777);
  const std::string socketPath = first.socketPath().toStdString();
  const std::string line = SingleInstance::encode(message({"sorrelby://signin?code=stolen"})).toStdString();
  const pid_t intruder = ::fork();
  if (intruder == 0) {
    if (::setgid(anotherUser) != 0 || ::setuid(anotherUser) != 0) ::_exit(3);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(4);
    // The first may hang up before the message is even written: no SIGPIPE then.
    (void)::send(fd, line.data(), line.size(), MSG_NOSIGNAL);
    char reply[8];
    // The first hangs up: end of file (or a reset), never "ok".
    ::_exit(::read(fd, reply, sizeof reply) > 0 ? 6 : 0);
  }
  int status = -1;
  bool ended = false;
  // The child's end is no Qt event: a tick wakes the wait to look.
  QTimer tick;
  tick.start(20ms);
  ASSERT_TRUE(processEventsUntil([&] { return ended = ended || ::waitpid(intruder, &status, WNOHANG) == intruder; }));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(received.lines.empty());

  // A later launch finds another user's process listening at the name: it sends nothing.
  ASSERT_TRUE(QFile::remove(first.socketPath()));
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t impostor = ::fork();
  if (impostor == 0) {
    ::close(ready[0]);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    // Bound while root may still write the folder, listening as the other user:
    // the listener's credentials are taken at listen().
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(3);
    if (::setgid(anotherUser) != 0 || ::setuid(anotherUser) != 0) ::_exit(4);
    if (::listen(fd, 1) != 0) ::_exit(5);
    if (::write(ready[1], "r", 1) != 1) ::_exit(6);
    const int peer = ::accept(fd, nullptr, nullptr);
    char byte = 0;
    // What the later launch sent: nothing, then its hang-up.
    const ssize_t got = ::read(peer, &byte, 1);
    ::_exit(got == 0 ? 0 : 7);
  }
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
  SingleInstance later(QStringLiteral("/data/a"), folderOf(folder_));
  EXPECT_EQ(later.start(message({"sorrelby://signin?code=stolen"}), 5s), Role::untrusted);
  ASSERT_EQ(::waitpid(impostor, &status, 0), impostor);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace single_instance_test
}  // namespace sorrelby
