#pragma once
// The one banner the main window shows when backup needs the user's attention,
// chosen from the sync driver's status, with the key under which a dismissal is
// stored and the rule that a dismissal hides exactly one occurrence of a notice.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/values/Instant.h"

namespace sorrelby::SyncNotice {

enum class Kind {
  disconnected,  // this device is no longer connected to the account
  massDeletion,  // a mass deletion waits for the user's answer
  paused,        // the user paused sync
  update,        // the service requires a newer version of the program
  unreachable,   // sync has kept failing for at least the stall delay
};

// "disconnected", "massDeletion", "paused", "update", "unreachable".
std::string_view rawText(Kind kind) noexcept;
// The kind of exactly its raw text; any other text (another letter case too) gives none.
std::optional<Kind> kindFromRawText(std::string_view text) noexcept;

// The codes of the sync driver's stop reasons that mean this device was disconnected.
// ("accountDeleted" is not one: an account deletion shows no notice.)
inline constexpr std::array<std::string_view, 3> disconnectingStops = {"unauthenticated", "device_removed",
                                                                       "newDevice"};

// The sync driver's status.
struct State {
  bool signedIn = false;               // the driver holds a service token
  std::optional<std::string> stop{};   // the code of the reason sync last stopped
  bool paused = false;
  bool needsUpdate = false;            // the service asked for a newer version
  std::optional<Instant> failingSince{};  // when the current run of failures began
  bool massDeletion = false;           // a mass deletion is held for the user's answer

  friend bool operator==(const State&, const State&) = default;
};

struct Notice {
  Kind kind = Kind::disconnected;
  // Only for `unreachable`: the start of the failures, cut to whole seconds.
  std::optional<Instant> since{};

  // The kind's raw text, then ":" and `since` as "YYYY-MM-DDTHH:MM:SSZ" when present:
  // "unreachable:2026-03-01T08:15:00Z". Throws CoreError::invalidDate for a `since`
  // outside the years 0000...9999, which `notice` never gives.
  std::string dismissalKey() const;
  // Every kind but `massDeletion` can be dismissed.
  bool isDismissible() const noexcept { return kind != Kind::massDeletion; }

  friend bool operator==(const Notice&, const Notice&) = default;
};

// The notice for a status at `now`, given the stall delay in whole seconds, or none.
// Signed out, only a disconnecting stop gives a notice; signed in, the first of a
// held mass deletion, a pause, a needed update and failures lasting at least the
// stall delay decides. A `failingSince` that is not a moment of the years
// 0000...9999 counts as absent.
std::optional<Notice> notice(const State& state, Instant now, std::int64_t stallDelaySeconds);

// Whether the banner shows `notice` while `dismissedKey` is stored.
bool shows(const std::optional<Notice>& notice, const std::optional<std::string>& dismissedKey);

// The key to keep stored: the stored key only while the current notice still has it.
std::optional<std::string> keptDismissal(const std::optional<std::string>& dismissedKey,
                                         const std::optional<Notice>& notice);

}  // namespace sorrelby::SyncNotice
