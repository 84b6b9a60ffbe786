#include "Sorrelby/services/PresenceReporter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include <QVariant>

#include "Sorrelby/resources/Domains.h"
#include "core/values/CalendarDate.h"
#include "platform/http/CurlTransport.h"
#include "tests/support/FakeBackupService.h"
#include "tests/support/FakeClock.h"
#include "tests/support/MemoryUserDefaults.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/SettableAppActivity.h"

namespace sorrelby {
namespace presence_reporter_test {

using Json = nlohmann::json;

// 09:00 UTC on the day.
Instant morningOf(const char* day) {
  return Instant::fromSeconds(double(CalendarDate::parsing(day).dayNumber()) * 86400 + 9 * 3600);
}

Domains domainsWithApi(std::string host) { return Domains{Domains::Hosts{"www.example", "account.example", host}}; }

bool isCounterText(const std::string& text) {
  static const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
  return std::regex_match(text, form);
}

// A reporter on a fake clock, defaults in memory and the fake service in process.
struct Rig {
  FakeMainExecutor main;
  FakeClock clock{morningOf("2026-01-05")};
  MemoryUserDefaults defaults;
  testing::FakeBackupService service;
  SettableAppActivity activity;
  std::unique_ptr<PresenceReporter> reporter;

  PresenceReporter& make(std::shared_ptr<HttpTransport> session = nullptr, std::string apiHost = "backup.test") {
    reporter = std::make_unique<PresenceReporter>(defaults, clock, main, session ? session : service.transport(),
                                                  domainsWithApi(std::move(apiHost)));
    return *reporter;
  }

  // Lets a report on its way come back and be applied.
  void settle() {
    if (!reporter || !reporter->isSending()) return;
    ASSERT_TRUE(main.waitForPosted());
    main.runPosted();
    EXPECT_FALSE(reporter->isSending());
  }

  // The bodies of the presence requests received, refused ones too.
  std::vector<Json> attempts() const {
    std::vector<Json> bodies;
    for (const auto& request : service.requests()) {
      if (request.path == "presence") bodies.push_back(Json::parse(request.body));
    }
    return bodies;
  }

  std::optional<std::string> stored(const char* key) const { return defaults.string(key); }

  ~Rig() {
    for (const auto& request : service.requests()) {
      EXPECT_FALSE(HttpHeader::value(request.headers, "Authorization")) << request.path;
    }
  }
};

enum class Act { start, activate, switchOff, switchOn };
// What a step sent: nothing, the counter stored before it, or a counter never seen before.
enum class Sent { nothing, storedCounter, newCounter };
// The stored counter after a step: none, the one before the step, or the one the step sent.
enum class Counter { none, unchanged, sent };

struct Step {
  const char* day;
  Act act;
  bool refused;  // the service refuses the step's report
  Sent sent;
  bool fresh;
  Counter counter;
  const char* since;    // "" for none
  const char* sentDay;  // "" for none
};

struct Scenario {
  const char* name;
  std::vector<std::pair<std::string, DefaultsValue>> defaults;
  std::vector<Step> steps;
};

const char* const oldCounter = "0f1e2d3c-4b5a-4968-8778-695a4b3c2d1e";

TEST(PresenceReporter, DailyChecks) {
  const Scenario scenarios[] = {
      {"from the first launch",
       {},
       {
           {"2026-01-05", Act::start, false, Sent::newCounter, true, Counter::sent, "2026-01-05", "2026-01-05"},
           {"2026-01-05", Act::activate, false, Sent::nothing, false, Counter::unchanged, "2026-01-05", "2026-01-05"},
           {"2026-01-06", Act::activate, false, Sent::storedCounter, false, Counter::unchanged, "2026-01-05",
            "2026-01-06"},
           {"2026-01-06", Act::switchOff, false, Sent::nothing, false, Counter::none, "", "2026-01-06"},
           {"2026-01-06", Act::switchOn, false, Sent::nothing, false, Counter::none, "", "2026-01-06"},
           {"2026-01-07", Act::activate, false, Sent::newCounter, true, Counter::sent, "2026-01-07", "2026-01-07"},
           {"2026-01-08", Act::activate, true, Sent::storedCounter, false, Counter::unchanged, "2026-01-07",
            "2026-01-07"},
           {"2026-01-08", Act::activate, false, Sent::storedCounter, false, Counter::unchanged, "2026-01-07",
            "2026-01-08"},
       }},
      {"the thirteenth month of a counter",
       {{PresenceReporter::counterKey, oldCounter},
        {PresenceReporter::sinceKey, "2025-01-31"},
        {PresenceReporter::sentDayKey, "2026-02-26"}},
       {
           {"2026-02-27", Act::start, false, Sent::storedCounter, false, Counter::unchanged, "2025-01-31",
            "2026-02-27"},
           {"2026-02-28", Act::activate, false, Sent::newCounter, false, Counter::sent, "2026-02-28", "2026-02-28"},
           {"2026-03-01", Act::activate, false, Sent::storedCounter, false, Counter::unchanged, "2026-02-28",
            "2026-03-01"},
       }},
      {"failures before the first success",
       {},
       {
           {"2026-01-05", Act::start, true, Sent::newCounter, true, Counter::none, "", ""},
           {"2026-01-05", Act::activate, true, Sent::newCounter, true, Counter::none, "", ""},
           {"2026-01-05", Act::activate, false, Sent::newCounter, true, Counter::sent, "2026-01-05", "2026-01-05"},
       }},
      {"unreadable stored days",
       {{PresenceReporter::counterKey, oldCounter},
        {PresenceReporter::sinceKey, "2025-02-30"},
        {PresenceReporter::sentDayKey, "2026-1-5"}},
       {
           {"2026-01-05", Act::start, false, Sent::newCounter, false, Counter::sent, "2026-01-05", "2026-01-05"},
       }},
      {"a counter without its day",
       {{PresenceReporter::counterKey, oldCounter}},
       {
           {"2026-01-05", Act::start, false, Sent::newCounter, false, Counter::sent, "2026-01-05", "2026-01-05"},
       }},
      {"switched off before the launch",
       {{PresenceReporter::enabledKey, false},
        {PresenceReporter::counterKey, oldCounter},
        {PresenceReporter::sinceKey, "2025-06-01"},
        {PresenceReporter::sentDayKey, "2025-12-01"}},
       {
           {"2026-01-05", Act::start, false, Sent::nothing, false, Counter::none, "", "2025-12-01"},
           {"2026-01-05", Act::switchOn, false, Sent::newCounter, true, Counter::sent, "2026-01-05", "2026-01-05"},
       }},
      {"a setting of another kind reads as off",
       {{PresenceReporter::enabledKey, "yes"}},
       {
           {"2026-01-05", Act::start, false, Sent::nothing, false, Counter::none, "", ""},
       }},
  };

  for (const Scenario& scenario : scenarios) {
    Rig rig;
    for (const auto& [key, value] : scenario.defaults) rig.defaults.set(key, value);
    std::set<std::string> seenCounters = {oldCounter};
    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
      const Step& step = scenario.steps[i];
      SCOPED_TRACE(std::string(scenario.name) + ", step " + std::to_string(i + 1) + " on " + step.day);
      rig.clock.setNow(morningOf(step.day));
      if (step.refused) rig.service.failNext(1, {.status = 503, .code = "unavailable", .retryAfter = std::nullopt, .path = "presence"});
      const auto counterBefore = rig.stored(PresenceReporter::counterKey);
      const std::size_t attemptsBefore = rig.attempts().size();

      switch (step.act) {
        case Act::start: rig.make().start(rig.activity); break;
        case Act::activate: rig.activity.activate(); break;
        case Act::switchOff: rig.reporter->setEnabled(false); break;
        case Act::switchOn: rig.reporter->setEnabled(true); break;
      }
      rig.settle();

      const auto attempts = rig.attempts();
      if (step.sent == Sent::nothing) {
        EXPECT_EQ(attempts.size(), attemptsBefore);
      } else if (attempts.size() != attemptsBefore + 1) {
        ADD_FAILURE() << attempts.size() - attemptsBefore << " reports sent, one expected";
      } else {
        const Json& report = attempts.back();
        const std::string counter = report["counter"];
        if (step.sent == Sent::storedCounter) {
          EXPECT_EQ(std::optional(counter), counterBefore);
        } else {
          EXPECT_TRUE(isCounterText(counter)) << counter;
          EXPECT_TRUE(seenCounters.insert(counter).second) << "a counter used before: " << counter;
        }
        EXPECT_EQ(report["fresh"], step.fresh);
        EXPECT_EQ(report["platform"], "linux");
        EXPECT_EQ(report["version"], PresenceReporter::appVersion());
        EXPECT_EQ(report.size(), 4u);
      }

      const auto counterAfter = rig.stored(PresenceReporter::counterKey);
      switch (step.counter) {
        case Counter::none: EXPECT_EQ(counterAfter, std::nullopt); break;
        case Counter::unchanged: EXPECT_EQ(counterAfter, counterBefore); break;
        case Counter::sent:
          ASSERT_FALSE(attempts.empty());
          EXPECT_EQ(counterAfter, attempts.back()["counter"].get<std::string>());
          break;
      }
      const auto dayText = [](const char* text) { return *text ? std::optional<std::string>(text) : std::nullopt; };
      EXPECT_EQ(rig.stored(PresenceReporter::sinceKey), dayText(step.since));
      EXPECT_EQ(rig.stored(PresenceReporter::sentDayKey), dayText(step.sentDay));
    }
  }
}

// Holds every request at the door until the test opens it (or the request is stopped),
// counting those that came.
class Door final : public HttpTransport {
 public:
  explicit Door(std::shared_ptr<HttpTransport> inner) : inner_(std::move(inner)) {}

  HttpResponse send(const HttpRequest& request, std::stop_token stop) override {
    {
      std::unique_lock lock(mutex_);
      ++arrived_;
      changed_.notify_all();
      if (!changed_.wait(lock, stop, [&] { return open_; })) throw TransportFailure("stopped at the door");
    }
    return inner_->send(request, stop);
  }

  bool waitForArrivals(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return arrived_ >= count; });
  }
  int arrived() {
    std::lock_guard lock(mutex_);
    return arrived_;
  }
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::shared_ptr<HttpTransport> inner_;
  std::mutex mutex_;
  std::condition_variable_any changed_;
  int arrived_ = 0;
  bool open_ = false;
};

TEST(PresenceReporter, OneReportAtATime) {
  Rig rig;
  const auto door = std::make_shared<Door>(rig.service.transport());
  PresenceReporter& reporter = rig.make(door);
  reporter.start(rig.activity);
  ASSERT_TRUE(door->waitForArrivals(1));
  rig.activity.activate();
  rig.activity.activate();
  reporter.setEnabled(true);
  EXPECT_TRUE(reporter.isSending());
  door->open();
  rig.settle();
  EXPECT_EQ(door->arrived(), 1);
  EXPECT_EQ(rig.attempts().size(), 1u);
  EXPECT_EQ(rig.stored(PresenceReporter::sentDayKey), "2026-01-05");
}

TEST(PresenceReporter, NothingGoesOutUntilAServiceIsSet) {
  Rig rig;
  const auto recording = std::make_shared<testing::RecordingTransport>();
  PresenceReporter& reporter = rig.make(recording, "api.sorrelby.example");
  reporter.start(rig.activity);
  rig.activity.activate();
  rig.settle();
  EXPECT_TRUE(recording->requests().empty());
  EXPECT_FALSE(rig.stored(PresenceReporter::sentDayKey));

  reporter.setService(domainsWithApi("backup.example.org:8443/sorrelby"));
  rig.settle();
  EXPECT_EQ(recording->onlyRequest().url.rfind("https://backup.example.org:8443/sorrelby/", 0), 0u);
  EXPECT_EQ(rig.stored(PresenceReporter::sentDayKey), "2026-01-05");
}

TEST(PresenceReporter, AReportBackAfterSwitchingOffKeepsNothing) {
  Rig rig;
  PresenceReporter& reporter = rig.make();
  reporter.start(rig.activity);
  reporter.setEnabled(false);
  rig.settle();
  EXPECT_EQ(rig.attempts().size(), 1u) << "the report was already on its way";
  EXPECT_EQ(rig.defaults.stored().size(), 1u);
  EXPECT_EQ(rig.defaults.boolValue(PresenceReporter::enabledKey), false);

  reporter.setEnabled(true);
  rig.settle();
  ASSERT_EQ(rig.attempts().size(), 2u);
  EXPECT_EQ(rig.attempts().back()["fresh"], true);
  EXPECT_EQ(rig.stored(PresenceReporter::sentDayKey), "2026-01-05");
}

TEST(PresenceReporter, AReportBackAfterTheReporterIsGoneChangesNothing) {
  Rig rig;
  rig.make().start(rig.activity);
  ASSERT_TRUE(rig.main.waitForPosted());
  rig.reporter.reset();
  EXPECT_EQ(rig.main.runPosted(), 1u);
  EXPECT_TRUE(rig.defaults.stored().empty());
  rig.activity.activate();
  EXPECT_EQ(rig.attempts().size(), 1u);
}

TEST(PresenceReporter, TodayIsTheDayInTheUsersZone) {
  Rig rig;
  rig.clock.setZone("Pacific/Auckland");
  rig.clock.setNow(Instant::fromSeconds(double(CalendarDate::parsing("2026-01-05").dayNumber()) * 86400 + 20 * 3600));
  rig.make().start(rig.activity);
  rig.settle();
  EXPECT_EQ(rig.stored(PresenceReporter::sentDayKey), "2026-01-06");
  EXPECT_EQ(rig.stored(PresenceReporter::sinceKey), "2026-01-06");
}

TEST(PresenceReporter, SettingTheSwitchWritesEveryTimeAndTellsAChange) {
  Rig rig;
  rig.defaults.set(PresenceReporter::sentDayKey, "2026-01-05");
  PresenceReporter& reporter = rig.make();
  EXPECT_TRUE(reporter.isEnabled());
  int notices = 0;
  QObject::connect(&reporter, &PresenceReporter::isEnabledChanged, [&] { ++notices; });
  const std::size_t writesBefore = rig.defaults.writes();
  reporter.setEnabled(true);
  reporter.setProperty("isEnabled", false);
  reporter.setEnabled(false);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(rig.defaults.writes() - writesBefore, 3u);
  EXPECT_EQ(rig.defaults.boolValue(PresenceReporter::enabledKey), false);
  EXPECT_FALSE(reporter.isSending());
}

TEST(PresenceReporter, AppVersionIsTheProjectsVersion) {
  std::ifstream file(SORRELBY_SOURCE_DIR "/CMakeLists.txt");
  std::stringstream read;
  read << file.rdbuf();
  const std::string text = read.str();
  std::smatch match;
  ASSERT_TRUE(std::regex_search(text, match, std::regex(R"(project\(Sorrelby VERSION ([0-9.]+))")));
  EXPECT_EQ(PresenceReporter::appVersion(), match[1].str());
}

TEST(PresenceReporter, ServiceAddress) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"api.sorrelby.example", "https://api.sorrelby.example"},
      {"127.0.0.1:8443", "https://127.0.0.1:8443"},
      {"[::1]:8443", "https://[::1]:8443"},
      {"", std::nullopt},
      {"api.example/v1", "https://api.example/v1"},
      {"http://127.0.0.1:8080/sorrelby", "http://127.0.0.1:8080/sorrelby"},
      {"api.example?x=1", std::nullopt},
      {"api.example#top", std::nullopt},
      {"user:secret@api.example", std::nullopt},
      {"api example", std::nullopt},
      {"api.example:99999", std::nullopt},
  };
  for (const auto& [host, address] : cases) EXPECT_EQ(PresenceReporter::serviceAddress(host), address) << host;
}

TEST(PresenceReporter, OneReportOverHttps) {
  Rig rig;
  const testing::FakeBackupService::Https server(rig.service);
  const std::string base = server.baseURL();
  CurlTransport::Settings settings;
  settings.extraTrustedCertificatePEM = testing::FakeBackupService::Https::trustedCertificatePEM();
  rig.make(std::make_shared<CurlTransport>(settings), base.substr(std::string("https://").size()))
      .start(rig.activity);
  rig.settle();

  const auto reports = rig.service.presenceReports();
  ASSERT_EQ(reports.size(), 1u);
  const Json report = Json::parse(reports.front());
  EXPECT_EQ(report["platform"], "linux");
  EXPECT_EQ(report["version"], PresenceReporter::appVersion());
  EXPECT_EQ(report["fresh"], true);
  EXPECT_EQ(rig.stored(PresenceReporter::counterKey), report["counter"].get<std::string>());
  EXPECT_EQ(rig.stored(PresenceReporter::sentDayKey), "2026-01-05");
}

}  // namespace presence_reporter_test
}  // namespace sorrelby
