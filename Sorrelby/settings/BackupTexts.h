#pragma once
// The words of the backup screens: the failure of a request to the backup service
// from its error code, why backup stopped, what a held mass deletion would remove,
// how long ago something happened, and the small decisions of the backup tab that
// are texts or names (the status line, a device's row, the scheduled deletion, the
// tab's height). Pure functions of their arguments, the string tables and the
// formatting locale; main thread.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "Sorrelby/resources/CloudAPI.h"
#include "Sorrelby/sync/SyncStatus.h"
#include "core/cloud/AccountBodies.h"
#include "core/journal/MassDeletion.h"
#include "core/values/CloudError.h"
#include "core/values/Instant.h"

namespace sorrelby {

// ---- Failures, stops, the mass deletion ----

// The failure codes of this computer's own work, worded like the service's.
inline constexpr std::string_view bookUnavailableCode = "book_unavailable";
inline constexpr std::string_view eraseFailedCode = "erase_failed";

// The text of a failed request from its code (compared exactly). While signing in
// with a sign-in code, "code_invalid" and "code_expired" read as such; "network",
// the service's known refusals and this computer's own codes have their texts;
// anything else reads as a failure of the service. The limits fill the password and
// code-lifetime texts; the second form reads those of the shipped description.
std::string backupFailureText(std::string_view code, bool duringCodeSignin, const CloudAPI::Info::Limits& limits);
std::string backupFailureText(std::string_view code, bool duringCodeSignin);

// "backup.stopped.*" of the reason.
std::string stopReasonText(SyncStatus::Stop stop);

// The counts of at least 1 as phrases, things, contacts, events then others, joined
// as the locale joins a list; "" when all are 0.
std::string massDeletionSummaryText(const MassDeletion::Summary& summary);

// ---- Dates ----

// `date` relative to `now` in words of the formatting locale ("yesterday", "in 3
// hours", "il y a 2 semaines"), in the largest calendar unit, years to seconds, whose
// count is at least 1.
std::string relativeTimeText(Instant date, Instant now);

// A date-time the backup service sent as text (with or without a fraction of a
// second); none for any other text.
std::optional<Instant> serviceDate(std::string_view text);

// ---- The backup tab ----

// The tab's preferred height in points, by the sync driver's state.
double backupTabPreferredHeight(bool isOn, bool holdsMassDeletion, bool hasStop);
// The greatest height a settings tab may take: the smallest visible height among the
// screens, less 90; no screen, no limit.
inline constexpr double noHeightLimit = std::numeric_limits<double>::max();

// The title key of the button that opens the wizard while backup is off: reconnect
// after a stop that was not a deleted account.
std::string_view turnOnButtonKey(std::optional<SyncStatus::Stop> stop);

// "backup.deleteAccount.scheduled" with the long day of the scheduled deletion; none
// when the text reads as no date.
std::optional<std::string> scheduledDeletionText(const std::optional<std::string>& scheduledAt);

// The text of a refused device removal.
std::string deviceRefusalText(const CloudError& refusal);

// The title of the removal confirmation, with the device's name.
std::string deviceRemovalTitle(std::string_view name);

// ---- Device rows ----

// The symbol of a device's platform, compared exactly: "ios", "android", "windows",
// then the laptop for anything else ("linux", "mac", "").
std::string_view deviceSymbol(std::string_view platform);
// "This computer", never synced, or when it last synced relative to `now`.
std::string deviceSubtitle(const AccountDevice& device, Instant now);

// ---- The status line ----

struct BackupStatusLine {
  // The theme colours the symbol takes.
  enum class Color { petrol, coralText };

  bool isPaused = false;
  std::string titleKey;
  std::string symbol;
  Color symbolColor = Color::petrol;
};
BackupStatusLine backupStatusLine(bool holdsMassDeletion);
// The detail under the status title at `now`.
std::string backupStatusDetail(const std::optional<Instant>& lastSuccess, bool isSyncing, Instant now);
// The warning of data written by a newer version: through the program's update
// command where it has one, else through the system's software updates.
std::string backupUpdateWarning(bool updaterAvailable);

}  // namespace sorrelby
