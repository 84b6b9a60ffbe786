#include "core/sync/SyncPass.h"

#include <algorithm>
#include <new>
#include <utility>

#include "core/merge/Merge.h"
#include "core/values/CloudError.h"
#include "core/values/Digest.h"
#include "core/values/JSONCoding.h"
#include "core/values/JSONValue.h"

namespace sorrelby {

JSONValue toJSON(const SyncMemory& memory) {
  JSONObject object;
  put(object, "merged", memory.merged);
  put(object, "ownEtag", memory.ownEtag);
  put(object, "writtenDigest", memory.writtenDigest);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, SyncMemory& out) {
  const JSONObject& object = json.asObject();
  SyncMemory memory;
  memory.merged = required<std::map<std::string, std::string>>(object, "merged");
  memory.ownEtag = optional<std::string>(object, "ownEtag");
  memory.writtenDigest = optional<std::string>(object, "writtenDigest");
  out = std::move(memory);
}

SyncPass::SyncPass(std::shared_ptr<const FileStorage> storage, std::string deviceId)
    : storage_(std::move(storage)), deviceId_(std::move(deviceId)) {}

std::string SyncPass::fileName(std::string_view deviceId) { return "devices/" + std::string(deviceId) + ".bin"; }

SyncPass::Unpacked SyncPass::unpack(std::string_view bytes, std::string_view name) {
  // The name test comes before the version's: a newer file under a wrong name
  // is undecodable. As from the journal, a row beyond the bounds of a line is
  // never taken in.
  auto unpacked = JournalBatch::unpackFile(bytes, DeviceFile::currentVersion, [name](const JSONObject& header) {
    return fileName(required<std::string>(header, "deviceId")) == name;
  });
  if (SyncSkip* skip = std::get_if<SyncSkip>(&unpacked)) return *skip;
  return std::move(std::get<JournalBatch::UnpackedFile>(unpacked).file);
}

std::string SyncPass::stateDigest(const GlobalState& state) {
  std::string text;
  appendJSONText(text, state);
  const Sha256Digest digest = Sha256::hash(text);
  return hexText(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

namespace {

const std::string* findIn(const std::map<std::string, std::string>& map, const std::string& key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

}  // namespace

SyncReport SyncPass::run(const GlobalState& local, const SyncMemory& memory, const std::string& now,
                         std::stop_token stop) const {
  SyncReport report;
  report.state = local;
  report.memory = memory;
  const std::string own = fileName(deviceId_);
  std::optional<std::string> expectedOwn = memory.ownEtag;
  FileListing listing;

  for (int attempt = 1;; ++attempt) {
    listing = storage_->listFiles(stop);
    report.serverDate = listing.serverDate;
    std::vector<GlobalState> states{report.state};
    std::optional<std::string> currentOwn;
    for (const FileEntry& entry : listing.files) {
      if (entry.name == own) {
        currentOwn = entry.etag;
        break;
      }
    }
    std::optional<std::string> ownDigest;

    for (const FileEntry& entry : listing.files) {
      const bool isOwn = entry.name == own;
      const std::string* known =
          isOwn ? (expectedOwn ? &*expectedOwn : nullptr) : findIn(report.memory.merged, entry.name);
      if (known != nullptr && *known == entry.etag) continue;
      StoredFile file = storage_->readFile(entry.name, stop);
      if (isOwn) currentOwn = file.etag;
      Unpacked unpacked = unpack(file.data, entry.name);
      if (const SyncSkip* skip = std::get_if<SyncSkip>(&unpacked)) {
        // Not remembered as merged: every later pass reads it again until it unpacks.
        report.skipped.insert_or_assign(entry.name, *skip);
        continue;
      }
      GlobalState& state = std::get<DeviceFile>(unpacked).state;
      if (isOwn) {
        ownDigest = stateDigest(state);
      } else {
        report.memory.merged.insert_or_assign(entry.name, std::move(file.etag));
      }
      states.push_back(std::move(state));
      report.read.push_back(entry.name);
      report.skipped.erase(entry.name);
    }

    report.state = Merge::merge(states);
    const std::string passDigest = stateDigest(report.state);

    if (ownDigest && *ownDigest == passDigest) {
      // The own file already holds the merged state: adopt it.
      report.memory.ownEtag = currentOwn;
      report.memory.writtenDigest = passDigest;
      break;
    }
    if (memory.writtenDigest == passDigest && currentOwn && currentOwn == expectedOwn) {
      // The own file is as this device left it, and holds this state.
      break;
    }
    const std::string bytes = DeviceFile(deviceId_, now, report.state).compressed();
    try {
      const FileEntry written = storage_->writeFile(own, bytes, currentOwn, stop);
      report.memory.ownEtag = written.etag;
      report.memory.writtenDigest = passDigest;
      report.wrote = true;
      break;
    } catch (const CloudError& error) {
      if (error.code() != "etag_mismatch" || attempt >= maxAttempts) throw;
      // Lost a race: list again, and read the own file whatever its tag.
      report.memory.ownEtag.reset();
      expectedOwn.reset();
    }
  }

  for (const FileEntry& entry : listing.files) {
    if (!entry.deviceRemoved || entry.name == own) continue;
    const std::string* merged = findIn(report.memory.merged, entry.name);
    if (merged == nullptr || *merged != entry.etag) continue;
    try {
      storage_->deleteFile(entry.name, entry.etag, stop);
      report.removed.push_back(entry.name);
    } catch (const CloudError&) {
      // Left for the next pass: the file stays listed and its tag stays merged.
    }
  }

  // Only files still listed, and not removed just now, stay remembered.
  std::map<std::string, std::string> kept;
  for (const FileEntry& entry : listing.files) {
    const std::string* merged = findIn(report.memory.merged, entry.name);
    const bool removed = std::find(report.removed.begin(), report.removed.end(), entry.name) != report.removed.end();
    if (merged != nullptr && !removed) kept.insert_or_assign(entry.name, *merged);
  }
  report.memory.merged = std::move(kept);
  return report;
}

}  // namespace sorrelby
