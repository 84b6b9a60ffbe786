#pragma once
// The store of the program's one secret, the backup service's session token: one
// text per account name ("<service host key>/token"). Secrets never go to a file, a
// log or the screen. Calls are synchronous, on the main thread.

#include <optional>
#include <string>

namespace sorrelby {

class CredentialStore {
 public:
  // Why secrets are kept for this run only.
  enum class Trouble {
    noService,     // no session bus, or no secret service on it
    writeRefused,  // the secret service refused to store (no unlocked keyring)
  };
  struct NotPersistent {
    Trouble trouble;
    std::string detail;  // the service's own words, for diagnostics
    friend bool operator==(const NotPersistent&, const NotPersistent&) = default;
  };

  virtual ~CredentialStore() = default;

  // The stored text, or none: never written, removed, or not valid UTF-8.
  virtual std::optional<std::string> read(const std::string& account) = 0;
  // Stores the text, replacing any earlier one; true when it is stored for good.
  virtual bool write(const std::string& value, const std::string& account) = 0;
  // Removes the account's secret if there is one; never fails visibly.
  virtual void remove(const std::string& account) = 0;

  // Whether secrets outlive this run; when not, why (for the backup tab to tell).
  virtual std::optional<NotPersistent> whyNotPersistent() const = 0;
  bool isPersistent() const { return !whyNotPersistent(); }
};

}  // namespace sorrelby
