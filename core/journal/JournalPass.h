#pragma once
// The journal pass: the one exchange of a device's book with the backup
// journal. One run holds back a mass deletion the user has not agreed to,
// reads and merges every batch after the device's cursor (starting over from
// the snapshot or the journal's start when the journal moved under it), catches
// the state up with the account, sends what the state holds that the account
// lacks in size-bounded batches and reads them back, and writes a snapshot of
// the account when one is due.
//
// All or nothing: a run returns its report only when the whole pass succeeded;
// on any failure it throws (a CloudError) and the caller keeps its stored
// memory. Synchronous, for the sync worker: every storage call gets the stop
// token, and a stop ends the pass with the "network" error.

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/journal/JournalBatch.h"
#include "core/journal/JournalReport.h"
#include "core/journal/JournalSettings.h"
#include "core/journal/JournalStorage.h"
#include "core/state/GlobalState.h"

namespace sorrelby {

class JournalPass {
 public:
  // Switches that alter the pass, each a fault a journal client can make. The
  // program never sets one; they exist so that tests can show what each
  // safeguard of the pass is for.
  enum class Mistake {
    // Sends only the lines this device wrote.
    onlyOwnLines,
    // Merges the sent lines into the account instead of reading them back.
    ownBatchOutOfOrder,
    // Entries voided after they were applied cause no rebuild.
    noRebuild,
    // Never merges the account into a state that lacks some of its lines.
    behindNeverCaughtUp,
    // Never holds a mass deletion.
    nothingHeld,
    // Steps over a batch of a newer format instead of stopping.
    newerFormatSkipped,
    // Takes a changed epoch over without starting the reading again.
    epochIgnored,
  };
  static constexpr std::array<Mistake, 7> allMistakes = {
      Mistake::onlyOwnLines,        Mistake::ownBatchOutOfOrder, Mistake::noRebuild,   Mistake::behindNeverCaughtUp,
      Mistake::nothingHeld,         Mistake::newerFormatSkipped, Mistake::epochIgnored};

  // How often one reading may start over (a changed epoch, entries voided after
  // they were applied, a trimmed cursor, an unreadable entry the snapshot
  // covers) before it gives up with "journal_unreadable": a journal that keeps
  // moving would otherwise hold the pass, and all sync, for ever.
  static constexpr int maxRestarts = 16;

  // How many of the largest snapshots' worth of bytes the journal may hold past
  // its last snapshot before the pass stops appending to it (journalFull): a
  // snapshot is due long before, so only an account too large for one gets there.
  static constexpr std::int64_t maxJournalShare = 4;

  // The version of the batches this pass writes.
  static constexpr std::int64_t batchVersion = 1;

  JournalPass(std::shared_ptr<const JournalStorage> storage, std::string deviceId, JournalSettings settings,
              JournalLimits limits, std::int64_t readsVersion);

  const JournalStorage& storage() const noexcept { return *storage_; }
  const std::string& deviceId() const noexcept { return deviceId_; }
  const JournalSettings& settings() const noexcept { return settings_; }
  const JournalLimits& limits() const noexcept { return limits_; }
  // The highest batch and snapshot version this device reads.
  std::int64_t readsVersion() const noexcept { return readsVersion_; }

  std::set<Mistake> mistakes;

  // One pass over the device's book `local` from where `memory` stands. `now`
  // is written as "writtenAt" into every batch and snapshot;
  // `sendMassDeletion` sends a deletion the guard would hold. Throws
  // CloudError (the storage's, or "journal_unreadable" / "snapshot_missing"
  // with status 500) and the packing's errors; never returns a partial report.
  JournalReport run(const GlobalState& local, const JournalMemory& memory, const std::string& now,
                    bool sendMassDeletion, std::stop_token stop = {}) const;

  // The compressed batches that carry `lines`: one when it fits maxBatchBytes,
  // else the sorted line keys halved (2 and 3 of 5), each half split again while
  // too large. A single line too large goes alone, oversize, as it is: a
  // service that refuses it ("batch_too_large") stops every pass at that line
  // until the line shrinks.
  std::vector<std::string> makeBatches(const GlobalState& lines, const std::string& now) const;

  // Brings the report's state and memory up to date with the journal; returns
  // the newest listing read. Sets serverDate from its first listing when the
  // report has none yet.
  JournalListing readEntries(JournalReport& report, std::stop_token stop = {}) const;

  // Loads the stored snapshot into the report's memory and state; false when it
  // is of a newer format (needsUpdate is then set).
  bool loadSnapshot(JournalReport& report, std::stop_token stop = {}) const;

 private:
  // A batch this pass appended, with what unpack gives for its bytes: read
  // back, it needs no unpacking.
  struct SentBatch {
    std::string_view bytes;
    const JournalBatch::Unpacked* read;
  };
  JournalListing readEntries(JournalReport& report, std::stop_token stop, const SentBatch* ownBatch) const;
  std::vector<std::string> makeBatches(const GlobalState& lines, const std::string& now, std::string whole) const;

  bool has(Mistake mistake) const { return mistakes.contains(mistake); }
  JournalListing list(std::int64_t after, std::stop_token stop) const;

  std::shared_ptr<const JournalStorage> storage_;
  std::string deviceId_;
  JournalSettings settings_;
  JournalLimits limits_;
  std::int64_t readsVersion_;
};

}  // namespace sorrelby
