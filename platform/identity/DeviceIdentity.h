#pragma once
// This computer's device id, kept for good in the user defaults, and the name it is
// registered under with the backup service.
//
// The id keeps the form that stored defaults, file names and the service know: "mac-"
// and 8 lowercase hexadecimal digits, drawn at random. Beside it "deviceMachine" holds
// the fingerprint of the machine that made it, so that defaults copied to another
// computer (a migration, a restored home folder) give that computer an id of its own.
// The fingerprint is the first 8 bytes of SHA-256("sorrelby-device:" + machine id), in
// hexadecimal; the machine id itself is never stored or sent.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/defaults/UserDefaults.h"

namespace sorrelby::DeviceIdentity {

inline constexpr const char* deviceIdKey = "deviceId";
inline constexpr const char* deviceMachineKey = "deviceMachine";
// Fixed for good: another prefix would give every computer a new id.
inline constexpr std::string_view fingerprintPrefix = "sorrelby-device:";

struct Resolved {
  std::string deviceId;
  // The id used before, when it was just replaced because the stored fingerprint is
  // another machine's.
  std::optional<std::string> replacedId;
  friend bool operator==(const Resolved&, const Resolved&) = default;
};

// Where the machine id and the names come from: the system, or a test's files.
struct Sources {
  // The first of these files that can be read holds the machine id on its first line.
  std::vector<std::filesystem::path> machineIdFiles = {"/etc/machine-id", "/var/lib/dbus/machine-id"};
  // PRETTY_HOSTNAME=... gives the name the user chose.
  std::filesystem::path machineInfoFile = "/etc/machine-info";
  // The host name; none when there is none.
  std::function<std::optional<std::string>()> hostName;  // empty: the system's host name
};

// Reads, creates or replaces the id in `defaults` and writes both keys when it
// changes them. Called once at start, on the main thread, before any sync.
Resolved resolve(UserDefaults& defaults, const Sources& sources = {});

// The machine's fingerprint: 16 lowercase hexadecimal digits; none when the machine
// id is missing, empty, "uninitialized" or not 32 lowercase hexadecimal digits.
std::optional<std::string> machineFingerprint(const Sources& sources = {});

// The name to register: the pretty host name, else the host name, else "Linux", cut
// to its first 64 user-perceived characters.
std::string deviceName(const Sources& sources = {});

}  // namespace sorrelby::DeviceIdentity
