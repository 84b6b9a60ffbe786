#pragma once
// The host names of the program's three kinds of internet endpoints, read from the
// required resource "domains.json": {"hosts": {"www", "account", "api"}}. Users put
// "https://" in front and, where they need one, a path behind; no host is checked,
// trimmed or lower-cased here.

#include <string>

namespace sorrelby {

class JSONValue;
class ResourceBundle;

struct Domains {
  struct Hosts {
    // The public web site.
    std::string www;
    // The account web site.
    std::string account;
    // The backup service's interface; it may carry a port ("127.0.0.1:8443").
    std::string api;
  };

  Hosts hosts;

  // Reads "domains.json" of the bundle: every key required, other keys ignored.
  // Throws ResourceFault.
  static Domains load(const ResourceBundle& bundle);
  // The one value of the process, from the main bundle; a fault stops the program.
  static const Domains& shared();
};

void fromJSON(const JSONValue& json, Domains::Hosts& out);
void fromJSON(const JSONValue& json, Domains& out);

}  // namespace sorrelby
