#include "Sorrelby/store/Sqlite.h"

#include <sqlite3.h>

#include <utility>

namespace sorrelby {

namespace {

constexpr std::size_t shownStatementLength = 60;

std::string messageOf(sqlite3* db) { return db != nullptr ? sqlite3_errmsg(db) : "no base"; }

SqliteFailure statementFailure(sqlite3* db, std::string_view text, int resultCode) {
  std::string message = messageOf(db);
  message += " (";
  message += text.substr(0, shownStatementLength);
  message += ")";
  return SqliteFailure(std::move(message), resultCode & 0xff);
}

}  // namespace

// MARK: - SqliteFailure

SqliteFailure::SqliteFailure(std::string message, int resultCode)
    : message_(std::move(message)), resultCode_(resultCode) {}

bool SqliteFailure::isFileUnreadable() const noexcept {
  // SQLITE_ERROR on a file that opened: a table or column the schema lacks.
  return resultCode_ == SQLITE_NOTADB || resultCode_ == SQLITE_CORRUPT || resultCode_ == SQLITE_ERROR;
}

// MARK: - SqliteStatement

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), statement_(std::exchange(other.statement_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    finalize();
    db_ = std::exchange(other.db_, nullptr);
    statement_ = std::exchange(other.statement_, nullptr);
  }
  return *this;
}

SqliteStatement::~SqliteStatement() { finalize(); }

void SqliteStatement::finalize() noexcept {
  if (statement_ != nullptr) sqlite3_finalize(statement_);
  statement_ = nullptr;
}

SqliteFailure SqliteStatement::failure(int resultCode) const {
  const char* text = statement_ != nullptr ? sqlite3_sql(statement_) : nullptr;
  return statementFailure(db_, text != nullptr ? text : "", resultCode);
}

void SqliteStatement::bind(int index, SqliteText text) {
  const int rc = text ? sqlite3_bind_text64(statement_, index, text->data(), text->size(), SQLITE_TRANSIENT,
                                            SQLITE_UTF8)
                      : sqlite3_bind_null(statement_, index);
  if (rc != SQLITE_OK) throw failure(rc);
}

void SqliteStatement::bindAll(std::initializer_list<SqliteText> parameters) {
  int index = 1;
  for (const auto& parameter : parameters) bind(index++, parameter);
}

bool SqliteStatement::step() {
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw failure(rc);
}

void SqliteStatement::reset() noexcept {
  if (statement_ == nullptr) return;
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

int SqliteStatement::columnInt(int column) const noexcept { return sqlite3_column_int(statement_, column); }

std::int64_t SqliteStatement::columnInt64(int column) const noexcept {
  return sqlite3_column_int64(statement_, column);
}

bool SqliteStatement::columnIsNull(int column) const noexcept {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::string_view SqliteStatement::columnText(int column) const noexcept {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  if (text == nullptr) return {};
  return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

// MARK: - SqliteConnection

SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), cache_(std::move(other.cache_)) {
  other.cache_.clear();
}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept {
  if (this != &other) {
    close();
    db_ = std::exchange(other.db_, nullptr);
    cache_ = std::move(other.cache_);
    other.cache_.clear();
  }
  return *this;
}

SqliteConnection::~SqliteConnection() { close(); }

SqliteConnection SqliteConnection::open(const std::filesystem::path& file, int flags) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  SqliteConnection connection(db);
  if (rc != SQLITE_OK) throw SqliteFailure(connection.errorMessage(), rc & 0xff);
  // Extended codes tell a busy snapshot or a short read apart; the primary code is kept in failures.
  sqlite3_extended_result_codes(db, 1);
  return connection;
}

void SqliteConnection::setBusyTimeout(int milliseconds) noexcept {
  if (db_ != nullptr) sqlite3_busy_timeout(db_, milliseconds);
}

void SqliteConnection::keepLogOnClose() noexcept {
  if (db_ != nullptr) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

SqliteStatement SqliteConnection::prepare(std::string_view text) const {
  if (db_ == nullptr) throw statementFailure(nullptr, text, 0);
  sqlite3_stmt* statement = nullptr;
  const int rc = sqlite3_prepare_v2(db_, text.data(), static_cast<int>(text.size()), &statement, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(statement);
    throw statementFailure(db_, text, rc);
  }
  return SqliteStatement(db_, statement);
}

SqliteStatement& SqliteConnection::cached(std::string_view text) {
  auto it = cache_.find(text);
  if (it == cache_.end()) it = cache_.emplace(text, prepare(text)).first;
  return it->second;
}

void SqliteConnection::execute(std::string_view text, std::initializer_list<SqliteText> parameters) {
  SqliteStatement statement = prepare(text);
  statement.bindAll(parameters);
  statement.step();
}

void SqliteConnection::executeCached(std::string_view text, std::initializer_list<SqliteText> parameters) {
  SqliteStatement& statement = cached(text);
  SqliteReset resetAfter(statement);
  statement.bindAll(parameters);
  statement.step();
}

int SqliteConnection::changes() const noexcept { return db_ != nullptr ? sqlite3_changes(db_) : 0; }

std::string SqliteConnection::errorMessage() const { return messageOf(db_); }

void SqliteConnection::close() noexcept {
  cache_.clear();
  // Statements still held elsewhere keep the connection until they are finalized.
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

}  // namespace sorrelby
