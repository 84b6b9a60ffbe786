#pragma once
// A PostgreSQL server of the test program's own: a cluster made by initdb in a
// temporary folder, listening on a Unix socket in that folder only, started on
// first use and stopped by its pid when the program ends. Where PostgreSQL is
// not installed (no /usr/lib/postgresql/*/bin/initdb), it says why and tests
// skip; scripts/setup installs it.

#include <memory>
#include <string>

namespace sorrelby::testing {

class PrivatePostgres {
 public:
  // The program's one server, started on the first call.
  static PrivatePostgres& shared();
  ~PrivatePostgres();

  // Why there is no server; empty when it runs.
  const std::string& unavailable() const { return unavailable_; }
  // A new, empty database; gives its libpq connection string.
  std::string newDatabase();

 private:
  PrivatePostgres();
  struct Running;
  std::unique_ptr<Running> running_;
  std::string unavailable_;
  int databases_ = 0;
};

}  // namespace sorrelby::testing
