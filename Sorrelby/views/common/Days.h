#pragma once
// Day and time arithmetic for the date and time fields (the QML singleton Days). Days
// travel as "YYYY-MM-DD" and times of day as "HH:MM"; an empty text stands for none.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "core/values/CalendarDate.h"

namespace sorrelby {

// The day of a "YYYY-MM-DD" text; none for any other text.
std::optional<CalendarDate> dayFromText(const QString& text);

class Days : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit Days(QObject* parent = nullptr);

  // Whether `day` is a real day ("2025-02-30" is not).
  Q_INVOKABLE bool isDay(const QString& day) const;
  // Whether `day` is a day between `earliest` and `latest` (each bound left open when
  // empty).
  Q_INVOKABLE bool within(const QString& day, const QString& earliest, const QString& latest) const;
  // The day of a year, a month (1...12) and a day of the month; empty when there is none.
  Q_INVOKABLE QString day(int year, int month, int dayOfMonth) const;
  // `day` moved by `months`, its day kept within the month; empty for no day.
  Q_INVOKABLE QString addingMonths(const QString& day, int months) const;
  Q_INVOKABLE int year(const QString& day) const;
  // 1...12; 0 for no day.
  Q_INVOKABLE int month(const QString& day) const;

  // A typed time of day read back as "HH:MM" (the stored form, or the locale's own
  // form as the field shows it); empty when the text is no time of day.
  Q_INVOKABLE QString readTime(const QString& text) const;
};

}  // namespace sorrelby
