// How the settings name the place where agenda events go, each calendar account and
// each kind of account, and whether several devices share the backup account.

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/sync/SyncStatus.h"
#include "Sorrelby/theme/AccountSymbol.h"
#include "core/text/Text.h"

namespace sorrelby {
namespace {

// Whether `text` holds `part`, letter case aside, in the formatting locale.
bool containsIgnoringCase(std::string_view text, std::string_view part) {
  const std::string locale = formattingLocale().getName();
  return Text::lowercased(text, locale).find(Text::lowercased(part, locale)) != std::string::npos;
}

// The kind's part of the "account." and "accountHelp." keys.
std::string_view keySuffix(AccountKind kind) {
  switch (kind) {
    case AccountKind::thisMac:
      return "thisDevice";
    case AccountKind::iCloud:
      return "iCloud";
    case AccountKind::google:
      return "google";
    case AccountKind::exchange:
      return "exchange";
    case AccountKind::subscribed:
      return "subscribed";
    case AccountKind::birthdays:
      return "birthdays";
    case AccountKind::other:
      return "other";
  }
  return "other";
}

}  // namespace

AppModel::AgendaPlace AppModel::agendaPlace() const {
  const AgendaPlace own{"calendar", localizedString("place.sorrelby")};
  const auto destination = destinationCalendarId();
  if (!destination) return own;
  const auto info = calendar_.calendarInfo(*destination);
  if (!info) return own;
  const std::string symbol = accountSymbol(info->kind);
  switch (info->kind) {
    case AccountKind::thisMac:
      return {symbol, localizedString("place.thisDevice")};
    case AccountKind::iCloud:
      return {symbol, localizedString("place.iCloud")};
    case AccountKind::google:
      return {symbol, localizedString("place.google")};
    case AccountKind::exchange:
      return {symbol, localizedString("place.exchange")};
    case AccountKind::subscribed:
    case AccountKind::birthdays:
    case AccountKind::other:
      return {symbol, localizedFormat("place.other", {accountName(info->kind, info->accountTitle)})};
  }
  return own;
}

std::string AppModel::accountName(AccountKind kind, std::string_view accountTitle) const {
  const std::string shown = maskAgendaTitles_ || maskedForCapture_ ? localizedString("settings.hiddenName")
                                                                   : std::string(accountTitle);
  const std::string key = "account." + std::string(keySuffix(kind));
  switch (kind) {
    case AccountKind::iCloud:
    case AccountKind::google:
    case AccountKind::exchange: {
      // A named service: its name, followed by the account's own title unless that
      // already says it ("iCloud", "Compte iCloud").
      std::string base = localizedString(key);
      if (accountTitle.empty() || containsIgnoringCase(accountTitle, base)) return base;
      return localizedFormat("account.named", {base, shown});
    }
    case AccountKind::other:
      return accountTitle.empty() ? localizedString("account.unnamed") : shown;
    case AccountKind::thisMac:
    case AccountKind::subscribed:
    case AccountKind::birthdays:
      break;
  }
  return localizedString(key);
}

std::string AppModel::accountHelp(AccountKind kind) {
  return localizedString("accountHelp." + std::string(keySuffix(kind)));
}

bool AppModel::hasSeveralDevices() const {
  if (syncStatus_.phase() != SyncStatus::Phase::on) return false;
  const auto devices = syncStatus_.devices();
  return devices && devices->size() > 1;
}

}  // namespace sorrelby
