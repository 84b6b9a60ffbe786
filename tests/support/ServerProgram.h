#pragma once
// The sorrelby-server program, started by a test on 127.0.0.1 with a port the
// system picks and its log in a file, and stopped by its pid.

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/Subprocess.h"

namespace sorrelby::testing {

class ServerProgram {
 public:
  // Starts `executable` with `arguments`, and "--port 0" unless a port is given;
  // waits for the line that tells where it listens.
  ServerProgram(const std::string& executable, const std::vector<std::string>& arguments, std::filesystem::path log);
  ~ServerProgram();
  ServerProgram(const ServerProgram&) = delete;
  ServerProgram& operator=(const ServerProgram&) = delete;

  bool listening() const { return port_ > 0; }
  int port() const { return port_; }
  // "127.0.0.1:" + the port.
  std::string hostAndPort() const { return "127.0.0.1:" + std::to_string(port_); }
  pid_t pid() const;
  // Waits for its end: the exit code (128 + signal when killed).
  int finish();
  void signal(int number);
  std::string log() const;
  // The first match of `pattern`'s group 1 in the log from `from` on, waited
  // for (kWindowWaitLimit at most, only to keep a broken run from hanging).
  std::optional<std::string> waitInLog(const std::string& pattern, std::size_t from = 0) const;
  // How many lines of the log match `pattern`.
  int countInLog(const std::string& pattern) const;

 private:
  std::filesystem::path log_;
  std::unique_ptr<Subprocess> process_;
  int port_ = 0;
};

}  // namespace sorrelby::testing
