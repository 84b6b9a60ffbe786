#pragma once
// The file storage over the backup service: each operation is the client's file
// endpoint of the same name, arguments, results and errors passed through.

#include "core/cloud/CloudClient.h"
#include "core/cloud/FileStorage.h"

namespace sorrelby {

class CloudFiles : public FileStorage {
 public:
  explicit CloudFiles(CloudClient client) : client_(std::move(client)) {}
  const CloudClient& client() const noexcept { return client_; }

  FileListing listFiles(std::stop_token stop) const override { return client_.listFiles(stop); }
  StoredFile readFile(const std::string& name, std::stop_token stop) const override {
    return client_.readFile(name, stop);
  }
  FileEntry writeFile(const std::string& name, const std::string& data, const std::optional<std::string>& etag,
                      std::stop_token stop) const override {
    return client_.writeFile(name, data, etag, stop);
  }
  void deleteFile(const std::string& name, const std::string& etag, std::stop_token stop) const override {
    client_.deleteFile(name, etag, stop);
  }

 private:
  CloudClient client_;
};

}  // namespace sorrelby
