#pragma once
// A thin RAII layer over SQLite's C API: one connection, its prepared
// statements, text parameters bound by number, and failures that carry
// SQLite's message and result code.
//
// A connection is opened without SQLite's own mutex: whoever owns one must
// use it from one thread at a time (the book database uses it only on its queue).

#include <cstdint>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace sorrelby {

// A failed database call. Its text form is the message itself.
class SqliteFailure : public std::exception {
 public:
  // `resultCode` is SQLite's primary result code (SQLITE_BUSY...), 0 when the
  // failure did not come from SQLite (for instance "no base").
  explicit SqliteFailure(std::string message, int resultCode = 0);

  const std::string& message() const noexcept { return message_; }
  int resultCode() const noexcept { return resultCode_; }
  const char* what() const noexcept override { return message_.c_str(); }

  // The file itself is at fault: it is not a database, it is damaged, or it
  // does not hold the schema it claims. A busy, locked, full, unwritable or
  // otherwise failing file is not.
  bool isFileUnreadable() const noexcept;

  friend bool operator==(const SqliteFailure& a, const SqliteFailure& b) noexcept {
    return a.message_ == b.message_ && a.resultCode_ == b.resultCode_;
  }

 private:
  std::string message_;
  int resultCode_;
};

// A parameter: a text, or SQL NULL when absent.
using SqliteText = std::optional<std::string_view>;

// One prepared statement. Move-only; finalized when destroyed.
class SqliteStatement {
 public:
  SqliteStatement() noexcept = default;
  SqliteStatement(sqlite3* db, sqlite3_stmt* statement) noexcept : db_(db), statement_(statement) {}
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  ~SqliteStatement();

  // Binds parameter number `index` (counting from 1) to a copy of the text, or to NULL.
  void bind(int index, SqliteText text);
  // Binds parameters 1, 2, ... in order.
  void bindAll(std::initializer_list<SqliteText> parameters);
  // Steps once: true for a row, false when done; any other result throws.
  bool step();
  // Makes the statement ready to run again, with no parameters bound.
  void reset() noexcept;

  int columnInt(int column) const noexcept;
  std::int64_t columnInt64(int column) const noexcept;
  bool columnIsNull(int column) const noexcept;
  // The column's text (empty for NULL); valid until the next step or reset.
  std::string_view columnText(int column) const noexcept;

  void finalize() noexcept;
  // The failure of this statement: SQLite's message, then the first 60
  // characters of the statement in parentheses.
  SqliteFailure failure(int resultCode) const;

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
};

// One connection. Move-only; closed when destroyed.
class SqliteConnection {
 public:
  // Read-write, create, no mutex.
  static constexpr int openFlags = 0x8006;

  SqliteConnection() noexcept = default;
  SqliteConnection(SqliteConnection&& other) noexcept;
  SqliteConnection& operator=(SqliteConnection&& other) noexcept;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;
  ~SqliteConnection();

  // Opens the file. On failure throws, after closing whatever handle SQLite gave back.
  static SqliteConnection open(const std::filesystem::path& file, int flags = openFlags);

  bool isOpen() const noexcept { return db_ != nullptr; }
  sqlite3* handle() const noexcept { return db_; }

  // Waits up to this long for another connection's lock before a call fails as busy.
  void setBusyTimeout(int milliseconds) noexcept;
  // Closing leaves the write-ahead log as it is, instead of copying it into the file.
  void keepLogOnClose() noexcept;

  // Prepares the whole text. Throws SqliteFailure.
  SqliteStatement prepare(std::string_view text) const;
  // A statement prepared once and kept for the connection's life, reset and
  // without parameters. The text must outlive the connection (a literal).
  SqliteStatement& cached(std::string_view text);
  // Prepares, binds parameters 1, 2, ... and steps once; any result but a row or done throws.
  void execute(std::string_view text, std::initializer_list<SqliteText> parameters = {});
  // Like execute, through the cache.
  void executeCached(std::string_view text, std::initializer_list<SqliteText> parameters = {});
  // Rows changed by the latest INSERT, UPDATE or DELETE.
  int changes() const noexcept;
  // SQLite's message for the handle, or "no base" without one.
  std::string errorMessage() const;

  void close() noexcept;

 private:
  explicit SqliteConnection(sqlite3* db) noexcept : db_(db) {}

  sqlite3* db_ = nullptr;
  std::map<std::string_view, SqliteStatement> cache_;
};

// Makes a cached statement ready for its next use however the current one ends.
class SqliteReset {
 public:
  explicit SqliteReset(SqliteStatement& statement) noexcept : statement_(statement) {}
  ~SqliteReset() { statement_.reset(); }
  SqliteReset(const SqliteReset&) = delete;
  SqliteReset& operator=(const SqliteReset&) = delete;

 private:
  SqliteStatement& statement_;
};

}  // namespace sorrelby
