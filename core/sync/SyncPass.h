#pragma once
// The device-file sync: one compressed state file per device in a file store
// ("devices/" + device id + ".bin"). A pass lists the store, reads each other
// device's file whose tag changed since this device merged it, merges them with
// the local state, writes the own file when its content is out of date, and
// deletes the files of removed devices once their content is merged. Writes of
// the own file name the tag they replace; a lost race starts the pass again, up
// to maxAttempts attempts in all.
//
// The pass keeps nothing between passes: what lasts is the SyncMemory the caller
// hands in and takes back from the report. Synchronous, for a worker thread.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/cloud/FileStorage.h"
#include "core/journal/JournalBatch.h"
#include "core/state/DeviceFile.h"
#include "core/state/GlobalState.h"
#include "core/values/Instant.h"

namespace sorrelby {

class JSONValue;

// What a device keeps from one pass to the next.
struct SyncMemory {
  // File name -> the tag of that file as this device last merged it. Other
  // devices' files only, never the own file.
  std::map<std::string, std::string> merged;
  // The tag of the own file as this device last wrote or adopted it.
  std::optional<std::string> ownEtag;
  // The state digest of what the own file holds, as far as this device knows.
  std::optional<std::string> writtenDigest;

  friend bool operator==(const SyncMemory&, const SyncMemory&) = default;
};

// {"merged": {name: tag}, "ownEtag", "writtenDigest"}: "merged" required, the two
// texts written only when present and optional when read; other keys ignored.
JSONValue toJSON(const SyncMemory& memory);
void fromJSON(const JSONValue& json, SyncMemory& out);

// The result of one pass.
struct SyncReport {
  // The merged state (the local state merged alone when nothing was read).
  GlobalState state;
  // The memory to keep for the next pass.
  SyncMemory memory;
  // Files read and unpacked, in reading order; a name may come twice when a lost
  // race repeats the attempt.
  std::vector<std::string> read;
  // True when the own file was written.
  bool wrote = false;
  // Files this pass deleted, in listing order.
  std::vector<std::string> removed;
  // Files read but set aside, with the reason.
  std::map<std::string, SyncSkip> skipped;
  // The store's clock at the last listing.
  std::optional<Instant> serverDate;
};

class SyncPass {
 public:
  // The third lost race of one pass is thrown to the caller.
  static constexpr int maxAttempts = 3;

  // A device file read whole, or the reason it was set aside.
  using Unpacked = std::variant<DeviceFile, SyncSkip>;

  SyncPass(std::shared_ptr<const FileStorage> storage, std::string deviceId);

  const std::shared_ptr<const FileStorage>& storage() const noexcept { return storage_; }
  const std::string& deviceId() const noexcept { return deviceId_; }

  // One pass over the store. `memory` is the previous report's (SyncMemory{}
  // before the first pass); `now` is stored unchanged as "writtenAt" when the own
  // file is written. Throws the store's CloudError of a listing or a read, of a
  // write other than a lost race, and of the third lost race; nothing of the pass
  // is returned then, and no write or removal has completed.
  SyncReport run(const GlobalState& local, const SyncMemory& memory, const std::string& now,
                 std::stop_token stop = {}) const;

  // "devices/" + deviceId + ".bin".
  static std::string fileName(std::string_view deviceId);

  // Reads the bytes of a file listed under `name`, first failing check deciding:
  // not a compressed JSON object (unreadable); no text "format", integer "version"
  // and text "deviceId" (undecodable); another format (undecodable); a device id
  // whose file name is not `name` (undecodable); a version above 1 (newerFormat);
  // the whole file does not read (undecodable). Never throws, except std::bad_alloc.
  static Unpacked unpack(std::string_view bytes, std::string_view name);

  // 64 lowercase hexadecimal digits of the SHA-256 of the state's canonical text.
  // Covers the state alone, so the same state written at another time has the
  // same digest.
  static std::string stateDigest(const GlobalState& state);

 private:
  std::shared_ptr<const FileStorage> storage_;
  std::string deviceId_;
};

}  // namespace sorrelby
