#pragma once
// The journal storage over the backup service: each requirement is one journal
// endpoint of the client, arguments, results and errors passed through unchanged.

#include "core/cloud/CloudClient.h"
#include "core/journal/JournalStorage.h"

namespace sorrelby {

class CloudJournal : public JournalStorage {
 public:
  explicit CloudJournal(CloudClient client) : client_(std::move(client)) {}
  const CloudClient& client() const noexcept { return client_; }

  JournalListing read(std::int64_t after, std::stop_token stop) const override {
    return client_.listJournal(after, stop);
  }
  std::int64_t append(const std::string& batch, std::stop_token stop) const override {
    return client_.appendJournal(batch, stop);
  }
  std::optional<JournalSnapshot> snapshot(std::stop_token stop) const override { return client_.readSnapshot(stop); }
  void putSnapshot(std::int64_t seq, std::int64_t epoch, const std::set<std::int64_t>& skipped, const std::string& data,
                   std::stop_token stop) const override {
    client_.putSnapshot(seq, epoch, skipped, data, stop);
  }

 private:
  CloudClient client_;
};

}  // namespace sorrelby
