#pragma once
// What the agenda screen shows around its body, followed from the app model: the
// header's title for the mode (the day's long phrase, the week's months, the month and
// year, or the twelve months of the year view), the modes with their titles, whether
// the period holds today, whether calendar access is still to be asked, the inputs of
// the month grid and the year frieze, and where the pile panel stands.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "Sorrelby/model/UiState.h"
#include "Sorrelby/model/WeekGrid.h"

namespace sorrelby {

class AppModel;
class CalendarService;
class UserDefaults;

// One mode of the header's mode buttons.
struct AgendaModeRow {
  Q_GADGET
  // Its raw text ("day", "week", "month", "year"), which names its button.
  Q_PROPERTY(QString mode MEMBER mode)
  Q_PROPERTY(sorrelby::UiState::AgendaMode kind MEMBER kind)
  // Its title in the program's language.
  Q_PROPERTY(QString title MEMBER title)

 public:
  QString mode;
  UiState::AgendaMode kind = UiState::Day;
  QString title;

  bool operator==(const AgendaModeRow&) const = default;
};

class AgendaScreenState : public QObject {
  Q_OBJECT
  // The header's title in the program's language.
  Q_PROPERTY(QString title READ title NOTIFY changed)
  // The same, shorter, for a narrow header: abbreviated month and weekday names.
  Q_PROPERTY(QString shortTitle READ shortTitle NOTIFY changed)
  // The four modes, each an AgendaModeRow (below).
  Q_PROPERTY(QVariantList modes READ modes NOTIFY changed)
  // The shown period holds today (the today button hides then).
  Q_PROPERTY(bool showsToday READ showsToday NOTIFY changed)
  // Calendar access was never asked: the connect bar shows.
  Q_PROPERTY(bool needsAccess READ needsAccess NOTIFY changed)
  // A line above the agenda, empty when none: with access to calendars but none found,
  // where they are looked for ("agenda.noCalendars"); else, while the week shows the
  // demonstration events, that they are an example ("agenda.demoNote").
  Q_PROPERTY(QString agendaNote READ agendaNote NOTIFY notesChanged)
  // The month grid's days (day texts, whole weeks from Monday), the month shown (1 to 12)
  // and today's day text.
  Q_PROPERTY(QStringList monthDays READ monthDays NOTIFY changed)
  Q_PROPERTY(int month READ month NOTIFY changed)
  Q_PROPERTY(QString today READ today NOTIFY changed)
  // The year frieze's first day: the first of the focus day's month.
  Q_PROPERTY(QString yearStart READ yearStart NOTIFY changed)
  // The pile panel's width beside the agenda and its share of the height below it.
  Q_PROPERTY(double pileWidth READ pileWidth CONSTANT)
  Q_PROPERTY(double pileHeightShare READ pileHeightShare CONSTANT)

 public:
  // The narrowest agenda that keeps the pile panel beside it, in points.
  static constexpr double minimumAgendaWidth = 560;

  // `calendars`, the calendar service, and `defaults`, which name the calendars' folder,
  // outlive the state.
  AgendaScreenState(AppModel* model, const CalendarService* calendars, const UserDefaults* defaults,
                    QObject* parent = nullptr);

  QString title() const;
  QString shortTitle() const;
  QVariantList modes() const;
  bool showsToday() const;
  bool needsAccess() const;
  QString agendaNote() const;
  QStringList monthDays() const;
  int month() const;
  QString today() const;
  QString yearStart() const;
  double pileWidth() const;
  double pileHeightShare() const;

  // Whether the pile panel stands beside an agenda screen this wide (else below it).
  Q_INVOKABLE bool pileBeside(double width) const;
  // The previous and next period, and back to today's.
  Q_INVOKABLE void previous();
  Q_INVOKABLE void next();
  Q_INVOKABLE void showToday();
  // AgendaView.bandsForSpan for the views: the bands, each an AgendaBandRow; none when a
  // day text does not read.
  Q_INVOKABLE QVariantList bandsForSpan(const QString& first, const QString& last, const QString& origin) const;

 signals:
  void changed();
  void notesChanged();

 private:
  QPointer<AppModel> model_;
  const CalendarService* calendars_ = nullptr;
  const UserDefaults* defaults_ = nullptr;
};

}  // namespace sorrelby
