#pragma once
// Where the journal pass reaches the backup journal: read the batches after a
// position, append a batch, read and write the snapshot. The records that cross
// the interface are plain values; every failure is a CloudError, passed through
// as the storage raises it. Synchronous, for a worker thread: each call takes a
// stop token, and a stop fails it as "network".

#include <cstdint>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "core/values/CalendarDate.h"
#include "core/values/Instant.h"

namespace sorrelby {

class JSONValue;

// One batch of the journal.
struct JournalEntry {
  std::int64_t seq = 0;
  // The device that appended it.
  std::string deviceId;
  // The batch bytes exactly as appended (a compressed journal batch).
  std::string data;

  friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

// One listing of the journal; every field as the service sent it, none computed.
struct JournalListing {
  // The batches above the asked position, in the service's order.
  std::vector<JournalEntry> entries;
  // The last batch's number.
  std::int64_t head = 0;
  std::int64_t epoch = 0;
  // Batches through this number are no longer listed.
  std::int64_t trimmedThrough = 0;
  // The number the stored snapshot covers; below 1: no snapshot.
  std::int64_t snapshotSeq = 0;
  // Numbers the service declares void (the JSON key "void").
  std::set<std::int64_t> voided;
  std::int64_t bytesSinceSnapshot = 0;
  std::int64_t snapshotBytes = 0;
  // The service's clock at the answer; absent when it carried no readable "Date".
  std::optional<Instant> serverDate;

  friend bool operator==(const JournalListing&, const JournalListing&) = default;
};

// The stored snapshot.
struct JournalSnapshot {
  // The last batch the snapshot contains.
  std::int64_t seq = 0;
  std::int64_t epoch = 0;
  // The snapshot document, in the form of a journal batch.
  std::string data;

  friend bool operator==(const JournalSnapshot&, const JournalSnapshot&) = default;
};

// The journal as it stood on one day: the snapshot to start from, when there is
// one, and the batches to apply over it, in order.
struct JournalDay {
  CalendarDate day;
  std::int64_t lastSeq = 0;
  std::optional<JournalSnapshot> snapshot;
  std::vector<JournalEntry> batches;

  friend bool operator==(const JournalDay&, const JournalDay&) = default;
};

// The sizes the service accepts, in bytes of compressed data.
struct JournalLimits {
  // The largest batch the pass may append; larger ones are split.
  std::int64_t maxBatchBytes = 0;
  // The largest snapshot the pass may write; a larger one is not written.
  std::int64_t maxSnapshotBytes = 0;

  friend bool operator==(const JournalLimits&, const JournalLimits&) = default;
};

// {"maxBatchBytes", "maxSnapshotBytes"}: both required whole numbers, no default.
void fromJSON(const JSONValue& json, JournalLimits& out);

class JournalStorage {
 public:
  virtual ~JournalStorage() = default;

  // The batches after `after`, with the journal's counters.
  virtual JournalListing read(std::int64_t after, std::stop_token stop) const = 0;
  // Appends one batch; returns the number the service gave it.
  virtual std::int64_t append(const std::string& batch, std::stop_token stop) const = 0;
  // The stored snapshot; absent when the service holds none.
  virtual std::optional<JournalSnapshot> snapshot(std::stop_token stop) const = 0;
  // Writes the snapshot covering `seq` under `epoch`, with the numbers it skipped.
  virtual void putSnapshot(std::int64_t seq, std::int64_t epoch, const std::set<std::int64_t>& skipped,
                           const std::string& data, std::stop_token stop) const = 0;
};

}  // namespace sorrelby
