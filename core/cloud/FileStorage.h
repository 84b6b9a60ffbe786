#pragma once
// A store of named device files with entity tags: list, read, write unless it
// changed meanwhile, delete unless it changed meanwhile. Synchronous, for a
// worker thread; every failure is a CloudError ("etag_mismatch" for a lost race).

#include <optional>
#include <stop_token>
#include <string>

#include "core/cloud/FileBodies.h"

namespace sorrelby {

class FileStorage {
 public:
  virtual ~FileStorage() = default;

  virtual FileListing listFiles(std::stop_token stop) const = 0;
  // The file's bytes and its tag (empty when the store names none).
  virtual StoredFile readFile(const std::string& name, std::stop_token stop) const = 0;
  // Stores the bytes while the stored file still has `etag`, or, without one, only
  // while no file of that name exists; returns the stored file's entry.
  virtual FileEntry writeFile(const std::string& name, const std::string& data, const std::optional<std::string>& etag,
                              std::stop_token stop) const = 0;
  // Removes the file while it still has `etag`.
  virtual void deleteFile(const std::string& name, const std::string& etag, std::stop_token stop) const = 0;
};

}  // namespace sorrelby
