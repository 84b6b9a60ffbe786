#include "tests/support/ProgramWindow.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <utility>

#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace {

using Clock = std::chrono::steady_clock;

// The next line on `fd`, or none by the deadline.
std::optional<std::string> readLine(int fd, std::string& pending, Clock::time_point deadline) {
  while (true) {
    if (const auto end = pending.find('\n'); end != std::string::npos) {
      std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return std::nullopt;
    pending.append(buffer, static_cast<std::size_t>(n));
  }
}

int connectTo(const std::filesystem::path& socket) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = socket.string();
  if (path.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long: " + path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool eventually(const std::function<bool()>& condition, int limitMilliseconds) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(limitMilliseconds);
  while (true) {
    if (condition()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
}

TestDesktop::TestDesktop(std::filesystem::path program) : program_(std::move(program)) {
  Subprocess::Options options;
  options.environment = environmentWith(bus_.variables());
  options.extraPipeFd = 3;
  options.log = bus_.folder() / "xvfb.log";
  xvfb_ = std::make_unique<Subprocess>(
      std::vector<std::string>{"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1400x1000x24"},
      options);
  // The display number is written once the server accepts connections.
  std::string pending;
  const auto number = readLine(xvfb_->extraFd(), pending, Clock::now() + std::chrono::milliseconds(kProcessWaitLimit));
  if (!number || number->empty()) throw std::runtime_error("Xvfb did not start, see " + options.log.string());
  display_ = ":" + *number;
}

TestDesktop::~TestDesktop() { xvfb_.reset(); }

std::filesystem::path TestDesktop::dataFolder() const { return bus_.home() / ".local/share" / "Sorrelby"; }

std::vector<std::string> TestDesktop::environment() const {
  EnvironmentChanges variables = bus_.variables();
  variables["DISPLAY"] = display_;
  variables["WAYLAND_DISPLAY"] = std::nullopt;
  variables["QT_QPA_PLATFORM"] = "xcb";
  variables["QT_QUICK_BACKEND"] = "software";
  variables["QT_ACCESSIBILITY"] = "0";
  variables["LANGUAGE"] = "en";
  variables["LC_ALL"] = std::nullopt;
  variables["LC_MESSAGES"] = std::nullopt;
  variables["LANG"] = "C.UTF-8";
  variables["TZ"] = "UTC";
  return environmentWith(variables);
}

ProgramWindow::ProgramWindow(TestDesktop& desktop, std::vector<std::string> arguments, Ready ready) {
  // The driver's socket, in a folder only this user can enter.
  const auto folder = desktop.bus().folder() / ("hook-" + std::to_string(Clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(folder);
  ::chmod(folder.c_str(), 0700);
  socket_ = folder / "s";
  log_ = folder / "log.txt";
  arguments.insert(arguments.begin(), {desktop.program().string(), "--test-hook=" + socket_.string()});
  Subprocess::Options options;
  options.environment = desktop.environment();
  options.log = log_;
  process_ = std::make_unique<Subprocess>(arguments, options);

  const bool connected = eventually([&] {
    connection_ = connectTo(socket_);
    return connection_ >= 0 || ::kill(process_->pid(), 0) != 0;
  }, kProcessWaitLimit);
  if (!connected || connection_ < 0) throw std::runtime_error("the program's driver never answered:\n" + log());
  const bool drawn = eventually([&] {
    const QJsonObject answer = request({{"op", "firstFrame"}});
    if (!answer.value("frame").isDouble()) return false;
    firstFrame_ = static_cast<long long>(answer.value("frame").toDouble());
    return true;
  }, kProcessWaitLimit);
  if (!drawn) throw std::runtime_error("the window drew no frame:\n" + log());
  if (ready == Ready::loaded && !waitForLoad()) throw std::runtime_error("the book was never shown:\n" + log());
}

bool ProgramWindow::waitForLoad(int limitMilliseconds) {
  return eventually([&] {
    const QJsonObject answer = request({{"op", "loaded"}});
    if (!answer.value("loaded").isDouble() || !answer.value("shown").isDouble()) return false;
    loaded_ = static_cast<long long>(answer.value("loaded").toDouble());
    shown_ = static_cast<long long>(answer.value("shown").toDouble());
    return true;
  }, limitMilliseconds);
}

ProgramWindow::~ProgramWindow() {
  if (connection_ >= 0) ::close(connection_);
  process_.reset();
}

QJsonObject ProgramWindow::request(const QJsonObject& command) {
  if (connection_ < 0) return {{"ok", false}, {"error", "not connected"}};
  const QByteArray line = QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n';
  if (::send(connection_, line.constData(), static_cast<size_t>(line.size()), MSG_NOSIGNAL) != line.size()) {
    return {{"ok", false}, {"error", "the driver is gone"}};
  }
  const auto answer = readLine(connection_, pending_, Clock::now() + std::chrono::milliseconds(kProcessWaitLimit));
  if (!answer) return {{"ok", false}, {"error", "no answer"}};
  return QJsonDocument::fromJson(QByteArray::fromStdString(*answer)).object();
}

ProgramWindow::Found ProgramWindow::find(const QString& name) {
  const QJsonObject answer = request({{"op", "find"}, {"name", name}});
  return Found{.found = answer.value("found").toBool(),
               .visible = answer.value("visible").toBool(),
               .count = answer.value("count").toInt(),
               .text = answer.value("text").toString(),
               .selected = answer.value("selected").toBool(),
               .box = [&] {
                 std::vector<double> box;
                 for (const QJsonValue side : answer.value("box").toArray()) box.push_back(side.toDouble());
                 return box;
               }(),
               .opacity = answer.value("opacity").toDouble()};
}

bool ProgramWindow::waitFor(const QString& name, int limitMilliseconds) {
  return eventually([&] { return find(name).visible; }, limitMilliseconds);
}

bool ProgramWindow::waitForGone(const QString& name, int limitMilliseconds) {
  return eventually([&] { return !find(name).visible; }, limitMilliseconds);
}

bool ProgramWindow::waitUntil(const QString& name, const std::function<bool(const Found&)>& holds,
                              int limitMilliseconds) {
  return eventually([&] { return holds(find(name)); }, limitMilliseconds);
}

std::vector<QString> ProgramWindow::shownNameList() {
  std::vector<QString> names;
  for (const QJsonValue name : request({{"op", "names"}}).value("names").toArray()) names.push_back(name.toString());
  return names;
}

std::string ProgramWindow::shownNames() {
  std::string names;
  for (const QString& name : shownNameList()) names += "  " + name.toStdString() + "\n";
  return names;
}

bool ProgramWindow::click(const QString& name, int count) {
  // Still over a few polls (a fifth of a second), as a person's eye waits for a menu to open.
  std::vector<double> last;
  auto stillSince = Clock::now();
  const bool settled = eventually([&] {
    const Found now = find(name);
    if (!now.visible || now.opacity < 0.999 || now.box != last) stillSince = Clock::now();
    last = now.box;
    return Clock::now() - stillSince >= std::chrono::milliseconds(200);
  });
  if (!settled) return false;
  return request({{"op", "click"}, {"name", name}, {"count", count}}).value("ok").toBool();
}

void ProgramWindow::type(const QString& text) { request({{"op", "keys"}, {"text", text}}); }

void ProgramWindow::key(int key, int modifiers) { request({{"op", "key"}, {"key", key}, {"modifiers", modifiers}}); }

int exitCodeWithin(Subprocess& process, int limitMilliseconds) {
  const int handle = static_cast<int>(::syscall(SYS_pidfd_open, process.pid(), 0));
  bool ended = false;
  if (handle >= 0) {
    pollfd end{handle, POLLIN, 0};
    ended = ::poll(&end, 1, limitMilliseconds) > 0;
    ::close(handle);
  }
  if (!ended) {
    process.stop();
    return -1;
  }
  return process.finish();
}

int ProgramWindow::quit(int limitMilliseconds) {
  if (!process_) return -1;
  request({{"op", "quit"}});
  const int code = exitCodeWithin(*process_, limitMilliseconds);
  if (connection_ >= 0) ::close(connection_);
  connection_ = -1;
  return code;
}

std::string ProgramWindow::log() const { return readFile(log_); }

}  // namespace sorrelby
