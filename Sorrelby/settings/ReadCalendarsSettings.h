#pragma once
// What the read-calendars settings tab decides: which calendar accounts and calendars
// the agenda reads. Each account has a switch (hidden accounts) and each of its
// calendars a checkbox (hidden calendars); the main calendar, which receives the
// program's own events, is marked, always checked and never switchable. Everything is
// read from the model at each change it follows; nothing is kept here. Main thread only.

#include <optional>
#include <string>
#include <vector>

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include "Sorrelby/model/AppModel.h"

#include "core/calendar/CalendarAccount.h"
#include "core/calendar/DisplayColor.h"

namespace sorrelby {

class UserDefaults;

class ReadCalendarsSettings : public QObject {
  Q_OBJECT
  Q_PROPERTY(sorrelby::AppModel* model READ model WRITE setModel NOTIFY modelChanged)
  // Whether the accounts can be listed.
  Q_PROPERTY(Access access READ access NOTIFY changed)
  // Each account as a ReadCalendarsAccountRow (below).
  Q_PROPERTY(QVariantList accounts READ accountList NOTIFY changed)
  // While no calendar is listed, where calendar folders are looked for and how to get
  // one: with access, that none was found there ("settings.noCalendars"); before access
  // or without it, where they will be read from ("settings.calendarsWhere"). Empty
  // while calendars are listed.
  Q_PROPERTY(QString noCalendarsText READ noCalendarsText NOTIFY changed)

 public:
  // Whether the agenda may read the calendars, as the calendar service says.
  enum Access { NotDetermined, Granted, Denied };
  Q_ENUM(Access)

  struct Box {
    std::string id;
    DisplayColor color;
    // The title, the main calendar's marked; masked while names are hidden.
    std::string title;
    bool isMain = false;
    bool checked = false;
    // The checkbox can be switched: not the main calendar, in a shown account.
    bool enabled = false;
    // Drawn dimmed as a whole: in a hidden account, and not the main calendar.
    bool greyed = false;
    std::string tooltip;
    friend bool operator==(const Box&, const Box&) = default;
  };
  struct Row {
    std::string id;
    std::string symbol;
    std::string name;
    std::string help;
    // The switch is on: the account is not hidden.
    bool shown = false;
    std::vector<Box> calendars;
    friend bool operator==(const Row&, const Row&) = default;
  };

  // Over the calendar service (none: no accounts) and the user defaults that name the
  // calendars' folder (none: the note names no folder), which outlive the settings.
  ReadCalendarsSettings(CalendarService* calendars, const UserDefaults* defaults, QObject* parent = nullptr);

  AppModel* model() const { return model_; }
  void setModel(AppModel* model);

  // The accounts as the calendar service lists them; none without calendar access.
  std::vector<Row> accounts() const;

  Q_INVOKABLE void setAccountShown(const QString& accountId, bool shown);
  Q_INVOKABLE void setCalendarShown(const QString& calendarId, bool shown);

  Access access() const;
  QString noCalendarsText() const;
  QVariantList accountList() const;

 signals:
  void modelChanged();
  void changed();

 private:
  QPointer<AppModel> model_;
  CalendarService* calendars_ = nullptr;
  const UserDefaults* defaults_ = nullptr;
  std::vector<QMetaObject::Connection> connections_;
};

// One calendar's checkbox as QML reads it: a Box, its colour as "#rrggbb".
struct ReadCalendarsBoxRow {
  Q_GADGET
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString color MEMBER color)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(bool isMain MEMBER isMain)
  Q_PROPERTY(bool checked MEMBER checked)
  Q_PROPERTY(bool enabled MEMBER enabled)
  Q_PROPERTY(bool greyed MEMBER greyed)
  Q_PROPERTY(QString tooltip MEMBER tooltip)

 public:
  QString id;
  QString color;
  QString title;
  bool isMain = false;
  bool checked = false;
  bool enabled = false;
  bool greyed = false;
  QString tooltip;

  bool operator==(const ReadCalendarsBoxRow&) const = default;
};

// One account as QML reads it: a Row.
struct ReadCalendarsAccountRow {
  Q_GADGET
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString symbol MEMBER symbol)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString help MEMBER help)
  Q_PROPERTY(bool shown MEMBER shown)
  // Its calendars, each a ReadCalendarsBoxRow.
  Q_PROPERTY(QVariantList calendars MEMBER calendars)

 public:
  QString id;
  QString symbol;
  QString name;
  QString help;
  bool shown = false;
  QVariantList calendars;

  bool operator==(const ReadCalendarsAccountRow&) const = default;
};

}  // namespace sorrelby
