#pragma once
// The item detail sheet's states and answers (in the app library) as QML types, and
// DetailStates, the sheet's one way into them: its content for the model's question,
// its header's texts, the answers of the small question forms, and the form states it
// makes for a thing of the model's listing each time a form is built, over a copy of
// the thing's entry as listed then. Days travel as "YYYY-MM-DD", times as "HH:MM".

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include "Sorrelby/detail/ChooseDayState.h"
#include "Sorrelby/detail/ShareFormState.h"

namespace sorrelby {

// The pending drops the form keeps, its base as QML sees it.
struct KeptConfirmationsForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::KeptConfirmations)
  QML_ANONYMOUS
};

struct ChooseDayStateForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::ChooseDayState)
  QML_NAMED_ELEMENT(ChooseDayState)
  QML_UNCREATABLE("A ChooseDayState is made by DetailStates.chooseDay().")
};

struct ShareFormStateForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::ShareFormState)
  QML_NAMED_ELEMENT(ShareFormState)
  QML_UNCREATABLE("A ShareFormState is made by DetailStates.share().")
};

// The forms' rows as QML reads them.
struct ChooseDayCellRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::ChooseDayCellRow)
  QML_VALUE_TYPE(chooseDayCellRow)
};

struct ChooseDayHourRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::ChooseDayHourRow)
  QML_VALUE_TYPE(chooseDayHourRow)
};

struct ChooseDayBlockRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::ChooseDayBlockRow)
  QML_VALUE_TYPE(chooseDayBlockRow)
};

struct SharedLinkRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::SharedLinkRow)
  QML_VALUE_TYPE(sharedLinkRow)
};

// The booking form's first appointment: its day ("YYYY-MM-DD") and time ("HH:MM"),
// both empty without a model.
struct AppointmentStart {
  Q_GADGET
  QML_VALUE_TYPE(appointmentStart)
  Q_PROPERTY(QString day MEMBER day)
  Q_PROPERTY(QString time MEMBER time)

 public:
  QString day;
  QString time;

  bool operator==(const AppointmentStart&) const = default;
};

class DetailStates : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // A new choose-a-day state for the listed thing, owned by the caller's JavaScript;
  // null when the thing is not listed or no model was given.
  Q_INVOKABLE sorrelby::ChooseDayState* chooseDay(const QString& trackerId) const;
  // A new share state over the desktop's clipboard and mail program, the same way.
  Q_INVOKABLE sorrelby::ShareFormState* share(const QString& trackerId) const;

  // The header's category of the thing.
  Q_INVOKABLE QString category(const QString& trackerId) const;
  // The first step of the sheet's close: the model's error cleared.
  Q_INVOKABLE void clearError() const;

  // The question forms' texts and answers; an answer is true when the model applied it.
  Q_INVOKABLE QString presumedStatement(const QString& trackerId) const;
  Q_INVOKABLE bool notDone(const QString& trackerId) const;
  Q_INVOKABLE bool alreadyDone(const QString& trackerId, const QString& day) const;
  Q_INVOKABLE bool book(const QString& trackerId, const QString& day, const QString& time, const QString& place) const;
  Q_INVOKABLE QString defaultStart() const;
  // The booking form's first appointment: never a moment already gone
  // (BookingForm::defaultAppointment).
  Q_INVOKABLE sorrelby::AppointmentStart defaultAppointment() const;
  // Whether booking on `day` at `time` would book a moment already gone.
  Q_INVOKABLE bool isPastAppointment(const QString& day, const QString& time) const;
};

}  // namespace sorrelby
