#include "server/MemoryStorage.h"

#include <algorithm>

namespace sorrelby::server {

namespace {

template <typename Map, typename Key>
auto found(const Map& map, const Key& key) -> std::optional<typename Map::mapped_type> {
  const auto it = map.find(key);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

}  // namespace

struct MemoryStorage::Records : Transaction {
  struct Journal {
    JournalCounters counters;
    std::map<std::int64_t, BatchRecord> batches;
    std::set<std::int64_t> voids;
    std::vector<SnapshotRecord> snapshots;
  };
  std::map<std::string, AccountRecord> accountsByEmail;
  std::map<std::string, std::vector<DeviceRecord>> devicesByEmail;
  std::map<std::string, SessionRecord> sessions;
  std::map<std::string, SignupCodeRecord> signupCodes;
  std::map<std::string, SignupReferenceRecord> signupReferences;
  std::map<std::string, LinkCodeRecord> linkCodes;
  std::map<std::string, AttemptRecord> attemptsByKey;
  std::map<std::string, Journal> journals;
  std::int64_t erasedEpoch = 0;
  std::map<std::string, std::map<std::string, FileRecord>> filesByEmail;
  std::map<std::string, std::map<std::string, std::map<std::int64_t, FileRecord>>> kept;
  std::vector<ShareRecord> allShares;
  std::map<std::string, std::map<std::string, std::string>> cardsByEmail;
  std::map<std::string, std::vector<NewsRecord>> newsByEmail;
  std::vector<std::string> presence;

  static FileEntry entryOf(const FileRecord& file) {
    return FileEntry{file.name, std::int64_t(file.data.size()), file.etag, file.deviceId, file.updatedAt};
  }

  std::optional<AccountRecord> account(const std::string& email) override { return found(accountsByEmail, email); }
  void putAccount(const AccountRecord& a) override { accountsByEmail[a.email] = a; }
  void touchAccount(const std::string& email, double at) override {
    if (const auto it = accountsByEmail.find(email); it != accountsByEmail.end()) it->second.lastSeenAt = at;
  }
  void eraseAccount(const std::string& email) override {
    accountsByEmail.erase(email);
    devicesByEmail.erase(email);
    std::erase_if(sessions, [&](const auto& entry) { return entry.second.email == email; });
    signupCodes.erase(email);
    std::erase_if(signupReferences, [&](const auto& entry) { return entry.second.email == email; });
    std::erase_if(linkCodes, [&](const auto& entry) { return entry.second.email == email; });
    journals.erase(email);
    filesByEmail.erase(email);
    kept.erase(email);
    std::erase_if(allShares, [&](const ShareRecord& s) { return s.email == email; });
    cardsByEmail.erase(email);
    newsByEmail.erase(email);
  }
  std::vector<std::string> accountsDue(const std::string& scheduledBy, double seenBefore) override {
    std::vector<std::string> due;
    for (const auto& [email, a] : accountsByEmail) {
      if ((a.deletionScheduledAt && *a.deletionScheduledAt <= scheduledBy) || (a.lastSeenAt && *a.lastSeenAt < seenBefore)) {
        due.push_back(email);
      }
    }
    return due;
  }
  void stampUnseen(double at) override {
    for (auto& [email, a] : accountsByEmail) {
      if (!a.lastSeenAt) a.lastSeenAt = at;
    }
    for (auto& [hash, s] : sessions) {
      if (!s.lastUsedAt) s.lastUsedAt = at;
    }
  }

  std::vector<DeviceRecord> devices(const std::string& email) override {
    return found(devicesByEmail, email).value_or(std::vector<DeviceRecord>{});
  }
  std::optional<DeviceRecord> device(const std::string& email, const std::string& id) override {
    for (const DeviceRecord& d : devicesByEmail[email]) {
      if (d.id == id) return d;
    }
    return std::nullopt;
  }
  void putDevice(const std::string& email, const DeviceRecord& device) override {
    auto& list = devicesByEmail[email];
    for (DeviceRecord& d : list) {
      if (d.id == device.id) {
        d = device;
        return;
      }
    }
    list.push_back(device);
  }

  std::optional<SessionRecord> session(const std::string& tokenHash) override { return found(sessions, tokenHash); }
  void putSession(const std::string& tokenHash, const SessionRecord& s) override { sessions[tokenHash] = s; }
  void revokeSessions(const std::string& email, const std::string& deviceId) override {
    for (auto& [hash, s] : sessions) {
      if (s.email == email && s.deviceId == deviceId) s.revoked = true;
    }
  }
  void touchSession(const std::string& tokenHash, double at) override {
    if (const auto it = sessions.find(tokenHash); it != sessions.end()) it->second.lastUsedAt = at;
  }
  std::int64_t eraseSessionsUnusedBefore(double before) override {
    return std::int64_t(
        std::erase_if(sessions, [&](const auto& entry) { return entry.second.lastUsedAt && *entry.second.lastUsedAt < before; }));
  }

  std::optional<SignupCodeRecord> signupCode(const std::string& email) override { return found(signupCodes, email); }
  void putSignupCode(const std::string& email, const SignupCodeRecord& c) override { signupCodes[email] = c; }
  void eraseSignupCode(const std::string& email) override { signupCodes.erase(email); }

  std::optional<SignupReferenceRecord> signupReference(const std::string& hash) override {
    return found(signupReferences, hash);
  }
  void putSignupReference(const std::string& hash, const SignupReferenceRecord& r) override {
    signupReferences[hash] = r;
  }
  void eraseSignupReference(const std::string& hash) override { signupReferences.erase(hash); }

  std::optional<LinkCodeRecord> linkCode(const std::string& hash) override { return found(linkCodes, hash); }
  void putLinkCode(const std::string& hash, const LinkCodeRecord& c) override { linkCodes[hash] = c; }
  void eraseLinkCode(const std::string& hash) override { linkCodes.erase(hash); }

  std::optional<AttemptRecord> attempts(const std::string& key) override { return found(attemptsByKey, key); }
  void putAttempts(const std::string& key, const AttemptRecord& a) override { attemptsByKey[key] = a; }
  void eraseAttempts(const std::string& key) override { attemptsByKey.erase(key); }

  JournalCounters journalCounters(const std::string& email) override { return journals[email].counters; }
  void putJournalCounters(const std::string& email, const JournalCounters& c) override {
    journals[email].counters = c;
  }
  std::int64_t journalHead(const std::string& email) override {
    const auto& batches = journals[email].batches;
    return batches.empty() ? 0 : batches.rbegin()->first;
  }
  std::vector<BatchRecord> batches(const std::string& email, std::int64_t after, std::int64_t through) override {
    std::vector<BatchRecord> result;
    const auto& all = journals[email].batches;
    for (auto it = all.upper_bound(after); it != all.end() && it->first <= through; ++it) result.push_back(it->second);
    return result;
  }
  JournalState journalState(const std::string& email) override {
    const Journal& journal = journals[email];
    JournalState state{journal.counters, journalHead(email), 0, 0, 0};
    for (const SnapshotRecord& s : journal.snapshots) {
      if (s.seq < state.snapshotSeq) continue;
      state.snapshotSeq = s.seq;
      state.snapshotBytes = std::int64_t(s.data.size());
    }
    for (auto it = journal.batches.upper_bound(state.snapshotSeq); it != journal.batches.end(); ++it) {
      if (!journal.voids.contains(it->first)) state.bytesSinceSnapshot += std::int64_t(it->second.data.size());
    }
    return state;
  }
  std::int64_t lastSeqOnOrBefore(const std::string& email, std::int64_t day) override {
    std::int64_t last = 0;
    for (const auto& [seq, batch] : journals[email].batches) {
      if (batch.day <= day) last = seq;
    }
    return last;
  }
  void putBatch(const std::string& email, const BatchRecord& batch) override {
    journals[email].batches[batch.seq] = batch;
  }
  std::set<std::int64_t> voidNumbers(const std::string& email) override { return journals[email].voids; }
  void addVoidNumbers(const std::string& email, const std::set<std::int64_t>& numbers) override {
    journals[email].voids.insert(numbers.begin(), numbers.end());
  }
  std::optional<SnapshotRecord> lastSnapshot(const std::string& email, std::optional<std::int64_t> day) override {
    std::optional<SnapshotRecord> last;
    for (const SnapshotRecord& s : journals[email].snapshots) {
      if (!day || s.day <= *day) last = s;
    }
    return last;
  }
  void putSnapshot(const std::string& email, const SnapshotRecord& s) override {
    journals[email].snapshots.push_back(s);
  }
  void clearJournal(const std::string& email) override {
    Journal& journal = journals[email];
    journal.batches.clear();
    journal.voids.clear();
    journal.snapshots.clear();
  }
  std::int64_t highestErasedEpoch() override { return erasedEpoch; }
  void putHighestErasedEpoch(std::int64_t epoch) override { erasedEpoch = epoch; }

  std::vector<FileEntry> files(const std::string& email) override {
    std::vector<FileEntry> result;
    for (const auto& [name, file] : filesByEmail[email]) result.push_back(entryOf(file));
    return result;
  }
  std::optional<FileRecord> file(const std::string& email, const std::string& name) override {
    return found(filesByEmail[email], name);
  }
  void putFile(const std::string& email, const FileRecord& f) override { filesByEmail[email][f.name] = f; }
  void eraseFile(const std::string& email, const std::string& name) override { filesByEmail[email].erase(name); }
  std::optional<FileRecord> keptFile(const std::string& email, const std::string& deviceId, std::int64_t day) override {
    return found(kept[email][deviceId], day);
  }
  std::map<std::string, FileEntry> keptFiles(const std::string& email, std::int64_t day) override {
    std::map<std::string, FileEntry> result;
    for (const auto& [deviceId, days] : kept[email]) {
      if (const auto copy = days.find(day); copy != days.end()) result[deviceId] = entryOf(copy->second);
    }
    return result;
  }
  void putKeptFile(const std::string& email, const std::string& deviceId, std::int64_t day,
                   const FileRecord& f) override {
    kept[email][deviceId][day] = f;
  }

  std::vector<ShareRecord> shares(const std::string& email) override {
    std::vector<ShareRecord> result;
    for (const ShareRecord& s : allShares) {
      if (s.email == email) result.push_back(s);
    }
    return result;
  }
  std::optional<ShareRecord> share(const std::string& id) override {
    for (const ShareRecord& s : allShares) {
      if (s.id == id) return s;
    }
    return std::nullopt;
  }
  void putShare(const ShareRecord& share) override {
    eraseShare(share.id);
    allShares.push_back(share);
  }
  void eraseShare(const std::string& id) override {
    std::erase_if(allShares, [&](const ShareRecord& s) { return s.id == id; });
  }
  void putCard(const std::string& email, const std::string& thingId, const std::string& card) override {
    cardsByEmail[email][thingId] = card;
  }
  std::map<std::string, std::string> cards(const std::string& email) override { return cardsByEmail[email]; }
  std::vector<NewsRecord> news(const std::string& email, std::int64_t after) override {
    std::vector<NewsRecord> result;
    for (const NewsRecord& n : newsByEmail[email]) {
      if (n.position > after) result.push_back(n);
    }
    return result;
  }
  std::int64_t lastNewsPosition(const std::string& email) override {
    const auto& all = newsByEmail[email];
    return all.empty() ? 0 : all.back().position;
  }
  void putNews(const std::string& email, const NewsRecord& n) override { newsByEmail[email].push_back(n); }

  void addPresence(const std::string& report) override { presence.push_back(report); }
  std::vector<std::string> presenceReports() override { return presence; }
};

MemoryStorage::MemoryStorage() : records_(std::make_unique<Records>()) {}
MemoryStorage::~MemoryStorage() = default;

void MemoryStorage::transact(const std::function<void(Transaction&)>& work) {
  std::lock_guard lock(mutex_);
  work(*records_);
}

}  // namespace sorrelby::server
