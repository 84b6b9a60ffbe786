#include "platform/credentials/MemoryCredentialStore.h"

namespace sorrelby {

std::optional<std::string> MemoryCredentialStore::read(const std::string& account) {
  const auto found = secrets_.find(account);
  if (found == secrets_.end()) return std::nullopt;
  return found->second;
}

bool MemoryCredentialStore::write(const std::string& value, const std::string& account) {
  secrets_.insert_or_assign(account, value);
  return !whyNotPersistent_;
}

void MemoryCredentialStore::remove(const std::string& account) { secrets_.erase(account); }

}  // namespace sorrelby
