// sorrelby-server: the backup service the program syncs through.
//
//   sorrelby-server --data DIR [--listen ADDRESS] [--port N] [--cert FILE --key FILE]
//                   [--postgres CONNECTION] [--share-base URL] [--threads N]
//                   [--smtp-url URL --smtp-from ADDRESS [--smtp-credentials FILE]]
//                   [--trusted-proxy ADDRESS] [--sqlite-sync full|normal]
//   sorrelby-server --data DIR --make-sign-in-code EMAIL
//
// HTTPS with the given certificate and key; without them, plain HTTP on a
// loopback address only (for a reverse proxy in front). The first line on the
// standard output gives the address it listens on; the log goes to the standard
// error. SIGTERM or SIGINT: the requests under way are answered, then it stops.
// At start and every hour it carries out what has come due: scheduled account
// deletions, the deletion of inactive accounts, the end of idle sessions.

#include <httplib.h>
#include <malloc.h>
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/Mailer.h"
#include "server/Service.h"
#include "server/SqliteStorage.h"
#ifdef SORRELBY_SERVER_POSTGRES
#include "server/PostgresStorage.h"
#endif

namespace {

using namespace sorrelby;
using namespace sorrelby::server;

std::mutex logMutex;

void logLine(const std::string& line) {
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
  // One write for the whole line: the standard error is unbuffered, and each
  // piece sent to it apart would be a system call of its own.
  std::string whole;
  whole.reserve(std::strlen(stamp) + line.size() + 2);
  whole.append(stamp).append(" ").append(line).append("\n");
  std::lock_guard lock(logMutex);
  std::cerr << whole << std::flush;
}

[[noreturn]] void usage(const std::string& why) {
  std::cerr << "sorrelby-server: " << why << "\n"
            << "usage: sorrelby-server --data DIR [--listen ADDRESS] [--port N] [--cert FILE --key FILE]\n"
            << "       [--postgres CONNECTION] [--share-base URL] [--threads N]\n"
            << "       [--smtp-url URL --smtp-from ADDRESS [--smtp-credentials FILE]] [--trusted-proxy ADDRESS]\n"
            << "       [--sqlite-sync full|normal]\n"
            << "       sorrelby-server --data DIR --make-sign-in-code EMAIL\n";
  std::exit(2);
}

bool isLoopback(const std::string& address) {
  return address == "localhost" || address == "::1" || address.rfind("127.", 0) == 0;
}

// "user:password" on the first line of the file, or SORRELBY_SMTP_USER and
// SORRELBY_SMTP_PASSWORD in the environment.
void readSmtpCredentials(SmtpSettings& smtp, const std::optional<std::string>& file) {
  if (file) {
    std::ifstream in(*file);
    std::string line;
    if (!in || !std::getline(in, line)) usage("cannot read the SMTP credentials file " + *file);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto colon = line.find(':');
    if (colon == std::string::npos) usage("the SMTP credentials file holds no user:password line");
    smtp.user = line.substr(0, colon);
    smtp.password = line.substr(colon + 1);
    return;
  }
  if (const char* user = std::getenv("SORRELBY_SMTP_USER")) smtp.user = user;
  if (const char* password = std::getenv("SORRELBY_SMTP_PASSWORD")) smtp.password = password;
}

}  // namespace

int main(int argc, char** argv) {
  // Answers and journal listings of some hundred kilobytes come and go by the
  // thousand: kept in the heap, rather than each mapped and unmapped again (the C
  // library's way past 128 KiB at first), they cost no page faults.
  mallopt(M_MMAP_THRESHOLD, 8 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  // A heap for each core rather than the library's eight: with a thread for each
  // connection, what one thread freed (a whole journal read by a new device) was
  // kept in its own heap, unused by the others, and a hundred of them held
  // hundreds of megabytes.
  mallopt(M_ARENA_MAX, int(std::max(2u, std::thread::hardware_concurrency())));
  std::map<std::string, std::string> options;
  const std::vector<std::string> known = {"--data",     "--listen",     "--port",       "--cert",
                                          "--key",      "--postgres",   "--share-base", "--threads",
                                          "--smtp-url", "--smtp-from",  "--smtp-credentials",
                                          "--make-sign-in-code", "--trusted-proxy", "--sqlite-sync"};
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    std::optional<std::string> value;
    if (const auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    if (std::find(known.begin(), known.end(), name) == known.end()) usage("unknown option " + name);
    if (!value) {
      if (i + 1 >= argc) usage(name + " needs a value");
      value = argv[++i];
    }
    options[name] = *value;
  }
  const auto option = [&](const char* name) -> std::optional<std::string> {
    const auto found = options.find(name);
    if (found == options.end()) return std::nullopt;
    return found->second;
  };

  // The storage.
  std::unique_ptr<Storage> storage;
  try {
    if (const auto connection = option("--postgres")) {
#ifdef SORRELBY_SERVER_POSTGRES
      storage = std::make_unique<PostgresStorage>(*connection);
#else
      usage("this build has no PostgreSQL storage");
#endif
    } else {
      const auto data = option("--data");
      if (!data) usage("--data DIR (or --postgres) is needed");
      std::filesystem::create_directories(*data);
      std::filesystem::permissions(*data, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
      const std::string sync = option("--sqlite-sync").value_or("full");
      if (sync != "full" && sync != "normal") usage("--sqlite-sync is full or normal");
      const auto kind = sync == "full" ? SqliteStorage::Sync::full : SqliteStorage::Sync::normal;
      storage = std::make_unique<SqliteStorage>(std::filesystem::path(*data) / SqliteStorage::fileName, kind);
    }
  } catch (const std::exception& e) {
    logLine(std::string("cannot open the storage: ") + e.what());
    return 1;
  }

  // Where codes go.
  std::optional<SmtpSettings> smtp;
  if (const auto url = option("--smtp-url")) {
    const auto from = option("--smtp-from");
    if (!from) usage("--smtp-url needs --smtp-from");
    smtp = SmtpSettings{*url, *from, std::nullopt, std::nullopt};
    readSmtpCredentials(*smtp, option("--smtp-credentials"));
  }
  const Mailer mailer(smtp, logLine);

  ServiceSettings settings;
  if (const auto base = option("--share-base")) settings.shareLinkBase = *base;
  const auto clock = [] {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return Instant::fromSeconds(double(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count()) /
                                1000.0);
  };
  Service service(*storage, settings, clock, [&mailer](const CodeMessage& message) { mailer.send(message); });

  if (const auto email = option("--make-sign-in-code")) {
    try {
      service.makeLinkCode(*email);
      return 0;
    } catch (const std::exception& e) {
      logLine(e.what());
      return 1;
    }
  }

  // The listening socket.
  const std::string address = option("--listen").value_or("127.0.0.1");
  const auto cert = option("--cert");
  const auto key = option("--key");
  if (cert.has_value() != key.has_value()) usage("--cert and --key go together");
  const bool tls = cert.has_value();
  if (!tls && !isLoopback(address)) {
    usage("plain HTTP listens on a loopback address only (" + address +
          " is not one): give --cert and --key, or put a reverse proxy in front");
  }
  std::unique_ptr<httplib::Server> http;
  if (tls) {
    auto secure = std::make_unique<httplib::SSLServer>(cert->c_str(), key->c_str());
    if (!secure->is_valid()) {
      logLine("cannot use the certificate " + *cert + " with the key " + *key);
      return 1;
    }
    http = std::move(secure);
  } else {
    http = std::make_unique<httplib::Server>();
  }
  const unsigned threads = unsigned(std::stoul(option("--threads").value_or(
      std::to_string(std::max(4u, std::thread::hardware_concurrency() * 2)))));
  http->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  // A client on a slow link, or a busy machine, may take longer than the library's five
  // seconds between its connection, its handshake and its request's bytes: such a wait
  // is not a reason to drop it.
  http->set_read_timeout(std::chrono::seconds(30));
  http->set_write_timeout(std::chrono::seconds(30));
  http->set_payload_max_length(std::size_t(settings.limits.maxSnapshotBytes) + (std::size_t(1) << 20));

  // Behind a reverse proxy, the client's address is the last one the proxy added
  // to "X-Forwarded-For"; from any other peer the field is not believed.
  const std::optional<std::string> trustedProxy = option("--trusted-proxy");
  const auto clientAddress = [trustedProxy](const httplib::Request& request) {
    if (!trustedProxy || request.remote_addr != *trustedProxy) return request.remote_addr;
    const std::string forwarded = request.get_header_value("X-Forwarded-For");
    const auto comma = forwarded.rfind(',');
    std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
    last.erase(0, last.find_first_not_of(' '));
    last.erase(last.find_last_not_of(' ') + 1);
    return last.empty() ? request.remote_addr : last;
  };
  const auto serve = [&service, &clientAddress](const httplib::Request& request, httplib::Response& response) {
    const std::string remote = clientAddress(request);
    const auto started = std::chrono::steady_clock::now();
    HttpHeaders headers;
    for (const auto& [name, value] : request.headers) {
      // The server library files the socket's addresses among the fields.
      if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
      headers.emplace_back(name, value);
    }
    HttpResponse answer;
    try {
      answer = service.handle(requestOf(request.method, request.target, std::move(headers), request.body, remote));
    } catch (const std::exception& e) {
      logLine(std::string("failed: ") + request.method + " " + request.path + ": " + e.what());
      answer = HttpResponse{503, {{"Content-Type", "application/json"}, {"Retry-After", "5"}},
                            R"({"error":{"code":"unavailable"}})", false};
    }
    answer.headers.emplace_back("Date", httpDate(Instant::fromSeconds(double(std::time(nullptr)))));
    response.status = int(answer.status);
    for (const auto& [name, value] : answer.headers) response.set_header(name, value);
    response.body = std::move(answer.body);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    logLine(remote + " " + request.method + " " + request.path + " " + std::to_string(answer.status) +
            " " + std::to_string(ms.count()) + "ms");
  };
  http->Get(".*", serve);
  http->Post(".*", serve);
  http->Put(".*", serve);
  http->Delete(".*", serve);
  http->Patch(".*", serve);

  // The server library listens with a queue of 5 connections: many devices
  // connecting at once would wait for their SYN to be sent again. The socket is
  // kept here and listened on again with the system's longest queue.
  int listening = -1;
  http->set_socket_options([&listening](socket_t socket) {
    httplib::default_socket_options(socket);
    listening = socket;
  });
  const int wantedPort = std::stoi(option("--port").value_or(tls ? "8443" : "8080"));
  int port = wantedPort;
  if (wantedPort == 0) {
    port = http->bind_to_any_port(address);
  } else if (!http->bind_to_port(address, wantedPort)) {
    port = -1;
  }
  if (port <= 0) {
    logLine("cannot listen on " + address + ":" + std::to_string(wantedPort));
    return 1;
  }
  if (listening >= 0) ::listen(listening, SOMAXCONN);

  // SIGTERM and SIGINT reach the waiting thread alone, which stops the server.
  sigset_t stopping;
  sigemptyset(&stopping);
  sigaddset(&stopping, SIGTERM);
  sigaddset(&stopping, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
  signal(SIGPIPE, SIG_IGN);
  std::thread waiter([&] {
    int received = 0;
    sigwait(&stopping, &received);
    logLine("stopping");
    http->stop();
  });

  // The sweep, at start and then hourly, on a thread of its own (started after
  // the signals are blocked, so that they reach the waiter alone).
  std::mutex sweepMutex;
  std::condition_variable sweepWake;
  bool sweepStop = false;
  std::thread sweeper([&] {
    std::unique_lock lock(sweepMutex);
    while (!sweepStop) {
      lock.unlock();
      try {
        const Service::SweepReport report = service.sweep();
        if (report.accountsDeleted > 0 || report.sessionsEnded > 0) {
          logLine("sweep: " + std::to_string(report.accountsDeleted) + " account(s) deleted, " +
                  std::to_string(report.sessionsEnded) + " idle session(s) ended");
        }
        for (const std::string& failure : report.failures) logLine("sweep: an account is left for later: " + failure);
      } catch (const std::exception& e) {
        logLine(std::string("sweep failed: ") + e.what());
      }
      lock.lock();
      sweepWake.wait_for(lock, std::chrono::hours(1), [&] { return sweepStop; });
    }
  });

  const std::string host = address.find(':') != std::string::npos ? "[" + address + "]" : address;
  std::cout << "sorrelby-server: listening on " << (tls ? "https://" : "http://") << host << ":" << port
            << std::endl;
  logLine(std::string("serving on ") + (tls ? "https://" : "http://") + host + ":" + std::to_string(port) +
          (smtp ? ", mailing codes through " + smtp->url : ", writing codes to this log"));
  http->listen_after_bind();
  // Stopped by a signal, or the socket failed: wake the waiter if it still waits.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  {
    std::lock_guard lock(sweepMutex);
    sweepStop = true;
  }
  sweepWake.notify_one();
  sweeper.join();
  logLine("stopped");
  return 0;
}
