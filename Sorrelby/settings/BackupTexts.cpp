#include "Sorrelby/settings/BackupTexts.h"

#include <cmath>
#include <memory>
#include <vector>

#include <unicode/calendar.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/ListText.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/Messages.h"
#include "core/merge/RecordStamp.h"
#include "core/values/CloudError.h"

namespace sorrelby {

// ---- Failures, stops, the mass deletion ----

std::string backupFailureText(std::string_view code, bool duringCodeSignin, const CloudAPI::Info::Limits& limits) {
  const std::string ttl = std::to_string(limits.codeTtlMinutes);
  if (duringCodeSignin) {
    if (code == "code_invalid") return localizedString("backup.signin.errorInvalid");
    if (code == "code_expired") return localizedFormat("backup.signin.errorExpired", {ttl});
  }
  if (code == CloudError::network) return localizedString("backup.error.network");
  if (code == "bad_request") return localizedString("backup.error.badAddress");
  if (code == "credentials_invalid") return localizedString("backup.error.credentialsInvalid");
  if (code == "password_invalid") {
    return localizedFormat("backup.error.passwordInvalid", {std::to_string(limits.passwordMinLength),
                                                            std::to_string(limits.passwordMaxLength)});
  }
  if (code == "account_exists") return localizedString("backup.error.accountExists");
  if (code == "signup_invalid") return localizedString("backup.error.signupInvalid");
  if (code == "code_invalid") return localizedString("backup.error.codeInvalid");
  if (code == "code_expired") return localizedFormat("backup.error.codeExpired", {ttl});
  if (code == "code_attempts_exceeded") return localizedString("backup.error.codeAttempts");
  if (code == "rate_limited") return localizedString("backup.error.rateLimited");
  if (code == bookUnavailableCode) return localizedString("backup.error.bookUnavailable");
  if (code == eraseFailedCode) return localizedString("backup.erase.failed");
  return localizedString("backup.error.server");
}

std::string backupFailureText(std::string_view code, bool duringCodeSignin) {
  return backupFailureText(code, duringCodeSignin, CloudAPI::shared().info.limits);
}

std::string stopReasonText(SyncStatus::Stop stop) {
  switch (stop) {
    case SyncStatus::Stop::signedOut:
      return localizedString("backup.stopped.signedOut");
    case SyncStatus::Stop::deviceRemoved:
      return localizedString("backup.stopped.deviceRemoved");
    case SyncStatus::Stop::newDevice:
      return localizedString("backup.stopped.newDevice");
    case SyncStatus::Stop::accountDeleted:
      return localizedString("backup.stopped.accountDeleted");
  }
  return {};
}

std::string massDeletionSummaryText(const MassDeletion::Summary& summary) {
  std::vector<std::string> phrases;
  if (summary.things >= 1) phrases.push_back(formatMassDeletionThings(summary.things));
  if (summary.contacts >= 1) phrases.push_back(formatMassDeletionContacts(summary.contacts));
  if (summary.events >= 1) phrases.push_back(formatMassDeletionEvents(summary.events));
  if (summary.others >= 1) phrases.push_back(formatMassDeletionOthers(summary.others));
  return andListText(phrases);
}

// ---- Dates ----

std::string relativeTimeText(Instant date, Instant now) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar = Calendar::current().makeICUCalendar();
  if (!calendar) return {};
  const UDate target = date.secondsSince1970 * 1000.0;
  calendar->setTime(now.secondsSince1970 * 1000.0, status);
  // The difference field by field, each taken off before the next.
  const auto difference = [&](UCalendarDateFields field) {
    return U_SUCCESS(status) ? calendar->fieldDifference(target, field, status) : 0;
  };
  const int32_t years = difference(UCAL_YEAR);
  const int32_t months = difference(UCAL_MONTH);
  const int32_t days = difference(UCAL_DATE);
  const int32_t hours = difference(UCAL_HOUR_OF_DAY);
  const int32_t minutes = difference(UCAL_MINUTE);
  const int32_t seconds = difference(UCAL_SECOND);
  if (U_FAILURE(status)) return {};

  double offset = seconds;
  URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
  if (years != 0) {
    offset = years, unit = UDAT_REL_UNIT_YEAR;
  } else if (months != 0) {
    offset = months, unit = UDAT_REL_UNIT_MONTH;
  } else if (days / 7 != 0) {
    offset = days / 7, unit = UDAT_REL_UNIT_WEEK;
  } else if (days != 0) {
    offset = days, unit = UDAT_REL_UNIT_DAY;
  } else if (hours != 0) {
    offset = hours, unit = UDAT_REL_UNIT_HOUR;
  } else if (minutes != 0) {
    offset = minutes, unit = UDAT_REL_UNIT_MINUTE;
  }
  icu::RelativeDateTimeFormatter formatter(formattingLocale(), nullptr, UDAT_STYLE_LONG,
                                           UDISPCTX_CAPITALIZATION_FOR_MIDDLE_OF_SENTENCE, status);
  icu::UnicodeString text;
  if (U_SUCCESS(status)) formatter.format(offset, unit, text, status);
  if (U_FAILURE(status)) return {};
  std::string result;
  text.toUTF8String(result);
  return result;
}

std::optional<Instant> serviceDate(std::string_view text) {
  const std::optional<std::int64_t> milliseconds = RecordStamp::readInternetDateTime(text);
  if (!milliseconds) return std::nullopt;
  return Instant::fromSeconds(static_cast<double>(*milliseconds) / 1000.0);
}

// ---- The backup tab ----

double backupTabPreferredHeight(bool isOn, bool holdsMassDeletion, bool hasStop) {
  if (isOn) return holdsMassDeletion ? 660 : 560;
  return hasStop ? 310 : 260;
}

std::string_view turnOnButtonKey(std::optional<SyncStatus::Stop> stop) {
  if (!stop || *stop == SyncStatus::Stop::accountDeleted) return "backup.activate";
  return "backup.reconnect";
}

std::optional<std::string> scheduledDeletionText(const std::optional<std::string>& scheduledAt) {
  if (!scheduledAt) return std::nullopt;
  const std::optional<Instant> moment = serviceDate(*scheduledAt);
  if (!moment) return std::nullopt;
  const std::string day = weekdayLongText(calendarDateOf(*moment, Calendar::current()));
  return localizedFormat("backup.deleteAccount.scheduled", {day});
}

std::string deviceRefusalText(const CloudError& refusal) {
  if (refusal.code() == "credentials_invalid") return localizedString("backup.deleteAccount.wrongPassword");
  return backupFailureText(refusal.code(), false);
}

std::string deviceRemovalTitle(std::string_view name) { return localizedFormat("backup.devices.removeTitle", {name}); }

// ---- Device rows ----

std::string_view deviceSymbol(std::string_view platform) {
  if (platform == "ios") return "iphone";
  if (platform == "android") return "smartphone";
  if (platform == "windows") return "pc";
  return "laptopcomputer";
}

std::string deviceSubtitle(const AccountDevice& device, Instant now) {
  if (device.current) return localizedString("backup.devices.thisDevice");
  const std::optional<Instant> lastSync = device.lastSyncAt ? serviceDate(*device.lastSyncAt) : std::nullopt;
  if (!lastSync) return localizedString("backup.devices.never");
  return localizedFormat("backup.devices.lastSync", {relativeTimeText(*lastSync, now)});
}

// ---- The status line ----

BackupStatusLine backupStatusLine(bool holdsMassDeletion) {
  if (holdsMassDeletion) return {true, "backup.status.pausedTitle", "pause.circle.fill", BackupStatusLine::Color::coralText};
  return {false, "backup.status.title", "checkmark.circle.fill", BackupStatusLine::Color::petrol};
}

std::string backupStatusDetail(const std::optional<Instant>& lastSuccess, bool isSyncing, Instant now) {
  if (!lastSuccess) return localizedString("backup.status.first");
  if (isSyncing) return localizedString("backup.status.syncing");
  if (lastSuccess->secondsUntil(now) < 60) return localizedString("backup.status.justNow");
  return localizedFormat("backup.status.done", {relativeTimeText(*lastSuccess, now)});
}

std::string backupUpdateWarning(bool updaterAvailable) {
  if (!updaterAvailable) return localizedString("backup.status.updateSystem");
  return localizedFormat("backup.status.update", {localizedString("menu.checkForUpdates")});
}

}  // namespace sorrelby
