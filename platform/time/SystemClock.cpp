#include "platform/time/SystemClock.h"

#include <QSocketNotifier>
#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unicode/timezone.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <tuple>
#include <vector>

#include "platform/Diagnostics.h"
#include "platform/time/ClockObservers.h"
#include "platform/time/ZoneDays.h"

namespace sorrelby {

namespace {

constexpr std::int64_t nanosecondsPerSecond = 1'000'000'000;
// Far enough for any deadline, yet never an overflow when clocks are added to it.
constexpr std::int64_t farAway = std::int64_t{1} << 62;
// A growth of the time asleep below this is read jitter, not a suspend.
constexpr std::int64_t shortestSleep = nanosecondsPerSecond;

std::int64_t nanosecondsOf(clockid_t clock) {
  timespec now{};
  ::clock_gettime(clock, &now);
  return std::int64_t{now.tv_sec} * nanosecondsPerSecond + now.tv_nsec;
}

std::int64_t nanosecondsFromSeconds(double seconds) {
  if (std::isnan(seconds) || seconds <= 0) return 0;
  const double nanoseconds = seconds * 1e9;
  return nanoseconds >= static_cast<double>(farAway) ? farAway : static_cast<std::int64_t>(nanoseconds);
}

timespec timespecOf(std::int64_t nanoseconds) {
  nanoseconds = std::max<std::int64_t>(nanoseconds, 1);  // a zero value would disarm the timer
  return timespec{static_cast<time_t>(nanoseconds / nanosecondsPerSecond),
                  static_cast<long>(nanoseconds % nanosecondsPerSecond)};
}

// The zone named by a TZ value or a link target: what follows "zoneinfo/" when there
// is such a part, else the text itself without a leading ":".
std::string zoneNamed(std::string text) {
  if (!text.empty() && text.front() == ':') text.erase(0, 1);
  const auto at = text.rfind("zoneinfo/");
  if (at != std::string::npos) text.erase(0, at + 9);
  return text;
}

}  // namespace

struct SystemClock::State {
  enum class Kind { continuous, wall };
  struct Timer {
    Kind kind;
    std::int64_t deadline;  // nanoseconds on the timer's clock
    std::function<void()> fire;
  };

  Options options;
  int continuousFd = -1;
  int wallFd = -1;
  int watchFd = -1;
  std::unique_ptr<QSocketNotifier> continuousNotifier;
  std::unique_ptr<QSocketNotifier> wallNotifier;
  std::unique_ptr<QSocketNotifier> watchNotifier;
  std::map<std::uint64_t, Timer> timers;  // ids grow: their order is the order of setting
  ClockObservers observers;
  std::uint64_t nextId = 1;
  std::string zone;
  std::int64_t day = 0;
  std::int64_t nextDayStart = 0;  // wall nanoseconds
  std::int64_t asleep = 0;        // CLOCK_BOOTTIME - CLOCK_MONOTONIC when last looked

  explicit State(Options givenOptions) : options(std::move(givenOptions)) {}

  ~State() {
    for (auto* notifier : {&continuousNotifier, &wallNotifier, &watchNotifier}) {
      if (*notifier) {
        (*notifier)->setEnabled(false);
        // Never deleted inside its own signal: this may run from a timer's callback.
        notifier->release()->deleteLater();
      }
    }
    for (int fd : {continuousFd, wallFd, watchFd}) {
      if (fd >= 0) ::close(fd);
    }
  }

  std::string readZone() const {
    if (options.fixedZone) return zoneNamed(*options.fixedZone);
    std::error_code error;
    const auto target = std::filesystem::read_symlink(options.localtime, error);
    if (!error && target.string().find("zoneinfo/") != std::string::npos) return zoneNamed(target.string());
    // A copied zone file: Debian keeps the zone's name beside it.
    std::ifstream named(options.localtime.parent_path() / "timezone");
    std::string line;
    if (named && std::getline(named, line) && !line.empty()) return line;
    return "UTC";
  }

  void arm() {
    std::optional<std::int64_t> continuous;
    std::int64_t wall = nextDayStart;
    for (const auto& [id, timer] : timers) {
      if (timer.kind == Kind::continuous) {
        continuous = std::min(continuous.value_or(timer.deadline), timer.deadline);
      } else {
        wall = std::min(wall, timer.deadline);
      }
    }
    itimerspec spec{};
    if (continuous) spec.it_value = timespecOf(*continuous);
    ::timerfd_settime(continuousFd, TFD_TIMER_ABSTIME, &spec, nullptr);
    // Always armed (for midnight at least), so that a change of the clock is seen.
    spec.it_value = timespecOf(wall);
    ::timerfd_settime(wallFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr);
  }

  // Reads the timerfd's count; true when the wall clock was set since it was armed.
  static bool drain(int fd) {
    std::uint64_t expirations = 0;
    return ::read(fd, &expirations, sizeof expirations) < 0 && errno == ECANCELED;
  }

  void runDueTimers() {
    const std::int64_t continuousNow = nanosecondsOf(CLOCK_BOOTTIME);
    const std::int64_t wallNow = nanosecondsOf(CLOCK_REALTIME);
    // The most overdue first; timers set by these callbacks wait for the next turn.
    std::vector<std::tuple<std::int64_t, std::uint64_t>> due;
    for (const auto& [id, timer] : timers) {
      const std::int64_t late = (timer.kind == Kind::continuous ? continuousNow : wallNow) - timer.deadline;
      if (late >= 0) due.emplace_back(-late, id);
    }
    std::sort(due.begin(), due.end());
    for (const auto& [late, id] : due) {
      const auto found = timers.find(id);
      if (found == timers.end()) continue;  // cancelled by an earlier callback
      auto fire = std::move(found->second.fire);
      timers.erase(found);
      fire();
    }
  }

  void notify(Event event) const { observers.notify(event); }

  bool lookForSleep() {
    const std::int64_t now = nanosecondsOf(CLOCK_BOOTTIME) - nanosecondsOf(CLOCK_MONOTONIC);
    const bool slept = now - asleep >= shortestSleep;
    asleep = std::max(asleep, now);
    return slept;
  }

  void lookForNewDay() {
    const Instant now = Instant::fromSeconds(static_cast<double>(nanosecondsOf(CLOCK_REALTIME)) / 1e9);
    const std::int64_t today = ZoneDays::dayNumber(now, zone);
    nextDayStart = static_cast<std::int64_t>(ZoneDays::startOfNextDay(now, zone).secondsSince1970 * 1e9);
    if (today != day) {
      day = today;
      notify(Event::dayChanged);
    }
  }

  void onTimers() {
    const bool clockSet = drain(wallFd);
    drain(continuousFd);
    runDueTimers();
    const bool woke = lookForSleep();
    if (clockSet && !woke) notify(Event::clockChanged);
    lookForNewDay();
    if (woke) notify(Event::woke);
    arm();
  }

  void onWatchedFolder() {
    alignas(inotify_event) char buffer[4096];
    bool touched = false;
    const std::string name = options.localtime.filename().string();
    for (;;) {
      const ssize_t length = ::read(watchFd, buffer, sizeof buffer);
      if (length <= 0) break;
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && name == event->name) touched = true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    if (!touched) return;
    std::string newZone = readZone();
    if (newZone == zone) return;
    zone = std::move(newZone);
    ::tzset();
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
    notify(Event::timeZoneChanged);
    lookForNewDay();
    arm();
  }
};

SystemClock::SystemClock() : SystemClock(Options()) {}

SystemClock::SystemClock(Options options) : state_(std::make_shared<State>(std::move(options))) {
  State& state = *state_;
  state.continuousFd = ::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  state.wallFd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  if (state.continuousFd < 0 || state.wallFd < 0) {
    throw std::system_error(errno, std::generic_category(), "SystemClock: no timer");
  }
  state.zone = state.readZone();
  state.asleep = nanosecondsOf(CLOCK_BOOTTIME) - nanosecondsOf(CLOCK_MONOTONIC);
  const Instant now = this->now();
  state.day = ZoneDays::dayNumber(now, state.zone);
  state.nextDayStart = static_cast<std::int64_t>(ZoneDays::startOfNextDay(now, state.zone).secondsSince1970 * 1e9);

  const std::weak_ptr<State> weak = state_;
  const auto onTimers = [weak] {
    if (auto held = weak.lock()) held->onTimers();
  };
  state.continuousNotifier = std::make_unique<QSocketNotifier>(state.continuousFd, QSocketNotifier::Read);
  QObject::connect(state.continuousNotifier.get(), &QSocketNotifier::activated, onTimers);
  state.wallNotifier = std::make_unique<QSocketNotifier>(state.wallFd, QSocketNotifier::Read);
  QObject::connect(state.wallNotifier.get(), &QSocketNotifier::activated, onTimers);

  if (!state.options.fixedZone) {
    state.watchFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    const auto folder = state.options.localtime.parent_path();
    if (state.watchFd >= 0 &&
        ::inotify_add_watch(state.watchFd, folder.c_str(),
                            IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CLOSE_WRITE) >= 0) {
      state.watchNotifier = std::make_unique<QSocketNotifier>(state.watchFd, QSocketNotifier::Read);
      QObject::connect(state.watchNotifier.get(), &QSocketNotifier::activated, [weak] {
        if (auto held = weak.lock()) held->onWatchedFolder();
      });
    } else {
      say("SystemClock: changes of the time zone are not followed, " + folder.string() + " cannot be watched");
    }
  }
  state.arm();
}

SystemClock::~SystemClock() = default;

Instant SystemClock::now() const {
  return Instant::fromSeconds(static_cast<double>(nanosecondsOf(CLOCK_REALTIME)) / 1e9);
}

std::string SystemClock::zone() const { return state_->zone; }

Cancellable SystemClock::after(double seconds, std::function<void()> fire) {
  const std::uint64_t id = state_->nextId++;
  state_->timers.emplace(
      id, State::Timer{State::Kind::continuous, nanosecondsOf(CLOCK_BOOTTIME) + nanosecondsFromSeconds(seconds),
                       std::move(fire)});
  state_->arm();
  return Cancellable([weak = std::weak_ptr<State>(state_), id] {
    if (auto state = weak.lock()) state->timers.erase(id);
  });
}

Cancellable SystemClock::at(Instant deadline, std::function<void()> fire) {
  const std::uint64_t id = state_->nextId++;
  const double nanoseconds = deadline.secondsSince1970 * 1e9;
  // Rounded up: the timer never fires before the deadline it was given.
  const std::int64_t wall =
      std::isnan(nanoseconds) || nanoseconds <= 0 ? 0
      : nanoseconds >= static_cast<double>(farAway) ? farAway
                                                      : static_cast<std::int64_t>(std::ceil(nanoseconds));
  state_->timers.emplace(id, State::Timer{State::Kind::wall, wall, std::move(fire)});
  state_->arm();
  return Cancellable([weak = std::weak_ptr<State>(state_), id] {
    if (auto state = weak.lock()) state->timers.erase(id);
  });
}

Cancellable SystemClock::observe(Event event, std::function<void()> observer) {
  return state_->observers.add(event, std::move(observer));
}

std::optional<std::string> SystemClock::zoneVariable() {
  const char* value = std::getenv("TZ");
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

}  // namespace sorrelby
