#pragma once
// Drops, moves and drawing on the week grid's hours: where a pointer stands in minutes
// and days, what a drop of the dragged thing or done item would do at a place (the
// ghost the grid shows under the pointer mirrors the model's own decision), and the
// grid's side of a drag: the grab kept from the drag's start, the drop itself, and
// the slot a ghost takes.

#include <cstdint>
#include <optional>
#include <string>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "core/layout/Offers.h"
#include "core/values/WeekHours.h"
#include "core/values/CalendarDate.h"
#include "core/values/LocalDateTime.h"

namespace sorrelby {

class AppModel;

namespace WeekDrops {

// The real minute of the day at `y` points below the top of the first shown hour,
// `hourHeight` points an hour; kept within the shown hours (a height of 0 or less, or a
// y that is no number, gives the first shown minute).
double minuteAt(double y, double hourHeight, const WeekHours& hours);

// The index of the day column at `x` points right of the hours' left edge, past a
// `gutter`, each column `dayWidth` wide; none outside the columns.
std::optional<int> dayAt(double x, double gutter, double dayWidth, int dayCount);

// What a drop at a place would do, as the model decides it: for a thing (`dragged` its
// offered drop) the kind it lands as, none when that landing does nothing (done,
// replan) or nothing is offered; for a done item, replan on a place later than now,
// else done (the completion moved). `minute` none is the whole day.
std::optional<WeekDrop> dropGhost(bool isDoneItem, std::optional<WeekDrop> dragged, CalendarDate day,
                                  std::optional<std::int64_t> minute, const LocalDateTime& now);

}  // namespace WeekDrops

struct WeekDropGhost;
struct WeekEventSlot;

// The grid's drop side over the model: the grab of a block kept from its drag's start,
// the ghost at a place, and the drop (through the drop rule's handler). Main thread.
class WeekDropTarget : public QObject {
  Q_OBJECT
  // The dragged block's grab in minutes (0 for a drag from the pile).
  Q_PROPERTY(double grab READ grab NOTIFY grabChanged)

 public:
  // What a ghost shows: nothing of ours dragged; the place a thing lands; a drop that
  // changes nothing; a replan; a completion moved.
  enum class GhostKind { NoGhost, Place, Refused, Replan, Completion };
  Q_ENUM(GhostKind)

  explicit WeekDropTarget(AppModel* model, QObject* parent = nullptr);

  double grab() const noexcept { return grab_; }

  // A block starting at `blockStart` (minutes) is pressed at the real minute `pointer`:
  // the grab its drag keeps.
  Q_INVOKABLE void pressBlock(double pointer, int blockStart);
  Q_INVOKABLE double minuteAt(double y, double hourHeight) const;
  // The start a drop of the current drag at the real minute `pointer` takes: the slot
  // rules' step from the pile, else the block's start kept under its grab.
  std::int64_t landingStart(double pointer) const;
  Q_INVOKABLE int landingStartAt(double pointer) const { return static_cast<int>(landingStart(pointer)); }

  // The ghost of the current drag over `day` (a day text) at the real minute `pointer`
  // (undefined or null: the whole day).
  Q_INVOKABLE sorrelby::WeekDropGhost ghost(const QString& day, const QVariant& pointer) const;

  // What the drop handler does with a drop taken by the drop rule: a done item's drop
  // clears draggingDoneId and goes to dropDoneOnDay, a thing's to performDayDrop, at
  // `minute` (undefined or null: the whole day).
  Q_INVOKABLE void land(const QString& trackerId, const QString& doneId, const QString& day, const QVariant& minute);

  // Calendar events moved, stretched and drawn on the hours (minutes of the day; the
  // slot rules' step).
  Q_INVOKABLE bool canDragEvent(const QString& eventId) const;
  Q_INVOKABLE sorrelby::WeekEventSlot movedEventSlot(int start, int duration, double by) const;
  Q_INVOKABLE int resizedEventEnd(int start, double reached) const;
  Q_INVOKABLE sorrelby::WeekEventSlot drawnEventSlot(double anchor, double pointer) const;
  Q_INVOKABLE int pressedEventStart(double pointer) const;
  // The length of a new event that nothing else gives one.
  Q_INVOKABLE int durationMinutes() const;
  // Moves the shown event to `start`...`end` of the day (a day text).
  Q_INVOKABLE void moveEvent(const QString& eventId, const QString& day, int start, int end);
  // The toast of an event that cannot be dragged.
  Q_INVOKABLE void explainEventNotMovable(const QString& eventId);
  // Opens the sheet of a new event on the day at `start` for `minutes`.
  Q_INVOKABLE void newEvent(const QString& day, int start, int minutes);
  // The event sheet's id ("new-" + day, start, length; "" while none is open).
  Q_INVOKABLE QString eventSheetId() const;
  // "9:00 – 10:30".
  Q_INVOKABLE QString timeRange(int from, int to) const;
  // A click on empty space of the grid.
  Q_INVOKABLE void clearSelection();

 signals:
  void grabChanged();

 private:
  QPointer<AppModel> model_;
  double grab_ = 0;
};

// Where a drag would land.
struct WeekDropGhost {
  Q_GADGET
  Q_PROPERTY(sorrelby::WeekDropTarget::GhostKind kind MEMBER kind)
  // A drop on the whole day, or from `start` to `end` (minutes of the day).
  Q_PROPERTY(bool wholeDay MEMBER wholeDay)
  Q_PROPERTY(int start MEMBER start)
  Q_PROPERTY(int end MEMBER end)
  // The thing's palette key and the drop-when phrase.
  Q_PROPERTY(QString colorKey MEMBER colorKey)
  Q_PROPERTY(QString text MEMBER text)

 public:
  WeekDropTarget::GhostKind kind = WeekDropTarget::GhostKind::NoGhost;
  bool wholeDay = true;
  int start = 0;
  int end = 0;
  QString colorKey;
  QString text;

  bool operator==(const WeekDropGhost&) const = default;
};

// A calendar event's place on the hours, in minutes of the day.
struct WeekEventSlot {
  Q_GADGET
  Q_PROPERTY(int from MEMBER from)
  Q_PROPERTY(int to MEMBER to)

 public:
  int from = 0;
  int to = 0;

  bool operator==(const WeekEventSlot&) const = default;
};

}  // namespace sorrelby
