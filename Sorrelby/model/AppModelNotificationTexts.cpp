// What a reminder says: its title names the person or group it is for, its body is
// the message of its key with the planner's parameters ("title", "date", "time",
// "count") filled in. A missing or unreadable parameter gives an empty text (a
// count of 0); a key the program does not know gives the sentinel's text.

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <map>
#include <string_view>

#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/Messages.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/formatting/ContactName.h"
#include "Sorrelby/services/NotificationService.h"
#include "core/notifications/NotificationTitle.h"
#include "core/values/CoreError.h"

namespace sorrelby {
namespace {

using Params = std::map<std::string, std::string>;

std::string_view param(const Params& params, const char* key) {
  const auto found = params.find(key);
  return found == params.end() ? std::string_view() : std::string_view(found->second);
}

// A decimal integer with an optional sign; anything else, an overflow included, 0.
std::int64_t countOf(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return 0;
  std::int64_t count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc() && end == text.data() + text.size() ? count : 0;
}

std::optional<CalendarDate> dateOf(std::string_view text) {
  if (text.empty()) return std::nullopt;
  try {
    return CalendarDate::parsing(text);
  } catch (const CoreError&) {
    return std::nullopt;
  }
}

}  // namespace

NotificationService::Texts AppModel::notificationText(const NotificationPlanner::Request& request) const {
  const Params& params = request.message.params;
  const std::string_view key = request.message.key;
  const std::string_view title = param(params, "title");
  const std::optional<CalendarDate> date = dateOf(param(params, "date"));
  const std::string_view timeParam = param(params, "time");
  const std::string time = timeParam.empty() ? std::string() : formatTimeText(timeParam);
  const auto dayMonth = [&] { return date ? dayMonthShortText(*date) : std::string(); };
  const auto weekday = [&] { return date ? weekdayShortText(*date) : std::string(); };
  const auto count = [&] { return countOf(param(params, "count")); };

  std::string body;
  if (key == "notif.book.gentle" || key == "notif.book.soon" || key == "notif.do.gentle" || key == "notif.do.soon" ||
      key == "notif.appointment.dayBeforeDay" || key == "notif.presumedDone" || key == "notif.needsInput") {
    body = localizedFormat(key, {title});
  } else if (key == "notif.book.overdue" || key == "notif.do.overdue") {
    const std::string day = dayMonth();
    body = localizedFormat(key, {title, day});
  } else if (key == "notif.group") {
    body = formatGroupNotification(count());
  } else if (key == "notif.global") {
    body = formatGlobalNotification(count());
  } else if (key == "notif.appointment.dayBefore") {
    body = localizedFormat(key, {title, time});
  } else if (key == "notif.appointment.weekBefore") {
    body = formatWeekBeforeAppointment(title, weekday(), time);
  } else if (key == "notif.appointment.weekBeforeDay") {
    const std::string day = weekday();
    body = localizedFormat(key, {title, day});
  } else if (key == "notif.digest.week") {
    body = formatWeekDigest(count());
  } else if (key == "notif.digest.month") {
    body = formatMonthDigest(count());
  } else {
    body = localizedString("notif.sentinel");
  }
  return {.title = notificationTitle(request.profileId), .body = std::move(body)};
}

std::optional<std::string> AppModel::notificationTitle(const std::optional<std::string>& profileId) const {
  // Only contacts of that id can name it, the first in contact order: the few of
  // them are ordered, not the whole book.
  std::vector<Contact> candidates;
  if (profileId) {
    for (const auto& [rowId, row] : state_.contacts) {
      if (row.value.id == *profileId) candidates.push_back(row.value);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [this](const Contact& a, const Contact& b) { return contactPrecedes(a, b); });
  }
  const NotificationTitle title = NotificationTitle::forProfile(profileId, candidates);
  switch (title.kind()) {
    case NotificationTitle::Kind::firstName:
      return title.value();
    case NotificationTitle::Kind::fullName:
      if (const auto found = contact(title.value())) return displayName(*found);
      return std::nullopt;
    case NotificationTitle::Kind::group: {
      const auto found = group(title.value());
      if (!found) return std::nullopt;
      return groupName(*found);
    }
    case NotificationTitle::Kind::none:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace sorrelby
