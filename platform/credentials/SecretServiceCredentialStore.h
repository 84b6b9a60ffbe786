#pragma once
// Secrets in the desktop's Secret Service (GNOME Keyring, KeePassXC...) through
// libsecret: one item per account in the default collection, with the string
// attributes "service" ("com.bramwick.sorrelby.cloud") and "account", labelled
// "Sorrelby". Items of other tools with the same two attributes match too.
//
// With no service (no session bus, or nothing provides org.freedesktop.secrets), or
// when the service refuses a write (no unlocked keyring), secrets are kept in memory
// for the rest of the run and whyNotPersistent() says why. Never a file.
//
// libsecret binds the session bus once per process, at its first call.

#include <memory>
#include <optional>
#include <string>

#include "platform/credentials/CredentialStore.h"
#include "platform/credentials/MemoryCredentialStore.h"

using GError = struct _GError;

namespace sorrelby {

class SecretServiceCredentialStore final : public CredentialStore {
 public:
  static constexpr const char* service = "com.bramwick.sorrelby.cloud";
  static constexpr const char* label = "Sorrelby";

  std::optional<std::string> read(const std::string& account) override;
  bool write(const std::string& value, const std::string& account) override;
  void remove(const std::string& account) override;
  std::optional<NotPersistent> whyNotPersistent() const override { return memory_.whyNotPersistent(); }

 private:
  struct ErrorRelease {
    void operator()(GError* error) const;
  };
  using Error = std::unique_ptr<GError, ErrorRelease>;

  void keepInMemory(Trouble trouble, const std::string& detail);
  // Gives the new secret to the items that match, or makes one; false with the error
  // (when the service gave one) otherwise.
  bool storeInService(const std::string& value, const std::string& account, Error& error);

  // Once the service failed, the secrets of the run.
  MemoryCredentialStore memory_;
};

}  // namespace sorrelby
