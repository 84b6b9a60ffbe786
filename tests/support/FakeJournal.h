#pragma once
// The journal rules of the fake backup service, on their own: no HTTP, no tokens.
// One journal per account. Numbers start at 1, one per append; the epoch starts
// at 1, never 0 (a device's memory holds epoch 0 for "never read"). Batches and
// snapshots are kept with the day they arrived, for the journal days.
//
//   listing after n   the batches above both n and trimmedThrough that are not void,
//                     in order; `void` the void numbers above trimmedThrough;
//                     `head` the last number (0 when empty); `snapshotSeq` 0
//                     without a snapshot; `bytesSinceSnapshot` the bytes of the
//                     live batches above it; `snapshotBytes` the snapshot's size
//   append            at most maxBatchBytes, else 413 "batch_too_large"
//   snapshot write    409 "snapshot_stale" when its epoch is not the journal's, its
//                     number is not above the stored snapshot's, or is above head;
//                     413 "snapshot_too_large" above maxSnapshotBytes; an accepted
//                     one is kept with its skipped set and trims the listing
//                     through its number
//   day D             that day's last number, the last snapshot written on or
//                     before D, and the live batches after it through that number

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "core/journal/JournalStorage.h"
#include "core/values/CalendarDate.h"
#include "core/values/CloudError.h"

namespace sorrelby::testing {

class FakeJournal {
 public:
  struct Batch {
    std::int64_t seq = 0;
    std::string deviceId;
    std::string data;
    CalendarDate day;
  };
  struct Snapshot {
    std::int64_t seq = 0;
    std::int64_t epoch = 0;
    std::set<std::int64_t> skipped;
    std::string data;
    CalendarDate day;
  };
  struct Listing {
    std::vector<Batch> batches;
    std::int64_t head = 0;
    std::int64_t epoch = 0;
    std::int64_t trimmedThrough = 0;
    std::int64_t snapshotSeq = 0;
    std::vector<std::int64_t> voided;
    std::int64_t bytesSinceSnapshot = 0;
    std::int64_t snapshotBytes = 0;
  };
  struct Day {
    std::int64_t lastSeq = 0;
    std::optional<Snapshot> snapshot;
    std::vector<Batch> batches;
  };
  // A refusal: the answer's status and the error code it carries.
  struct Refusal {
    std::int64_t status = 0;
    std::string code;
    friend bool operator==(const Refusal&, const Refusal&) = default;
  };

  FakeJournal(std::int64_t maxBatchBytes, std::int64_t maxSnapshotBytes);

  Listing list(std::int64_t after) const;
  // The batch's number, or the refusal.
  std::variant<std::int64_t, Refusal> append(const std::string& deviceId, const std::string& data, CalendarDate day);
  std::optional<Snapshot> snapshot() const;
  std::optional<Refusal> putSnapshot(std::int64_t seq, std::int64_t epoch, const std::set<std::int64_t>& skipped,
                                     const std::string& data, CalendarDate day);
  Day day(CalendarDate day) const;

  std::int64_t epoch() const noexcept { return epoch_; }
  std::int64_t head() const noexcept { return batches_.empty() ? 0 : batches_.back().seq; }

  // Test hooks.
  // A new epoch: the journal starts over, empty, without a snapshot.
  void bumpEpoch();
  void voidNumbers(const std::set<std::int64_t>& numbers);
  void trimThrough(std::int64_t seq);
  // Appends without the size rule (an unreadable or newer-format batch).
  std::int64_t appendRaw(const std::string& deviceId, const std::string& data, CalendarDate day);

 private:
  std::int64_t maxBatchBytes_;
  std::int64_t maxSnapshotBytes_;
  std::int64_t epoch_ = 1;
  std::vector<Batch> batches_;
  std::vector<Snapshot> snapshots_;  // every accepted one, the last is the stored one
  std::set<std::int64_t> void_;
  std::int64_t trimmedThrough_ = 0;
};

// The journal storage over a fake journal, appending as one device: the journal
// tests run against it without HTTP. A refusal becomes the CloudError the client
// would raise; `day` is the day batches and snapshots arrive on.
class FakeJournalStorage : public JournalStorage {
 public:
  FakeJournalStorage(FakeJournal& journal, std::string deviceId, CalendarDate day)
      : journal_(journal), deviceId_(std::move(deviceId)), day_(day) {}

  JournalListing read(std::int64_t after, std::stop_token stop) const override;
  std::int64_t append(const std::string& batch, std::stop_token stop) const override;
  std::optional<JournalSnapshot> snapshot(std::stop_token stop) const override;
  void putSnapshot(std::int64_t seq, std::int64_t epoch, const std::set<std::int64_t>& skipped, const std::string& data,
                   std::stop_token stop) const override;

 private:
  FakeJournal& journal_;
  std::string deviceId_;
  CalendarDate day_;
};

}  // namespace sorrelby::testing
