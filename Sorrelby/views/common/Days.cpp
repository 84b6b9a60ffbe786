#include "Sorrelby/views/common/Days.h"

#include <optional>

#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/TimeInput.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {
namespace {

std::optional<CalendarDate> dayOf(const QString& text) { return dayFromText(text); }

QString textOf(CalendarDate day) { return QString::fromStdString(day.description()); }

}  // namespace

std::optional<CalendarDate> dayFromText(const QString& text) {
  try {
    return CalendarDate::parsing(text.toStdString());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

Days::Days(QObject* parent) : QObject(parent) {}

bool Days::isDay(const QString& day) const { return dayOf(day).has_value(); }

bool Days::within(const QString& day, const QString& earliest, const QString& latest) const {
  const auto date = dayOf(day);
  if (!date) return false;
  if (const auto first = dayOf(earliest); first && *date < *first) return false;
  if (const auto last = dayOf(latest); last && *date > *last) return false;
  return true;
}

QString Days::day(int year, int month, int dayOfMonth) const {
  try {
    const auto date = CalendarDate::fromYearMonthDay(year, month, dayOfMonth);
    if (date < CalendarDate::earliest || date > CalendarDate::latest) return {};
    return textOf(date);
  } catch (const std::exception&) {
    return {};
  }
}

QString Days::addingMonths(const QString& day, int months) const {
  const auto date = dayOf(day);
  if (!date) return {};
  const CalendarDate moved = date->addingMonths(months);
  if (moved < CalendarDate::earliest || moved > CalendarDate::latest) return {};
  return textOf(moved);
}

int Days::year(const QString& day) const {
  const auto date = dayOf(day);
  return date ? static_cast<int>(date->year()) : 0;
}

int Days::month(const QString& day) const {
  const auto date = dayOf(day);
  return date ? static_cast<int>(date->month()) : 0;
}

QString Days::readTime(const QString& text) const {
  const auto time = readTimeText(text.toStdString());
  return time ? QString::fromStdString(wallTimeText(*time)) : QString();
}

}  // namespace sorrelby
