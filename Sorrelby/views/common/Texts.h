#pragma once
// The texts QML shows (the QML singleton Texts): the three lookups of the string table
// of the language the program runs in, and the phrases of days and times. Days travel
// as "YYYY-MM-DD", times of day as "HH:MM"; a day that is not one gives an empty text.
// What it returns is plain text, to be shown as such.

#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace sorrelby {

class Texts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit Texts(QObject* parent = nullptr);

  // The key's text; the key itself when the table lacks it.
  Q_INVOKABLE QString plain(const QString& key) const;
  // A count's text: key + ".exactlyOne" for 1, else the key's text with the count.
  Q_INVOKABLE QString count(const QString& key, qint64 count) const;
  // The key's text with its arguments in place.
  Q_INVOKABLE QString message(const QString& key, const QStringList& arguments) const;

  // "Wednesday 5 March", "Wed 5 Mar", "5 March 2025", "5 Mar", "March 2025", "Mars".
  Q_INVOKABLE QString weekdayLong(const QString& day) const;
  Q_INVOKABLE QString weekdayShort(const QString& day) const;
  Q_INVOKABLE QString dateLong(const QString& day) const;
  Q_INVOKABLE QString dayMonthShort(const QString& day) const;
  Q_INVOKABLE QString monthYear(const QString& day) const;
  Q_INVOKABLE QString monthName(const QString& day) const;
  // The title of the day's month: "Mars 2025", "March 2025".
  Q_INVOKABLE QString monthTitle(const QString& day) const;
  // The short weekday name of an ISO weekday (1 Monday ... 7 Sunday).
  Q_INVOKABLE QString weekdayInitial(int weekday) const;
  // A stored time of day in the locale's hour and minute form.
  Q_INVOKABLE QString time(const QString& time) const;
  // The formatting locale's name ("fr_FR"), for QML's own locale (Qt.locale()).
  Q_INVOKABLE QString localeName() const;
  // The text with each word wider than `width` in that font elided at its end ("Ophtalm…"),
  // so that a text wrapped at word boundaries never cuts a word in two nor runs past
  // its box; every other character is kept. A width of 0 or less keeps the text.
  Q_INVOKABLE QString fittingWords(const QString& text, const QFont& font, qreal width) const;
};

}  // namespace sorrelby
