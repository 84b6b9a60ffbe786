#pragma once
// The backup service's description, read from the required resource
// "cloud.openapi.json" (an OpenAPI document, of which only the service's limits under
// "info" -> "x-limits" and the "servers" list are read), and the two addresses built
// from the domains: the host key that names every item this device keeps per
// service, and the pages of the account site.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorrelby {

class JSONValue;
class ResourceBundle;
struct Domains;

struct CloudAPI {
  struct Info {
    // The service's limits, all whole numbers.
    struct Limits {
      // A difference between the service's clock and ours of at most this much is none.
      std::int64_t clockSkewToleranceSeconds = 0;
      // How long an e-mailed code stays valid.
      std::int64_t codeTtlMinutes = 0;
      // Password lengths in characters.
      std::int64_t passwordMinLength = 0;
      std::int64_t passwordMaxLength = 0;
      // Carried with the description; nothing here reads them.
      std::int64_t accountDeletionDelayDays = 0;
      std::int64_t inactivityDeletionMonths = 0;
      // The largest journal batch and snapshot the service takes, in bytes.
      std::int64_t maxBatchBytes = 0;
      std::int64_t maxSnapshotBytes = 0;

      friend bool operator==(const Limits&, const Limits&) = default;
    };

    Limits limits;

    friend bool operator==(const Info&, const Info&) = default;
  };

  // One address the description names for the service. Kept, never used: the
  // clients go to the address of the api host of the domains (Domains::address).
  struct Server {
    std::string url;

    friend bool operator==(const Server&, const Server&) = default;
  };

  Info info;
  std::vector<Server> servers;

  friend bool operator==(const CloudAPI&, const CloudAPI&) = default;

  // Reads "cloud.openapi.json" of the bundle: "info" with "x-limits" (every limit
  // required, JSON integers) and "servers" (each with a text "url") required, every
  // other key of the document ignored. Throws ResourceFault.
  static CloudAPI load(const ResourceBundle& bundle);
  // The one value of the process, from the main bundle; a fault stops the program.
  static const CloudAPI& shared();

  // The host of the api host's address, as an address gives it (a name lower-cased,
  // an international name in its ASCII form), then ":" and the port when one is
  // written: "api.sorrelby.example", "127.0.0.1:8443". Throws ResourceFault of
  // "domains.json" when the api host makes no valid address.
  static std::string hostKey(const Domains& domains);
  // The same of the shared domains, worked out once; a fault stops the program.
  static const std::string& hostKey();

  // The page `path` of the account site with the query items of `query`, sorted by
  // name in the order of their character codes: the account host's address, "/",
  // the path (leading slashes dropped, a trailing one kept), then "?" and the items,
  // each name and value percent-encoded but for letters, digits and "-._~". No "?"
  // without items. Nothing when the account host makes no valid address.
  static std::optional<std::string> pageURL(const Domains& domains, std::string_view path,
                                            const std::map<std::string, std::string>& query);
  // The same on the shared domains.
  static std::optional<std::string> pageURL(std::string_view path, const std::map<std::string, std::string>& query);
};

void fromJSON(const JSONValue& json, CloudAPI::Info::Limits& out);
void fromJSON(const JSONValue& json, CloudAPI::Info& out);
void fromJSON(const JSONValue& json, CloudAPI::Server& out);
void fromJSON(const JSONValue& json, CloudAPI& out);

}  // namespace sorrelby
