// One process per key: the first listens, later ones hand their texts over and end;
// in one process, across processes, after a first that was killed, with an oversized
// message, and with keys that must never meet.

#include "platform/instance/SingleInstance.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocalSocket>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/QtEvents.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace {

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
  // The sender refuses it too, and then finds no answer.
  SingleInstance later(QStringLiteral("/data/a"), folderOf(folder_));
  EXPECT_EQ(later.start(message({QString(SingleInstance::maxMessageBytes, 'x')}), 1s), Role::unreachable);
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

}  // namespace
}  // namespace sorrelby
