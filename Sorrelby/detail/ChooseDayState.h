#pragma once
// The choose-a-day form's state and decisions, one object per showing of the form: the
// day the user picked in the week strip, the confirmation taken over from the model
// (a placing, a move or a completion), and what the form shows of a day: which days
// are open for the thing, which are marked, which hours are free, and the day shown
// first. Picking an hour goes through the model's day drop, the same operation as a
// drop of the thing on the week agenda.
//
// Made from the thing's entry as listed when the sheet built the form, and the sheet's
// close; the entry is never refreshed (the model looks the thing up again at a pick).
// Everything else is read from the model at each use, so the form follows the agenda
// and the clock. Main thread only; a state whose model is gone does nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include "Sorrelby/detail/DayBlocks.h"
#include "Sorrelby/detail/DetailSheet.h"
#include "Sorrelby/detail/DayHours.h"
#include "Sorrelby/detail/WeekStrip.h"
#include "Sorrelby/interactions/DropConfirmations.h"
#include "Sorrelby/model/AppModel.h"
#include "core/layout/Offers.h"

namespace sorrelby {

class ChooseDayState final : public sorrelby::KeptConfirmations {
  Q_OBJECT
  // The day shown, as a day text; writing it picks that day.
  Q_PROPERTY(QString shownDay READ shownDayText WRITE setShownDayText NOTIFY changed)
  Q_PROPERTY(QString today READ todayText NOTIFY changed)
  // The week strip's seven cells, each a ChooseDayCellRow (below).
  Q_PROPERTY(QVariantList cells READ cellList NOTIFY changed)
  // The months of the strip's week ("Avril", "Mars – Avril", with the years where not
  // this year's).
  Q_PROPERTY(QString monthsTitle READ monthsTitleText NOTIFY changed)
  // The shown day's rows, each a ChooseDayHourRow (below).
  Q_PROPERTY(QVariantList rows READ rowList NOTIFY changed)
  // The palette key of the thing's category, which tints the free hours.
  Q_PROPERTY(QString colorKey READ colorKeyText CONSTANT)

 public:
  // What takes the time of a block of the shown day.
  enum BlockKind { Appointment, Done, Agenda };
  Q_ENUM(BlockKind)
  // Confirmation kinds, in the order the form takes them over.
  enum class Kept { place, move, completion };

  // A day chosen sets the tip of `sheet`; none: no tip is kept.
  ChooseDayState(AppModel& model, DetailSheet* sheet, AppModel::Entry entry, std::function<void()> close = {},
                 QObject* parent = nullptr);

  const AppModel::Entry& entry() const noexcept { return entry_; }

  // Today: the model's override first.
  CalendarDate today() const;
  // What a drop of the thing on the week does; none when it offers none.
  std::optional<WeekDrop> weekDrop() const;
  const std::optional<CalendarDate>& chosenDay() const noexcept { return chosenDay_; }
  void setChosenDay(CalendarDate day);
  // The chosen day, else the initial day (worked out anew at each use).
  CalendarDate shownDay() const;
  // The first of the 14 days from today that the drop fits with a free hour; else today.
  CalendarDate initialDay() const;
  bool isOpen(CalendarDate day) const;
  // Something is planned or booked on the day.
  bool hasMark(CalendarDate day) const;
  std::set<std::int64_t> freeHours(CalendarDate day) const;
  std::vector<DayHours::Row> rows() const;
  std::array<WeekStrip::Cell, 7> cells() const;

  // The hours of the week hours from which a slot of `durationMinutes` fits the drop
  // against now and overlaps no block (strictly: touching ends do not take the hour).
  static std::set<std::int64_t> freeHours(CalendarDate day, std::optional<WeekDrop> drop,
                                          const std::vector<DayBlock>& blocks, const WeekHours& weekHours,
                                          std::int64_t durationMinutes, LocalDateTime now);

  // The day drop at the shown day and `time`: 0 and 2 set the tip and close; 1 takes the
  // model's pending confirmations over; anything else sounds the model's beep.
  AppModel::DropOutcome pick(WallTime time);
  Q_INVOKABLE int pick(int minute) { return static_cast<int>(pick(WallTime{minute})); }

  // After a kept confirmation ran: applied sets the tip and closes the form; refused
  // keeps it open, with the beep when the model gave no message.
  Q_INVOKABLE void finishConfirmation(bool applied);
  // The kept confirmation the form shows: the first set of place, move, completion.
  std::optional<Kept> shownConfirmation() const;
  // Confirms the shown one through the model. Applied: the tip is set and the form
  // closes. Refused: the confirmation goes, the form stays open (under the model's
  // error; the beep when the model gave no message) and the tip stays unset.
  Q_INVOKABLE bool confirm();
  // Drops the shown one; the form stays on its day.
  Q_INVOKABLE void cancelConfirmation();

  // The week strip's chevrons: seven days back or on, whether open or not.
  Q_INVOKABLE void previousWeek();
  Q_INVOKABLE void nextWeek();
  // Calls the sheet's close, then tells closed().
  Q_INVOKABLE void close();

  QString shownDayText() const;
  void setShownDayText(const QString& day);
  QString todayText() const;
  QVariantList cellList() const;
  QString monthsTitleText() const;
  QVariantList rowList() const;
  QString colorKeyText() const;

 signals:
  // What the form shows may have changed: the agenda, the clock's day, the chosen day.
  void changed();
  void closed();

 private:
  void takeOverPending(AppModel& model);
  void markChosenDay();

  QPointer<AppModel> model_;
  QPointer<DetailSheet> sheet_;
  AppModel::Entry entry_;
  std::function<void()> close_;
  std::optional<CalendarDate> chosenDay_;
};

// One cell of the week strip.
struct ChooseDayCellRow {
  Q_GADGET
  Q_PROPERTY(QString day MEMBER day)
  // The day of the month as shown, the weekday's narrow name, and the cell's accessible
  // name.
  Q_PROPERTY(QString number MEMBER number)
  Q_PROPERTY(QString weekday MEMBER weekday)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(bool isChosen MEMBER isChosen)
  Q_PROPERTY(bool isToday MEMBER isToday)
  Q_PROPERTY(bool isOpen MEMBER isOpen)
  Q_PROPERTY(bool isMarked MEMBER isMarked)

 public:
  QString day;
  QString number;
  QString weekday;
  QString label;
  bool isChosen = false;
  bool isToday = false;
  bool isOpen = false;
  bool isMarked = false;

  bool operator==(const ChooseDayCellRow&) const = default;
};

// One block that takes time in an hour of the shown day.
struct ChooseDayBlockRow {
  Q_GADGET
  Q_PROPERTY(QString title MEMBER title)
  // Its start and end, as "9:00 – 10:30".
  Q_PROPERTY(QString range MEMBER range)
  Q_PROPERTY(sorrelby::ChooseDayState::BlockKind kind MEMBER kind)
  // The palette key of its category.
  Q_PROPERTY(QString colorKey MEMBER colorKey)

 public:
  QString title;
  QString range;
  ChooseDayState::BlockKind kind = ChooseDayState::Appointment;
  QString colorKey;

  bool operator==(const ChooseDayBlockRow&) const = default;
};

// One hour of the shown day.
struct ChooseDayHourRow {
  Q_GADGET
  Q_PROPERTY(int hour MEMBER hour)
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(bool isFree MEMBER isFree)
  // The free button's time and accessible name.
  Q_PROPERTY(QString time MEMBER time)
  Q_PROPERTY(QString accessibleName MEMBER accessibleName)
  Q_PROPERTY(double opacity MEMBER opacity)
  // The blocks that start in the hour, each a ChooseDayBlockRow.
  Q_PROPERTY(QVariantList blocks MEMBER blocks)

 public:
  int hour = 0;
  QString label;
  bool isFree = false;
  QString time;
  QString accessibleName;
  double opacity = 1;
  QVariantList blocks;

  bool operator==(const ChooseDayHourRow&) const = default;
};

}  // namespace sorrelby
