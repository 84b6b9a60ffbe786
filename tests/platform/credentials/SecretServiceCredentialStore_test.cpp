// The secret service store against gnome-keyring on a private session bus, checked
// with secret-tool; and, in child processes, what happens with no bus, no secret
// service or no unlocked keyring: secrets in memory, the reason told, no file.

#include "platform/credentials/SecretServiceCredentialStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/PrivateSessionBus.h"
#include "tests/support/Subprocess.h"

namespace sorrelby {
namespace secret_service_credential_store_test {

constexpr const char* service = "com.bramwick.sorrelby.cloud";
constexpr const char* account = "api.sorrelby.example:8443/token";
constexpr const char* otherHost = "api.other.example/token";

// libsecret binds the session bus at its first call: the bus and the keyring exist
// before any test runs. A child process brings its own environment instead.
class KeyringEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!childRole().empty()) return;
    bus_ = std::make_unique<PrivateSessionBus>();
    bus_->startKeyring("keyring password of the tests");
    bus_->exportToThisProcess();
  }
  void TearDown() override { bus_.reset(); }

 private:
  std::unique_ptr<PrivateSessionBus> bus_;
};
[[maybe_unused]] auto* const keyring = ::testing::AddGlobalTestEnvironment(new KeyringEnvironment);

CommandResult secretTool(const std::vector<std::string>& arguments, const std::string& input = {}) {
  std::vector<std::string> argv = {"secret-tool"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return runCommand(argv, input);
}

CommandResult lookUp(const std::string& name) { return secretTool({"lookup", "service", service, "account", name}); }

// The items that match the two attributes, as secret-tool lists them.
int itemCount(const std::string& name, std::string* listing = nullptr) {
  const CommandResult result = secretTool({"search", "--all", "service", service, "account", name});
  if (listing != nullptr) *listing = result.output;
  int count = 0;
  for (std::size_t at = result.output.find("\nlabel = "); at != std::string::npos;
       at = result.output.find("\nlabel = ", at + 1)) {
    ++count;
  }
  return count;
}

TEST(SecretServiceCredentialStore, SecretToolAndTheStoreReadEachOthersItems) {
  SecretServiceCredentialStore store;
  EXPECT_EQ(store.read(account), std::nullopt);  // never written

  EXPECT_TRUE(store.write("token-1", account));
  const CommandResult found = lookUp(account);
  EXPECT_EQ(found.exitCode, 0);
  EXPECT_EQ(found.output, "token-1");

  ASSERT_EQ(secretTool({"store", "--label=by hand", "service", service, "account", otherHost}, "from the tool").exitCode,
            0);
  EXPECT_EQ(store.read(otherHost), "from the tool");
  EXPECT_TRUE(store.write("from the store", otherHost));  // replaces the tool's item
  std::string listing;
  EXPECT_EQ(itemCount(otherHost, &listing), 1) << listing;
  EXPECT_EQ(lookUp(otherHost).output, "from the store");
  EXPECT_NE(listing.find("label = by hand"), std::string::npos) << listing;  // the first write's label
  store.remove(otherHost);
  EXPECT_EQ(itemCount(otherHost), 0);

  ASSERT_EQ(secretTool({"store", "--label=bytes", "service", service, "account", "bytes/token"}, "\xff\xfe").exitCode,
            0);
  EXPECT_EQ(store.read("bytes/token"), std::nullopt);  // not UTF-8
  EXPECT_TRUE(store.isPersistent());
}

TEST(SecretServiceCredentialStore, ASecondWriteReplacesTheOneItem) {
  SecretServiceCredentialStore store;
  const std::string name = "replace.example/token";
  EXPECT_TRUE(store.write("first", name));
  EXPECT_TRUE(store.write("second", name));
  std::string listing;
  EXPECT_EQ(itemCount(name, &listing), 1) << listing;
  EXPECT_NE(listing.find("label = Sorrelby"), std::string::npos) << listing;
  EXPECT_EQ(store.read(name), "second");
  EXPECT_EQ(lookUp(name).output, "second");
}

TEST(SecretServiceCredentialStore, RemovalTakesOneHostsItemOnly) {
  SecretServiceCredentialStore store;
  const std::string mine = "remove.example/token";
  const std::string theirs = "remove.example:444/token";
  ASSERT_TRUE(store.write("mine", mine));
  ASSERT_TRUE(store.write("theirs", theirs));
  store.remove(mine);
  EXPECT_EQ(store.read(mine), std::nullopt);
  EXPECT_NE(lookUp(mine).exitCode, 0);
  EXPECT_EQ(store.read(theirs), "theirs");
  store.remove(mine);  // nothing left to remove: harmless
  EXPECT_TRUE(store.isPersistent());
}

// Run by the next test in a child process, whose role says what is missing.
TEST(SecretServiceCredentialStore, DISABLED_KeepsSecretsInMemoryWithoutAService) {
  const std::string role = childRole();
  ASSERT_FALSE(role.empty());
  SecretServiceCredentialStore store;
  EXPECT_EQ(store.read(account), std::nullopt);
  EXPECT_FALSE(store.write("token-1", account));
  EXPECT_EQ(store.read(account), "token-1");
  EXPECT_FALSE(store.write("token-2", account));
  EXPECT_EQ(store.read(account), "token-2");
  const auto why = store.whyNotPersistent();
  ASSERT_TRUE(why.has_value());
  EXPECT_EQ(why->trouble, role == "locked" ? CredentialStore::Trouble::writeRefused
                                           : CredentialStore::Trouble::noService)
      << why->detail;
  EXPECT_FALSE(store.isPersistent());
  EXPECT_EQ(why->detail.find("token"), std::string::npos);
  store.remove(account);
  EXPECT_EQ(store.read(account), std::nullopt);
}

TEST(SecretServiceCredentialStore, WithoutAServiceSecretsStayInMemoryAndNoFileIsWritten) {
  for (const std::string role : {"no bus", "no secret service", "locked"}) {
    PrivateSessionBus bus;
    EnvironmentChanges changes = bus.variables();
    if (role == "no bus") changes["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + (bus.folder() / "no-bus").string();
    if (role == "locked") bus.startKeyring(std::nullopt);  // gnome-keyring with no unlocked keyring
    EXPECT_EQ(runTestInChild("SecretServiceCredentialStore.DISABLED_KeepsSecretsInMemoryWithoutAService", role,
                             changes),
              0)
        << role;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(bus.home())) {
      EXPECT_FALSE(entry.is_regular_file()) << role << ": " << entry.path();
    }
  }
}

}  // namespace secret_service_credential_store_test
}  // namespace sorrelby
