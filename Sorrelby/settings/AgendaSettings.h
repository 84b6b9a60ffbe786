#pragma once
// What the agenda settings tab decides, read afresh from the model at each change it
// follows: the main agenda (the calendar that receives the program's own events, or
// the program's own agenda), where those events go, the footers that explain it, the
// notice when booked appointments move with a new choice, the request for calendar
// access, and the week hours the agenda's grid shows. It keeps nothing of its own:
// every change goes through a model operation. Calendar titles show as
// "settings.hiddenName" while names are masked. Main thread only.
//
// Picker values of the main agenda: "systemDefault", "sorrelby", or "calendar:" and
// the calendar's id.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include "Sorrelby/model/AppModel.h"

#include "Sorrelby/model/AppModelTypes.h"
#include "Sorrelby/settings/PickerRow.h"

namespace sorrelby {


class AgendaSettings : public QObject {
  Q_OBJECT
  Q_PROPERTY(sorrelby::AppModel* model READ model WRITE setModel NOTIFY modelChanged)
  // The form of the main-agenda row.
  Q_PROPERTY(Access access READ access NOTIFY changed)
  // The main agenda's picker rows (OptionRows).
  Q_PROPERTY(QVariantList options READ optionList NOTIFY changed)
  // The value of the option the picker shows.
  Q_PROPERTY(QString choice READ choiceText NOTIFY changed)
  // The note under the picker; empty when not shown.
  Q_PROPERTY(QString defaultHelp READ defaultHelpText NOTIFY changed)
  Q_PROPERTY(QString placeSymbol READ placeSymbol NOTIFY changed)
  Q_PROPERTY(QString placeLabel READ placeLabel NOTIFY changed)
  // The main-agenda section's footer; empty for none.
  Q_PROPERTY(QString footer READ footerText NOTIFY changed)
  // The notice after a change of the main agenda.
  Q_PROPERTY(bool alertShown READ alertShown NOTIFY changed)
  Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY changed)
  // The week hours and their pickers' rows (OptionRows, each hour's value its number).
  Q_PROPERTY(int startHour READ startHour NOTIFY changed)
  Q_PROPERTY(int endHour READ endHour NOTIFY changed)
  Q_PROPERTY(QVariantList startOptions READ startOptionList NOTIFY changed)
  Q_PROPERTY(QVariantList endOptions READ endOptionList NOTIFY changed)

 public:
  // Whether the agenda may read the calendars, as the calendar service says.
  enum Access { NotDetermined, Granted, Denied };
  Q_ENUM(Access)

  using MainAgendaChoice = AppModelTypes::MainAgendaChoice;

  // Over the calendar service (none: no calendars) and what the sync driver tells of
  // backup (none: off), which outlive the settings.
  AgendaSettings(CalendarService* calendars, const SyncStatus* syncStatus, QObject* parent = nullptr);

  AppModel* model() const { return model_; }
  void setModel(AppModel* model);

  // The picker's rows: the system default (only when the default calendar is found),
  // the own agenda, then per account holding a writable calendar a divider, its name
  // and its writable calendars.
  std::vector<PickerRow> options() const;
  // The choice the picker shows: the effective one; the own agenda for a system
  // default that no option stands for (no default calendar, or one not found).
  MainAgendaChoice shownChoice() const;
  // Through the model's chooseMainAgenda.
  void choose(const MainAgendaChoice& choice);
  // The help note under the picker; none when not shown.
  std::optional<std::string> defaultHelp() const;
  // The section's footer; none for no footer.
  std::optional<std::string> footer() const;
  // Asks for calendar access; the model's answer redraws the tab.
  Q_INVOKABLE void connect();
  // Closing the alert: the notice goes.
  Q_INVOKABLE void closeAlert();

  // The hours each picker offers: start 0 to end - 1, end start + 1 to 23.
  std::vector<std::int64_t> startHours() const;
  std::vector<std::int64_t> endHours() const;
  // Each reads the week hours afresh, replaces its member and stores the pair.
  Q_INVOKABLE void setStart(int hour);
  Q_INVOKABLE void setEnd(int hour);

  static std::string choiceValue(const MainAgendaChoice& choice);
  static std::optional<MainAgendaChoice> choiceFromValue(std::string_view value);

  Access access() const;
  QVariantList optionList() const;
  QString choiceText() const;
  Q_INVOKABLE void chooseValue(const QString& value);
  QString defaultHelpText() const;
  QString placeSymbol() const;
  QString placeLabel() const;
  QString footerText() const;
  bool alertShown() const;
  QString alertMessage() const;
  int startHour() const;
  int endHour() const;
  QVariantList startOptionList() const;
  QVariantList endOptionList() const;

 signals:
  void modelChanged();
  // Something the tab shows may be other.
  void changed();

 private:
  // A calendar title as shown: masked while names are hidden.
  std::string shownTitle(const std::string& title) const;

  QPointer<AppModel> model_;
  CalendarService* calendars_ = nullptr;
  const SyncStatus* syncStatus_ = nullptr;
  std::vector<QMetaObject::Connection> connections_;
};

}  // namespace sorrelby
