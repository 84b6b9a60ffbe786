// The device id over a temporary machine-id file and in-memory defaults: first
// launch, the same machine again, defaults copied from another machine, an id
// without its fingerprint, no machine id at all; and the device name.

#include "platform/identity/DeviceIdentity.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/support/MemoryUserDefaults.h"
#include "tests/support/TempFolder.h"

namespace sorrelby {
namespace device_identity_test {

constexpr const char* machineId = "0123456789abcdef0123456789abcdef";
constexpr const char* itsFingerprint = "13e012475a28e6e2";  // SHA-256("sorrelby-device:" + id), 8 bytes

class DeviceIdentityTest : public ::testing::Test {
 protected:
  DeviceIdentityTest() {
    sources.machineIdFiles = {folder.path() / "machine-id", folder.path() / "dbus-machine-id"};
    sources.machineInfoFile = folder.path() / "machine-info";
    sources.hostName = [this] { return hostName; };
  }
  void machineIdIs(const std::string& line) { writeFile(folder.path() / "machine-id", line); }

  TempFolder folder;
  DeviceIdentity::Sources sources;
  std::optional<std::string> hostName;
  MemoryUserDefaults defaults;
};

bool isDeviceId(const std::string& id) { return std::regex_match(id, std::regex("mac-[0-9a-f]{8}")); }

TEST_F(DeviceIdentityTest, FirstLaunchThenTheSameMachineAgain) {
  machineIdIs(std::string(machineId) + "\n");
  const auto first = DeviceIdentity::resolve(defaults, sources);
  EXPECT_TRUE(isDeviceId(first.deviceId)) << first.deviceId;
  EXPECT_EQ(first.replacedId, std::nullopt);
  EXPECT_EQ(defaults.string("deviceId"), first.deviceId);
  EXPECT_EQ(defaults.string("deviceMachine"), itsFingerprint);

  const std::size_t writes = defaults.writes();
  EXPECT_EQ(DeviceIdentity::resolve(defaults, sources), first);
  EXPECT_EQ(defaults.writes(), writes);  // nothing written
}

TEST_F(DeviceIdentityTest, DefaultsFromAnotherMachineGetANewIdAndNameTheOldOne) {
  machineIdIs(machineId);
  defaults.set("deviceId", "mac-1a2b3c4d");
  defaults.set("deviceMachine", "ffffffffffffffff");
  const auto resolved = DeviceIdentity::resolve(defaults, sources);
  EXPECT_TRUE(isDeviceId(resolved.deviceId));
  EXPECT_NE(resolved.deviceId, "mac-1a2b3c4d");
  EXPECT_EQ(resolved.replacedId, "mac-1a2b3c4d");
  EXPECT_EQ(defaults.string("deviceId"), resolved.deviceId);
  EXPECT_EQ(defaults.string("deviceMachine"), itsFingerprint);
}

TEST_F(DeviceIdentityTest, AnIdWithoutFingerprintIsAdoptedByThisMachine) {
  machineIdIs(machineId);
  defaults.set("deviceId", "mac-1a2b3c4d");
  EXPECT_EQ(DeviceIdentity::resolve(defaults, sources), (DeviceIdentity::Resolved{"mac-1a2b3c4d", std::nullopt}));
  EXPECT_EQ(defaults.string("deviceMachine"), itsFingerprint);
}

TEST_F(DeviceIdentityTest, WithoutAMachineIdNothingIsReplaced) {
  machineIdIs("uninitialized\n");
  const auto first = DeviceIdentity::resolve(defaults, sources);
  EXPECT_TRUE(isDeviceId(first.deviceId));
  EXPECT_EQ(defaults.value("deviceMachine"), std::nullopt);

  defaults.set("deviceMachine", "ffffffffffffffff");  // made on a machine that could tell
  EXPECT_EQ(DeviceIdentity::resolve(defaults, sources), first);
  EXPECT_EQ(defaults.string("deviceMachine"), "ffffffffffffffff");

  machineIdIs(machineId);  // the machine id appears: adopted at the next launch
  defaults.remove("deviceMachine");
  EXPECT_EQ(DeviceIdentity::resolve(defaults, sources), first);
  EXPECT_EQ(defaults.string("deviceMachine"), itsFingerprint);
}

TEST_F(DeviceIdentityTest, OnlyAWellFormedMachineIdGivesAFingerprint) {
  struct Case {
    std::optional<std::string> first;
    std::optional<std::string> second;
    std::optional<std::string> fingerprint;
  };
  const std::string other = "fedcba9876543210fedcba9876543210";
  const Case cases[] = {
      {std::string(machineId) + "\n", other, itsFingerprint},
      {std::nullopt, std::string(machineId) + "\n", itsFingerprint},  // the D-Bus copy when there is no other
      {"", other, std::nullopt},                                      // there, but empty: not the D-Bus copy
      {"uninitialized\n", other, std::nullopt},
      {"0123456789ABCDEF0123456789ABCDEF\n", std::nullopt, std::nullopt},
      {std::string(machineId) + "0\n", std::nullopt, std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(folder.path() / "machine-id");
    std::filesystem::remove(folder.path() / "dbus-machine-id");
    if (c.first) writeFile(folder.path() / "machine-id", *c.first);
    if (c.second) writeFile(folder.path() / "dbus-machine-id", *c.second);
    EXPECT_EQ(DeviceIdentity::machineFingerprint(sources), c.fingerprint) << c.first.value_or("(none)");
  }
}

TEST_F(DeviceIdentityTest, TheNameComesFromThePrettyHostNameTheHostNameOrLinux) {
  hostName = "ordi-cuisine";
  EXPECT_EQ(DeviceIdentity::deviceName(sources), "ordi-cuisine");
  writeFile(folder.path() / "machine-info", "CHASSIS=laptop\nPRETTY_HOSTNAME=\"L'ordi \\\"bleu\\\" d'Anna\"\n");
  EXPECT_EQ(DeviceIdentity::deviceName(sources), "L'ordi \"bleu\" d'Anna");
  writeFile(folder.path() / "machine-info", "PRETTY_HOSTNAME=\n");
  EXPECT_EQ(DeviceIdentity::deviceName(sources), "ordi-cuisine");
  hostName.reset();
  EXPECT_EQ(DeviceIdentity::deviceName(sources), "Linux");
}

TEST_F(DeviceIdentityTest, ALongNameIsCutTo64WholeCharacters) {
  std::string family;  // woman, ZWJ, woman, ZWJ, girl: one character of 18 bytes
  for (int i = 0; i < 70; ++i) family += "\U0001F469\u200D\U0001F469\u200D\U0001F467";
  writeFile(folder.path() / "machine-info", "PRETTY_HOSTNAME='" + family + "'\n");
  const std::string name = DeviceIdentity::deviceName(sources);
  EXPECT_EQ(name, family.substr(0, 64 * 18));
  hostName = std::string(100, 'x');
  std::filesystem::remove(folder.path() / "machine-info");
  EXPECT_EQ(DeviceIdentity::deviceName(sources), std::string(64, 'x'));
}

}  // namespace device_identity_test
}  // namespace sorrelby
