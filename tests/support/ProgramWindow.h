#pragma once
// The real program under test (the end-to-end journeys and the startup benchmark): a desktop of the test's own (a private session bus,
// HOME and the XDG folders in its temporary folder, an Xvfb display on a free number),
// and the `sorrelby` executable started there with its test-only driver, which finds,
// clicks and reads the window's items by their accessible names. Every wait is on a
// condition, bounded by a deadline; every process is stopped by its pid.
//
// The window changes on its own time (animations, queued refreshes, the model's
// threads): a test reads what it expects through a wait (waitFor, waitForGone,
// waitUntil, eventually), not through one find(). The deadlines are ceilings for a
// broken run on two busy cores, not the time a step is expected to take.

#include <QJsonObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/PrivateSessionBus.h"
#include "tests/support/Subprocess.h"
#include "tests/support/WaitLimits.h"

namespace sorrelby {

// The private bus, the display and the folders the program keeps its data in.
class TestDesktop {
 public:
  // Over the built program at `program`.
  explicit TestDesktop(std::filesystem::path program);
  ~TestDesktop();
  TestDesktop(const TestDesktop&) = delete;
  TestDesktop& operator=(const TestDesktop&) = delete;

  PrivateSessionBus& bus() { return bus_; }
  const PrivateSessionBus& bus() const { return bus_; }
  const std::filesystem::path& program() const { return program_; }
  const std::string& display() const { return display_; }
  // The program's data folder, where its book is.
  std::filesystem::path dataFolder() const;
  std::filesystem::path book() const { return dataFolder() / "book.sqlite"; }
  // What the program sees: the bus's variables, the display, English, UTC.
  std::vector<std::string> environment() const;

 private:
  std::filesystem::path program_;
  PrivateSessionBus bus_;
  std::unique_ptr<Subprocess> xvfb_;
  std::string display_;
};

class ProgramWindow {
 public:
  // What the start waits for: the window's first frame, or also the end of the read
  // of the book and the frame that shows it.
  enum class Ready { firstFrame, loaded };

  // Starts the program on the desktop and waits until its driver answers and the
  // window is `ready`; throws std::runtime_error otherwise.
  explicit ProgramWindow(TestDesktop& desktop, std::vector<std::string> arguments = {}, Ready ready = Ready::loaded);
  ~ProgramWindow();  // stops the program by its pid when it still runs
  ProgramWindow(const ProgramWindow&) = delete;
  ProgramWindow& operator=(const ProgramWindow&) = delete;

  // One request to the driver, its answer; {"ok":false,...} when none came in time.
  QJsonObject request(const QJsonObject& command);

  // The first shown item of that accessible name: its text, or none.
  struct Found {
    bool found = false;
    bool visible = false;
    int count = 0;
    QString text;
    bool selected = false;
    std::vector<double> box;  // x, y, width, height in the window
    double opacity = 0;
  };
  Found find(const QString& name);
  // Waits until an item of that name is shown (true) or the deadline passes (false).
  bool waitFor(const QString& name, int limitMilliseconds = kWindowWaitLimit);
  // Waits until no item of that name is shown.
  bool waitForGone(const QString& name, int limitMilliseconds = kWindowWaitLimit);
  // Waits until what is found under that name satisfies `holds` (e.g. is selected).
  bool waitUntil(const QString& name, const std::function<bool(const Found&)>& holds,
                 int limitMilliseconds = kWindowWaitLimit);
  // Every accessible name shown now, in the order of the window's items.
  std::vector<QString> shownNameList();
  // The same, one a line (for failure messages).
  std::string shownNames();
  // Waits for the item to be shown, fully opaque and still (no sheet or menu moving in),
  // then clicks its middle `count` times; false when it never was.
  bool click(const QString& name, int count = 1);
  void type(const QString& text);
  void key(int key, int modifiers = 0);

  // Asks the window to quit, as its close button does; the exit code, or -1 when the
  // program did not end within the deadline (it is then killed).
  int quit(int limitMilliseconds = kProcessWaitLimit);
  // The program's log (standard error and output).
  std::string log() const;
  // Steady-clock time (ns) of the window's first frame.
  long long firstFrame() const { return firstFrame_; }
  // Waits for the end of the read of the book and the frame after it; whether they
  // came in time. Then loaded() and shown() are their steady-clock times (ns).
  bool waitForLoad(int limitMilliseconds = kProcessWaitLimit);
  long long loaded() const { return loaded_; }
  long long shown() const { return shown_; }
  pid_t pid() const { return process_ ? process_->pid() : -1; }

 private:
  std::filesystem::path socket_;
  std::filesystem::path log_;
  std::unique_ptr<Subprocess> process_;
  int connection_ = -1;
  std::string pending_;
  long long firstFrame_ = 0;
  long long loaded_ = 0;
  long long shown_ = 0;
};

// Waits for the process to end: its exit code, or -1 when it did not end within the
// deadline (it is then stopped).
int exitCodeWithin(Subprocess& process, int limitMilliseconds = kProcessWaitLimit);

// Waits for `condition` with a deadline, polling; whether it held in time.
bool eventually(const std::function<bool()>& condition, int limitMilliseconds = kWindowWaitLimit);

}  // namespace sorrelby
