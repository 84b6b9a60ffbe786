// The journal endpoints of CloudClient and the bodies they read.

#include "core/cloud/CloudClient.h"
#include "core/values/Digest.h"

namespace sorrelby {

namespace {

struct BatchBody {
  std::int64_t seq = 0;
  std::string deviceId;
  // The bytes in standard Base64 with padding.
  std::string data;
};

void fromJSON(const JSONValue& json, BatchBody& out) {
  const JSONObject& object = json.asObject();
  out = BatchBody{required<std::int64_t>(object, "seq"), required<std::string>(object, "deviceId"),
                  required<std::string>(object, "data")};
}

struct JournalListingBody {
  std::vector<BatchBody> batches;
  std::int64_t head = 0;
  std::int64_t epoch = 0;
  std::int64_t trimmedThrough = 0;
  std::int64_t snapshotSeq = 0;
  std::vector<std::int64_t> voided;  // "void"
  std::int64_t bytesSinceSnapshot = 0;
  std::int64_t snapshotBytes = 0;
};

void fromJSON(const JSONValue& json, JournalListingBody& out) {
  const JSONObject& object = json.asObject();
  out = JournalListingBody{required<std::vector<BatchBody>>(object, "batches"),
                           required<std::int64_t>(object, "head"),
                           required<std::int64_t>(object, "epoch"),
                           required<std::int64_t>(object, "trimmedThrough"),
                           required<std::int64_t>(object, "snapshotSeq"),
                           required<std::vector<std::int64_t>>(object, "void"),
                           required<std::int64_t>(object, "bytesSinceSnapshot"),
                           required<std::int64_t>(object, "snapshotBytes")};
}

struct AppendedBody {
  std::int64_t seq = 0;
};

void fromJSON(const JSONValue& json, AppendedBody& out) {
  out = AppendedBody{required<std::int64_t>(json.asObject(), "seq")};
}

struct JournalDayBody {
  struct Snapshot {
    std::int64_t seq = 0;
    std::int64_t epoch = 0;
    std::string data;  // Base64
  };
  std::int64_t lastSeq = 0;
  std::optional<Snapshot> snapshot;
  std::vector<BatchBody> batches;
};

void fromJSON(const JSONValue& json, JournalDayBody::Snapshot& out) {
  const JSONObject& object = json.asObject();
  out = JournalDayBody::Snapshot{required<std::int64_t>(object, "seq"), required<std::int64_t>(object, "epoch"),
                                 required<std::string>(object, "data")};
}

void fromJSON(const JSONValue& json, JournalDayBody& out) {
  const JSONObject& object = json.asObject();
  out = JournalDayBody{required<std::int64_t>(object, "lastSeq"),
                       optional<JournalDayBody::Snapshot>(object, "snapshot"),
                       required<std::vector<BatchBody>>(object, "batches")};
}

// The listed batches with their bytes decoded; one unreadable text fails them all.
std::vector<JournalEntry> entriesOf(const std::vector<BatchBody>& batches) {
  std::vector<JournalEntry> entries;
  entries.reserve(batches.size());
  for (const BatchBody& batch : batches) {
    entries.push_back(JournalEntry{batch.seq, batch.deviceId, CloudAnswer::base64Bytes(batch.data)});
  }
  return entries;
}

HttpHeaders octetStreamHeaders(const std::string& bytes) {
  return {{"Content-Type", "application/octet-stream"}, {"Content-Digest", contentDigest(bytes)}};
}

}  // namespace

JournalListing CloudClient::listJournal(std::int64_t after, std::stop_token stop) const {
  HttpHeaders headers;
  if (region_) headers.emplace_back("Device-Region", *region_);
  const auto answer = send("GET", "journal", {{"after", std::to_string(after)}}, std::nullopt, std::nullopt, headers,
                           true, {200}, stop);
  const auto body = CloudAnswer::decoded<JournalListingBody>(answer);
  JournalListing listing;
  listing.entries = entriesOf(body.batches);
  listing.head = body.head;
  listing.epoch = body.epoch;
  listing.trimmedThrough = body.trimmedThrough;
  listing.snapshotSeq = body.snapshotSeq;
  listing.voided = std::set<std::int64_t>(body.voided.begin(), body.voided.end());
  listing.bytesSinceSnapshot = body.bytesSinceSnapshot;
  listing.snapshotBytes = body.snapshotBytes;
  const auto date = answer.header("Date");
  listing.serverDate = date ? parseServerDate(*date) : std::nullopt;
  return listing;
}

std::int64_t CloudClient::appendJournal(const std::string& batch, std::stop_token stop) const {
  const auto answer =
      send("POST", "journal", {}, std::nullopt, batch, octetStreamHeaders(batch), true, {200}, stop);
  return CloudAnswer::decoded<AppendedBody>(answer).seq;
}

std::optional<JournalSnapshot> CloudClient::readSnapshot(std::stop_token stop) const {
  const auto answer = send("GET", "journal/snapshot", {}, std::nullopt, std::nullopt, {}, true, {200, 204}, stop);
  if (answer.status != 200) return std::nullopt;
  const std::int64_t seq = CloudAnswer::integerHeader(answer, "Journal-Seq");
  const std::int64_t epoch = CloudAnswer::integerHeader(answer, "Journal-Epoch");
  return JournalSnapshot{seq, epoch, answer.body};
}

void CloudClient::putSnapshot(std::int64_t seq, std::int64_t epoch, const std::set<std::int64_t>& skipped,
                              const std::string& snapshot, std::stop_token stop) const {
  Query query{{"seq", std::to_string(seq)}, {"epoch", std::to_string(epoch)}};
  if (!skipped.empty()) {
    std::string list;
    for (std::int64_t n : skipped) {
      if (!list.empty()) list.push_back(',');
      list += std::to_string(n);
    }
    query.emplace_back("skipped", std::move(list));
  }
  send("PUT", "journal/snapshot", query, std::nullopt, snapshot, octetStreamHeaders(snapshot), true, {204}, stop);
}

JournalDay CloudClient::journalDay(CalendarDate day, std::stop_token stop) const {
  const auto answer =
      send("GET", "journal/days/" + day.description(), {}, std::nullopt, std::nullopt, {}, true, {200}, stop);
  const auto body = CloudAnswer::decoded<JournalDayBody>(answer);
  JournalDay result{day, body.lastSeq, std::nullopt, entriesOf(body.batches)};
  if (body.snapshot) {
    result.snapshot =
        JournalSnapshot{body.snapshot->seq, body.snapshot->epoch, CloudAnswer::base64Bytes(body.snapshot->data)};
  }
  return result;
}

}  // namespace sorrelby
