#include "tests/support/FakeJournal.h"

#include <algorithm>

namespace sorrelby::testing {

FakeJournal::FakeJournal(std::int64_t maxBatchBytes, std::int64_t maxSnapshotBytes)
    : maxBatchBytes_(maxBatchBytes), maxSnapshotBytes_(maxSnapshotBytes) {}

FakeJournal::Listing FakeJournal::list(std::int64_t after) const {
  Listing listing;
  listing.head = head();
  listing.epoch = epoch_;
  listing.trimmedThrough = trimmedThrough_;
  const std::optional<Snapshot> stored = snapshot();
  listing.snapshotSeq = stored ? stored->seq : 0;
  listing.snapshotBytes = stored ? std::int64_t(stored->data.size()) : 0;
  const std::int64_t from = std::max(after, trimmedThrough_);
  for (const Batch& batch : batches_) {
    const bool live = !void_.contains(batch.seq);
    if (live && batch.seq > from) listing.batches.push_back(batch);
    if (live && batch.seq > listing.snapshotSeq) listing.bytesSinceSnapshot += std::int64_t(batch.data.size());
  }
  for (std::int64_t n : void_) {
    if (n > trimmedThrough_) listing.voided.push_back(n);
  }
  return listing;
}

std::variant<std::int64_t, FakeJournal::Refusal> FakeJournal::append(const std::string& deviceId,
                                                                       const std::string& data, CalendarDate day) {
  if (std::int64_t(data.size()) > maxBatchBytes_) return Refusal{413, "batch_too_large"};
  return appendRaw(deviceId, data, day);
}

std::int64_t FakeJournal::appendRaw(const std::string& deviceId, const std::string& data, CalendarDate day) {
  batches_.push_back(Batch{head() + 1, deviceId, data, day});
  return batches_.back().seq;
}

std::optional<FakeJournal::Snapshot> FakeJournal::snapshot() const {
  if (snapshots_.empty()) return std::nullopt;
  return snapshots_.back();
}

std::optional<FakeJournal::Refusal> FakeJournal::putSnapshot(std::int64_t seq, std::int64_t epoch,
                                                             const std::set<std::int64_t>& skipped,
                                                             const std::string& data, CalendarDate day) {
  const std::int64_t storedSeq = snapshots_.empty() ? 0 : snapshots_.back().seq;
  if (epoch != epoch_ || seq <= storedSeq || seq > head()) return Refusal{409, "snapshot_stale"};
  if (std::int64_t(data.size()) > maxSnapshotBytes_) return Refusal{413, "snapshot_too_large"};
  snapshots_.push_back(Snapshot{seq, epoch, skipped, data, day});
  trimmedThrough_ = std::max(trimmedThrough_, seq);
  return std::nullopt;
}

FakeJournal::Day FakeJournal::day(CalendarDate day) const {
  Day result;
  for (const Batch& batch : batches_) {
    if (batch.day <= day) result.lastSeq = batch.seq;
  }
  for (const Snapshot& s : snapshots_) {
    if (s.day <= day) result.snapshot = s;
  }
  const std::int64_t from = result.snapshot ? result.snapshot->seq : 0;
  for (const Batch& batch : batches_) {
    if (batch.seq > from && batch.seq <= result.lastSeq && !void_.contains(batch.seq)) result.batches.push_back(batch);
  }
  return result;
}

void FakeJournal::bumpEpoch() {
  ++epoch_;
  batches_.clear();
  snapshots_.clear();
  void_.clear();
  trimmedThrough_ = 0;
}

void FakeJournal::voidNumbers(const std::set<std::int64_t>& numbers) { void_.insert(numbers.begin(), numbers.end()); }

void FakeJournal::trimThrough(std::int64_t seq) { trimmedThrough_ = std::max(trimmedThrough_, seq); }

namespace {
[[noreturn]] void refuse(const FakeJournal::Refusal& refusal) { throw CloudError(refusal.code, refusal.status); }
void checkStop(std::stop_token stop) {
  if (stop.stop_requested()) throw CloudError(std::string(CloudError::network), 0);
}
}  // namespace

JournalListing FakeJournalStorage::read(std::int64_t after, std::stop_token stop) const {
  checkStop(stop);
  const FakeJournal::Listing listing = journal_.list(after);
  JournalListing result;
  for (const auto& batch : listing.batches) result.entries.push_back({batch.seq, batch.deviceId, batch.data});
  result.head = listing.head;
  result.epoch = listing.epoch;
  result.trimmedThrough = listing.trimmedThrough;
  result.snapshotSeq = listing.snapshotSeq;
  result.voided = std::set<std::int64_t>(listing.voided.begin(), listing.voided.end());
  result.bytesSinceSnapshot = listing.bytesSinceSnapshot;
  result.snapshotBytes = listing.snapshotBytes;
  return result;
}

std::int64_t FakeJournalStorage::append(const std::string& batch, std::stop_token stop) const {
  checkStop(stop);
  const auto outcome = journal_.append(deviceId_, batch, day_);
  if (const auto* refusal = std::get_if<FakeJournal::Refusal>(&outcome)) refuse(*refusal);
  return std::get<std::int64_t>(outcome);
}

std::optional<JournalSnapshot> FakeJournalStorage::snapshot(std::stop_token stop) const {
  checkStop(stop);
  const auto stored = journal_.snapshot();
  if (!stored) return std::nullopt;
  return JournalSnapshot{stored->seq, stored->epoch, stored->data};
}

void FakeJournalStorage::putSnapshot(std::int64_t seq, std::int64_t epoch, const std::set<std::int64_t>& skipped,
                                     const std::string& data, std::stop_token stop) const {
  checkStop(stop);
  if (const auto refusal = journal_.putSnapshot(seq, epoch, skipped, data, day_)) refuse(*refusal);
}

}  // namespace sorrelby::testing
