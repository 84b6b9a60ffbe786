#include "core/journal/JournalPass.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <stdexcept>
#include <variant>

#include "core/journal/BookLines.h"
#include "core/journal/JournalBatch.h"
#include "core/journal/LineBounds.h"
#include "core/journal/MassDeletion.h"
#include "core/journal/RecordKeys.h"
#include "core/journal/StateTables.h"
#include "core/journal/TableDiff.h"
#include "core/merge/Merge.h"
#include "core/values/CloudError.h"
#include "core/values/JSONValue.h"

namespace sorrelby {

namespace {

constexpr std::int64_t journalFailureStatus = 500;

CloudError journalUnreadable() { return CloudError("journal_unreadable", journalFailureStatus); }
CloudError snapshotMissing() { return CloudError("snapshot_missing", journalFailureStatus); }

// A stop ends the pass as a request that did not complete.
void throwIfStopped(const std::stop_token& stop) {
  if (stop.stop_requested()) throw CloudError(std::string(CloudError::network), 0);
}

// The journal's start for a memory: nothing read, under the listing's epoch.
void resetMemory(JournalMemory& memory, std::int64_t epoch) {
  memory = JournalMemory();
  memory.epoch = epoch;
}

// Entries the device applied that the listing now declares void: numbers in
// (base, cursor] it has not already stepped over.
bool voidedAfterApplying(const JournalListing& listing, const JournalMemory& memory) {
  return std::any_of(listing.voided.begin(), listing.voided.end(), [&](std::int64_t number) {
    return memory.base < number && number <= memory.cursor && !memory.skipped.contains(number);
  });
}

// Whether keys of the account stand in the state: under a record's key, the
// record, a carried row or a tombstone; under a tombstone's key, either. The
// set of all the state's keys is made only when a key is looked for among
// other lines than its own table's.
class KeysOfState {
 public:
  explicit KeysOfState(const GlobalState& state) : state_(state) {}

  // A record of the account's typed table `table` that the state lacks there.
  bool holdsRecordKey(std::string_view table, const std::string& id) {
    const OpaqueTable* carried = state_.opaque.lookup(table);
    return (carried != nullptr && carried->contains(id)) || holdsKey(GlobalState::tombstoneKey(table, id));
  }
  // A tombstone of the account that the state lacks.
  bool holdsTombstoneKey(const std::string& key) {
    const auto parts = std::string_view(key).find('/');
    return (parts != std::string::npos &&
            holdsRecord(std::string_view(key).substr(0, parts), std::string_view(key).substr(parts + 1))) ||
           holdsKey(key);
  }
  // Whether the state holds some key of each carried row of the account.
  bool holdsCarriedKeysOf(const GlobalState& account) {
    for (const auto& [table, rows] : account.opaque) {
      for (const auto& row : rows) {
        if (!holdsRecord(table, row.first) && !holdsKey(GlobalState::tombstoneKey(table, row.first))) return false;
      }
    }
    return true;
  }

 private:
  bool holdsKey(const std::string& key) {
    if (state_.tombstones.contains(key)) return true;
    if (!allKeys_) {
      allKeys_ = recordKeys(state_);
      for (const auto& row : state_.tombstones) allKeys_->insert(row.first);
    }
    return allKeys_->contains(key);
  }
  bool holdsRecord(std::string_view table, std::string_view id) const {
    bool found = false;
    detail::forEachTableMember([&](std::string_view name, auto member) {
      if (name == table) found = (state_.*member).contains(id);
    });
    const OpaqueTable* carried = state_.opaque.lookup(table);
    return found || (carried != nullptr && carried->contains(id));
  }

  const GlobalState& state_;
  std::optional<std::set<std::string>> allKeys_;
};

// What the state holds that the account lacks or holds otherwise, and whether
// the account holds a key (a record's, a carried row's or a tombstone's) under
// which the state holds nothing: one side-by-side walk of the two finds both.
struct Unsent {
  GlobalState lines;
  bool behind = false;
};
Unsent unsentAndBehind(const GlobalState& state, const GlobalState& account) {
  KeysOfState keys(state);
  Unsent found;
  found.lines = unsent(state, account, [&](std::string_view table, const std::string& id) {
    found.behind = table.empty() ? !keys.holdsTombstoneKey(id) : !keys.holdsRecordKey(table, id);
    return !found.behind;
  });
  found.behind = found.behind || !keys.holdsCarriedKeysOf(account);
  return found;
}

// Removes from `lines` those that every reader of a batch would refuse
// (LineBounds): sent, they would come back refused on every pass and be sent
// again. Gives their keys, in key order.
std::vector<std::string> withoutLinesBeyondBounds(GlobalState& lines) {
  if (lines.isEmpty()) return {};
  // As a reader sees them: the state object's text, read back.
  std::string text;
  appendJSONText(text, lines);
  JSONValue json = JSONValue::parse(text);
  std::vector<std::string> beyond = LineBounds::removeRowsBeyondBounds(json);
  if (beyond.empty()) return beyond;
  std::set<std::string> kept;
  for (std::string& key : sortedLineKeys(lines)) kept.insert(std::move(key));
  for (const std::string& key : beyond) kept.erase(key);
  lines = subset(lines, kept);
  std::sort(beyond.begin(), beyond.end());
  beyond.erase(std::unique(beyond.begin(), beyond.end()), beyond.end());
  return beyond;
}

}  // namespace

JournalPass::JournalPass(std::shared_ptr<const JournalStorage> storage, std::string deviceId, JournalSettings settings,
                         JournalLimits limits, std::int64_t readsVersion)
    : storage_(std::move(storage)),
      deviceId_(std::move(deviceId)),
      settings_(settings),
      limits_(limits),
      readsVersion_(readsVersion) {
  if (!storage_) throw std::invalid_argument("a journal pass needs a storage");
}

JournalListing JournalPass::list(std::int64_t after, std::stop_token stop) const {
  throwIfStopped(stop);
  return storage_->read(after, stop);
}

JournalReport JournalPass::run(const GlobalState& local, const JournalMemory& memory, const std::string& now,
                               bool sendMassDeletion, std::stop_token stop) const {
  JournalReport report(local, memory);

  // A device that never read the journal has no account to compare with.
  if (!sendMassDeletion && !has(Mistake::nothingHeld) && memory.epoch != 0) {
    if (std::optional<MassDeletion> held = MassDeletion::check(local, memory.account, settings_)) {
      report.massDeletion = std::move(held);
      return report;
    }
  }

  JournalListing listing = readEntries(report, stop);
  if (report.needsUpdate) return report;

  Unsent found = unsentAndBehind(report.state, report.memory.account);
  if (!has(Mistake::behindNeverCaughtUp) && found.behind) {
    report.state = Merge::merge({report.state, report.memory.account});
    report.caughtUp = true;
    found.lines = unsent(report.state, report.memory.account);
  }

  GlobalState lines = std::move(found.lines);
  if (has(Mistake::onlyOwnLines)) lines = ownLines(lines, deviceId_);
  // The lines' document, written and read once: for the bounds, the packing
  // and the reading back. Lines beyond the bounds take the longer way.
  std::optional<JournalBatch::Draft> draft;
  if (!lines.isEmpty()) draft = JournalBatch::Draft::of(lines, deviceId_, now, batchVersion);
  if (draft && !draft->beyondBounds().empty()) draft.reset();
  report.keptLocal = draft ? std::vector<std::string>() : withoutLinesBeyondBounds(lines);
  const std::int64_t count = lineCount(lines);
  report.journalFull =
      count >= 1 && listing.bytesSinceSnapshot > maxJournalShare * std::max<std::int64_t>(limits_.maxSnapshotBytes, 0);
  if (count >= 1 && !report.journalFull) {
    report.sent = count;
    const std::vector<std::string> batches =
        draft ? makeBatches(lines, now, draft->pack()) : makeBatches(lines, now);
    for (const std::string& batch : batches) {
      throwIfStopped(stop);
      storage_->append(batch, stop);  // its number is not used: the cursor moves when the batch is read back
      ++report.sentBatches;
    }
    if (has(Mistake::ownBatchOutOfOrder)) {
      report.memory.account = Merge::apply(lines, report.memory.account);
    } else {
      // A batch that carries all the lines reads back as the draft reads.
      std::optional<JournalBatch::Unpacked> read;
      if (draft && batches.size() == 1) read = std::move(*draft).unpacked(batches.front(), readsVersion_);
      draft.reset();
      std::optional<SentBatch> sent;
      if (read) sent = SentBatch{batches.front(), &*read};
      listing = readEntries(report, stop, sent ? &*sent : nullptr);
      if (report.needsUpdate) return report;
    }
  }

  const JournalMemory& after = report.memory;
  const bool due =
      after.cursor == listing.head && listing.bytesSinceSnapshot >= 1 &&
      (listing.snapshotSeq < 1 ? listing.bytesSinceSnapshot >= settings_.snapshotAfterBytes
                               : settings_.snapshotAfterShare * static_cast<double>(listing.snapshotBytes) <=
                                     static_cast<double>(listing.bytesSinceSnapshot));
  if (!due) return report;
  const std::string snapshot = JournalBatch::pack(after.account, deviceId_, now, after.version);
  // Too large for the service: not written, so the journal is not trimmed while the account stays this large.
  if (static_cast<std::int64_t>(snapshot.size()) > limits_.maxSnapshotBytes) {
    report.snapshotTooLarge = true;
    return report;
  }
  throwIfStopped(stop);
  try {
    storage_->putSnapshot(after.cursor, after.epoch, after.skipped, snapshot, stop);
    report.wroteSnapshot = true;
  } catch (const CloudError& error) {
    // The service holds a newer snapshot, or the journal moved on: nothing is lost.
    if (error.code() != "snapshot_stale") throw;
  }
  return report;
}

std::vector<std::string> JournalPass::makeBatches(const GlobalState& lines, const std::string& now) const {
  return makeBatches(lines, now, JournalBatch::pack(lines, deviceId_, now, batchVersion));
}

// The same, with the lines already packed whole.
std::vector<std::string> JournalPass::makeBatches(const GlobalState& lines, const std::string& now,
                                                  std::string whole) const {
  if (static_cast<std::int64_t>(whole.size()) <= limits_.maxBatchBytes) return {std::move(whole)};
  const std::vector<std::string> keys = sortedLineKeys(lines);
  if (keys.size() < 2) return {std::move(whole)};
  const std::size_t half = keys.size() / 2;
  std::vector<std::string> batches = makeBatches(subset(lines, keys, 0, half), now);
  std::vector<std::string> second = makeBatches(subset(lines, keys, half, keys.size()), now);
  batches.insert(batches.end(), std::make_move_iterator(second.begin()), std::make_move_iterator(second.end()));
  return batches;
}

JournalListing JournalPass::readEntries(JournalReport& report, std::stop_token stop) const {
  return readEntries(report, std::move(stop), nullptr);
}

JournalListing JournalPass::readEntries(JournalReport& report, std::stop_token stop, const SentBatch* ownBatch) const {
  JournalMemory& memory = report.memory;
  std::int64_t asked = memory.cursor;
  JournalListing listing = list(asked, stop);
  if (!report.serverDate) report.serverDate = listing.serverDate;

  int restarts = 0;
  const auto startOver = [&] {
    if (++restarts > maxRestarts) throw journalUnreadable();
    asked = memory.cursor;
    listing = list(asked, stop);
  };
  // What the device had read is kept in its state before the memory forgets it.
  const auto forgetAccount = [&] {
    report.state = Merge::merge({report.state, memory.account});
    resetMemory(memory, listing.epoch);
  };

  for (;;) {
    if (listing.epoch != memory.epoch) {
      if (has(Mistake::epochIgnored)) {
        memory.epoch = listing.epoch;
      } else {
        if (asked > 0) report.rebuilt = true;
        forgetAccount();
        startOver();
        continue;
      }
    }

    if (!has(Mistake::noRebuild) && voidedAfterApplying(listing, memory)) {
      if (memory.cursor > 0) report.rebuilt = true;
      forgetAccount();
      if (listing.snapshotSeq >= 1 && !loadSnapshot(report, stop)) return listing;
      startOver();
      continue;
    }

    if (memory.cursor < listing.trimmedThrough) {
      if (!loadSnapshot(report, stop)) return listing;
      startOver();
      continue;
    }

    std::optional<std::int64_t> failed;
    for (const JournalEntry& entry : listing.entries) {
      if (listing.voided.contains(entry.seq)) {
        memory.cursor = entry.seq;
        memory.skipped.insert(entry.seq);
        continue;
      }
      throwIfStopped(stop);
      JournalBatch::Unpacked unpacked = ownBatch != nullptr && entry.data == ownBatch->bytes
                                            ? *ownBatch->read
                                            : JournalBatch::unpack(entry.data, readsVersion_);
      if (const SyncSkip* skip = std::get_if<SyncSkip>(&unpacked)) {
        if (skip->skipCase() != SyncSkip::Case::newerFormat) {
          failed = entry.seq;
          break;
        }
        if (!has(Mistake::newerFormatSkipped)) {
          report.needsUpdate = true;
          return listing;
        }
        memory.cursor = entry.seq;
        continue;
      }
      const JournalBatch::Contents& batch = std::get<JournalBatch::Contents>(unpacked);
      report.refusedRows.insert(report.refusedRows.end(), batch.refusedRows.begin(), batch.refusedRows.end());
      GlobalState account = Merge::apply(batch.state, memory.account);
      report.state = Merge::apply(batch.state, report.state);
      // Tombstones the merge itself made (a second open occurrence closed) that
      // neither the batch nor the account held reach the state too.
      GlobalState arisen;
      detail::diffTables(
          account.tombstones, memory.account.tombstones,
          [&](const std::string& key, const Tombstone& tombstone) {
            const Tombstone* sent = batch.state.tombstones.lookup(key);
            if (sent == nullptr || !(*sent == tombstone)) arisen.tombstones.set(key, tombstone);
          },
          [](const std::string&) {});
      if (!arisen.tombstones.empty()) report.state = Merge::apply(arisen, report.state);
      memory.account = std::move(account);
      memory.version = std::max(memory.version, batch.version);
      memory.cursor = entry.seq;
      ++report.read;
    }

    if (!failed) return listing;
    if (listing.snapshotSeq < *failed) throw journalUnreadable();
    if (!loadSnapshot(report, stop)) return listing;
    startOver();
  }
}

bool JournalPass::loadSnapshot(JournalReport& report, std::stop_token stop) const {
  JournalMemory& memory = report.memory;
  throwIfStopped(stop);
  const std::optional<JournalSnapshot> snapshot = storage_->snapshot(stop);
  if (!snapshot || memory.cursor >= snapshot->seq) throw snapshotMissing();
  JournalBatch::Unpacked unpacked = JournalBatch::unpack(snapshot->data, readsVersion_);
  if (const SyncSkip* skip = std::get_if<SyncSkip>(&unpacked)) {
    if (skip->skipCase() != SyncSkip::Case::newerFormat) throw journalUnreadable();
    report.needsUpdate = true;
    return false;
  }
  JournalBatch::Contents& contents = std::get<JournalBatch::Contents>(unpacked);
  report.refusedRows.insert(report.refusedRows.end(), contents.refusedRows.begin(), contents.refusedRows.end());
  report.state = Merge::merge({report.state, contents.state});
  memory.account = std::move(contents.state);
  memory.cursor = memory.base = snapshot->seq;
  memory.version = contents.version;
  std::erase_if(memory.skipped, [&](std::int64_t number) { return number <= snapshot->seq; });
  report.loadedSnapshot = true;
  return true;
}

}  // namespace sorrelby
