#include "server/SqliteStorage.h"

#include <pthread.h>
#include <signal.h>
#include <sqlite3.h>

#include <limits>
#include <map>
#include <string_view>

namespace sorrelby::server {

namespace {

constexpr const char* schema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (email TEXT PRIMARY KEY, password_hash TEXT NOT NULL, lang TEXT NOT NULL,
  deletion_scheduled_at TEXT);
CREATE TABLE IF NOT EXISTS devices (email TEXT NOT NULL, id TEXT NOT NULL, name TEXT NOT NULL,
  platform TEXT NOT NULL, region TEXT, created_at TEXT NOT NULL, last_sync_at TEXT, removed INTEGER NOT NULL,
  PRIMARY KEY (email, id));
CREATE TABLE IF NOT EXISTS sessions (token_hash TEXT PRIMARY KEY, email TEXT NOT NULL, device_id TEXT NOT NULL,
  revoked INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_of_device ON sessions (email, device_id);
CREATE TABLE IF NOT EXISTS signup_codes (email TEXT PRIMARY KEY, code_hash TEXT NOT NULL, lang TEXT NOT NULL,
  sent_at REAL NOT NULL, wrong_attempts INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS signup_references (reference_hash TEXT PRIMARY KEY, email TEXT NOT NULL,
  lang TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS link_codes (code_hash TEXT PRIMARY KEY, email TEXT NOT NULL, made_at REAL NOT NULL);
CREATE TABLE IF NOT EXISTS attempts (key TEXT PRIMARY KEY, window_start REAL NOT NULL, count INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS journals (email TEXT PRIMARY KEY, epoch INTEGER NOT NULL,
  trimmed_through INTEGER NOT NULL);
-- bytes_through: the size of the account's batches numbered up to this one, this one's included.
CREATE TABLE IF NOT EXISTS batches (email TEXT NOT NULL, seq INTEGER NOT NULL, device_id TEXT NOT NULL,
  data BLOB NOT NULL, day INTEGER NOT NULL, bytes_through INTEGER NOT NULL, PRIMARY KEY (email, seq));
CREATE TABLE IF NOT EXISTS void_numbers (email TEXT NOT NULL, seq INTEGER NOT NULL, PRIMARY KEY (email, seq));
CREATE TABLE IF NOT EXISTS snapshots (email TEXT NOT NULL, seq INTEGER NOT NULL, epoch INTEGER NOT NULL,
  skipped TEXT NOT NULL, data BLOB NOT NULL, day INTEGER NOT NULL, PRIMARY KEY (email, seq));
CREATE TABLE IF NOT EXISTS files (email TEXT NOT NULL, name TEXT NOT NULL, data BLOB NOT NULL, etag TEXT NOT NULL,
  device_id TEXT NOT NULL, updated_at TEXT NOT NULL, PRIMARY KEY (email, name));
CREATE TABLE IF NOT EXISTS kept_files (email TEXT NOT NULL, device_id TEXT NOT NULL, day INTEGER NOT NULL,
  name TEXT NOT NULL, data BLOB NOT NULL, etag TEXT NOT NULL, writer TEXT NOT NULL, updated_at TEXT NOT NULL,
  PRIMARY KEY (email, device_id, day));
CREATE TABLE IF NOT EXISTS shares (id TEXT PRIMARY KEY, email TEXT NOT NULL, thing_id TEXT NOT NULL,
  recipient TEXT NOT NULL, url TEXT NOT NULL, created_at TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS shares_of_account ON shares (email);
CREATE TABLE IF NOT EXISTS cards (email TEXT NOT NULL, thing_id TEXT NOT NULL, card TEXT NOT NULL,
  PRIMARY KEY (email, thing_id));
CREATE TABLE IF NOT EXISTS news (email TEXT NOT NULL, position INTEGER NOT NULL, share_id TEXT NOT NULL,
  completion TEXT NOT NULL, PRIMARY KEY (email, position));
CREATE TABLE IF NOT EXISTS presence (id INTEGER PRIMARY KEY, report TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS erased_journals (id INTEGER PRIMARY KEY CHECK (id = 1), highest_epoch INTEGER NOT NULL);
)sql";

std::string skippedText(const std::set<std::int64_t>& skipped) {
  std::string text;
  for (std::int64_t n : skipped) text += (text.empty() ? "" : ",") + std::to_string(n);
  return text;
}

std::set<std::int64_t> skippedOf(const std::string& text) {
  std::set<std::int64_t> skipped;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    skipped.insert(std::stoll(text.substr(start, comma - start)));
    start = comma + 1;
  }
  return skipped;
}

}  // namespace

struct SqliteStorage::Connection : Transaction {
  sqlite3* db = nullptr;
  std::map<std::string, sqlite3_stmt*, std::less<>> prepared;

  [[noreturn]] void fail(const std::string& what) const {
    throw StorageError(what + ": " + (db ? sqlite3_errmsg(db) : "no database"));
  }

  void exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
      const std::string text = message ? message : "unknown";
      sqlite3_free(message);
      throw StorageError(std::string("SQLite: ") + text);
    }
  }

  bool hasColumn(const std::string& table, const std::string& column) {
    sqlite3_stmt* statement = nullptr;
    const std::string probe = "SELECT 1 FROM pragma_table_info('" + table + "') WHERE name = '" + column + "'";
    if (sqlite3_prepare_v2(db, probe.c_str(), -1, &statement, nullptr) != SQLITE_OK) fail("SQLite prepare");
    const int found = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (found != SQLITE_ROW && found != SQLITE_DONE) fail("SQLite step");
    return found == SQLITE_ROW;
  }
  // Adds a column that a file made by an earlier version lacks; true when it did.
  bool addMissingColumn(const std::string& table, const std::string& column, const std::string& type) {
    if (hasColumn(table, column)) return false;
    exec(("ALTER TABLE " + table + " ADD COLUMN " + column + " " + type).c_str());
    return true;
  }

  // One statement with its parameters bound; steps through its rows.
  class Query {
   public:
    Query(Connection& c, std::string_view sql) : connection_(c) {
      auto found = c.prepared.find(sql);
      if (found == c.prepared.end()) {
        sqlite3_stmt* made = nullptr;
        if (sqlite3_prepare_v3(c.db, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &made, nullptr) !=
            SQLITE_OK) {
          c.fail("SQLite prepare");
        }
        found = c.prepared.emplace(std::string(sql), made).first;
      }
      statement_ = found->second;
    }
    ~Query() {
      sqlite3_reset(statement_);
      sqlite3_clear_bindings(statement_);
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& bind(const std::string& text) {
      sqlite3_bind_text(statement_, ++index_, text.data(), int(text.size()), SQLITE_TRANSIENT);
      return *this;
    }
    Query& bind(const std::optional<std::string>& text) {
      if (text) return bind(*text);
      sqlite3_bind_null(statement_, ++index_);
      return *this;
    }
    Query& blob(const std::string& bytes) {
      sqlite3_bind_blob64(statement_, ++index_, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
      return *this;
    }
    Query& bind(std::int64_t n) {
      sqlite3_bind_int64(statement_, ++index_, n);
      return *this;
    }
    Query& bind(double x) {
      sqlite3_bind_double(statement_, ++index_, x);
      return *this;
    }
    Query& bind(std::optional<double> x) {
      if (x) return bind(*x);
      sqlite3_bind_null(statement_, ++index_);
      return *this;
    }
    bool step() {
      const int result = sqlite3_step(statement_);
      if (result == SQLITE_ROW) return true;
      if (result == SQLITE_DONE) return false;
      connection_.fail("SQLite step");
    }
    void run() {
      while (step()) {
      }
    }
    std::string text(int column) const {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
      return bytes ? std::string(bytes, std::size_t(sqlite3_column_bytes(statement_, column))) : std::string();
    }
    std::optional<std::string> optionalText(int column) const {
      if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
      return text(column);
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    bool null(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    double real(int column) const { return sqlite3_column_double(statement_, column); }
    std::optional<double> optionalReal(int column) const {
      if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
      return real(column);
    }

   private:
    Connection& connection_;
    sqlite3_stmt* statement_ = nullptr;
    int index_ = 0;
  };

  ~Connection() override {
    for (auto& [sql, statement] : prepared) sqlite3_finalize(statement);
    if (db) sqlite3_close(db);
  }

  std::optional<AccountRecord> account(const std::string& email) override {
    Query q(*this, "SELECT password_hash, lang, deletion_scheduled_at, last_seen_at FROM accounts WHERE email = ?");
    q.bind(email);
    if (!q.step()) return std::nullopt;
    return AccountRecord{email, q.text(0), q.text(1), q.optionalText(2), q.optionalReal(3)};
  }
  void putAccount(const AccountRecord& a) override {
    Query q(*this,
            "INSERT INTO accounts (email, password_hash, lang, deletion_scheduled_at, last_seen_at) "
            "VALUES (?, ?, ?, ?, ?) ON CONFLICT (email) DO UPDATE SET "
            "password_hash = excluded.password_hash, lang = excluded.lang, "
            "deletion_scheduled_at = excluded.deletion_scheduled_at, last_seen_at = excluded.last_seen_at");
    q.bind(a.email).bind(a.passwordHash).bind(a.lang).bind(a.deletionScheduledAt).bind(a.lastSeenAt).run();
  }
  void touchAccount(const std::string& email, double at) override {
    Query(*this, "UPDATE accounts SET last_seen_at = ? WHERE email = ?").bind(at).bind(email).run();
  }
  void eraseAccount(const std::string& email) override {
    static constexpr const char* byAddress[] = {
        "DELETE FROM accounts WHERE email = ?",          "DELETE FROM devices WHERE email = ?",
        "DELETE FROM sessions WHERE email = ?",          "DELETE FROM signup_codes WHERE email = ?",
        "DELETE FROM signup_references WHERE email = ?", "DELETE FROM link_codes WHERE email = ?",
        "DELETE FROM journals WHERE email = ?",          "DELETE FROM batches WHERE email = ?",
        "DELETE FROM void_numbers WHERE email = ?",      "DELETE FROM snapshots WHERE email = ?",
        "DELETE FROM files WHERE email = ?",             "DELETE FROM kept_files WHERE email = ?",
        "DELETE FROM shares WHERE email = ?",            "DELETE FROM cards WHERE email = ?",
        "DELETE FROM news WHERE email = ?"};
    for (const char* sql : byAddress) Query(*this, sql).bind(email).run();
  }
  std::vector<std::string> accountsDue(const std::string& scheduledBy, double seenBefore) override {
    Query q(*this, "SELECT email FROM accounts WHERE deletion_scheduled_at <= ? OR last_seen_at < ? ORDER BY email");
    q.bind(scheduledBy).bind(seenBefore);
    std::vector<std::string> result;
    while (q.step()) result.push_back(q.text(0));
    return result;
  }
  void stampUnseen(double at) override {
    Query(*this, "UPDATE accounts SET last_seen_at = ? WHERE last_seen_at IS NULL").bind(at).run();
    Query(*this, "UPDATE sessions SET last_used_at = ? WHERE last_used_at IS NULL").bind(at).run();
  }

  static DeviceRecord deviceOf(const Query& q) {
    return DeviceRecord{q.text(0),         q.text(1),         q.text(2), q.optionalText(3),
                        q.text(4),         q.optionalText(5), q.integer(6) != 0};
  }
  std::vector<DeviceRecord> devices(const std::string& email) override {
    Query q(*this,
            "SELECT id, name, platform, region, created_at, last_sync_at, removed FROM devices WHERE email = ? "
            "ORDER BY rowid");
    q.bind(email);
    std::vector<DeviceRecord> result;
    while (q.step()) result.push_back(deviceOf(q));
    return result;
  }
  std::optional<DeviceRecord> device(const std::string& email, const std::string& id) override {
    Query q(*this,
            "SELECT id, name, platform, region, created_at, last_sync_at, removed FROM devices "
            "WHERE email = ? AND id = ?");
    q.bind(email).bind(id);
    if (!q.step()) return std::nullopt;
    return deviceOf(q);
  }
  void putDevice(const std::string& email, const DeviceRecord& d) override {
    Query q(*this,
            "INSERT INTO devices VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (email, id) DO UPDATE SET "
            "name = excluded.name, platform = excluded.platform, region = excluded.region, "
            "created_at = excluded.created_at, last_sync_at = excluded.last_sync_at, removed = excluded.removed");
    q.bind(email).bind(d.id).bind(d.name).bind(d.platform).bind(d.region).bind(d.createdAt).bind(d.lastSyncAt);
    q.bind(std::int64_t(d.removed)).run();
  }

  std::optional<SessionRecord> session(const std::string& tokenHash) override {
    Query q(*this, "SELECT email, device_id, revoked, last_used_at FROM sessions WHERE token_hash = ?");
    q.bind(tokenHash);
    if (!q.step()) return std::nullopt;
    return SessionRecord{q.text(0), q.text(1), q.integer(2) != 0, q.optionalReal(3)};
  }
  void putSession(const std::string& tokenHash, const SessionRecord& s) override {
    Query q(*this,
            "INSERT OR REPLACE INTO sessions (token_hash, email, device_id, revoked, last_used_at) "
            "VALUES (?, ?, ?, ?, ?)");
    q.bind(tokenHash).bind(s.email).bind(s.deviceId).bind(std::int64_t(s.revoked)).bind(s.lastUsedAt).run();
  }
  void touchSession(const std::string& tokenHash, double at) override {
    Query(*this, "UPDATE sessions SET last_used_at = ? WHERE token_hash = ?").bind(at).bind(tokenHash).run();
  }
  std::int64_t eraseSessionsUnusedBefore(double before) override {
    Query(*this, "DELETE FROM sessions WHERE last_used_at < ?").bind(before).run();
    return sqlite3_changes64(db);
  }
  void revokeSessions(const std::string& email, const std::string& deviceId) override {
    Query q(*this, "UPDATE sessions SET revoked = 1 WHERE email = ? AND device_id = ?");
    q.bind(email).bind(deviceId).run();
  }

  std::optional<SignupCodeRecord> signupCode(const std::string& email) override {
    Query q(*this, "SELECT code_hash, lang, sent_at, wrong_attempts FROM signup_codes WHERE email = ?");
    q.bind(email);
    if (!q.step()) return std::nullopt;
    return SignupCodeRecord{q.text(0), q.text(1), q.real(2), q.integer(3)};
  }
  void putSignupCode(const std::string& email, const SignupCodeRecord& c) override {
    Query q(*this, "INSERT OR REPLACE INTO signup_codes VALUES (?, ?, ?, ?, ?)");
    q.bind(email).bind(c.codeHash).bind(c.lang).bind(c.sentAt).bind(c.wrongAttempts).run();
  }
  void eraseSignupCode(const std::string& email) override {
    Query(*this, "DELETE FROM signup_codes WHERE email = ?").bind(email).run();
  }

  std::optional<SignupReferenceRecord> signupReference(const std::string& hash) override {
    Query q(*this, "SELECT email, lang FROM signup_references WHERE reference_hash = ?");
    q.bind(hash);
    if (!q.step()) return std::nullopt;
    return SignupReferenceRecord{q.text(0), q.text(1)};
  }
  void putSignupReference(const std::string& hash, const SignupReferenceRecord& r) override {
    Query(*this, "INSERT OR REPLACE INTO signup_references VALUES (?, ?, ?)")
        .bind(hash).bind(r.email).bind(r.lang).run();
  }
  void eraseSignupReference(const std::string& hash) override {
    Query(*this, "DELETE FROM signup_references WHERE reference_hash = ?").bind(hash).run();
  }

  std::optional<LinkCodeRecord> linkCode(const std::string& hash) override {
    Query q(*this, "SELECT email, made_at FROM link_codes WHERE code_hash = ?");
    q.bind(hash);
    if (!q.step()) return std::nullopt;
    return LinkCodeRecord{q.text(0), q.real(1)};
  }
  void putLinkCode(const std::string& hash, const LinkCodeRecord& c) override {
    Query(*this, "INSERT OR REPLACE INTO link_codes VALUES (?, ?, ?)").bind(hash).bind(c.email).bind(c.madeAt).run();
  }
  void eraseLinkCode(const std::string& hash) override {
    Query(*this, "DELETE FROM link_codes WHERE code_hash = ?").bind(hash).run();
  }

  std::optional<AttemptRecord> attempts(const std::string& key) override {
    Query q(*this, "SELECT window_start, count FROM attempts WHERE key = ?");
    q.bind(key);
    if (!q.step()) return std::nullopt;
    return AttemptRecord{q.real(0), q.integer(1)};
  }
  void putAttempts(const std::string& key, const AttemptRecord& a) override {
    Query(*this, "INSERT OR REPLACE INTO attempts VALUES (?, ?, ?)").bind(key).bind(a.windowStart).bind(a.count).run();
  }
  void eraseAttempts(const std::string& key) override {
    Query(*this, "DELETE FROM attempts WHERE key = ?").bind(key).run();
  }

  JournalCounters journalCounters(const std::string& email) override {
    Query q(*this, "SELECT epoch, trimmed_through FROM journals WHERE email = ?");
    q.bind(email);
    if (!q.step()) return JournalCounters{};
    return JournalCounters{q.integer(0), q.integer(1)};
  }
  void putJournalCounters(const std::string& email, const JournalCounters& c) override {
    Query(*this,
          "INSERT INTO journals (email, epoch, trimmed_through) VALUES (?1, ?2, ?3) "
          "ON CONFLICT (email) DO UPDATE SET epoch = excluded.epoch, trimmed_through = excluded.trimmed_through")
        .bind(email).bind(c.epoch).bind(c.trimmedThrough).run();
  }
  std::int64_t journalHead(const std::string& email) override {
    Query q(*this, "SELECT COALESCE(MAX(seq), 0) FROM batches WHERE email = ?");
    q.bind(email);
    return q.step() ? q.integer(0) : 0;
  }
  std::vector<BatchRecord> batches(const std::string& email, std::int64_t after, std::int64_t through) override {
    Query q(*this,
            "SELECT seq, device_id, data, day FROM batches WHERE email = ? AND seq > ? AND seq <= ? ORDER BY seq");
    q.bind(email).bind(after).bind(through);
    std::vector<BatchRecord> result;
    while (q.step()) result.push_back(BatchRecord{q.integer(0), q.text(1), q.text(2), q.integer(3)});
    return result;
  }
  JournalState journalState(const std::string& email) override {
    // The bytes since the snapshot: the head's running size less the one through
    // the snapshot's number, less the void batches above it.
    Query q(*this,
            "SELECT j.epoch, j.trimmed_through, COALESCE(h.seq, 0), s.seq, s.size, "
            "COALESCE(h.bytes_through, 0) - COALESCE((SELECT bytes_through FROM batches WHERE email = ?1 "
            "AND seq <= COALESCE(s.seq, 0) ORDER BY seq DESC LIMIT 1), 0) - (SELECT COALESCE(SUM(LENGTH(b.data)), 0) "
            "FROM void_numbers v JOIN batches b ON b.email = v.email AND b.seq = v.seq "
            "WHERE v.email = ?1 AND v.seq > COALESCE(s.seq, 0)) FROM (SELECT 1) "
            "LEFT JOIN journals j ON j.email = ?1 "
            "LEFT JOIN (SELECT seq, bytes_through FROM batches WHERE email = ?1 ORDER BY seq DESC LIMIT 1) h ON 1 "
            "LEFT JOIN (SELECT seq, LENGTH(data) AS size FROM snapshots WHERE email = ?1 ORDER BY seq DESC LIMIT 1) s ON 1");
    q.bind(email);
    if (!q.step()) fail("SQLite: no journal state");
    JournalState state;
    if (!q.null(0)) state.counters = JournalCounters{q.integer(0), q.integer(1)};
    state.head = q.integer(2);
    state.snapshotSeq = q.integer(3);
    state.snapshotBytes = q.integer(4);
    state.bytesSinceSnapshot = q.integer(5);
    return state;
  }
  std::int64_t lastSeqOnOrBefore(const std::string& email, std::int64_t day) override {
    Query q(*this, "SELECT COALESCE(MAX(seq), 0) FROM batches WHERE email = ? AND day <= ?");
    q.bind(email).bind(day);
    return q.step() ? q.integer(0) : 0;
  }
  // A batch under the head (not the service's way) moves the running sizes above it.
  void putBatch(const std::string& email, const BatchRecord& b) override {
    const std::int64_t size = std::int64_t(b.data.size());
    Query(*this,
          "INSERT INTO batches (email, seq, device_id, data, day, bytes_through) SELECT ?1, ?2, ?3, ?4, ?5, "
          "COALESCE((SELECT bytes_through FROM batches WHERE email = ?1 AND seq < ?2 ORDER BY seq DESC LIMIT 1), 0) "
          "+ ?6")
        .bind(email).bind(b.seq).bind(b.deviceId).blob(b.data).bind(b.day).bind(size).run();
    Query(*this, "UPDATE batches SET bytes_through = bytes_through + ?3 WHERE email = ?1 AND seq > ?2")
        .bind(email).bind(b.seq).bind(size).run();
  }
  // Reads the head and writes the batch in one statement.
  std::int64_t appendBatch(const std::string& email, const std::string& deviceId, const std::string& data,
                           std::int64_t day) override {
    Query q(*this,
            "INSERT INTO batches (email, seq, device_id, data, day, bytes_through) "
            "SELECT ?1, COALESCE(h.seq, 0) + 1, ?2, ?3, ?4, COALESCE(h.bytes_through, 0) + ?5 FROM (SELECT 1) "
            "LEFT JOIN (SELECT seq, bytes_through FROM batches WHERE email = ?1 ORDER BY seq DESC LIMIT 1) h ON 1 "
            "RETURNING seq");
    q.bind(email).bind(deviceId).blob(data).bind(day).bind(std::int64_t(data.size()));
    if (!q.step()) fail("SQLite: the batch was not added");
    const std::int64_t seq = q.integer(0);
    q.run();
    return seq;
  }
  std::set<std::int64_t> voidNumbers(const std::string& email) override {
    Query q(*this, "SELECT seq FROM void_numbers WHERE email = ?");
    q.bind(email);
    std::set<std::int64_t> result;
    while (q.step()) result.insert(q.integer(0));
    return result;
  }
  void addVoidNumbers(const std::string& email, const std::set<std::int64_t>& numbers) override {
    for (std::int64_t n : numbers) {
      Query(*this, "INSERT OR IGNORE INTO void_numbers VALUES (?, ?)").bind(email).bind(n).run();
    }
  }
  std::optional<SnapshotRecord> lastSnapshot(const std::string& email, std::optional<std::int64_t> day) override {
    Query q(*this,
            "SELECT seq, epoch, skipped, data, day FROM snapshots WHERE email = ? AND day <= ? "
            "ORDER BY seq DESC LIMIT 1");
    q.bind(email).bind(day.value_or(std::numeric_limits<std::int64_t>::max()));
    if (!q.step()) return std::nullopt;
    return SnapshotRecord{q.integer(0), q.integer(1), skippedOf(q.text(2)), q.text(3), q.integer(4)};
  }
  void putSnapshot(const std::string& email, const SnapshotRecord& s) override {
    Query q(*this, "INSERT OR REPLACE INTO snapshots VALUES (?, ?, ?, ?, ?, ?)");
    q.bind(email).bind(s.seq).bind(s.epoch).bind(skippedText(s.skipped)).blob(s.data).bind(s.day).run();
  }
  void clearJournal(const std::string& email) override {
    Query(*this, "DELETE FROM batches WHERE email = ?").bind(email).run();
    Query(*this, "DELETE FROM void_numbers WHERE email = ?").bind(email).run();
    Query(*this, "DELETE FROM snapshots WHERE email = ?").bind(email).run();
  }
  std::int64_t highestErasedEpoch() override {
    Query q(*this, "SELECT highest_epoch FROM erased_journals WHERE id = 1");
    return q.step() ? q.integer(0) : 0;
  }
  void putHighestErasedEpoch(std::int64_t epoch) override {
    Query(*this, "INSERT OR REPLACE INTO erased_journals VALUES (1, ?)").bind(epoch).run();
  }

  std::vector<FileEntry> files(const std::string& email) override {
    Query q(*this,
            "SELECT name, LENGTH(data), etag, device_id, updated_at FROM files WHERE email = ? ORDER BY name");
    q.bind(email);
    std::vector<FileEntry> result;
    while (q.step()) result.push_back(FileEntry{q.text(0), q.integer(1), q.text(2), q.text(3), q.text(4)});
    return result;
  }
  std::optional<FileRecord> file(const std::string& email, const std::string& name) override {
    Query q(*this, "SELECT data, etag, device_id, updated_at FROM files WHERE email = ? AND name = ?");
    q.bind(email).bind(name);
    if (!q.step()) return std::nullopt;
    return FileRecord{name, q.text(0), q.text(1), q.text(2), q.text(3)};
  }
  void putFile(const std::string& email, const FileRecord& f) override {
    Query q(*this, "INSERT OR REPLACE INTO files VALUES (?, ?, ?, ?, ?, ?)");
    q.bind(email).bind(f.name).blob(f.data).bind(f.etag).bind(f.deviceId).bind(f.updatedAt).run();
  }
  void eraseFile(const std::string& email, const std::string& name) override {
    Query(*this, "DELETE FROM files WHERE email = ? AND name = ?").bind(email).bind(name).run();
  }
  std::optional<FileRecord> keptFile(const std::string& email, const std::string& deviceId, std::int64_t day) override {
    Query q(*this,
            "SELECT name, data, etag, writer, updated_at FROM kept_files "
            "WHERE email = ? AND device_id = ? AND day = ?");
    q.bind(email).bind(deviceId).bind(day);
    if (!q.step()) return std::nullopt;
    return FileRecord{q.text(0), q.text(1), q.text(2), q.text(3), q.text(4)};
  }
  std::map<std::string, FileEntry> keptFiles(const std::string& email, std::int64_t day) override {
    Query q(*this,
            "SELECT device_id, name, LENGTH(data), etag, writer, updated_at FROM kept_files "
            "WHERE email = ? AND day = ?");
    q.bind(email).bind(day);
    std::map<std::string, FileEntry> result;
    while (q.step()) result[q.text(0)] = FileEntry{q.text(1), q.integer(2), q.text(3), q.text(4), q.text(5)};
    return result;
  }
  void putKeptFile(const std::string& email, const std::string& deviceId, std::int64_t day,
                   const FileRecord& f) override {
    Query q(*this, "INSERT OR REPLACE INTO kept_files VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    q.bind(email).bind(deviceId).bind(day).bind(f.name).blob(f.data).bind(f.etag).bind(f.deviceId).bind(f.updatedAt);
    q.run();
  }

  static ShareRecord shareOf(const Query& q) {
    return ShareRecord{q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5)};
  }
  std::vector<ShareRecord> shares(const std::string& email) override {
    Query q(*this,
            "SELECT id, email, thing_id, recipient, url, created_at FROM shares WHERE email = ? ORDER BY rowid");
    q.bind(email);
    std::vector<ShareRecord> result;
    while (q.step()) result.push_back(shareOf(q));
    return result;
  }
  std::optional<ShareRecord> share(const std::string& id) override {
    Query q(*this, "SELECT id, email, thing_id, recipient, url, created_at FROM shares WHERE id = ?");
    q.bind(id);
    if (!q.step()) return std::nullopt;
    return shareOf(q);
  }
  void putShare(const ShareRecord& s) override {
    Query q(*this, "INSERT OR REPLACE INTO shares VALUES (?, ?, ?, ?, ?, ?)");
    q.bind(s.id).bind(s.email).bind(s.thingId).bind(s.recipient).bind(s.url).bind(s.createdAt).run();
  }
  void eraseShare(const std::string& id) override { Query(*this, "DELETE FROM shares WHERE id = ?").bind(id).run(); }
  void putCard(const std::string& email, const std::string& thingId, const std::string& card) override {
    Query(*this, "INSERT OR REPLACE INTO cards VALUES (?, ?, ?)").bind(email).bind(thingId).bind(card).run();
  }
  std::map<std::string, std::string> cards(const std::string& email) override {
    Query q(*this, "SELECT thing_id, card FROM cards WHERE email = ?");
    q.bind(email);
    std::map<std::string, std::string> result;
    while (q.step()) result[q.text(0)] = q.text(1);
    return result;
  }
  std::vector<NewsRecord> news(const std::string& email, std::int64_t after) override {
    Query q(*this,
            "SELECT position, share_id, completion FROM news WHERE email = ? AND position > ? ORDER BY position");
    q.bind(email).bind(after);
    std::vector<NewsRecord> result;
    while (q.step()) result.push_back(NewsRecord{q.integer(0), q.text(1), q.text(2)});
    return result;
  }
  std::int64_t lastNewsPosition(const std::string& email) override {
    Query q(*this, "SELECT COALESCE(MAX(position), 0) FROM news WHERE email = ?");
    q.bind(email);
    return q.step() ? q.integer(0) : 0;
  }
  void putNews(const std::string& email, const NewsRecord& n) override {
    Query(*this, "INSERT INTO news VALUES (?, ?, ?, ?)")
        .bind(email).bind(n.position).bind(n.shareId).bind(n.completion).run();
  }

  void addPresence(const std::string& report) override {
    Query(*this, "INSERT INTO presence (report) VALUES (?)").bind(report).run();
  }
  std::vector<std::string> presenceReports() override {
    Query q(*this, "SELECT report FROM presence ORDER BY id");
    std::vector<std::string> result;
    while (q.step()) result.push_back(q.text(0));
    return result;
  }
};

SqliteStorage::SqliteStorage(const std::filesystem::path& file, Sync sync)
    : file_(file), connection_(std::make_unique<Connection>()) {
  Connection& c = *connection_;
  if (sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    c.fail("cannot open " + file.string());
  }
  sqlite3_busy_timeout(c.db, 10000);
  c.exec("PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON;");
  c.exec(sync == Sync::full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
  c.exec("BEGIN IMMEDIATE");
  try {
    c.exec(schema);
    c.addMissingColumn("accounts", "last_seen_at", "REAL");
    c.addMissingColumn("sessions", "last_used_at", "REAL");
    // The bytes since the snapshot were once kept in the journal's row, updated
    // by every batch: each batch now carries the running size of its journal.
    if (c.addMissingColumn("batches", "bytes_through", "INTEGER NOT NULL DEFAULT 0")) {
      c.exec("UPDATE batches SET bytes_through = t.total FROM (SELECT email, seq, SUM(LENGTH(data)) "
             "OVER (PARTITION BY email ORDER BY seq) AS total FROM batches) t "
             "WHERE batches.email = t.email AND batches.seq = t.seq");
    }
    if (c.hasColumn("journals", "live_bytes")) c.exec("ALTER TABLE journals DROP COLUMN live_bytes");
    c.exec("COMMIT");
  } catch (...) {
    sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  auto checkpointing = std::make_unique<Connection>();
  if (sqlite3_open_v2(file.c_str(), &checkpointing->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    checkpointing->fail("cannot open " + file.string());
  }
  sqlite3_busy_timeout(checkpointing->db, 10000);
  // A checkpoint syncs the log first, and then the file, as the writer would.
  checkpointing->exec(sync == Sync::full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
  // In place of the checkpoint the writer would run in its commit: the log's size, noted.
  sqlite3_wal_hook(c.db, &SqliteStorage::committed, this);
  // The signals go to the program's threads, not to this one.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    checkpointer_ = std::thread(&SqliteStorage::checkpoints, this, std::move(checkpointing));
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    throw;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

SqliteStorage::~SqliteStorage() {
  {
    std::lock_guard lock(checkpointMutex_);
    stopping_ = true;
  }
  checkpointWanted_.notify_all();
  if (checkpointer_.joinable()) checkpointer_.join();
}

int SqliteStorage::committed(void* storage, sqlite3*, const char*, int pages) {
  auto& self = *static_cast<SqliteStorage*>(storage);
  self.writerLogPages_ = pages;
  {
    std::lock_guard lock(self.checkpointMutex_);
    self.logPages_ = pages;
    ++self.commits_;
  }
  if (pages >= checkpointPages) self.checkpointWanted_.notify_one();
  return SQLITE_OK;
}

void SqliteStorage::checkpoints(std::unique_ptr<Connection> connection) {
  std::int64_t copied = 0;
  std::unique_lock lock(checkpointMutex_);
  for (;;) {
    checkpointWanted_.wait(lock, [&] { return stopping_ || (logPages_ >= checkpointPages && commits_ != copied); });
    if (stopping_) return;
    copied = commits_;
    lock.unlock();
    {
      // Copies what no reader still needs from the log; the next write starts the
      // log again once all of it is copied. A failure leaves the log as it was
      // (nothing is lost): the next commit asks again.
      std::lock_guard copying(copying_);
      sqlite3_wal_checkpoint_v2(connection->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    lock.lock();
  }
}

std::unique_ptr<SqliteStorage::Connection> SqliteStorage::openReader() {
  {
    std::lock_guard lock(readersMutex_);
    if (!idleReaders_.empty()) {
      auto reader = std::move(idleReaders_.back());
      idleReaders_.pop_back();
      return reader;
    }
  }
  auto reader = std::make_unique<Connection>();
  if (sqlite3_open_v2(file_.c_str(), &reader->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    reader->fail("cannot open " + file_.string());
  }
  sqlite3_busy_timeout(reader->db, 10000);
  return reader;
}

void SqliteStorage::read(const std::function<void(Transaction&)>& work) {
  auto reader = openReader();
  reader->exec("BEGIN");
  try {
    work(*reader);
    reader->exec("COMMIT");
  } catch (...) {
    sqlite3_exec(reader->db, "ROLLBACK", nullptr, nullptr, nullptr);
    std::lock_guard lock(readersMutex_);
    idleReaders_.push_back(std::move(reader));
    throw;
  }
  std::lock_guard lock(readersMutex_);
  idleReaders_.push_back(std::move(reader));
}

// The most writes one commit holds: each waits for the others' work before it
// is answered.
constexpr int mostInGroup = 32;

void SqliteStorage::end(std::shared_ptr<Group> group, std::optional<std::string> failure) {
  group_.reset();
  members_ = 0;
  {
    std::lock_guard lock(groupsMutex_);
    group->done = true;
    group->failure = std::move(failure);
  }
  groupEnded_.notify_all();
}

std::shared_ptr<SqliteStorage::Group> SqliteStorage::settle(std::unique_lock<FairMutex>& lock) {
  Connection& c = *connection_;
  std::shared_ptr<Group> group = group_;
  if (members_ < mostInGroup && mutex_.contended()) return group;
  try {
    c.exec("COMMIT");
  } catch (const StorageError& e) {
    sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
    end(group, e.what());
    lock.unlock();
    throw;
  }
  end(group, std::nullopt);
  if (writerLogPages_ >= restartAbove_) {
    // The checkpoint thread has not kept the log small: copy the rest of it and
    // wait for the readers to leave it, so that the next write starts it again.
    // Those answered already; the writers after them wait. One checkpoint runs
    // at a time: a second one would be refused at once, not made to wait.
    std::lock_guard copying(copying_);
    const bool restarted =
        sqlite3_wal_checkpoint_v2(c.db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr) == SQLITE_OK;
    // A reader that held it past the busy timeout: not again before it grew more.
    restartAbove_ = restarted ? restartPages : writerLogPages_ + checkpointPages;
  }
  return nullptr;
}

void SqliteStorage::transact(const std::function<void(Transaction&)>& work) {
  std::unique_lock lock(mutex_);
  Connection& c = *connection_;
  if (!group_) {
    c.exec("BEGIN IMMEDIATE");
    group_ = std::make_shared<Group>();
  }
  // Alone in the transaction, a failed work rolls all of it back; after others,
  // only its own part.
  const bool shared = members_ > 0;
  try {
    if (shared) Connection::Query(c, "SAVEPOINT work").run();
    work(c);
    if (shared) Connection::Query(c, "RELEASE work").run();
  } catch (...) {
    if (sqlite3_get_autocommit(c.db)) {
      // The error ended the whole transaction: the others' work went with it.
      end(group_, "SQLite: the transaction was rolled back: " + std::string(sqlite3_errmsg(c.db)));
    } else if (shared) {
      sqlite3_exec(c.db, "ROLLBACK TO work; RELEASE work", nullptr, nullptr, nullptr);
      settle(lock);
    } else {
      sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
      end(group_, std::nullopt);
    }
    throw;
  }
  ++members_;
  const std::shared_ptr<Group> open = settle(lock);
  if (!open) return;
  // Left for a later writer to commit.
  lock.unlock();
  std::unique_lock waiting(groupsMutex_);
  groupEnded_.wait(waiting, [&] { return open->done; });
  if (open->failure) throw StorageError(*open->failure);
}

}  // namespace sorrelby::server
