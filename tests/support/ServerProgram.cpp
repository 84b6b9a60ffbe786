#include "tests/support/ServerProgram.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <sstream>
#include <thread>

#include "tests/support/TempFolder.h"
#include "tests/support/WaitLimits.h"

namespace sorrelby::testing {

ServerProgram::ServerProgram(const std::string& executable, const std::vector<std::string>& arguments,
                             std::filesystem::path log)
    : log_(std::move(log)) {
  std::vector<std::string> argv{executable};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  if (std::find(arguments.begin(), arguments.end(), "--port") == arguments.end()) {
    argv.insert(argv.end(), {"--port", "0"});
  }
  Subprocess::Options options;
  options.captureOutput = true;
  options.log = log_;
  process_ = std::make_unique<Subprocess>(argv, options);
  const std::string line = nextLine(process_->outputFd());
  std::smatch found;
  if (std::regex_search(line, found, std::regex(R"(listening on https?://127\.0\.0\.1:(\d+))"))) {
    port_ = std::stoi(found[1]);
  }
}

ServerProgram::~ServerProgram() = default;

pid_t ServerProgram::pid() const { return process_->pid(); }

int ServerProgram::finish() { return process_->finish(); }

void ServerProgram::signal(int number) { ::kill(process_->pid(), number); }

std::string ServerProgram::log() const { return readFile(log_); }

std::optional<std::string> ServerProgram::waitInLog(const std::string& pattern, std::size_t from) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowWaitLimit);
  const std::regex wanted(pattern);
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string text = log();
    std::smatch m;
    const std::string tail = text.size() > from ? text.substr(from) : std::string();
    if (std::regex_search(tail, m, wanted)) return m[1].str();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

int ServerProgram::countInLog(const std::string& pattern) const {
  const std::regex wanted(pattern);
  std::istringstream lines(log());
  int count = 0;
  for (std::string line; std::getline(lines, line);) count += std::regex_search(line, wanted) ? 1 : 0;
  return count;
}

}  // namespace sorrelby::testing
