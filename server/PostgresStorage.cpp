#include "server/PostgresStorage.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

namespace sorrelby::server {

namespace {

constexpr const char* schema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (email TEXT PRIMARY KEY, password_hash TEXT NOT NULL, lang TEXT NOT NULL,
  deletion_scheduled_at TEXT);
CREATE TABLE IF NOT EXISTS devices (ord BIGSERIAL, email TEXT NOT NULL, id TEXT NOT NULL, name TEXT NOT NULL,
  platform TEXT NOT NULL, region TEXT, created_at TEXT NOT NULL, last_sync_at TEXT, removed BOOLEAN NOT NULL,
  PRIMARY KEY (email, id));
CREATE TABLE IF NOT EXISTS sessions (token_hash TEXT PRIMARY KEY, email TEXT NOT NULL, device_id TEXT NOT NULL,
  revoked BOOLEAN NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_of_device ON sessions (email, device_id);
CREATE TABLE IF NOT EXISTS signup_codes (email TEXT PRIMARY KEY, code_hash TEXT NOT NULL, lang TEXT NOT NULL,
  sent_at DOUBLE PRECISION NOT NULL, wrong_attempts BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS signup_references (reference_hash TEXT PRIMARY KEY, email TEXT NOT NULL,
  lang TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS link_codes (code_hash TEXT PRIMARY KEY, email TEXT NOT NULL,
  made_at DOUBLE PRECISION NOT NULL);
CREATE TABLE IF NOT EXISTS attempts (key TEXT PRIMARY KEY, window_start DOUBLE PRECISION NOT NULL,
  count BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS journals (email TEXT PRIMARY KEY, epoch BIGINT NOT NULL, trimmed_through BIGINT NOT NULL);
-- bytes_through: the size of the account's batches numbered up to this one, this one's included.
CREATE TABLE IF NOT EXISTS batches (email TEXT NOT NULL, seq BIGINT NOT NULL, device_id TEXT NOT NULL,
  data BYTEA NOT NULL, day BIGINT NOT NULL, bytes_through BIGINT NOT NULL, PRIMARY KEY (email, seq));
CREATE TABLE IF NOT EXISTS void_numbers (email TEXT NOT NULL, seq BIGINT NOT NULL, PRIMARY KEY (email, seq));
CREATE TABLE IF NOT EXISTS snapshots (email TEXT NOT NULL, seq BIGINT NOT NULL, epoch BIGINT NOT NULL,
  skipped TEXT NOT NULL, data BYTEA NOT NULL, day BIGINT NOT NULL, PRIMARY KEY (email, seq));
CREATE TABLE IF NOT EXISTS files (email TEXT NOT NULL, name TEXT NOT NULL, data BYTEA NOT NULL, etag TEXT NOT NULL,
  device_id TEXT NOT NULL, updated_at TEXT NOT NULL, PRIMARY KEY (email, name));
CREATE TABLE IF NOT EXISTS kept_files (email TEXT NOT NULL, device_id TEXT NOT NULL, day BIGINT NOT NULL,
  name TEXT NOT NULL, data BYTEA NOT NULL, etag TEXT NOT NULL, writer TEXT NOT NULL, updated_at TEXT NOT NULL,
  PRIMARY KEY (email, device_id, day));
CREATE TABLE IF NOT EXISTS shares (ord BIGSERIAL, id TEXT PRIMARY KEY, email TEXT NOT NULL, thing_id TEXT NOT NULL,
  recipient TEXT NOT NULL, url TEXT NOT NULL, created_at TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS shares_of_account ON shares (email);
CREATE TABLE IF NOT EXISTS cards (email TEXT NOT NULL, thing_id TEXT NOT NULL, card TEXT NOT NULL,
  PRIMARY KEY (email, thing_id));
CREATE TABLE IF NOT EXISTS news (email TEXT NOT NULL, position BIGINT NOT NULL, share_id TEXT NOT NULL,
  completion TEXT NOT NULL, PRIMARY KEY (email, position));
CREATE TABLE IF NOT EXISTS presence (id BIGSERIAL PRIMARY KEY, report TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS erased_journals (id INTEGER PRIMARY KEY CHECK (id = 1), highest_epoch BIGINT NOT NULL);
ALTER TABLE accounts ADD COLUMN IF NOT EXISTS last_seen_at DOUBLE PRECISION;
ALTER TABLE sessions ADD COLUMN IF NOT EXISTS last_used_at DOUBLE PRECISION;
-- The bytes since the snapshot were once kept in the journal's row, updated by
-- every batch: each batch now carries the running size of its journal.
DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM information_schema.columns
                 WHERE table_schema = current_schema() AND table_name = 'batches'
                   AND column_name = 'bytes_through') THEN
    ALTER TABLE batches ADD COLUMN bytes_through BIGINT;
    UPDATE batches b SET bytes_through = t.total FROM
      (SELECT email, seq, SUM(LENGTH(data)) OVER (PARTITION BY email ORDER BY seq) AS total FROM batches) t
      WHERE b.email = t.email AND b.seq = t.seq;
    ALTER TABLE batches ALTER COLUMN bytes_through SET NOT NULL;
  END IF;
END $$;
ALTER TABLE journals DROP COLUMN IF EXISTS live_bytes;
-- True, or an error that ends the transaction: an append checks its session with
-- it, so that nothing the transaction wrote is committed for a session that changed.
CREATE OR REPLACE FUNCTION sorrelby_session_holds(holds BOOLEAN) RETURNS BOOLEAN LANGUAGE plpgsql AS $f$
BEGIN
  IF NOT holds THEN
    RAISE EXCEPTION 'the session changed before the append' USING ERRCODE = 'SB001';
  END IF;
  RETURN true;
END $f$;
-- id: the row's own number, never given twice, as a batch's bytes kept in a
-- server's memory are known by it.
DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM information_schema.columns
                 WHERE table_schema = current_schema() AND table_name = 'batches' AND column_name = 'id') THEN
    ALTER TABLE batches ADD COLUMN id BIGSERIAL;
  END IF;
END $$;
-- A batch's bytes stay in its row up to about a page (MAIN), rather than going
-- in chunks to a table aside, each chunk with its index entry; compressed with
-- lz4 where this PostgreSQL has it, which gives up at once on bytes that come
-- compressed already.
DO $$
DECLARE
  lz4 BOOLEAN;
BEGIN
  IF (SELECT attstorage FROM pg_attribute WHERE attrelid = 'batches'::regclass AND attname = 'data') <> 'm' THEN
    ALTER TABLE batches ALTER COLUMN data SET STORAGE MAIN;
  END IF;
  IF EXISTS (SELECT 1 FROM pg_settings WHERE name = 'default_toast_compression' AND 'lz4' = ANY (enumvals)) THEN
    EXECUTE 'SELECT attcompression = ''l'' FROM pg_attribute '
            'WHERE attrelid = ''batches''::regclass AND attname = ''data''' INTO lz4;
    IF NOT lz4 THEN
      EXECUTE 'ALTER TABLE batches ALTER COLUMN data SET COMPRESSION lz4';
    END IF;
  END IF;
END $$;
)sql";

// A failure that running the transaction again may cure.
struct Conflict {};

// A read after a reading transaction ended with what it read ahead: it runs
// again, reading as it goes.
struct ReadPastAhead {};

// `sql` with the account's address, $1, read from the session of the token $1:
// the statement reads the account of a session in the session's own round trip.
std::string byToken(std::string sql) {
  static constexpr std::string_view email = "(SELECT email FROM sessions WHERE token_hash = $1)";
  for (std::size_t at = sql.find("$1"); at != std::string::npos; at = sql.find("$1", at)) {
    if (at + 2 < sql.size() && sql[at + 2] >= '0' && sql[at + 2] <= '9') {
      at += 2;
      continue;
    }
    sql.replace(at, 2, email);
    at += email.size();
  }
  return sql;
}

// What sorrelby_session_holds raises.
constexpr const char* sessionChanged = "SB001";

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

// The append of a batch numbered one above the head, with a condition of its
// own, its running size one batch on from the head's.
#define SORRELBY_APPEND(condition)                                                                             \
  "INSERT INTO batches (email, seq, device_id, data, day, bytes_through) "                                     \
  "SELECT $1, COALESCE(h.seq, 0) + 1, $2, $3, $4, COALESCE(h.bytes_through, 0) + $5 FROM (SELECT 1) k "        \
  "LEFT JOIN (SELECT seq, bytes_through FROM batches WHERE email = $1 ORDER BY seq DESC LIMIT 1) h ON true"    \
  condition " RETURNING seq, id"

}  // namespace

// Batches never change once written: a row's id names its bytes for good. Kept
// to a bound, the oldest going first; a listing asks PostgreSQL for the bytes of
// the rows whose ids it does not hold.
class PostgresStorage::BatchCache {
 public:
  static constexpr std::size_t most = std::size_t(32) << 20;
  using Bytes = std::shared_ptr<const std::string>;

  void put(const std::string& email, std::int64_t seq, std::int64_t id, Bytes data) {
    std::lock_guard lock(mutex_);
    auto& entry = entries_[{email, seq}];
    if (entry.data && entry.id == id) return;
    if (entry.data) held_ -= entry.data->size();
    held_ += data->size();
    entry = Entry{id, std::move(data)};
    order_.emplace_back(email, seq, id);
    // Bound too the places of batches of journals started again.
    while ((held_ > most || order_.size() > 2 * entries_.size() + 64) && !order_.empty()) {
      const auto& [oldEmail, oldSeq, oldId] = order_.front();
      const auto found = entries_.find({oldEmail, oldSeq});
      if (found != entries_.end() && found->second.id == oldId) {
        held_ -= found->second.data->size();
        entries_.erase(found);
      }
      order_.pop_front();
    }
  }
  // The account a token was last seen of: a listing read with its session names
  // the batches held of it. Only a guess: a wrong one costs bytes, not answers.
  std::optional<std::string> emailOf(const std::string& tokenHash) {
    std::lock_guard lock(mutex_);
    const auto found = emails_.find(tokenHash);
    if (found == emails_.end()) return std::nullopt;
    return found->second;
  }
  void noteToken(const std::string& tokenHash, const std::string& email) {
    std::lock_guard lock(mutex_);
    if (emails_.size() >= mostTokens && !emails_.contains(tokenHash)) emails_.clear();
    emails_[tokenHash] = email;
  }
  // The journal's batches held above `after`, by id: the last ones, as many as
  // a listing names at most.
  std::map<std::int64_t, Bytes> above(const std::string& email, std::int64_t after) {
    static constexpr std::size_t named = 256;
    std::lock_guard lock(mutex_);
    std::map<std::int64_t, Bytes> held;
    const auto first = entries_.lower_bound({email, after + 1});
    for (auto it = entries_.lower_bound({email, std::numeric_limits<std::int64_t>::max()});
         it != first && held.size() < named;) {
      --it;
      held.emplace(it->second.id, it->second.data);
    }
    return held;
  }

 private:
  struct Entry {
    std::int64_t id = 0;
    Bytes data;
  };
  std::mutex mutex_;
  std::map<std::pair<std::string, std::int64_t>, Entry> entries_;
  // In the order they came: (email, seq, id).
  std::deque<std::tuple<std::string, std::int64_t, std::int64_t>> order_;
  std::size_t held_ = 0;
  static constexpr std::size_t mostTokens = 1 << 16;
  std::map<std::string, std::string> emails_;
};

struct PostgresStorage::Connection : Transaction {
  PGconn* db = nullptr;
  BatchCache* cache = nullptr;
  // The keys this transaction holds locks on.
  std::set<std::string> locked;
  // A reading transaction sees one snapshot and takes no locks.
  bool reading = false;
  // Read ahead in a reading transaction, where every read sees the same snapshot
  // whenever it is made: the account of the session read, and the void numbers
  // of the journal whose state was read, each with its address.
  std::optional<std::pair<std::string, std::optional<AccountRecord>>> accountAhead;
  std::optional<std::pair<std::string, std::set<std::int64_t>>> voidsAhead;
  // What a reading transaction was asked to read with its session, and what it
  // read: its device (by address and id), its listing (by address and position).
  std::optional<ReadAhead> ahead;
  bool mayReadAhead = true;
  std::optional<std::tuple<std::string, std::string, std::optional<DeviceRecord>>> deviceAhead;
  struct ListingAhead {
    std::string email;
    std::int64_t after = 0;
    JournalListing listing;
  };
  std::optional<ListingAhead> listingAhead;
  // The statements prepared on this connection, by their text.
  std::map<std::string, std::string, std::less<>> prepared;

  ~Connection() override {
    if (db) PQfinish(db);
  }

  class Result {
   public:
    explicit Result(PGresult* r) : result_(r) {}
    ~Result() { PQclear(result_); }
    Result(Result&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    Result& operator=(Result&&) = delete;
    int rows() const { return PQntuples(result_); }
    bool null(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }
    std::string text(int row, int column) const {
      return std::string(PQgetvalue(result_, row, column), std::size_t(PQgetlength(result_, row, column)));
    }
    std::optional<std::string> optionalText(int row, int column) const {
      if (null(row, column)) return std::nullopt;
      return text(row, column);
    }
    std::string bytes(int row, int column) const {
      std::size_t size = 0;
      unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row, column)),
                                           &size);
      if (raw == nullptr) throw StorageError("PostgreSQL: unreadable bytes");
      std::string out(reinterpret_cast<const char*>(raw), size);
      PQfreemem(raw);
      return out;
    }
    std::int64_t integer(int row, int column) const { return std::stoll(text(row, column)); }
    // A BIGINT of a binary result.
    std::int64_t binaryInteger(int row, int column) const {
      if (PQgetlength(result_, row, column) != 8) throw StorageError("PostgreSQL: not an eight-byte integer");
      const auto* bytes = reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row, column));
      std::uint64_t n = 0;
      for (int i = 0; i < 8; ++i) n = n << 8 | bytes[i];
      return std::int64_t(n);
    }
    double real(int row, int column) const { return std::stod(text(row, column)); }
    bool flag(int row, int column) const { return text(row, column) == "t"; }
    std::optional<double> optionalReal(int row, int column) const {
      if (null(row, column)) return std::nullopt;
      return real(row, column);
    }

   private:
    PGresult* result_;
  };

  // One statement's parameters, in order.
  struct Parameters {
    std::vector<std::optional<std::string>> values;
    std::vector<int> binary;
    Parameters& operator<<(const std::string& text) {
      values.emplace_back(text);
      binary.push_back(0);
      return *this;
    }
    Parameters& operator<<(const char* text) { return *this << std::string(text); }
    Parameters& operator<<(const std::optional<std::string>& text) {
      values.push_back(text);
      binary.push_back(0);
      return *this;
    }
    Parameters& operator<<(std::int64_t n) { return *this << std::to_string(n); }
    Parameters& operator<<(double x) {
      char text[40];
      std::snprintf(text, sizeof text, "%.17g", x);
      return *this << std::string(text);
    }
    Parameters& operator<<(bool b) { return *this << std::string(b ? "true" : "false"); }
    Parameters& operator<<(std::optional<double> x) {
      if (x) return *this << *x;
      values.emplace_back(std::nullopt);
      binary.push_back(0);
      return *this;
    }
  };
  struct Bytes {
    const std::string& data;
  };
  friend Parameters& operator<<(Parameters& p, Bytes bytes) {
    p.values.emplace_back(bytes.data);
    p.binary.push_back(1);
    return p;
  }

  // The BEGIN of the transaction under way while it is still to be sent: it
  // goes along with the first statement, in one round trip.
  const char* pendingBegin = nullptr;

  Result exec(const char* sql) {
    checkOpen();
    if (pendingBegin) runChecked(PQexec(db, std::exchange(pendingBegin, nullptr)), "BEGIN");
    return runChecked(PQexec(db, sql), sql);
  }

  // One statement of a pipeline: its results in text, or with `binary` in the
  // server's own form (bytes as they are, integers in eight bytes, most
  // significant first).
  struct Statement {
    const char* sql;
    const Parameters& parameters;
    bool binary = false;
  };

  // Sends the pending BEGIN, when there is one, and the statements at once, in
  // one round trip, and gives the statements' results in order. A statement
  // that fails ends the transaction, and the ones after it do not run. With
  // `commit`, the transaction's COMMIT follows them in the same round trip.
  std::vector<Result> pipeline(const std::vector<Statement>& statements, bool commit = false) {
    checkOpen();
    std::vector<const std::string*> names;
    for (const Statement& statement : statements) {
      names.push_back(&preparedName(statement.sql, int(statement.parameters.values.size())));
    }
    const char* begin = std::exchange(pendingBegin, nullptr);
    if (PQenterPipelineMode(db) != 1) failOn(nullptr, begin ? begin : "a pipeline");
    bool sent = begin == nullptr || PQsendQueryParams(db, begin, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    std::size_t index = 0;
    for (const Statement& statement : statements) {
      const Arguments arguments(statement.parameters);
      sent = sent && PQsendQueryPrepared(db, names[index++]->c_str(), int(arguments.values.size()),
                                         arguments.values.data(), arguments.lengths.data(),
                                         statement.parameters.binary.data(), statement.binary ? 1 : 0) == 1;
    }
    sent = sent && (!commit || PQsendQueryParams(db, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1);
    sent = sent && PQpipelineSync(db) == 1;
    // Each statement's results end with no result; the sync ends them all.
    const std::size_t expected = statements.size() + (begin ? 1 : 0) + (commit ? 1 : 0);
    std::vector<PGresult*> firsts(expected, nullptr);
    for (std::size_t at = 0; sent;) {
      PGresult* raw = PQgetResult(db);
      if (raw == nullptr) {
        if (++at > expected) break;
        continue;
      }
      if (PQresultStatus(raw) == PGRES_PIPELINE_SYNC) {
        PQclear(raw);
        break;
      }
      if (at < expected && firsts[at] == nullptr) {
        firsts[at] = raw;
      } else {
        PQclear(raw);
      }
    }
    PQexitPipelineMode(db);
    const Result began(begin ? firsts[0] : nullptr);
    std::vector<Result> results;
    results.reserve(statements.size());
    for (std::size_t at = begin ? 1 : 0; at < expected - (commit ? 1 : 0); ++at) results.emplace_back(firsts[at]);
    const Result committed(commit ? firsts[expected - 1] : nullptr);
    if (begin && PQresultStatus(firsts[0]) != PGRES_COMMAND_OK) failOn(firsts[0], begin);
    index = begin ? 1 : 0;
    for (const Statement& statement : statements) {
      const ExecStatusType status = PQresultStatus(firsts[index]);
      if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) failOn(firsts[index], statement.sql);
      ++index;
    }
    if (commit) {
      if (PQresultStatus(firsts[index]) != PGRES_COMMAND_OK) failOn(firsts[index], "COMMIT");
      ended = true;
    }
    return results;
  }

  Result runChecked(PGresult* raw, const char* sql) {
    Result result(raw);
    const ExecStatusType status = PQresultStatus(raw);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
    failOn(raw, sql);
  }

  [[noreturn]] void failOn(PGresult* raw, const char* sql) const {
    const char* state = raw ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr;
    const std::string code = state ? state : "";
    if (code == "40001" || code == "40P01" || code == "23505" || code == sessionChanged) throw Conflict{};
    throw StorageError(std::string("PostgreSQL: ") + PQerrorMessage(db) + " in " + sql);
  }

  // A statement's parameters as libpq takes them.
  struct Arguments {
    std::vector<const char*> values;
    std::vector<int> lengths;
    explicit Arguments(const Parameters& parameters) {
      for (const auto& value : parameters.values) {
        values.push_back(value ? value->data() : nullptr);
        lengths.push_back(value ? int(value->size()) : 0);
      }
    }
  };

  // The name of the statement prepared on this connection for `sql`, prepared
  // on its first use.
  const std::string& preparedName(const char* sql, int parameters) {
    auto found = prepared.find(std::string_view(sql));
    if (found == prepared.end()) {
      const std::string name = "s" + std::to_string(prepared.size());
      runChecked(PQprepare(db, name.c_str(), sql, parameters, nullptr), sql);
      found = prepared.emplace(sql, name).first;
    }
    return found->second;
  }

  // Its results in text, or with `binary` in the server's own form.
  Result query(const char* sql, const Parameters& parameters, bool binary = false) {
    checkOpen();
    if (pendingBegin) return std::move(pipeline({{sql, parameters, binary}}).front());
    const std::string& name = preparedName(sql, int(parameters.values.size()));
    const Arguments arguments(parameters);
    return runChecked(PQexecPrepared(db, name.c_str(), int(arguments.values.size()), arguments.values.data(),
                                     arguments.lengths.data(), parameters.binary.data(), binary ? 1 : 0),
                      sql);
  }

  // Set once the transaction's COMMIT went with its last statement: nothing
  // more may run in it.
  bool ended = false;
  void checkOpen() const {
    if (ended && reading) throw ReadPastAhead{};
    if (ended) throw StorageError("PostgreSQL: a statement after the transaction's end");
  }

  // Commits the transaction under way (none when no statement ran, or when it
  // is committed already).
  void finish() {
    if (std::exchange(pendingBegin, nullptr) == nullptr && !ended) exec("COMMIT");
  }
  // Ends a reading transaction: its COMMIT is sent and not waited for, as it
  // changes nothing and the answer need not wait on it; its result is read
  // before the connection's next statement.
  bool commitUnread = false;
  void finishReading() {
    if (std::exchange(pendingBegin, nullptr) != nullptr || ended) return;
    if (PQsendQuery(db, "COMMIT") != 1) throw StorageError(std::string("PostgreSQL: ") + PQerrorMessage(db));
    commitUnread = true;
  }
  void readUnread() {
    if (!std::exchange(commitUnread, false)) return;
    while (PGresult* raw = PQgetResult(db)) PQclear(raw);
  }
  void rollBack() {
    if (std::exchange(pendingBegin, nullptr) == nullptr && !ended) PQclear(PQexec(db, "ROLLBACK"));
  }

  // Holds the key's lock to the end of the transaction.
  void lock(const std::string& key) {
    if (reading || locked.contains(key)) return;
    locking(key, {});
  }
  void lockAccount(const std::string& email) { lock("account:" + email); }

  // A session and its account as a writing transaction read them before it held
  // the account's lock: checked again once it does.
  struct Unchecked {
    std::string tokenHash;
    SessionRecord session;
    std::optional<AccountRecord> account;
  };
  // By the key of the account's lock.
  std::map<std::string, Unchecked> unchecked;

  static constexpr const char* lockQuery = "SELECT pg_advisory_xact_lock(hashtextextended($1, 0))";
#define SORRELBY_SESSION_COLUMNS                                                                          \
  "SELECT s.email, s.device_id, s.revoked, s.last_used_at, a.email IS NOT NULL, a.password_hash, a.lang, " \
  "a.deletion_scheduled_at, a.last_seen_at"
#define SORRELBY_SESSION_FROM " FROM sessions s LEFT JOIN accounts a ON a.email = s.email"
  static constexpr const char* sessionQuery =
      SORRELBY_SESSION_COLUMNS SORRELBY_SESSION_FROM " WHERE s.token_hash = $1";
  // The session, its account and its device (from the tenth column on; none
  // where the first of them is null), in one statement.
  static constexpr const char* sessionWithDeviceQuery =
      SORRELBY_SESSION_COLUMNS ", d.id, d.name, d.platform, d.region, d.created_at, d.last_sync_at, d.removed"
      SORRELBY_SESSION_FROM " LEFT JOIN devices d ON d.email = s.email AND d.id = s.device_id WHERE s.token_hash = $1";
  static constexpr int deviceColumnOfSession = 9;
#undef SORRELBY_SESSION_FROM
#undef SORRELBY_SESSION_COLUMNS
  static std::optional<std::pair<SessionRecord, std::optional<AccountRecord>>> sessionOf(const Result& r) {
    if (r.rows() == 0) return std::nullopt;
    SessionRecord session{r.text(0, 0), r.text(0, 1), r.flag(0, 2), r.optionalReal(0, 3)};
    std::optional<AccountRecord> account;
    if (r.flag(0, 4)) {
      account = AccountRecord{session.email, r.text(0, 5), r.text(0, 6), r.optionalText(0, 7), r.optionalReal(0, 8)};
    }
    return std::pair{std::move(session), std::move(account)};
  }

  // Takes the key's lock, when this transaction does not hold it yet, in one round
  // trip with `after`, whose statements then see what was committed once the lock
  // was held, and gives their results. A session and account read before, without
  // the lock, are read again with it: when another transaction changed them
  // meanwhile (revoked the session, erased or changed the account), this one runs
  // again. A session's last use alone may differ: nothing is decided on it that
  // another transaction could change.
  std::vector<Result> locking(const std::string& key, const std::vector<Statement>& after, bool commit = false) {
    const bool taking = !reading && !locked.contains(key);
    Parameters keyParameters;
    Parameters tokenParameters;
    std::optional<Unchecked> check;
    std::vector<Statement> statements;
    if (taking) {
      keyParameters << key;
      statements.push_back({lockQuery, keyParameters});
      if (auto found = unchecked.find(key); found != unchecked.end()) {
        check = std::move(found->second);
        unchecked.erase(found);
        tokenParameters << check->tokenHash;
        statements.push_back({sessionQuery, tokenParameters});
      }
    }
    for (const Statement& statement : after) statements.push_back(statement);
    // A session checked here decides after the statements: no commit may go with them.
    if (check && commit) throw StorageError("PostgreSQL: a commit before a session's check");
    std::vector<Result> results = pipeline(statements, commit);
    if (taking) locked.insert(key);
    if (check) {
      const auto now = sessionOf(results[1]);
      if (!now || now->first.email != check->session.email || now->first.deviceId != check->session.deviceId ||
          now->first.revoked != check->session.revoked || now->second != check->account) {
        throw Conflict{};
      }
    }
    std::vector<Result> theirs;
    theirs.reserve(after.size());
    for (std::size_t at = statements.size() - after.size(); at < statements.size(); ++at) {
      theirs.push_back(std::move(results[at]));
    }
    return theirs;
  }
  // Takes the locks of the accounts of the sessions read so far, checking them.
  void checkSessionsRead() {
    while (!unchecked.empty()) lock(unchecked.begin()->first);
  }

  std::optional<AccountRecord> account(const std::string& email) override {
    // Read with the session: once, as a write may follow.
    if (accountAhead && accountAhead->first == email) return std::exchange(accountAhead, std::nullopt)->second;
    lockAccount(email);
    Parameters p;
    p << email;
    const Result r = query(
        "SELECT password_hash, lang, deletion_scheduled_at, last_seen_at FROM accounts WHERE email = $1", p);
    if (r.rows() == 0) return std::nullopt;
    return AccountRecord{email, r.text(0, 0), r.text(0, 1), r.optionalText(0, 2), r.optionalReal(0, 3)};
  }
  void putAccount(const AccountRecord& a) override {
    lockAccount(a.email);
    Parameters p;
    p << a.email << a.passwordHash << a.lang << a.deletionScheduledAt << a.lastSeenAt;
    query("INSERT INTO accounts (email, password_hash, lang, deletion_scheduled_at, last_seen_at) "
          "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (email) DO UPDATE SET "
          "password_hash = excluded.password_hash, lang = excluded.lang, "
          "deletion_scheduled_at = excluded.deletion_scheduled_at, last_seen_at = excluded.last_seen_at",
          p);
  }
  void touchAccount(const std::string& email, double at) override {
    lockAccount(email);
    Parameters p;
    p << at << email;
    query("UPDATE accounts SET last_seen_at = $1 WHERE email = $2", p);
  }
  void eraseAccount(const std::string& email) override {
    lockAccount(email);
    static constexpr const char* byAddress[] = {
        "DELETE FROM accounts WHERE email = $1",          "DELETE FROM devices WHERE email = $1",
        "DELETE FROM sessions WHERE email = $1",          "DELETE FROM signup_codes WHERE email = $1",
        "DELETE FROM signup_references WHERE email = $1", "DELETE FROM link_codes WHERE email = $1",
        "DELETE FROM journals WHERE email = $1",          "DELETE FROM batches WHERE email = $1",
        "DELETE FROM void_numbers WHERE email = $1",      "DELETE FROM snapshots WHERE email = $1",
        "DELETE FROM files WHERE email = $1",             "DELETE FROM kept_files WHERE email = $1",
        "DELETE FROM shares WHERE email = $1",            "DELETE FROM cards WHERE email = $1",
        "DELETE FROM news WHERE email = $1"};
    Parameters p;
    p << email;
    for (const char* sql : byAddress) query(sql, p);
  }
  std::vector<std::string> accountsDue(const std::string& scheduledBy, double seenBefore) override {
    Parameters p;
    p << scheduledBy << seenBefore;
    const Result r = query(
        "SELECT email FROM accounts WHERE deletion_scheduled_at <= $1 COLLATE \"C\" OR last_seen_at < $2 "
        "ORDER BY email",
        p);
    std::vector<std::string> result;
    for (int i = 0; i < r.rows(); ++i) result.push_back(r.text(i, 0));
    return result;
  }
  void stampUnseen(double at) override {
    Parameters p;
    p << at;
    query("UPDATE accounts SET last_seen_at = $1 WHERE last_seen_at IS NULL", p);
    query("UPDATE sessions SET last_used_at = $1 WHERE last_used_at IS NULL", p);
  }

  // The device in the columns from `first` on.
  static DeviceRecord deviceOf(const Result& r, int row, int first = 0) {
    return DeviceRecord{r.text(row, first),     r.text(row, first + 1),         r.text(row, first + 2),
                        r.optionalText(row, first + 3), r.text(row, first + 4), r.optionalText(row, first + 5),
                        r.flag(row, first + 6)};
  }
  std::vector<DeviceRecord> devices(const std::string& email) override {
    lockAccount(email);
    Parameters p;
    p << email;
    const Result r = query(
        "SELECT id, name, platform, region, created_at, last_sync_at, removed FROM devices WHERE email = $1 "
        "ORDER BY ord",
        p);
    std::vector<DeviceRecord> result;
    for (int i = 0; i < r.rows(); ++i) result.push_back(deviceOf(r, i));
    return result;
  }
  std::optional<DeviceRecord> device(const std::string& email, const std::string& id) override {
    if (reading && deviceAhead && std::get<0>(*deviceAhead) == email && std::get<1>(*deviceAhead) == id) {
      return std::get<2>(*deviceAhead);
    }
    lockAccount(email);
    Parameters p;
    p << email << id;
    const Result r = query(
        "SELECT id, name, platform, region, created_at, last_sync_at, removed FROM devices "
        "WHERE email = $1 AND id = $2",
        p);
    if (r.rows() == 0) return std::nullopt;
    return deviceOf(r, 0);
  }
  void putDevice(const std::string& email, const DeviceRecord& d) override {
    lockAccount(email);
    Parameters p;
    p << email << d.id << d.name << d.platform << d.region << d.createdAt << d.lastSyncAt << d.removed;
    query("INSERT INTO devices (email, id, name, platform, region, created_at, last_sync_at, removed) "
          "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (email, id) DO UPDATE SET "
          "name = excluded.name, platform = excluded.platform, region = excluded.region, "
          "created_at = excluded.created_at, last_sync_at = excluded.last_sync_at, removed = excluded.removed",
          p);
  }

  void readAhead(const ReadAhead& wanted) override {
    if (reading && mayReadAhead && pendingBegin) ahead = wanted;
  }
  // A reading transaction's session with what it reads next, in one round trip
  // that ends the transaction too.
  std::optional<SessionRecord> sessionReadingAhead(const std::string& tokenHash) {
    static const std::string stateOfSessionQuery = byToken(stateQuery);
    static const std::string listingOfSessionQuery = byToken(listingQuery);
    const ReadAhead wanted = *std::exchange(ahead, std::nullopt);
    Parameters token;
    token << tokenHash;
    std::vector<Statement> statements{{wanted.device ? sessionWithDeviceQuery : sessionQuery, token}};
    std::map<std::int64_t, BatchCache::Bytes> held;
    Parameters range;
    if (wanted.listingAfter) {
      if (const auto guessed = cache->emailOf(tokenHash)) held = cache->above(*guessed, *wanted.listingAfter);
      range << tokenHash << *wanted.listingAfter << idsText(held);
      statements.push_back({stateOfSessionQuery.c_str(), token});
      statements.push_back({listingOfSessionQuery.c_str(), range, true});
    }
    // The session and its account alone: one statement, its own snapshot, and no
    // transaction around it.
    const bool alone = statements.size() == 1;
    if (alone) pendingBegin = nullptr;
    const std::vector<Result> r = [&] {
      try {
        return pipeline(statements, !alone);
      } catch (...) {
        // Nothing to roll back where no transaction began.
        ended = ended || alone;
        throw;
      }
    }();
    ended = true;
    auto read = sessionOf(r[0]);
    if (!read) return std::nullopt;
    auto& [session, account] = *read;
    cache->noteToken(tokenHash, session.email);
    if (wanted.device) {
      std::optional<DeviceRecord> device;
      if (!r[0].null(0, deviceColumnOfSession)) device = deviceOf(r[0], 0, deviceColumnOfSession);
      deviceAhead.emplace(session.email, session.deviceId, std::move(device));
    }
    if (wanted.listingAfter) {
      listingAhead = ListingAhead{session.email, *wanted.listingAfter, listingOf(session.email, r[1], r[2], held)};
    }
    accountAhead.emplace(session.email, std::move(account));
    return session;
  }
  std::optional<SessionRecord> session(const std::string& tokenHash) override {
    if (reading && ahead && pendingBegin) return sessionReadingAhead(tokenHash);
    Parameters p;
    p << tokenHash;
    // The account comes along: a request reads it next. A writing transaction
    // takes the account's lock later, when it first needs it, and checks then that
    // neither changed: a journal append holds it from the batch's number to its
    // commit alone, rather than from the request's authentication on.
    auto read = sessionOf(query(sessionQuery, p));
    if (!read) return std::nullopt;
    auto& [session, account] = *read;
    const std::string key = "account:" + session.email;
    if (!reading && !locked.contains(key)) unchecked[key] = Unchecked{tokenHash, session, account};
    accountAhead.emplace(session.email, std::move(account));
    return session;
  }
  void putSession(const std::string& tokenHash, const SessionRecord& s) override {
    checkSessionsRead();
    Parameters p;
    p << tokenHash << s.email << s.deviceId << s.revoked << s.lastUsedAt;
    query("INSERT INTO sessions (token_hash, email, device_id, revoked, last_used_at) VALUES ($1, $2, $3, $4, $5) "
          "ON CONFLICT (token_hash) DO UPDATE SET "
          "email = excluded.email, device_id = excluded.device_id, revoked = excluded.revoked, "
          "last_used_at = excluded.last_used_at",
          p);
  }
  void touchSession(const std::string& tokenHash, double at) override {
    Parameters p;
    p << at << tokenHash;
    query("UPDATE sessions SET last_used_at = $1 WHERE token_hash = $2", p);
  }
  std::int64_t eraseSessionsUnusedBefore(double before) override {
    checkSessionsRead();
    Parameters p;
    p << before;
    const Result r = query("DELETE FROM sessions WHERE last_used_at < $1 RETURNING 1", p);
    return r.rows();
  }
  void revokeSessions(const std::string& email, const std::string& deviceId) override {
    lockAccount(email);
    Parameters p;
    p << email << deviceId;
    query("UPDATE sessions SET revoked = true WHERE email = $1 AND device_id = $2", p);
  }

  std::optional<SignupCodeRecord> signupCode(const std::string& email) override {
    lockAccount(email);
    Parameters p;
    p << email;
    const Result r = query("SELECT code_hash, lang, sent_at, wrong_attempts FROM signup_codes WHERE email = $1", p);
    if (r.rows() == 0) return std::nullopt;
    return SignupCodeRecord{r.text(0, 0), r.text(0, 1), r.real(0, 2), r.integer(0, 3)};
  }
  void putSignupCode(const std::string& email, const SignupCodeRecord& c) override {
    lockAccount(email);
    Parameters p;
    p << email << c.codeHash << c.lang << c.sentAt << c.wrongAttempts;
    query("INSERT INTO signup_codes VALUES ($1, $2, $3, $4, $5) ON CONFLICT (email) DO UPDATE SET "
          "code_hash = excluded.code_hash, lang = excluded.lang, sent_at = excluded.sent_at, "
          "wrong_attempts = excluded.wrong_attempts",
          p);
  }
  void eraseSignupCode(const std::string& email) override {
    lockAccount(email);
    Parameters p;
    p << email;
    query("DELETE FROM signup_codes WHERE email = $1", p);
  }

  std::optional<SignupReferenceRecord> signupReference(const std::string& hash) override {
    lock("reference:" + hash);
    Parameters p;
    p << hash;
    const Result r = query("SELECT email, lang FROM signup_references WHERE reference_hash = $1", p);
    if (r.rows() == 0) return std::nullopt;
    return SignupReferenceRecord{r.text(0, 0), r.text(0, 1)};
  }
  void putSignupReference(const std::string& hash, const SignupReferenceRecord& ref) override {
    lock("reference:" + hash);
    Parameters p;
    p << hash << ref.email << ref.lang;
    query("INSERT INTO signup_references VALUES ($1, $2, $3) ON CONFLICT (reference_hash) DO UPDATE SET "
          "email = excluded.email, lang = excluded.lang",
          p);
  }
  void eraseSignupReference(const std::string& hash) override {
    lock("reference:" + hash);
    Parameters p;
    p << hash;
    query("DELETE FROM signup_references WHERE reference_hash = $1", p);
  }

  std::optional<LinkCodeRecord> linkCode(const std::string& hash) override {
    lock("link:" + hash);
    Parameters p;
    p << hash;
    const Result r = query("SELECT email, made_at FROM link_codes WHERE code_hash = $1", p);
    if (r.rows() == 0) return std::nullopt;
    return LinkCodeRecord{r.text(0, 0), r.real(0, 1)};
  }
  void putLinkCode(const std::string& hash, const LinkCodeRecord& c) override {
    lock("link:" + hash);
    Parameters p;
    p << hash << c.email << c.madeAt;
    query("INSERT INTO link_codes VALUES ($1, $2, $3) ON CONFLICT (code_hash) DO UPDATE SET "
          "email = excluded.email, made_at = excluded.made_at",
          p);
  }
  void eraseLinkCode(const std::string& hash) override {
    lock("link:" + hash);
    Parameters p;
    p << hash;
    query("DELETE FROM link_codes WHERE code_hash = $1", p);
  }

  std::optional<AttemptRecord> attempts(const std::string& key) override {
    lock("attempts:" + key);
    Parameters p;
    p << key;
    const Result r = query("SELECT window_start, count FROM attempts WHERE key = $1", p);
    if (r.rows() == 0) return std::nullopt;
    return AttemptRecord{r.real(0, 0), r.integer(0, 1)};
  }
  void putAttempts(const std::string& key, const AttemptRecord& a) override {
    lock("attempts:" + key);
    Parameters p;
    p << key << a.windowStart << a.count;
    query("INSERT INTO attempts VALUES ($1, $2, $3) ON CONFLICT (key) DO UPDATE SET "
          "window_start = excluded.window_start, count = excluded.count",
          p);
  }
  void eraseAttempts(const std::string& key) override {
    lock("attempts:" + key);
    Parameters p;
    p << key;
    query("DELETE FROM attempts WHERE key = $1", p);
  }

  JournalCounters journalCounters(const std::string& email) override {
    lockAccount(email);
    Parameters p;
    p << email;
    const Result r = query("SELECT epoch, trimmed_through FROM journals WHERE email = $1", p);
    if (r.rows() == 0) return JournalCounters{};
    return JournalCounters{r.integer(0, 0), r.integer(0, 1)};
  }
  void putJournalCounters(const std::string& email, const JournalCounters& c) override {
    lockAccount(email);
    Parameters p;
    p << email << c.epoch << c.trimmedThrough;
    query("INSERT INTO journals (email, epoch, trimmed_through) VALUES ($1, $2, $3) ON CONFLICT (email) DO UPDATE "
          "SET epoch = excluded.epoch, trimmed_through = excluded.trimmed_through",
          p);
  }
  // The bytes since the snapshot: the head's running size less the one through
  // the snapshot's number, less the void batches above it. The void numbers are
  // read once, each void batch's size looked up by its number: a join of the void
  // numbers with the batches, planned while the tables were small, would read
  // every batch of the journal for each listing.
  static constexpr const char* stateQuery =
      "SELECT j.epoch, j.trimmed_through, COALESCE(h.seq, 0), COALESCE(s.seq, 0), COALESCE(s.size, 0), "
      "COALESCE(h.bytes_through, 0) - COALESCE((SELECT bytes_through FROM batches WHERE email = $1 "
      "AND seq <= COALESCE(s.seq, 0) ORDER BY seq DESC LIMIT 1), 0) - v.bytes, v.list "
      "FROM (SELECT 1) k LEFT JOIN journals j ON j.email = $1 "
      "LEFT JOIN (SELECT seq, bytes_through FROM batches WHERE email = $1 ORDER BY seq DESC LIMIT 1) h ON true "
      "LEFT JOIN (SELECT seq, LENGTH(data) AS size FROM snapshots WHERE email = $1 ORDER BY seq DESC LIMIT 1) s "
      "ON true CROSS JOIN LATERAL (SELECT COALESCE(string_agg(n.seq::text, ','), '') AS list, "
      "COALESCE(SUM((SELECT LENGTH(b.data) FROM batches b WHERE b.email = $1 AND b.seq = n.seq)) "
      "FILTER (WHERE n.seq > COALESCE(s.seq, 0)), 0) AS bytes FROM void_numbers n WHERE n.email = $1) v";
  static JournalState stateOf(const Result& r) {
    JournalState state;
    if (!r.null(0, 0)) state.counters = JournalCounters{r.integer(0, 0), r.integer(0, 1)};
    state.head = r.integer(0, 2);
    state.snapshotSeq = r.integer(0, 3);
    state.snapshotBytes = r.integer(0, 4);
    state.bytesSinceSnapshot = r.integer(0, 5);
    return state;
  }
  static std::vector<BatchRecord> batchesOf(const Result& r) {
    std::vector<BatchRecord> result;
    result.reserve(std::size_t(r.rows()));
    for (int i = 0; i < r.rows(); ++i) {
      result.push_back(BatchRecord{r.binaryInteger(i, 0), r.text(i, 1), r.text(i, 2), r.binaryInteger(i, 3)});
    }
    return result;
  }
  JournalState journalState(const std::string& email) override {
    lockAccount(email);
    Parameters p;
    p << email;
    const Result r = query(stateQuery, p);
    // A listing reads them next.
    if (reading) voidsAhead.emplace(email, skippedOf(r.text(0, 6)));
    return stateOf(r);
  }
  static constexpr const char* listingQuery =
      "SELECT seq, device_id, CASE WHEN id = ANY($3::BIGINT[]) THEN NULL ELSE data END, day, id FROM batches "
      "WHERE email = $1 AND seq > GREATEST($2, "
      "(SELECT COALESCE(MAX(trimmed_through), 0) FROM journals WHERE email = $1)) ORDER BY seq";
  static std::string idsText(const std::map<std::int64_t, BatchCache::Bytes>& held) {
    std::string ids = "{";
    for (const auto& [id, data] : held) ids += (ids.size() > 1 ? "," : "") + std::to_string(id);
    ids += '}';
    return ids;
  }
  // A listing of the state's and the listing query's results, the bytes left in
  // PostgreSQL taken from `held`, the others held from now on.
  JournalListing listingOf(const std::string& email, const Result& state, const Result& rows,
                           const std::map<std::int64_t, BatchCache::Bytes>& held) {
    std::vector<BatchRecord> batches;
    batches.reserve(std::size_t(rows.rows()));
    for (int i = 0; i < rows.rows(); ++i) {
      BatchRecord batch{rows.binaryInteger(i, 0), rows.text(i, 1), {}, rows.binaryInteger(i, 3)};
      const std::int64_t id = rows.binaryInteger(i, 4);
      if (rows.null(i, 2)) {
        const auto found = held.find(id);
        if (found == held.end()) throw StorageError("PostgreSQL: a batch's bytes are missing");
        batch.data = *found->second;
      } else {
        batch.data = rows.text(i, 2);
        cache->put(email, batch.seq, id, std::make_shared<const std::string>(batch.data));
      }
      batches.push_back(std::move(batch));
    }
    return JournalListing{stateOf(state), skippedOf(state.text(0, 6)), std::move(batches)};
  }
  // The state and the batches in one round trip, the bytes of the ones held in
  // memory left in PostgreSQL.
  JournalListing journalListing(const std::string& email, std::int64_t after) override {
    if (reading && listingAhead && listingAhead->email == email && listingAhead->after == after) {
      // Moved out, not copied: it holds every batch's bytes.
      JournalListing listing = std::move(listingAhead->listing);
      listingAhead.reset();
      return listing;
    }
    lockAccount(email);
    Parameters state;
    state << email;
    const std::map<std::int64_t, BatchCache::Bytes> held = cache->above(email, after);
    Parameters range;
    range << email << after << idsText(held);
    const std::vector<Result> both = pipeline({{stateQuery, state}, {listingQuery, range, true}});
    return listingOf(email, both[0], both[1], held);
  }
  std::int64_t journalHead(const std::string& email) override {
    lockAccount(email);
    Parameters p;
    p << email;
    return query("SELECT COALESCE(MAX(seq), 0) FROM batches WHERE email = $1", p).integer(0, 0);
  }
  std::vector<BatchRecord> batches(const std::string& email, std::int64_t after, std::int64_t through) override {
    lockAccount(email);
    Parameters p;
    p << email << after << through;
    return batchesOf(query(
        "SELECT seq, device_id, data, day FROM batches WHERE email = $1 AND seq > $2 AND seq <= $3 ORDER BY seq", p,
        true));
  }
  std::int64_t lastSeqOnOrBefore(const std::string& email, std::int64_t day) override {
    lockAccount(email);
    Parameters p;
    p << email << day;
    return query("SELECT COALESCE(MAX(seq), 0) FROM batches WHERE email = $1 AND day <= $2", p).integer(0, 0);
  }
  // A batch under the head (not the service's way) moves the running sizes above it.
  void putBatch(const std::string& email, const BatchRecord& b) override {
    lockAccount(email);
    Parameters p;
    p << email << b.seq << b.deviceId << Bytes{b.data} << b.day << std::int64_t(b.data.size());
    query("WITH added AS (INSERT INTO batches (email, seq, device_id, data, day, bytes_through) "
          "SELECT $1, $2, $3, $4, $5, COALESCE((SELECT bytes_through FROM batches WHERE email = $1 AND seq < $2 "
          "ORDER BY seq DESC LIMIT 1), 0) + $6) "
          "UPDATE batches SET bytes_through = bytes_through + $6 WHERE email = $1 AND seq > $2",
          p);
  }
  std::int64_t appendBatch(const std::string& email, const std::string& deviceId, const std::string& data,
                           std::int64_t day) override {
    return append(email, deviceId, data, day, false);
  }
  std::int64_t appendBatchAtEnd(const std::string& email, const std::string& deviceId, const std::string& data,
                                std::int64_t day) override {
    return append(email, deviceId, data, day, true);
  }
  // With `commit`, the transaction's COMMIT goes in the batch's round trip.
  std::int64_t append(const std::string& email, const std::string& deviceId, const std::string& data,
                      std::int64_t day, bool commit) {
    // The lock comes in the batch's round trip: held from its number to the commit.
    const std::string key = "account:" + email;
    Parameters p;
    p << email << deviceId << Bytes{data} << day << std::int64_t(data.size());
    const auto found = reading || locked.contains(key) ? unchecked.end() : unchecked.find(key);
    if (found == unchecked.end()) {
      const std::vector<Result> r = locking(key, {{SORRELBY_APPEND(""), p}}, commit);
      if (r.front().rows() != 1) throw StorageError("PostgreSQL: the batch was not added");
      return added(email, r.front(), data);
    }
    // The session read before checks itself in the append: the batch is added
    // while the session, of this device, is not revoked and its account is there,
    // all an append depends on; when not, the statement fails, nothing of the
    // transaction is committed, and it runs again and sees why.
    const Unchecked check = std::move(found->second);
    unchecked.erase(found);
    Parameters keyParameters;
    keyParameters << key;
    p << check.tokenHash;
    const std::vector<Result> r = pipeline(
        {{lockQuery, keyParameters},
         {SORRELBY_APPEND(" WHERE sorrelby_session_holds(EXISTS (SELECT 1 FROM sessions s JOIN accounts a "
                          "ON a.email = s.email WHERE s.token_hash = $6 AND s.email = $1 AND s.device_id = $2 "
                          "AND NOT s.revoked))"),
          p}},
        commit);
    locked.insert(key);
    if (r[1].rows() != 1) throw StorageError("PostgreSQL: the batch was not added");
    return added(email, r[1], data);
  }
  // The number of the batch an append added, its bytes held for the listings to
  // come (an id rolled back is never met again).
  std::int64_t added(const std::string& email, const Result& r, const std::string& data) {
    const std::int64_t seq = r.integer(0, 0);
    cache->put(email, seq, r.integer(0, 1), std::make_shared<const std::string>(data));
    return seq;
  }
  std::set<std::int64_t> voidNumbers(const std::string& email) override {
    if (reading && voidsAhead && voidsAhead->first == email) return voidsAhead->second;
    lockAccount(email);
    Parameters p;
    p << email;
    const Result r = query("SELECT seq FROM void_numbers WHERE email = $1", p);
    std::set<std::int64_t> result;
    for (int i = 0; i < r.rows(); ++i) result.insert(r.integer(i, 0));
    return result;
  }
  void addVoidNumbers(const std::string& email, const std::set<std::int64_t>& numbers) override {
    lockAccount(email);
    for (std::int64_t n : numbers) {
      Parameters p;
      p << email << n;
      query("INSERT INTO void_numbers VALUES ($1, $2) ON CONFLICT DO NOTHING", p);
    }
  }
  std::optional<SnapshotRecord> lastSnapshot(const std::string& email, std::optional<std::int64_t> day) override {
    lockAccount(email);
    Parameters p;
    p << email << day.value_or(std::numeric_limits<std::int64_t>::max());
    const Result r = query(
        "SELECT seq, epoch, skipped, data, day FROM snapshots WHERE email = $1 AND day <= $2 "
        "ORDER BY seq DESC LIMIT 1",
        p);
    if (r.rows() == 0) return std::nullopt;
    return SnapshotRecord{r.integer(0, 0), r.integer(0, 1), skippedOf(r.text(0, 2)), r.bytes(0, 3),
                          r.integer(0, 4)};
  }
  void putSnapshot(const std::string& email, const SnapshotRecord& s) override {
    lockAccount(email);
    Parameters p;
    p << email << s.seq << s.epoch << skippedText(s.skipped) << Bytes{s.data} << s.day;
    query("INSERT INTO snapshots VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (email, seq) DO UPDATE SET "
          "epoch = excluded.epoch, skipped = excluded.skipped, data = excluded.data, day = excluded.day",
          p);
  }
  void clearJournal(const std::string& email) override {
    lockAccount(email);
    Parameters p;
    p << email;
    query("DELETE FROM batches WHERE email = $1", p);
    query("DELETE FROM void_numbers WHERE email = $1", p);
    query("DELETE FROM snapshots WHERE email = $1", p);
  }
  std::int64_t highestErasedEpoch() override {
    lock("erased-journals");
    const Result r = exec("SELECT highest_epoch FROM erased_journals WHERE id = 1");
    return r.rows() == 0 ? 0 : r.integer(0, 0);
  }
  void putHighestErasedEpoch(std::int64_t epoch) override {
    lock("erased-journals");
    Parameters p;
    p << epoch;
    query("INSERT INTO erased_journals VALUES (1, $1) ON CONFLICT (id) DO UPDATE SET "
          "highest_epoch = excluded.highest_epoch",
          p);
  }

  std::vector<FileEntry> files(const std::string& email) override {
    lockAccount(email);
    Parameters p;
    p << email;
    const Result r = query(
        "SELECT name, LENGTH(data), etag, device_id, updated_at FROM files WHERE email = $1 ORDER BY name", p);
    std::vector<FileEntry> result;
    for (int i = 0; i < r.rows(); ++i) {
      result.push_back(FileEntry{r.text(i, 0), r.integer(i, 1), r.text(i, 2), r.text(i, 3), r.text(i, 4)});
    }
    return result;
  }
  std::optional<FileRecord> file(const std::string& email, const std::string& name) override {
    lockAccount(email);
    Parameters p;
    p << email << name;
    const Result r = query("SELECT data, etag, device_id, updated_at FROM files WHERE email = $1 AND name = $2", p);
    if (r.rows() == 0) return std::nullopt;
    return FileRecord{name, r.bytes(0, 0), r.text(0, 1), r.text(0, 2), r.text(0, 3)};
  }
  void putFile(const std::string& email, const FileRecord& f) override {
    lockAccount(email);
    Parameters p;
    p << email << f.name << Bytes{f.data} << f.etag << f.deviceId << f.updatedAt;
    query("INSERT INTO files VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (email, name) DO UPDATE SET "
          "data = excluded.data, etag = excluded.etag, device_id = excluded.device_id, "
          "updated_at = excluded.updated_at",
          p);
  }
  void eraseFile(const std::string& email, const std::string& name) override {
    lockAccount(email);
    Parameters p;
    p << email << name;
    query("DELETE FROM files WHERE email = $1 AND name = $2", p);
  }
  std::optional<FileRecord> keptFile(const std::string& email, const std::string& deviceId, std::int64_t day) override {
    lockAccount(email);
    Parameters p;
    p << email << deviceId << day;
    const Result r = query(
        "SELECT name, data, etag, writer, updated_at FROM kept_files "
        "WHERE email = $1 AND device_id = $2 AND day = $3",
        p);
    if (r.rows() == 0) return std::nullopt;
    return FileRecord{r.text(0, 0), r.bytes(0, 1), r.text(0, 2), r.text(0, 3), r.text(0, 4)};
  }
  std::map<std::string, FileEntry> keptFiles(const std::string& email, std::int64_t day) override {
    lockAccount(email);
    Parameters p;
    p << email << day;
    const Result r = query(
        "SELECT device_id, name, LENGTH(data), etag, writer, updated_at FROM kept_files "
        "WHERE email = $1 AND day = $2",
        p);
    std::map<std::string, FileEntry> result;
    for (int i = 0; i < r.rows(); ++i) {
      result[r.text(i, 0)] = FileEntry{r.text(i, 1), r.integer(i, 2), r.text(i, 3), r.text(i, 4), r.text(i, 5)};
    }
    return result;
  }
  void putKeptFile(const std::string& email, const std::string& deviceId, std::int64_t day,
                   const FileRecord& f) override {
    lockAccount(email);
    Parameters p;
    p << email << deviceId << day << f.name << Bytes{f.data} << f.etag << f.deviceId << f.updatedAt;
    query("INSERT INTO kept_files VALUES ($1, $2, $3, $4, $5, $6, $7, $8) "
          "ON CONFLICT (email, device_id, day) DO UPDATE SET name = excluded.name, data = excluded.data, "
          "etag = excluded.etag, writer = excluded.writer, updated_at = excluded.updated_at",
          p);
  }

  static ShareRecord shareOf(const Result& r, int row) {
    return ShareRecord{r.text(row, 0), r.text(row, 1), r.text(row, 2), r.text(row, 3), r.text(row, 4), r.text(row, 5)};
  }
  std::vector<ShareRecord> shares(const std::string& email) override {
    lockAccount(email);
    Parameters p;
    p << email;
    const Result r = query(
        "SELECT id, email, thing_id, recipient, url, created_at FROM shares WHERE email = $1 ORDER BY ord", p);
    std::vector<ShareRecord> result;
    for (int i = 0; i < r.rows(); ++i) result.push_back(shareOf(r, i));
    return result;
  }
  std::optional<ShareRecord> share(const std::string& id) override {
    Parameters p;
    p << id;
    const Result r = query("SELECT id, email, thing_id, recipient, url, created_at FROM shares WHERE id = $1", p);
    if (r.rows() == 0) return std::nullopt;
    lockAccount(r.text(0, 1));
    return shareOf(r, 0);
  }
  void putShare(const ShareRecord& s) override {
    lockAccount(s.email);
    Parameters p;
    p << s.id << s.email << s.thingId << s.recipient << s.url << s.createdAt;
    query("INSERT INTO shares (id, email, thing_id, recipient, url, created_at) VALUES ($1, $2, $3, $4, $5, $6) "
          "ON CONFLICT (id) DO UPDATE SET email = excluded.email, thing_id = excluded.thing_id, "
          "recipient = excluded.recipient, url = excluded.url, created_at = excluded.created_at",
          p);
  }
  void eraseShare(const std::string& id) override {
    Parameters p;
    p << id;
    query("DELETE FROM shares WHERE id = $1", p);
  }
  void putCard(const std::string& email, const std::string& thingId, const std::string& card) override {
    lockAccount(email);
    Parameters p;
    p << email << thingId << card;
    query("INSERT INTO cards VALUES ($1, $2, $3) ON CONFLICT (email, thing_id) DO UPDATE SET card = excluded.card",
          p);
  }
  std::map<std::string, std::string> cards(const std::string& email) override {
    lockAccount(email);
    Parameters p;
    p << email;
    const Result r = query("SELECT thing_id, card FROM cards WHERE email = $1", p);
    std::map<std::string, std::string> result;
    for (int i = 0; i < r.rows(); ++i) result[r.text(i, 0)] = r.text(i, 1);
    return result;
  }
  std::vector<NewsRecord> news(const std::string& email, std::int64_t after) override {
    lockAccount(email);
    Parameters p;
    p << email << after;
    const Result r = query(
        "SELECT position, share_id, completion FROM news WHERE email = $1 AND position > $2 ORDER BY position", p);
    std::vector<NewsRecord> result;
    for (int i = 0; i < r.rows(); ++i) result.push_back(NewsRecord{r.integer(i, 0), r.text(i, 1), r.text(i, 2)});
    return result;
  }
  std::int64_t lastNewsPosition(const std::string& email) override {
    lockAccount(email);
    Parameters p;
    p << email;
    return query("SELECT COALESCE(MAX(position), 0) FROM news WHERE email = $1", p).integer(0, 0);
  }
  void putNews(const std::string& email, const NewsRecord& n) override {
    lockAccount(email);
    Parameters p;
    p << email << n.position << n.shareId << n.completion;
    query("INSERT INTO news VALUES ($1, $2, $3, $4)", p);
  }

  void addPresence(const std::string& report) override {
    Parameters p;
    p << report;
    query("INSERT INTO presence (report) VALUES ($1)", p);
  }
  std::vector<std::string> presenceReports() override {
    const Result r = query("SELECT report FROM presence ORDER BY id", {});
    std::vector<std::string> result;
    for (int i = 0; i < r.rows(); ++i) result.push_back(r.text(i, 0));
    return result;
  }
};

PostgresStorage::PostgresStorage(std::string connection, int connections)
    : batchCache_(std::make_unique<BatchCache>()), connectionText_(std::move(connection)), most_(std::max(1, connections)) {
  auto first = acquire();
  // Two processes starting at once make the tables one after the other.
  first->exec("BEGIN");
  try {
    first->exec("SELECT pg_advisory_xact_lock(20260302)");
    first->exec(schema);
    first->exec("COMMIT");
  } catch (...) {
    PQclear(PQexec(first->db, "ROLLBACK"));
    throw StorageError("PostgreSQL: cannot make the tables");
  }
  giveBack(std::move(first));
}

PostgresStorage::~PostgresStorage() = default;

std::unique_ptr<PostgresStorage::Connection> PostgresStorage::acquire() {
  {
    std::unique_lock lock(mutex_);
    if (waiting_.empty() && !idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return connection;
    }
    if (waiting_.empty() && open_ < most_) {
      ++open_;
    } else {
      Waiter waiter;
      waiting_.push_back(&waiter);
      waiter.turn.wait(lock, [&] { return waiter.given || waiter.mayOpen; });
      if (waiter.given) return std::move(waiter.given);
    }
  }
  return open();
}

// Opens a connection counted in open_ already.
std::unique_ptr<PostgresStorage::Connection> PostgresStorage::open() {
  auto connection = std::make_unique<Connection>();
  connection->cache = batchCache_.get();
  connection->db = PQconnectdb(connectionText_.c_str());
  if (PQstatus(connection->db) != CONNECTION_OK) {
    const std::string why = PQerrorMessage(connection->db);
    giveBack(nullptr);
    throw StorageError("PostgreSQL: cannot connect: " + why);
  }
  PQclear(PQexec(connection->db, "SET client_min_messages = warning"));
  return connection;
}

// Takes back a connection (none: one that could not be opened); the first
// waiter gets it, or leave to open another in place of a broken one.
void PostgresStorage::giveBack(std::unique_ptr<Connection> connection) {
  std::lock_guard lock(mutex_);
  if (!connection || PQstatus(connection->db) != CONNECTION_OK) {
    connection.reset();
    if (waiting_.empty()) {
      --open_;
      return;
    }
    Waiter* next = waiting_.front();
    waiting_.pop_front();
    next->mayOpen = true;
    next->turn.notify_one();
    return;
  }
  if (waiting_.empty()) {
    idle_.push_back(std::move(connection));
    return;
  }
  Waiter* next = waiting_.front();
  waiting_.pop_front();
  next->given = std::move(connection);
  next->turn.notify_one();
}

void PostgresStorage::transact(const std::function<void(Transaction&)>& work) {
  auto connection = acquire();
  connection->readUnread();
  for (int attempt = 1;; ++attempt) {
    connection->locked.clear();
    connection->ended = false;
    connection->unchecked.clear();
    connection->accountAhead.reset();
    connection->voidsAhead.reset();
    try {
      connection->pendingBegin = "BEGIN";
      work(*connection);
      connection->finish();
      giveBack(std::move(connection));
      return;
    } catch (const Conflict&) {
      connection->rollBack();
      if (attempt >= 20) {
        giveBack(std::move(connection));
        throw StorageError("PostgreSQL: a transaction kept meeting others");
      }
    } catch (...) {
      connection->rollBack();
      giveBack(std::move(connection));
      throw;
    }
  }
}

void PostgresStorage::read(const std::function<void(Transaction&)>& work) {
  auto connection = acquire();
  connection->readUnread();
  connection->reading = true;
  connection->mayReadAhead = true;
  const auto reset = [&] {
    connection->ended = false;
    connection->accountAhead.reset();
    connection->voidsAhead.reset();
    connection->ahead.reset();
    connection->deviceAhead.reset();
    connection->listingAhead.reset();
  };
  for (;;) {
    reset();
    try {
      // One snapshot for the whole transaction: what the writers, one account at a
      // time, had committed when it began.
      connection->pendingBegin = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY";
      work(*connection);
      connection->finishReading();
      break;
    } catch (const ReadPastAhead&) {
      // Ended already, with what it read ahead: read again, as it goes.
      connection->mayReadAhead = false;
    } catch (...) {
      connection->rollBack();
      connection->reading = false;
      reset();
      giveBack(std::move(connection));
      throw;
    }
  }
  connection->reading = false;
  reset();
  giveBack(std::move(connection));
}

}  // namespace sorrelby::server
