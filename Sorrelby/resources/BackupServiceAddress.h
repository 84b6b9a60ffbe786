#pragma once
// The backup service's address as the user types it in Settings > Backup
// ("https://backup.example.org", "backup.example.org:8443/sorrelby",
// "http://127.0.0.1:8080"): https to any host, plain http only to this computer's
// loopback, and https when no scheme is typed. The host and port are read by the
// strict reader of server addresses (a host that merely looks like a number, "127.1"
// or "0x7f.1", user info, a query or a fragment is refused; "localhost" becomes
// 127.0.0.1), and what is handed on is rebuilt from what was read, never the typed
// text. The address is kept in the user defaults; none stored means no service.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/assistant/ServerAddress.h"

namespace sorrelby {

struct Domains;
class UserDefaults;

struct BackupServiceAddress {
  // Why a typed address is refused; `empty` is the wish for no service.
  using Problem = ServerAddress::Problem;

  // The user defaults key of the address, stored as its canonical text.
  static constexpr const char* defaultsKey = "backup.serviceAddress";

  ServerAddress address;

  static std::variant<BackupServiceAddress, Problem> parse(std::string_view text);

  // "https://backup.example.org:8443/sorrelby": the canonical form, which reads back
  // the same; the scheme's own port is left out.
  std::string text() const;
  // What takes the place of a host of "domains.json": the host, a port other than
  // 443 and the path for https ("backup.example.org/sorrelby"), the whole address for
  // plain http ("http://127.0.0.1:8080"); Domains::address reads either.
  std::string hostEntry() const;

  // The stored address; none when nothing is stored or what is stored no longer reads.
  static std::optional<BackupServiceAddress> stored(const UserDefaults& defaults);
  // Stores the address, or removes it for none; false when that could not be kept.
  static bool store(UserDefaults& defaults, const std::optional<BackupServiceAddress>& service);
  // `domains` with the api and account hosts replaced by the address; as they are
  // for none. The web host is the program's own site and stays.
  static Domains applied(Domains domains, const std::optional<BackupServiceAddress>& service);

  friend bool operator==(const BackupServiceAddress&, const BackupServiceAddress&) = default;
};

}  // namespace sorrelby
