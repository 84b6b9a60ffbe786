#include "tests/support/Subprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace sorrelby {

namespace {

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

void closeIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

int exitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

std::vector<std::string> environmentWith(const EnvironmentChanges& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const std::string name = text.substr(0, text.find('='));
    if (changes.count(name) == 0) result.push_back(text);
  }
  for (const auto& [name, value] : changes) {
    if (value) result.push_back(name + "=" + *value);
  }
  return result;
}

Subprocess::Subprocess(const std::vector<std::string>& argv, Options options) {
  int input[2] = {-1, -1};
  int output[2] = {-1, -1};
  int extra[2] = {-1, -1};
  if ((options.input && ::pipe2(input, O_CLOEXEC) != 0) || (options.captureOutput && ::pipe2(output, O_CLOEXEC) != 0) ||
      (options.extraPipeFd >= 2 && ::pipe2(extra, O_CLOEXEC) != 0)) {
    throw std::runtime_error("Subprocess: no pipe");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.input) {
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  const std::string log = options.log.empty() ? "/dev/null" : options.log.string();
  if (options.captureOutput) {
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  }
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (options.extraPipeFd >= 2) posix_spawn_file_actions_adddup2(&actions, extra[1], options.extraPipeFd);

  std::vector<std::string> arguments = argv;
  std::vector<std::string> environment = options.environment.empty() ? environmentWith({}) : options.environment;
  auto argumentPointers = pointersTo(arguments);
  auto environmentPointers = pointersTo(environment);
  const int failed = ::posix_spawnp(&pid_, arguments.front().c_str(), &actions, nullptr, argumentPointers.data(),
                                    environmentPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  closeIfOpen(input[0]);
  closeIfOpen(output[1]);
  closeIfOpen(extra[1]);
  if (failed != 0) {
    closeIfOpen(input[1]);
    closeIfOpen(output[0]);
    closeIfOpen(extra[0]);
    pid_ = -1;
    throw std::runtime_error("Subprocess: cannot start " + arguments.front() + ": " + std::strerror(failed));
  }
  if (options.input) {
    const std::string& bytes = *options.input;
    for (std::size_t written = 0; written < bytes.size();) {
      const ssize_t n = ::write(input[1], bytes.data() + written, bytes.size() - written);
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
    closeIfOpen(input[1]);
  }
  outputFd_ = output[0];
  extraFd_ = extra[0];
}

Subprocess::~Subprocess() {
  stop();
  closeIfOpen(outputFd_);
  closeIfOpen(extraFd_);
}

int Subprocess::finish(std::string* output) {
  if (outputFd_ >= 0) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(outputFd_, buffer, sizeof buffer);
      if (n > 0 && output != nullptr) output->append(buffer, static_cast<std::size_t>(n));
      if (n == 0 || (n < 0 && errno != EINTR)) break;
    }
    closeIfOpen(outputFd_);
  }
  if (pid_ < 0) return -1;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return exitCodeOf(status);
}

void Subprocess::stop() {
  if (pid_ < 0) return;
  // Waits up to 2 s for a clean end on a descriptor of the process itself, then kills it.
  const int handle = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  ::kill(pid_, SIGTERM);
  if (handle >= 0) {
    pollfd ended{handle, POLLIN, 0};
    if (::poll(&ended, 1, 2000) == 0) ::kill(pid_, SIGKILL);
    ::close(handle);
  }
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

CommandResult runCommand(const std::vector<std::string>& argv, const std::string& input,
                         const std::vector<std::string>& environment) {
  Subprocess::Options options;
  options.environment = environment;
  options.input = input;
  options.captureOutput = true;
  Subprocess process(argv, options);
  CommandResult result;
  result.exitCode = process.finish(&result.output);
  return result;
}

int runTestInChild(const std::string& name, const std::string& role, const EnvironmentChanges& changes) {
  EnvironmentChanges all = changes;
  all["SORRELBY_CHILD_ROLE"] = role;
  Subprocess::Options options;
  options.environment = environmentWith(all);
  options.captureOutput = true;
  Subprocess child({"/proc/self/exe", "--gtest_also_run_disabled_tests", "--gtest_filter=" + name}, options);
  std::string output;
  const int code = child.finish(&output);
  if (code != 0) std::fprintf(stderr, "%s", output.c_str());  // the child's failures, for the parent's log
  return code;
}

std::string childRole() {
  const char* role = std::getenv("SORRELBY_CHILD_ROLE");
  return role != nullptr ? role : "";
}

std::string nextLine(int fd, int limitMilliseconds) {
  std::string line;
  char c = 0;
  while (true) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, limitMilliseconds) <= 0) return line + "<no answer>";
    if (::read(fd, &c, 1) != 1) return line + "<closed>";
    if (c == '\n') return line;
    line += c;
  }
}

}  // namespace sorrelby
