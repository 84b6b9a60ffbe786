#pragma once
// What the backup service keeps, as records, behind one interface: the rules
// (Service) read and write them inside a transaction, and a storage keeps them
// in memory, in SQLite or in PostgreSQL. A storage holds no rules of its own:
// every check, number and refusal is the service's, so that two storages answer
// every request alike.
//
// Secrets never reach a storage in the clear: passwords arrive as Argon2id
// strings, tokens, codes and sign-up references as keyed hashes (Credentials).
// An account is named by its e-mail address; times are ISO texts or seconds
// since 1970; days are day numbers (CalendarDate::dayNumber).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorrelby::server {

struct AccountRecord {
  std::string email;
  std::string passwordHash;
  std::string lang;
  std::optional<std::string> deletionScheduledAt;
  // Its last authenticated request (or sign-in), to within the service's
  // activity step; none for an account kept before this was recorded.
  std::optional<double> lastSeenAt;
  friend bool operator==(const AccountRecord&, const AccountRecord&) = default;
};

struct DeviceRecord {
  std::string id;
  std::string name;
  std::string platform;
  std::optional<std::string> region;
  std::string createdAt;
  std::optional<std::string> lastSyncAt;
  bool removed = false;
  friend bool operator==(const DeviceRecord&, const DeviceRecord&) = default;
};

struct SessionRecord {
  std::string email;
  std::string deviceId;
  bool revoked = false;
  // Its last use, to within the service's activity step; none for a session
  // kept before this was recorded.
  std::optional<double> lastUsedAt;
  friend bool operator==(const SessionRecord&, const SessionRecord&) = default;
};

struct SignupCodeRecord {
  std::string codeHash;
  std::string lang;
  double sentAt = 0;
  std::int64_t wrongAttempts = 0;
  friend bool operator==(const SignupCodeRecord&, const SignupCodeRecord&) = default;
};

struct SignupReferenceRecord {
  std::string email;
  std::string lang;
  friend bool operator==(const SignupReferenceRecord&, const SignupReferenceRecord&) = default;
};

struct LinkCodeRecord {
  std::string email;
  double madeAt = 0;
  friend bool operator==(const LinkCodeRecord&, const LinkCodeRecord&) = default;
};

// Failed attempts under one key ("login:" + address...) since windowStart.
struct AttemptRecord {
  double windowStart = 0;
  std::int64_t count = 0;
  friend bool operator==(const AttemptRecord&, const AttemptRecord&) = default;
};

struct JournalCounters {
  std::int64_t epoch = 1;
  std::int64_t trimmedThrough = 0;
  friend bool operator==(const JournalCounters&, const JournalCounters&) = default;
};

// What a journal listing tells besides its batches, read at once.
struct JournalState {
  JournalCounters counters;
  // The highest batch number, 0 when none.
  std::int64_t head = 0;
  // The last snapshot's number and size, 0 when none.
  std::int64_t snapshotSeq = 0;
  std::int64_t snapshotBytes = 0;
  // The total size of the batches above the last snapshot that are not void.
  std::int64_t bytesSinceSnapshot = 0;
  friend bool operator==(const JournalState&, const JournalState&) = default;
};

struct BatchRecord {
  std::int64_t seq = 0;
  std::string deviceId;
  std::string data;
  std::int64_t day = 0;
  friend bool operator==(const BatchRecord&, const BatchRecord&) = default;
};

struct SnapshotRecord {
  std::int64_t seq = 0;
  std::int64_t epoch = 0;
  std::set<std::int64_t> skipped;
  std::string data;
  std::int64_t day = 0;
  friend bool operator==(const SnapshotRecord&, const SnapshotRecord&) = default;
};

struct FileRecord {
  std::string name;
  std::string data;
  std::string etag;
  std::string deviceId;
  std::string updatedAt;
  friend bool operator==(const FileRecord&, const FileRecord&) = default;
};

// A file's record without its bytes, for listings.
struct FileEntry {
  std::string name;
  std::int64_t size = 0;
  std::string etag;
  std::string deviceId;
  std::string updatedAt;
  friend bool operator==(const FileEntry&, const FileEntry&) = default;
};

struct ShareRecord {
  std::string id;
  std::string email;
  std::string thingId;
  std::string recipient;
  std::string url;
  std::string createdAt;
  friend bool operator==(const ShareRecord&, const ShareRecord&) = default;
};

struct NewsRecord {
  std::int64_t position = 0;
  std::string shareId;
  // The completion as JSON text.
  std::string completion;
  friend bool operator==(const NewsRecord&, const NewsRecord&) = default;
};

// What a journal listing reads: the state, the void numbers, and the batches
// above both the position asked for and the trimmed ones, void ones too.
struct JournalListing {
  JournalState state;
  std::set<std::int64_t> voids;
  std::vector<BatchRecord> batches;
};

// The reads and writes of one transaction. A storage error (disk full, lost
// connection) is thrown as StorageError and rolls the whole transaction back.
class Transaction {
 public:
  virtual ~Transaction() = default;

  virtual std::optional<AccountRecord> account(const std::string& email) = 0;
  virtual void putAccount(const AccountRecord& account) = 0;
  // Sets lastSeenAt alone.
  virtual void touchAccount(const std::string& email, double at) = 0;
  // Erases the account and everything kept under its address: devices,
  // sessions, pending codes and sign-up references, journal, files, kept
  // copies, shares, cards and news. Attempt counts are the caller's.
  virtual void eraseAccount(const std::string& email) = 0;
  // The accounts whose deletionScheduledAt is at or before `scheduledBy`
  // (ISO texts compare as texts) or whose lastSeenAt is before `seenBefore`.
  virtual std::vector<std::string> accountsDue(const std::string& scheduledBy, double seenBefore) = 0;
  // Gives `at` as lastSeenAt and lastUsedAt to accounts and sessions without one.
  virtual void stampUnseen(double at) = 0;

  virtual std::vector<DeviceRecord> devices(const std::string& email) = 0;
  virtual std::optional<DeviceRecord> device(const std::string& email, const std::string& id) = 0;
  virtual void putDevice(const std::string& email, const DeviceRecord& device) = 0;

  // What a reading transaction reads after the session of the token it reads
  // first (and its account), for that session's account: a storage may read it in
  // the session's round trip, and end the transaction there. A hint, given before
  // the session is read: the reads still come, and a storage may read nothing ahead.
  struct ReadAhead {
    // The session's device.
    bool device = false;
    // The journal listing above this number.
    std::optional<std::int64_t> listingAfter;
  };
  virtual void readAhead(const ReadAhead&) {}

  virtual std::optional<SessionRecord> session(const std::string& tokenHash) = 0;
  virtual void putSession(const std::string& tokenHash, const SessionRecord& session) = 0;
  virtual void revokeSessions(const std::string& email, const std::string& deviceId) = 0;
  // Sets lastUsedAt alone.
  virtual void touchSession(const std::string& tokenHash, double at) = 0;
  // Erases the sessions last used before `before`; gives how many.
  virtual std::int64_t eraseSessionsUnusedBefore(double before) = 0;

  virtual std::optional<SignupCodeRecord> signupCode(const std::string& email) = 0;
  virtual void putSignupCode(const std::string& email, const SignupCodeRecord& code) = 0;
  virtual void eraseSignupCode(const std::string& email) = 0;

  virtual std::optional<SignupReferenceRecord> signupReference(const std::string& referenceHash) = 0;
  virtual void putSignupReference(const std::string& referenceHash, const SignupReferenceRecord& reference) = 0;
  virtual void eraseSignupReference(const std::string& referenceHash) = 0;

  virtual std::optional<LinkCodeRecord> linkCode(const std::string& codeHash) = 0;
  virtual void putLinkCode(const std::string& codeHash, const LinkCodeRecord& code) = 0;
  virtual void eraseLinkCode(const std::string& codeHash) = 0;

  virtual std::optional<AttemptRecord> attempts(const std::string& key) = 0;
  virtual void putAttempts(const std::string& key, const AttemptRecord& attempts) = 0;
  virtual void eraseAttempts(const std::string& key) = 0;

  // The journal: counters, batches numbered from 1, void numbers, snapshots.
  virtual JournalCounters journalCounters(const std::string& email) = 0;
  virtual void putJournalCounters(const std::string& email, const JournalCounters& counters) = 0;
  // The highest batch number, 0 when none.
  virtual std::int64_t journalHead(const std::string& email) = 0;
  // The batches numbered above `after` and at most `through`, in order, void ones too.
  virtual std::vector<BatchRecord> batches(const std::string& email, std::int64_t after, std::int64_t through) = 0;
  // Counters, head and the last snapshot's size without its bytes; a storage
  // keeps the bytes since the snapshot as it goes, rather than adding them up.
  virtual JournalState journalState(const std::string& email) = 0;
  // A storage may read them at once.
  virtual JournalListing journalListing(const std::string& email, std::int64_t after) {
    JournalListing listing{journalState(email), voidNumbers(email), {}};
    listing.batches = batches(email, std::max(after, listing.state.counters.trimmedThrough),
                              std::numeric_limits<std::int64_t>::max());
    return listing;
  }
  // The last number of a batch that arrived on or before `day`, 0 when none.
  virtual std::int64_t lastSeqOnOrBefore(const std::string& email, std::int64_t day) = 0;
  virtual void putBatch(const std::string& email, const BatchRecord& batch) = 0;
  // Puts a batch numbered one above the head and gives its number: a storage
  // may read the head and write the batch at once.
  virtual std::int64_t appendBatch(const std::string& email, const std::string& deviceId, const std::string& data,
                                   std::int64_t day) {
    const std::int64_t seq = journalHead(email) + 1;
    putBatch(email, BatchRecord{seq, deviceId, data, day});
    return seq;
  }
  // As appendBatch, as the transaction's last statement: a storage may commit
  // the transaction with it, and nothing may follow it but the transaction's end.
  virtual std::int64_t appendBatchAtEnd(const std::string& email, const std::string& deviceId,
                                        const std::string& data, std::int64_t day) {
    return appendBatch(email, deviceId, data, day);
  }
  virtual std::set<std::int64_t> voidNumbers(const std::string& email) = 0;
  virtual void addVoidNumbers(const std::string& email, const std::set<std::int64_t>& numbers) = 0;
  // The last snapshot accepted, or the last one that arrived on or before `day`.
  virtual std::optional<SnapshotRecord> lastSnapshot(const std::string& email,
                                                     std::optional<std::int64_t> onOrBeforeDay) = 0;
  virtual void putSnapshot(const std::string& email, const SnapshotRecord& snapshot) = 0;
  // Drops the batches, void numbers and snapshots (a new epoch).
  virtual void clearJournal(const std::string& email) = 0;
  // The highest journal epoch of an erased account, 0 before any was erased;
  // kept apart from every account, so that erasing one leaves it.
  virtual std::int64_t highestErasedEpoch() = 0;
  virtual void putHighestErasedEpoch(std::int64_t epoch) = 0;

  virtual std::vector<FileEntry> files(const std::string& email) = 0;
  virtual std::optional<FileRecord> file(const std::string& email, const std::string& name) = 0;
  virtual void putFile(const std::string& email, const FileRecord& file) = 0;
  virtual void eraseFile(const std::string& email, const std::string& name) = 0;
  // The day's last copy of a device's file.
  virtual std::optional<FileRecord> keptFile(const std::string& email, const std::string& deviceId,
                                             std::int64_t day) = 0;
  // The copies kept for `day`, by device id, without their bytes.
  virtual std::map<std::string, FileEntry> keptFiles(const std::string& email, std::int64_t day) = 0;
  virtual void putKeptFile(const std::string& email, const std::string& deviceId, std::int64_t day,
                           const FileRecord& file) = 0;

  virtual std::vector<ShareRecord> shares(const std::string& email) = 0;
  virtual std::optional<ShareRecord> share(const std::string& id) = 0;
  virtual void putShare(const ShareRecord& share) = 0;
  virtual void eraseShare(const std::string& id) = 0;
  virtual void putCard(const std::string& email, const std::string& thingId, const std::string& card) = 0;
  virtual std::map<std::string, std::string> cards(const std::string& email) = 0;
  // The account's news above `after`, in order of position.
  virtual std::vector<NewsRecord> news(const std::string& email, std::int64_t after) = 0;
  virtual std::int64_t lastNewsPosition(const std::string& email) = 0;
  virtual void putNews(const std::string& email, const NewsRecord& news) = 0;

  virtual void addPresence(const std::string& report) = 0;
  virtual std::vector<std::string> presenceReports() = 0;
};

class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Storage {
 public:
  virtual ~Storage() = default;
  // Runs `work` in one transaction, committed when it returns and rolled back
  // when it throws (the exception goes on). Transactions of one storage never
  // interleave their effects; a storage may run `work` again after a conflict
  // with another process, so `work` has no effect outside the transaction.
  virtual void transact(const std::function<void(Transaction&)>& work) = 0;
  // Runs `work`, which only reads, in one transaction that sees the records as
  // one moment left them; it may run alongside other transactions, and a write
  // through it throws StorageError.
  virtual void read(const std::function<void(Transaction&)>& work) { transact(work); }
};

}  // namespace sorrelby::server
