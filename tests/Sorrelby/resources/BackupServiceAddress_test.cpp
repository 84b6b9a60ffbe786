#include "Sorrelby/resources/BackupServiceAddress.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "Sorrelby/resources/CloudAPI.h"
#include "Sorrelby/resources/Domains.h"
#include "platform/defaults/SettingsUserDefaults.h"
#include "tests/support/MemoryUserDefaults.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace backup_service_address_test {

using Problem = BackupServiceAddress::Problem;

// The canonical text of what the typed text reads as, or why it is refused.
std::variant<std::string, Problem> reading(const std::string& typed) {
  auto parsed = BackupServiceAddress::parse(typed);
  if (auto* problem = std::get_if<Problem>(&parsed)) return *problem;
  return std::get<BackupServiceAddress>(parsed).text();
}

BackupServiceAddress address(const std::string& typed) {
  return std::get<BackupServiceAddress>(BackupServiceAddress::parse(typed));
}

TEST(BackupServiceAddress, ReadsTypedAddresses) {
  const std::pair<const char*, std::variant<std::string, Problem>> cases[] = {
      // https to anywhere, https when no scheme is written
      {"https://backup.example.org", "https://backup.example.org"},
      {"  backup.example.org:8443/sorrelby/ ", "https://backup.example.org:8443/sorrelby"},
      {"HTTPS://Backup.Example.ORG:443", "https://backup.example.org"},
      {"https://backup.example.org/v1", "https://backup.example.org/v1"},
      {"https://192.0.2.10:8443", "https://192.0.2.10:8443"},
      // plain http only to this computer, rebuilt from the parsed host
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"http://127.0.0.1", "http://127.0.0.1"},
      {"http://127.9.8.7:8080/base", "http://127.9.8.7:8080/base"},
      {"http://LocalHost:8080", "http://127.0.0.1:8080"},
      {"http://[::1]:8080", "http://[::1]:8080"},
      {"http://[0:0:0:0:0:0:0:1]:8080", "http://[::1]:8080"},
      {"http://backup.example.org", Problem::plainHttpElsewhere},
      {"http://10.0.0.2:8080", Problem::plainHttpElsewhere},
      {"http://[2001:db8::1]:8080", Problem::plainHttpElsewhere},
      {"http://127.0.0.1.example.org", Problem::plainHttpElsewhere},
      // hosts that only look like numbers are never handed to a resolver
      {"http://127.1:8080", Problem::badHost},
      {"http://0x7f.0.0.1:8080", Problem::badHost},
      {"https://0x7f.1", Problem::badHost},
      {"http://2130706433", Problem::badHost},
      {"http://0177.0.0.1", Problem::badHost},
      {"https://back_up.example.org", Problem::badHost},
      // user info, queries, fragments, odd paths
      {"https://user:secret@backup.example.org", Problem::malformed},
      {"http://x@127.0.0.1:8080", Problem::malformed},
      {"http://127.0.0.1:8080@backup.example.org", Problem::malformed},
      {"https://backup.example.org/?x=1", Problem::malformed},
      {"https://backup.example.org/#top", Problem::malformed},
      {"https://backup.example.org/a/../b", Problem::malformed},
      {"https://backup.example.org/a b", Problem::malformed},
      // ports
      {"https://backup.example.org:0", Problem::badPort},
      {"https://backup.example.org:65536", Problem::badPort},
      {"https://backup.example.org:", Problem::badPort},
      {"https://backup.example.org:80a", Problem::badPort},
      {"https://backup.example.org:-1", Problem::badPort},
      // schemes and nothing at all
      {"ftp://backup.example.org", Problem::unsupportedScheme},
      {"file:///etc/passwd", Problem::unsupportedScheme},
      {"", Problem::empty},
      {" \t ", Problem::empty},
  };
  for (const auto& [typed, expected] : cases) EXPECT_EQ(reading(typed), expected) << typed;
}

TEST(BackupServiceAddress, CanonicalTextReadsBackTheSame) {
  for (const char* typed : {"backup.example.org:8443/sorrelby", "http://localhost:8080/v1", "http://[::1]"}) {
    const BackupServiceAddress first = address(typed);
    EXPECT_EQ(address(first.text()), first) << typed;
  }
}

TEST(BackupServiceAddress, TakesThePlaceOfTheServiceHosts) {
  const Domains shipped{Domains::Hosts{"www.sorrelby.example", "account.sorrelby.example", "api.sorrelby.example"}};
  EXPECT_FALSE(shipped.hasService());
  EXPECT_EQ(BackupServiceAddress::applied(shipped, std::nullopt), shipped);

  const Domains secure = BackupServiceAddress::applied(shipped, address("https://Backup.example.org:8443/sorrelby"));
  EXPECT_TRUE(secure.hasService());
  EXPECT_EQ(secure.hosts.www, "www.sorrelby.example");
  EXPECT_EQ(Domains::address(secure.hosts.api), "https://backup.example.org:8443/sorrelby");
  EXPECT_EQ(CloudAPI::hostKey(secure), "backup.example.org:8443");
  EXPECT_EQ(CloudAPI::pageURL(secure, "forgot", {{"from", "app"}}),
            "https://backup.example.org:8443/sorrelby/forgot?from=app");

  const Domains plain = BackupServiceAddress::applied(shipped, address("http://localhost:8080"));
  EXPECT_EQ(Domains::address(plain.hosts.api), "http://127.0.0.1:8080");
  EXPECT_EQ(CloudAPI::hostKey(plain), "127.0.0.1:8080");
  EXPECT_EQ(CloudAPI::pageURL(plain, "", {}), "http://127.0.0.1:8080/");
}

TEST(BackupServiceAddress, PlaceholderHostsMeanNoService) {
  const std::pair<const char*, bool> cases[] = {
      {"api.sorrelby.example", true}, {"API.Sorrelby.Example.", true}, {"example", true},
      {"x.invalid:443", true},        {"", true},                      {"api.example/base", true},
      {"backup.test", false},         {"examples.org", false},         {"myexample", false},
      {"example.org", false},         {"127.0.0.1:8443", false},       {"http://127.0.0.1:8080", false},
      {"[::1]:8443", false},
  };
  for (const auto& [host, placeholder] : cases) EXPECT_EQ(Domains::isPlaceholder(host), placeholder) << host;
}

TEST(BackupServiceAddress, KeptAcrossARestartOfTheSettings) {
  TempFolder folder;
  const auto file = folder.path() / "settings.conf";
  {
    SettingsUserDefaults defaults(file);
    EXPECT_EQ(BackupServiceAddress::stored(defaults), std::nullopt);
    EXPECT_TRUE(BackupServiceAddress::store(defaults, address("backup.example.org:8443")));
  }
  {
    SettingsUserDefaults defaults(file);
    EXPECT_EQ(BackupServiceAddress::stored(defaults), address("https://backup.example.org:8443"));
    EXPECT_EQ(defaults.string(BackupServiceAddress::defaultsKey), "https://backup.example.org:8443");
    EXPECT_TRUE(BackupServiceAddress::store(defaults, std::nullopt));
  }
  SettingsUserDefaults defaults(file);
  EXPECT_EQ(BackupServiceAddress::stored(defaults), std::nullopt);
}

TEST(BackupServiceAddress, AStoredTextThatNoLongerReadsIsNoService) {
  MemoryUserDefaults defaults;
  for (const DefaultsValue& value : {DefaultsValue(std::string("http://backup.example.org")),
                                     DefaultsValue(std::string("")), DefaultsValue(std::int64_t{8443})}) {
    defaults.set(BackupServiceAddress::defaultsKey, value);
    EXPECT_EQ(BackupServiceAddress::stored(defaults), std::nullopt);
  }
}

}  // namespace backup_service_address_test
}  // namespace sorrelby
