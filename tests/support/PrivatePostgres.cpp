#include "tests/support/PrivatePostgres.h"

#ifdef SORRELBY_SERVER_POSTGRES
#include <libpq-fe.h>
#endif

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/Subprocess.h"
#include "tests/support/TempFolder.h"

namespace sorrelby::testing {

namespace {

// The bin folder of the newest PostgreSQL installed, or empty.
std::filesystem::path binFolder() {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
    if (std::filesystem::exists(entry.path() / "bin" / "initdb")) found.push_back(entry.path() / "bin");
  }
  if (found.empty()) return {};
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return std::stoi(a.parent_path().filename().string()) < std::stoi(b.parent_path().filename().string());
  });
  return found.back();
}

}  // namespace

struct PrivatePostgres::Running {
  TempFolder folder;
  std::unique_ptr<Subprocess> server;
  std::string socketFolder;
};

PrivatePostgres& PrivatePostgres::shared() {
  static PrivatePostgres server;
  return server;
}

#ifndef SORRELBY_SERVER_POSTGRES
PrivatePostgres::PrivatePostgres() : unavailable_("built without libpq") {}
PrivatePostgres::~PrivatePostgres() = default;
std::string PrivatePostgres::newDatabase() { throw std::runtime_error(unavailable_); }
#else
PrivatePostgres::PrivatePostgres() {
  const std::filesystem::path bin = binFolder();
  if (bin.empty()) {
    unavailable_ = "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb): scripts/setup installs it";
    return;
  }
  auto running = std::make_unique<Running>();
  const std::filesystem::path base = running->folder.path();
  // PostgreSQL refuses to run as root: then it runs as the postgres user.
  std::vector<std::string> as;
  if (geteuid() == 0) {
    const passwd* user = getpwnam("postgres");
    if (user == nullptr) {
      unavailable_ = "running as root and there is no postgres user to run PostgreSQL as";
      return;
    }
    if (chown(base.c_str(), user->pw_uid, user->pw_gid) != 0) {
      unavailable_ = "cannot give the temporary folder to the postgres user";
      return;
    }
    as = {"setpriv", "--reuid=postgres", "--regid=postgres", "--init-groups", "--"};
  }
  const auto command = [&](std::vector<std::string> argv) {
    argv.insert(argv.begin(), as.begin(), as.end());
    return argv;
  };
  const CommandResult made = runCommand(command({(bin / "initdb").string(), "-D", (base / "data").string(), "-A",
                                                 "trust", "-U", "sorrelby", "-E", "UTF8", "--locale=C", "--no-sync"}));
  if (made.exitCode != 0) {
    unavailable_ = "initdb failed: " + made.output;
    return;
  }
  Subprocess::Options options;
  options.log = base / "server.log";
  running->server = std::make_unique<Subprocess>(
      command({(bin / "postgres").string(), "-D", (base / "data").string(), "-k", base.string(), "-c",
               "listen_addresses=", "-c", "max_connections=300", "-p", "5432"}),
      options);
  running->socketFolder = base.string();
  const std::string admin = "host=" + base.string() + " port=5432 user=sorrelby dbname=postgres";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (PQping(admin.c_str()) != PQPING_OK) {
    if (std::chrono::steady_clock::now() > deadline) {
      unavailable_ = "the private PostgreSQL server did not start: " + readFile(base / "server.log");
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  running_ = std::move(running);
}

PrivatePostgres::~PrivatePostgres() {
  if (!running_ || !running_->server) return;
  // A fast shutdown: the server ends its sessions and stops.
  ::kill(running_->server->pid(), SIGINT);
  running_->server->finish();
}

std::string PrivatePostgres::newDatabase() {
  const std::string name = "db" + std::to_string(++databases_);
  const std::string base = "host=" + running_->socketFolder + " port=5432 user=sorrelby dbname=";
  PGconn* admin = PQconnectdb((base + "postgres").c_str());
  PGresult* result = PQexec(admin, ("CREATE DATABASE " + name).c_str());
  const bool made = PQresultStatus(result) == PGRES_COMMAND_OK;
  const std::string why = PQerrorMessage(admin);
  PQclear(result);
  PQfinish(admin);
  if (!made) throw std::runtime_error("cannot make a test database: " + why);
  return base + name;
}
#endif

}  // namespace sorrelby::testing
