#pragma once
// The host names of the program's three kinds of internet endpoints, read from the
// required resource "domains.json": {"hosts": {"www", "account", "api"}}. Users put
// the host's address (Domains::address) in front of a path; no host is checked,
// trimmed or lower-cased here. The shipped hosts are placeholders under "example"
// that never resolve: with them there is no backup service until the user sets one
// (BackupServiceAddress replaces the api and account hosts).

#include <string>
#include <string_view>

namespace sorrelby {

class JSONValue;
class ResourceBundle;

struct Domains {
  struct Hosts {
    // The public web site.
    std::string www;
    // The account web site.
    std::string account;
    // The backup service's interface; it may carry a port and a path
    // ("127.0.0.1:8443", "backup.example.org/sorrelby"), or be a whole plain http
    // address of this computer ("http://127.0.0.1:8080").
    std::string api;

    friend bool operator==(const Hosts&, const Hosts&) = default;
  };

  Hosts hosts;

  friend bool operator==(const Domains&, const Domains&) = default;

  // The address a host of the domains stands for: the host itself when it is a plain
  // http address, else "https://" + the host.
  static std::string address(std::string_view host);
  // Whether a host names no service: empty, or a name under the reserved "example"
  // or "invalid" domains, which never resolve.
  static bool isPlaceholder(std::string_view host);
  // Whether there is a backup service to speak to: the api host is no placeholder.
  bool hasService() const { return !isPlaceholder(hosts.api); }

  // Reads "domains.json" of the bundle: every key required, other keys ignored.
  // Throws ResourceFault.
  static Domains load(const ResourceBundle& bundle);
  // The one value of the process, from the main bundle; a fault stops the program.
  static const Domains& shared();
};

void fromJSON(const JSONValue& json, Domains::Hosts& out);
void fromJSON(const JSONValue& json, Domains& out);

}  // namespace sorrelby
