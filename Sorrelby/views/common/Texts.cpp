#include "Sorrelby/views/common/Texts.h"

#include <optional>

#include <QFontMetricsF>
#include <string>
#include <vector>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/views/common/Days.h"
#include "core/values/CalendarDate.h"
#include "Sorrelby/common/QtText.h"

namespace sorrelby {
namespace {

template <typename Phrase>
QString dayPhrase(const QString& day, Phrase phrase) {
  const auto date = dayFromText(day);
  return date ? qt(phrase(*date)) : QString();
}

}  // namespace

Texts::Texts(QObject* parent) : QObject(parent) {}

QString Texts::plain(const QString& key) const { return qt(localizedString(key.toStdString())); }

QString Texts::count(const QString& key, qint64 count) const { return qt(localizedCount(key.toStdString(), count)); }

QString Texts::message(const QString& key, const QStringList& arguments) const {
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(arguments.size()));
  for (const QString& argument : arguments) texts.push_back(argument.toStdString());
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  return qt(localizedFormat(key.toStdString(), std::span<const std::string_view>(views)));
}

QString Texts::weekdayLong(const QString& day) const { return dayPhrase(day, weekdayLongText); }
QString Texts::weekdayShort(const QString& day) const { return dayPhrase(day, weekdayShortText); }
QString Texts::dateLong(const QString& day) const { return dayPhrase(day, dateLongText); }
QString Texts::dayMonthShort(const QString& day) const { return dayPhrase(day, dayMonthShortText); }
QString Texts::monthYear(const QString& day) const { return dayPhrase(day, monthYearText); }
QString Texts::monthName(const QString& day) const { return dayPhrase(day, monthNameText); }
QString Texts::monthTitle(const QString& day) const {
  return dayPhrase(day, [](CalendarDate date) { return formatMonthRange(date, date); });
}

QString Texts::weekdayInitial(int weekday) const {
  // 2024-01-01 was a Monday.
  if (weekday < 1 || weekday > 7) return {};
  return qt(formatDay(CalendarDate::fromYearMonthDay(2024, 1, weekday), "EEEEE"));
}

QString Texts::time(const QString& time) const { return qt(formatTimeText(time.toStdString())); }

}  // namespace sorrelby

namespace sorrelby {

QString Texts::localeName() const {
  const icu::Locale locale = formattingLocale();
  QString name = QString::fromLatin1(locale.getLanguage());
  if (const char* country = locale.getCountry(); country && *country) name += '_' + QString::fromLatin1(country);
  return name;
}

QString Texts::fittingWords(const QString& text, const QFont& font, qreal width) const {
  if (!(width > 0)) return text;
  const QFontMetricsF metrics(font);
  QString fitted;
  fitted.reserve(text.size());
  qsizetype start = 0;
  const auto flush = [&](qsizetype end) {
    const QString word = text.mid(start, end - start);
    fitted += metrics.horizontalAdvance(word) > width ? metrics.elidedText(word, Qt::ElideRight, width) : word;
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!text.at(i).isSpace()) continue;
    flush(i);
    fitted += text.at(i);
    start = i + 1;
  }
  flush(text.size());
  return fitted;
}

}  // namespace sorrelby
