#include "platform/identity/DeviceIdentity.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <random>

#include "core/text/Text.h"
#include "core/values/Digest.h"

namespace sorrelby::DeviceIdentity {

namespace {

constexpr std::size_t longestName = 64;

std::string newDeviceId() {
  std::random_device random;
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random()));
  return std::string("mac-") + digits;
}

bool isMachineId(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::optional<std::string> systemHostName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return std::nullopt;
  return std::string(name);
}

// The value of a PRETTY_HOSTNAME= line, in the shell quoting of environment files.
std::optional<std::string> prettyHostName(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    constexpr std::string_view key = "PRETTY_HOSTNAME=";
    if (line.compare(0, key.size(), key) != 0) continue;
    std::string_view raw = std::string_view(line).substr(key.size());
    std::string value;
    if (raw.size() >= 2 && raw.front() == '\'' && raw.back() == '\'') {
      value = raw.substr(1, raw.size() - 2);
    } else if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
      raw = raw.substr(1, raw.size() - 2);
      for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
        value += raw[i];
      }
    } else {
      value = raw;
    }
    if (!value.empty()) return value;
  }
  return std::nullopt;
}

}  // namespace

Resolved resolve(UserDefaults& defaults, const Sources& sources) {
  const std::optional<std::string> fingerprint = machineFingerprint(sources);
  auto storeFingerprint = [&] {
    if (fingerprint) {
      defaults.set(deviceMachineKey, *fingerprint);
    } else {
      defaults.remove(deviceMachineKey);
    }
  };

  const std::optional<std::string> stored = defaults.string(deviceIdKey);
  if (!stored) {
    std::string id = newDeviceId();
    defaults.set(deviceIdKey, id);
    storeFingerprint();
    return {std::move(id), std::nullopt};
  }
  const std::optional<std::string> machine = defaults.string(deviceMachineKey);
  if (!machine) {
    if (fingerprint) defaults.set(deviceMachineKey, *fingerprint);  // this machine adopts the id
    return {*stored, std::nullopt};
  }
  if (!fingerprint || *machine == *fingerprint) return {*stored, std::nullopt};
  // The defaults were made on another machine.
  std::string id = newDeviceId();
  defaults.set(deviceIdKey, id);
  storeFingerprint();
  return {std::move(id), *stored};
}

std::optional<std::string> machineFingerprint(const Sources& sources) {
  for (const auto& file : sources.machineIdFiles) {
    std::ifstream in(file);
    if (!in) continue;  // missing or unreadable: the next place
    std::string line;
    std::getline(in, line);
    if (!isMachineId(line)) return std::nullopt;
    const Sha256Digest digest = Sha256::hash(std::string(fingerprintPrefix) + line);
    return hexText(std::string_view(reinterpret_cast<const char*>(digest.data()), 8));
  }
  return std::nullopt;
}

std::string deviceName(const Sources& sources) {
  std::optional<std::string> name = prettyHostName(sources.machineInfoFile);
  if (!name) name = sources.hostName ? sources.hostName() : systemHostName();
  if (!name || name->empty()) return "Linux";
  const std::string text = Text::replacingInvalidUTF8(*name);
  const std::vector<std::string_view> characters = Text::characters(text);
  if (characters.size() <= longestName) return text;
  const std::string_view last = characters[longestName - 1];
  return text.substr(0, static_cast<std::size_t>(last.data() + last.size() - text.data()));
}

}  // namespace sorrelby::DeviceIdentity
