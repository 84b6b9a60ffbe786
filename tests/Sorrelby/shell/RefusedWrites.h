#pragma once
// A book that refuses every write of its lines while this lives: the failed book
// write at quit.

#include <filesystem>

#include "Sorrelby/store/Sqlite.h"

namespace sorrelby {

class RefusedWrites {
 public:
  explicit RefusedWrites(const std::filesystem::path& book) : connection_(SqliteConnection::open(book)) {
    connection_.execute("CREATE TRIGGER refuse BEFORE INSERT ON line BEGIN SELECT RAISE(ABORT, 'refused'); END");
  }
  ~RefusedWrites() { connection_.execute("DROP TRIGGER refuse"); }
  RefusedWrites(const RefusedWrites&) = delete;
  RefusedWrites& operator=(const RefusedWrites&) = delete;

 private:
  SqliteConnection connection_;
};

}  // namespace sorrelby
