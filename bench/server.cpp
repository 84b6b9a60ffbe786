// The load on sorrelby-server: simulated devices on loopback, each appending
// batches of records to its account's journal and reading the other devices'
// batches after each append, all at once; then every device reads the whole
// journal and must hold every batch of its account. Prints requests per second,
// p50 and p99 latency of the requests, the server processes' processor time per
// request (less moved than the rest by other load on the machine), with PostgreSQL's and this
// client's beside it, and the peak memory of the server
// processes (over their whole run, and over the timed load alone), for SQLite (full syncs, and normal syncs as "sqlite-normal"), for
// PostgreSQL, and for two server processes on one
// PostgreSQL (devices alternate between them, as behind one address), and, where
// both PostgreSQL runs ran, the two processes' requests per second as a ratio of
// the one process's, measured on the same machine's load.
//
//   bench_server [--devices 100] [--batches 100] [--records 100] [--per-account 10]
//                [--storages sqlite,sqlite-normal,postgres,postgres2] [--server PROGRAM]
//                [--pin auto|on|off] [--server-cores LIST]... [--postgres-cores LIST]
//                [--client-cores LIST]
//
// --server runs another build of sorrelby-server (an earlier one, to compare
// with in the same run, on the same machine's load).
//
// Pinned, the server processes run on cores of their own, so that nothing else
// takes their time: by default, of the first eight cores this program may use,
// the server process on the first (the second process of "postgres2" on the
// second), PostgreSQL and this client together on the last six, and the SQLite
// server, with no PostgreSQL beside it, on the first six. PostgreSQL takes more
// than twice the server's processor time per request, and the client about half
// of it: with four cores of PostgreSQL's own, PostgreSQL held one server process
// back already, and a second one had nothing to gain. A LIST is "0-5" or
// "2,3"; --server-cores, once for each server process, replaces the server's
// cores on every storage. "--pin auto" (the default) pins where there are eight
// cores or more. Each process is pinned from its start (it inherits the cores of
// the thread that starts it); the cores each one ended up with, read back from
// /proc, are printed before the results.
//
// How to read it: judge latency (p99) unpinned, where every part may use every
// core as in service; judge scaling (postgres2 against postgres) pinned, where a
// second server process gains a core of its own and PostgreSQL and the client
// keep the ones they share, rather than all of them sharing a machine that one process
// already fills. The processor time per request of each part (server, PostgreSQL,
// client) tells which part a core more would help.
//
// Bounded in count (the sizes) and in time (each run stops after 20 minutes).
// Under SORRELBY_BENCH_SMOKE: 4 devices, 3 batches of 5 records, once each.

#include <httplib.h>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "BenchSmoke.h"
#include "core/values/Digest.h"
#include "tests/support/PrivatePostgres.h"
#include "tests/support/ServerProgram.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace sorrelby;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

using Cores = std::vector<int>;

// "0-5,7" as its cores; nullopt for a text that is not such a list.
std::optional<Cores> coresOf(const std::string& text) {
  static const std::regex range(R"((\d+)(?:-(\d+))?)");
  Cores cores;
  std::stringstream parts(text);
  for (std::string part; std::getline(parts, part, ',');) {
    std::smatch m;
    if (!std::regex_match(part, m, range)) return std::nullopt;
    const int first = std::stoi(m[1]);
    const int last = m[2].matched ? std::stoi(m[2]) : first;
    if (last < first || last >= CPU_SETSIZE) return std::nullopt;
    for (int c = first; c <= last; ++c) cores.push_back(c);
  }
  if (cores.empty()) return std::nullopt;
  return cores;
}

// The cores this thread may run on.
Cores coresHere() {
  cpu_set_t set;
  CPU_ZERO(&set);
  Cores cores;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return cores;
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (CPU_ISSET(c, &set)) cores.push_back(c);
  }
  return cores;
}

// Puts this thread (and so the threads and processes it starts from now on) on
// `cores`; false when the system refuses.
bool pinHere(const Cores& cores) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int c : cores) CPU_SET(c, &set);
  return sched_setaffinity(0, sizeof set, &set) == 0;
}

// A process's cores as the system lists them ("0-5"), read back.
std::string coresOfProcess(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Cpus_allowed_list:", 0) == 0) {
      const std::size_t value = line.find_first_not_of(" \t", 18);
      return value == std::string::npos ? std::string() : line.substr(value);
    }
  }
  return "?";
}

// Where each part runs; all empty when unpinned.
struct Placement {
  // One list per server process (the last one serves any further process);
  // those of the SQLite server apart, as no PostgreSQL runs beside it.
  std::vector<Cores> server;
  Cores sqliteServer;
  Cores postgres;
  Cores client;

  bool pinned() const { return !client.empty(); }
  const Cores& serverCores(bool sqlite, int process) const {
    if (sqlite || server.empty()) return sqliteServer;
    return server[std::min(std::size_t(process), server.size() - 1)];
  }
};

// Runs `start` with this thread on `cores` (when pinned), then puts the thread
// back on `back`: what `start` starts keeps `cores`.
template <typename Start>
auto startingOn(const Cores& cores, const Cores& back, Start&& start) {
  if (!cores.empty()) pinHere(cores);
  auto result = start();
  if (!cores.empty()) pinHere(back);
  return result;
}

struct Sizes {
  int devices = 100;
  int batches = 100;
  int records = 100;
  int perAccount = 10;
};

struct Outcome {
  std::int64_t requests = 0;
  double seconds = 0;
  double p50 = 0;
  double p99 = 0;
  std::int64_t peakKiB = 0;
  // The peak of the timed load alone, without the sign-ins' password hashes.
  std::int64_t loadPeakKiB = 0;
  // The processor time per timed request, in milliseconds, of the server
  // processes, of PostgreSQL and of this client.
  double cpuMsPerRequest = 0;
  double postgresMsPerRequest = 0;
  double clientMsPerRequest = 0;
  bool complete = true;
  std::string trouble;
};

// A process's fields after its command's name (which closes with the last ')'),
// numbered as in proc(5) from 3, the state.
std::vector<std::string> statFields(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(in, text);
  std::vector<std::string> fields{"", "", ""};
  if (text.find(')') == std::string::npos) return {};
  std::istringstream rest(text.substr(text.rfind(')') + 2));
  for (std::string field; rest >> field;) fields.push_back(field);
  return fields;
}

// The processor time a process has taken so far, user and system, in seconds;
// with `children`, that of its children that ended too.
double cpuSeconds(pid_t pid, bool children = false) {
  const std::vector<std::string> fields = statFields(pid);
  if (fields.size() <= 17) return 0;
  double ticks = std::stod(fields[14]) + std::stod(fields[15]);
  if (children) ticks += std::stod(fields[16]) + std::stod(fields[17]);
  return ticks / double(sysconf(_SC_CLK_TCK));
}

// The processor time of a PostgreSQL server so far: its postmaster, its
// processes running and the ones that ended.
double postgresSeconds(pid_t postmaster) {
  double seconds = cpuSeconds(postmaster, true);
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::vector<std::string> fields = statFields(pid_t(std::stol(name)));
    if (fields.size() > 15 && fields[4] == std::to_string(postmaster)) seconds += cpuSeconds(pid_t(std::stol(name)));
  }
  return seconds;
}

// The postmaster of the PostgreSQL server a connection string names: its
// socket folder holds the cluster's folder, "data", and that its pid file.
pid_t postmasterOf(const std::string& connection) {
  const std::smatch found = [&] {
    std::smatch m;
    std::regex_search(connection, m, std::regex(R"(host=(\S+))"));
    return m;
  }();
  if (found.empty()) return 0;
  std::ifstream in(std::filesystem::path(found[1].str()) / "data" / "postmaster.pid");
  pid_t pid = 0;
  in >> pid;
  return pid;
}

std::int64_t peakKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6));
  }
  return 0;
}

// Starts the process's peak memory again from what it holds now.
void resetPeak(pid_t pid) { std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5"; }

std::unique_ptr<httplib::Client> clientOf(int port) {
  auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
  client->set_read_timeout(120, 0);
  client->set_write_timeout(120, 0);
  return client;
}

// Signs an account up through the first server; the code comes from its log.
std::string signUp(testing::ServerProgram& server, const std::string& email, const std::string& password) {
  auto client = clientOf(server.port());
  const std::size_t logged = server.log().size();
  client->Post("/signup/code", Json{{"email", email}, {"lang", "en"}}.dump(), "application/json");
  const auto code = server.waitInLog("sign-up code for " + std::regex_replace(email, std::regex(R"([.])"), R"(\.)") +
                                         R"(: (\d{6}))",
                                     logged);
  if (!code) return {};
  const auto verified =
      client->Post("/signup/verify", Json{{"email", email}, {"code", *code}}.dump(), "application/json");
  if (!verified || verified->status != 200) return {};
  const Json made = Json{{"signup", Json::parse(verified->body)["signup"]},
                         {"password", password},
                         {"device", Json{{"id", "setup"}, {"name", "Setup"}, {"platform", "linux"}}},
                         {"marketingConsent", false}};
  const auto created = client->Post("/signup/password", made.dump(), "application/json");
  return created && created->status == 200 ? std::string("ok") : std::string();
}

// The highest batch number of a listing, found without parsing the whole of it:
// a listing carries many batches, and the load's client, on the cores the server
// runs on, would otherwise take a good share of them. The final check parses all.
std::int64_t highestSeq(const std::string& body) {
  constexpr std::string_view key = "{\"seq\":";
  std::int64_t highest = 0;
  for (std::size_t at = body.find(key); at != std::string::npos; at = body.find(key, at + key.size())) {
    highest = std::max(highest, std::int64_t(std::strtoll(body.c_str() + at + key.size(), nullptr, 10)));
  }
  return highest;
}

double clientSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

Outcome load(std::vector<testing::ServerProgram*> servers, const Sizes& sizes, pid_t postmaster) {
  Outcome outcome;
  const int accounts = (sizes.devices + sizes.perAccount - 1) / sizes.perAccount;
  const std::string password = "a bench password";
  for (int a = 0; a < accounts; ++a) {
    if (signUp(*servers[0], "bench" + std::to_string(a) + "@example.org", password).empty()) {
      outcome.complete = false;
      outcome.trouble = "sign-up failed: " + servers[0]->log().substr(0, 2000);
      return outcome;
    }
  }
  // Each device signs in (Argon2id: a few at a time).
  std::vector<std::string> tokens(std::size_t(sizes.devices));
  {
    std::atomic<int> next{0};
    std::vector<std::thread> signing;
    for (int t = 0; t < 8; ++t) {
      signing.emplace_back([&] {
        for (int d = next++; d < sizes.devices; d = next++) {
          auto client = clientOf(servers[std::size_t(d) % servers.size()]->port());
          const Json body = {{"email", "bench" + std::to_string(d / sizes.perAccount) + "@example.org"},
                             {"password", password},
                             {"device", Json{{"id", "device-" + std::to_string(d)}, {"name", "Bench"},
                                             {"platform", "linux"}}}};
          const auto answer = client->Post("/auth/login", body.dump(), "application/json");
          if (answer && answer->status == 200) tokens[std::size_t(d)] = Json::parse(answer->body)["token"];
        }
      });
    }
    for (auto& thread : signing) thread.join();
  }
  if (std::any_of(tokens.begin(), tokens.end(), [](const std::string& t) { return t.empty(); })) {
    outcome.complete = false;
    outcome.trouble = "a device could not sign in";
    return outcome;
  }

  std::mutex mutex;
  std::vector<double> latencies;
  std::atomic<bool> failed{false};
  std::string trouble;
  const auto deadline = Clock::now() + std::chrono::minutes(20);
  const auto started = Clock::now();
  double cpuAtStart = 0;
  const double postgresAtStart = postmaster ? postgresSeconds(postmaster) : 0;
  const double clientAtStart = clientSeconds();
  for (const auto* server : servers) {
    cpuAtStart += cpuSeconds(server->pid());
    outcome.peakKiB = std::max(outcome.peakKiB, peakKiB(server->pid()));
    resetPeak(server->pid());
  }
  std::vector<std::thread> devices;
  for (int d = 0; d < sizes.devices; ++d) {
    devices.emplace_back([&, d] {
      auto client = clientOf(servers[std::size_t(d) % servers.size()]->port());
      const httplib::Headers auth{{"Authorization", "Bearer " + tokens[std::size_t(d)]}};
      std::vector<double> mine;
      std::int64_t seen = 0;
      const auto timed = [&](auto&& send) {
        const auto at = Clock::now();
        auto answer = send();
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - at).count());
        return answer;
      };
      for (int b = 0; b < sizes.batches && !failed && Clock::now() < deadline; ++b) {
        std::string batch;
        for (int r = 0; r < sizes.records; ++r) {
          batch += "{\"table\":\"trackers\",\"id\":\"device-" + std::to_string(d) + "-" + std::to_string(b) + "-" +
                   std::to_string(r) + "\",\"title\":\"A thing that comes back every year\"}\n";
        }
        httplib::Headers headers = auth;
        headers.emplace("Content-Digest", contentDigest(batch));
        const auto appended =
            timed([&] { return client->Post("/journal", headers, batch, "application/octet-stream"); });
        const std::string after = "/journal?after=" + std::to_string(seen);
        const auto listed = timed([&] { return client->Get(after.c_str(), auth); });
        if (!appended || appended->status != 200 || !listed || listed->status != 200) {
          std::lock_guard lock(mutex);
          failed = true;
          trouble = "device " + std::to_string(d) + ": a request failed (" +
                    (appended ? std::to_string(appended->status) : httplib::to_string(appended.error())) + ", " +
                    (listed ? std::to_string(listed->status) : httplib::to_string(listed.error())) + ")";
          break;
        }
        seen = std::max(seen, highestSeq(listed->body));
      }
      std::lock_guard lock(mutex);
      latencies.insert(latencies.end(), mine.begin(), mine.end());
    });
  }
  for (auto& thread : devices) thread.join();
  outcome.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  outcome.requests = std::int64_t(latencies.size());
  double cpuAtEnd = 0;
  for (const auto* server : servers) {
    cpuAtEnd += cpuSeconds(server->pid());
    outcome.loadPeakKiB = std::max(outcome.loadPeakKiB, peakKiB(server->pid()));
  }
  const double perRequest = 1000.0 / double(std::max<std::int64_t>(outcome.requests, 1));
  outcome.cpuMsPerRequest = (cpuAtEnd - cpuAtStart) * perRequest;
  outcome.clientMsPerRequest = (clientSeconds() - clientAtStart) * perRequest;
  if (postmaster) outcome.postgresMsPerRequest = (postgresSeconds(postmaster) - postgresAtStart) * perRequest;
  std::sort(latencies.begin(), latencies.end());
  if (!latencies.empty()) {
    outcome.p50 = latencies[latencies.size() / 2];
    outcome.p99 = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
  }
  if (failed || Clock::now() >= deadline) {
    outcome.complete = false;
    outcome.trouble = failed ? trouble : "stopped at the time limit";
    return outcome;
  }
  // Nothing lost: every device holds every batch of its account.
  for (int d = 0; d < sizes.devices; ++d) {
    auto client = clientOf(servers[std::size_t(d) % servers.size()]->port());
    const auto listed =
        client->Get("/journal?after=0", httplib::Headers{{"Authorization", "Bearer " + tokens[std::size_t(d)]}});
    const int first = d / sizes.perAccount * sizes.perAccount;
    const int inAccount = std::min(sizes.devices, first + sizes.perAccount) - first;
    std::set<std::string> records;
    if (listed && listed->status == 200) {
      const Json body = Json::parse(listed->body);
      for (const Json& each : body["batches"]) {
        records.insert(*Base64::decoded(each["data"].get<std::string>()));
      }
    }
    if (int(records.size()) != inAccount * sizes.batches) {
      outcome.complete = false;
      outcome.trouble = "device " + std::to_string(d) + " holds " + std::to_string(records.size()) + " batches of " +
                        std::to_string(inAccount * sizes.batches) + " (" +
                        (listed ? std::to_string(listed->status) + " " + listed->body.substr(0, 200)
                                : httplib::to_string(listed.error())) +
                        ")";
      return outcome;
    }
  }
  for (const auto* server : servers) outcome.peakKiB = std::max(outcome.peakKiB, peakKiB(server->pid()));
  outcome.peakKiB = std::max(outcome.peakKiB, outcome.loadPeakKiB);
  return outcome;
}

}  // namespace

int main(int argc, char** argv) {
  Sizes sizes;
  std::string storages = "sqlite,postgres,postgres2";
  std::string program = SORRELBY_SERVER_EXECUTABLE;
  std::string pin = "auto";
  std::vector<Cores> askedServer;
  std::optional<Cores> askedPostgres;
  std::optional<Cores> askedClient;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--devices") sizes.devices = std::stoi(value);
    if (name == "--batches") sizes.batches = std::stoi(value);
    if (name == "--records") sizes.records = std::stoi(value);
    if (name == "--per-account") sizes.perAccount = std::stoi(value);
    if (name == "--storages") storages = value;
    if (name == "--server") program = value;
    if (name == "--pin") pin = value;
    if (name == "--server-cores" || name == "--postgres-cores" || name == "--client-cores") {
      const auto cores = coresOf(value);
      if (!cores) {
        std::fprintf(stderr, "%s: \"%s\" is not a list of cores (\"0-5\", \"2,3\")\n", name.c_str(), value.c_str());
        return 2;
      }
      if (name == "--server-cores") askedServer.push_back(*cores);
      if (name == "--postgres-cores") askedPostgres = cores;
      if (name == "--client-cores") askedClient = cores;
    }
  }
  if (pin != "auto" && pin != "on" && pin != "off") {
    std::fprintf(stderr, "--pin: auto, on or off, not \"%s\"\n", pin.c_str());
    return 2;
  }
  if (benchSmoke()) sizes = Sizes{4, 3, 5, 2};
  signal(SIGPIPE, SIG_IGN);

  // The parts' cores: the default roles of the first eight cores this program
  // may use (taken round again where there are fewer), unless given.
  const Cores usable = coresHere();
  Placement placement;
  if (pin == "on" || (pin == "auto" && usable.size() >= 8)) {
    const auto nth = [&](std::initializer_list<int> roles) {
      Cores cores;
      for (int role : roles) cores.push_back(usable[std::size_t(role) % usable.size()]);
      return cores;
    };
    placement.server = askedServer.empty() ? std::vector<Cores>{nth({0}), nth({1})} : askedServer;
    placement.sqliteServer = askedServer.empty() ? nth({0, 1, 2, 3, 4, 5}) : askedServer.front();
    placement.postgres = askedPostgres.value_or(nth({2, 3, 4, 5, 6, 7}));
    placement.client = askedClient.value_or(nth({2, 3, 4, 5, 6, 7}));
    if (!pinHere(placement.client)) {
      std::fprintf(stderr, "cannot run on the client's cores: %s\n", std::strerror(errno));
      return 2;
    }
  }

  std::printf("%d devices (%d per account), %d batches of %d records each\n", sizes.devices, sizes.perAccount,
              sizes.batches, sizes.records);
  if (!placement.pinned()) std::printf("not pinned: every part may run on every core\n");
  std::printf("%-14s %10s %10s %10s %10s %10s %12s %12s %12s %12s %12s  %s\n", "storage", "processes", "requests",
              "req/s", "p50 ms", "p99 ms", "cpu ms/req", "pg ms/req", "client ms/req", "peak MiB", "load MiB",
              "every record");
  int exitCode = 0;
  // Requests per second of each storage run, for the scaling of two processes over one.
  std::map<std::string, double> rates;
  std::stringstream list(storages);
  for (std::string kind; std::getline(list, kind, ',');) {
    TempFolder folder;
    std::vector<std::string> arguments;
    int processes = 1;
    pid_t postmaster = 0;
    if (kind == "sqlite" || kind == "sqlite-normal") {
      arguments = {"--data", (folder.path() / "data").string()};
      if (kind == "sqlite-normal") arguments.insert(arguments.end(), {"--sqlite-sync", "normal"});
    } else if (kind == "postgres" || kind == "postgres2") {
      auto& postgres =
          *startingOn(placement.postgres, placement.client, [] { return &testing::PrivatePostgres::shared(); });
      if (!postgres.unavailable().empty()) {
        std::printf("%-14s skipped: %s\n", kind.c_str(), postgres.unavailable().c_str());
        continue;
      }
      arguments = {"--postgres", postgres.newDatabase()};
      postmaster = postmasterOf(arguments[1]);
      processes = kind == "postgres2" ? 2 : 1;
    } else {
      std::fprintf(stderr, "unknown storage %s\n", kind.c_str());
      return 2;
    }
    // A thread for each device's connection, as the server library serves one connection per thread.
    arguments.insert(arguments.end(), {"--threads", std::to_string(sizes.devices + 8)});
    std::vector<std::unique_ptr<testing::ServerProgram>> servers;
    std::vector<testing::ServerProgram*> pointers;
    const bool sqlite = kind.rfind("sqlite", 0) == 0;
    for (int p = 0; p < processes; ++p) {
      servers.push_back(startingOn(placement.serverCores(sqlite, p), placement.client, [&] {
        return std::make_unique<testing::ServerProgram>(program, arguments,
                                                        folder.path() / ("server-" + std::to_string(p) + ".log"));
      }));
      if (!servers.back()->listening()) {
        std::fprintf(stderr, "%s: the server did not start: %s\n", kind.c_str(), servers.back()->log().c_str());
        return 1;
      }
      pointers.push_back(servers.back().get());
    }
    const Outcome outcome = load(pointers, sizes, postmaster);
    if (outcome.complete) rates[kind] = double(outcome.requests) / std::max(outcome.seconds, 1e-9);
    std::printf("%-14s %10d %10lld %10.0f %10.1f %10.1f %12.2f %12.2f %12.2f %12.1f %12.1f  %s\n", kind.c_str(),
                processes, static_cast<long long>(outcome.requests),
                double(outcome.requests) / std::max(outcome.seconds, 1e-9), outcome.p50, outcome.p99,
                outcome.cpuMsPerRequest, outcome.postgresMsPerRequest, outcome.clientMsPerRequest,
                double(outcome.peakKiB) / 1024.0,
                double(outcome.loadPeakKiB) / 1024.0,
                outcome.complete ? "yes" : ("NO: " + outcome.trouble).c_str());
    if (placement.pinned()) {
      std::string where = "  cores: server";
      for (std::size_t p = 0; p < servers.size(); ++p) {
        where += (p ? " | " : " ") + coresOfProcess(servers[p]->pid());
      }
      if (postmaster) where += ", PostgreSQL " + coresOfProcess(postmaster);
      where += ", client " + coresOfProcess(getpid());
      std::printf("%s\n", where.c_str());
    }
    std::fflush(stdout);
    if (!outcome.complete) exitCode = 1;
    for (auto& server : servers) {
      server->signal(SIGTERM);
      server->finish();
    }
  }
  if (rates.contains("postgres") && rates.contains("postgres2")) {
    std::printf("two processes against one on PostgreSQL: %.2fx the requests per second\n",
                rates["postgres2"] / rates["postgres"]);
  }
  return exitCode;
}
