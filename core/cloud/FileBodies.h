#pragma once
// The records of the service's small file store and of its saved versions by day.
// Read only; keys are the field names, unknown keys ignored, every key required.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/values/Instant.h"

namespace sorrelby {

class JSONValue;

// One stored file of the account.
struct FileEntry {
  std::string name;
  // The device that wrote it.
  std::string deviceId;
  std::int64_t size = 0;
  // Its entity tag: the value "If-Match" carries.
  std::string etag;
  std::string updatedAt;
  // True when the device that wrote it was removed from the account.
  bool deviceRemoved = false;

  friend bool operator==(const FileEntry&, const FileEntry&) = default;
};
void fromJSON(const JSONValue& json, FileEntry& out);

// What the file list gives its caller.
struct FileListing {
  std::vector<FileEntry> files;
  // The answer's "Date"; absent when missing or unreadable.
  std::optional<Instant> serverDate;

  friend bool operator==(const FileListing&, const FileListing&) = default;
};

// A file read back: its bytes and its entity tag (empty when the answer named none).
struct StoredFile {
  std::string data;
  std::string etag;

  friend bool operator==(const StoredFile&, const StoredFile&) = default;
};

// One saved version of a device's data.
struct VersionEntry {
  std::string deviceId;
  // "file" for the device's current file; anything else names a kept copy.
  std::string source;
  std::string day;
  std::int64_t size = 0;

  friend bool operator==(const VersionEntry&, const VersionEntry&) = default;
};
void fromJSON(const JSONValue& json, VersionEntry& out);

}  // namespace sorrelby
