#pragma once
// Secrets held in memory for the run: what the secret service store falls back on,
// and the fake of tests. Persistent or not as it is told at construction.

#include <map>
#include <optional>
#include <string>

#include "platform/credentials/CredentialStore.h"

namespace sorrelby {

class MemoryCredentialStore final : public CredentialStore {
 public:
  // No reason: the store acts as a persistent one (as a fake of the keyring).
  explicit MemoryCredentialStore(std::optional<NotPersistent> whyNotPersistent = std::nullopt)
      : whyNotPersistent_(std::move(whyNotPersistent)) {}

  std::optional<std::string> read(const std::string& account) override;
  // True unless the store was told it is not persistent.
  bool write(const std::string& value, const std::string& account) override;
  void remove(const std::string& account) override;
  std::optional<NotPersistent> whyNotPersistent() const override { return whyNotPersistent_; }

  void setWhyNotPersistent(std::optional<NotPersistent> reason) { whyNotPersistent_ = std::move(reason); }

 private:
  std::map<std::string, std::string> secrets_;
  std::optional<NotPersistent> whyNotPersistent_;
};

}  // namespace sorrelby
