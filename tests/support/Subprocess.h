#pragma once
// Programs that tests start: services on a private bus, command-line tools, and one
// test of the running program alone in a child process. Every process is stopped by
// its own pid; nothing is looked up or ended by name.

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sorrelby {

// Changes to this process's environment for a child: a value sets, none removes.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

// This process's environment with the changes made, as "NAME=value" texts.
std::vector<std::string> environmentWith(const EnvironmentChanges& changes);

class Subprocess {
 public:
  struct Options {
    std::vector<std::string> environment;  // "NAME=value"; empty: this process's own
    std::optional<std::string> input;      // written to its standard input, then closed
    bool captureOutput = false;            // standard output readable through outputFd()
    int extraPipeFd = -1;                  // when >= 2: this descriptor of the child is a pipe to us
    std::filesystem::path log;             // standard error (and output when not captured); empty: none
  };

  // Starts argv[0] (searched in PATH). Throws std::runtime_error when it cannot start.
  Subprocess(const std::vector<std::string>& argv, Options options);
  ~Subprocess();  // stop()
  Subprocess(const Subprocess&) = delete;
  Subprocess& operator=(const Subprocess&) = delete;

  pid_t pid() const noexcept { return pid_; }
  // Reading ends of the captured output and of the extra pipe (-1 when not asked).
  int outputFd() const noexcept { return outputFd_; }
  int extraFd() const noexcept { return extraFd_; }
  // Reads the output to its end, then waits: the exit code (128 + signal when killed).
  int finish(std::string* output = nullptr);
  // Ends the process (SIGTERM, then SIGKILL after a while) and reaps it; does nothing
  // once it has ended.
  void stop();

 private:
  pid_t pid_ = -1;
  int outputFd_ = -1;
  int extraFd_ = -1;
};

// The next line of a child's output, without its newline; "<no answer>" or "<closed>"
// are appended when none came within `limit`, which only keeps a broken run from
// hanging.
std::string nextLine(int fd, int limitMilliseconds = 30'000);

struct CommandResult {
  int exitCode = -1;
  std::string output;
};
// Runs a command to its end, with `input` on its standard input.
CommandResult runCommand(const std::vector<std::string>& argv, const std::string& input = {},
                         const std::vector<std::string>& environment = {});

// Runs the test `name` ("Suite.DISABLED_Case": a test that a normal run skips) of
// this program alone in a child process, with the environment changed and
// SORRELBY_CHILD_ROLE set to `role`. Gives the child's exit code: 0 when it passed.
int runTestInChild(const std::string& name, const std::string& role, const EnvironmentChanges& changes);
// In such a child, the role it was given; empty otherwise.
std::string childRole();

}  // namespace sorrelby
