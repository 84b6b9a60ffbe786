#pragma once
// What the month grid shows and what a click or a drop on it means, followed from the
// app model: the weekday header, the month and today, the weeks of the grid (seven
// days each, with the bands of the week laid out as the week agenda lays them, counted
// from the grid's first day), and per day its number, whether it lies in the month, is
// today or a weekend day, the name its number button reads, and its items in order:
// the planned slots, the done slots, the whole-day events, then the timed events by
// start minute. Rebuilt when the listing, the visible events, today, the focus or the
// masking change, never per frame.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "Sorrelby/common/QueuedRun.h"
#include "Sorrelby/model/AppModelTypes.h"
#include "Sorrelby/model/WeekGrid.h"
#include "core/calendar/AgendaEvent.h"
#include "core/layout/MonthLayout.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

class AppModel;

// A more mark alone in a week row's last band row moves up to the end of the row above,
// when the room after that row's last band holds `markWidth`: the row then draws one
// band row less and its cells keep that room for items. Whether it moved.
bool moveMoreMarkUp(MonthLayout::WeekRow& row, double rowWidth, double markWidth);

// A week row whose bands need more band rows than it holds keeps its last band row for
// the more mark alone. When the mark fits after the bands of that row instead (from
// `bands`, the week's rowed bands), the row shows them and the mark stands at their end,
// so that a band of the week is not hidden for a mark beside empty days. Whether it did.
bool showMarkRowBands(MonthLayout::WeekRow& row, const std::vector<AgendaBand>& bands, double rowWidth,
                      double markWidth);

class MonthGridModel : public QObject {
  Q_OBJECT
  // The abbreviated weekday of each of the first seven days, upper-cased.
  Q_PROPERTY(QStringList header READ header NOTIFY rebuilt)
  // The month shown (1 to 12) and today's day text.
  Q_PROPERTY(int month READ month NOTIFY rebuilt)
  Q_PROPERTY(QString today READ today NOTIFY rebuilt)
  // The weeks: maps {first (day text), days, bands}. A day: {day, number, inMonth,
  // isToday, isWeekend, name (the number button's name), items}. An item: {id, kind
  // ("slot", "done", "allDay", "timed"), title, timeText ("" for none), dotColor
  // ("#rrggbb" of a calendar; "" for the category's colour, or the secondary colour of a
  // timed event without one), colorKey (the category's palette key), symbol and
  // symbolName (the category's symbol and its name), doneLabel, trackerId, eventId (the
  // event the item stands for: a slot's booked event, a whole-day or timed event),
  // dragEventId (the event a timed line may drag; "" for none), selectionKind,
  // selectionId}. A band: the maps of AgendaBands::toMap.
  Q_PROPERTY(QVariantList weeks READ weeks NOTIFY rebuilt)

 public:
  // One line of a day cell.
  struct Item {
    enum class Kind { slot, done, allDay, timed };
    std::string id;
    Kind kind = Kind::slot;
    std::string title;
    std::optional<std::string> timeText;
    std::optional<DisplayColor> dotColor;
    std::string colorKey;
    std::string category;
    std::string trackerId;
    std::optional<std::string> occurrenceId;
    // The event the item stands for, and the one its line may drag.
    std::optional<AgendaEvent> event;
    std::optional<std::string> dragEventId;
    std::optional<std::string> doneLabel;
    std::optional<AppModelTypes::Selection> selection;
  };

  explicit MonthGridModel(AppModel* model, QObject* parent = nullptr);

  // Builds everything again now (the model's signals ask for it on the next turn).
  Q_INVOKABLE void rebuild();

  // The items of one day, in the cell's order.
  std::vector<Item> items(CalendarDate day) const;

  const QStringList& header() const noexcept { return header_; }
  int month() const noexcept { return month_; }
  const QString& today() const noexcept { return today_; }
  const QVariantList& weeks() const noexcept { return weeks_; }

  // A click on an item: choose selects it (and chooses its thing); open opens the
  // thing's detail, or the event sheet of its event.
  Q_INVOKABLE void choose(const QString& itemId);
  Q_INVOKABLE void open(const QString& itemId);
  // A click on the empty cell: two or more open a new event on the day at the default
  // start for the default length; one clears the selection and the chosen thing.
  Q_INVOKABLE void clickCell(const QString& day, int clickCount);
  // The cell's "menu.newEvent".
  Q_INVOKABLE void newEvent(const QString& day);
  // The number button and the more line.
  Q_INVOKABLE void openDay(const QString& day);
  // A text dropped on the day: an event's drag moves it there; anything else does nothing.
  Q_INVOKABLE void drop(const QString& text, const QString& day);

  // The week row's layout at that size: {capacity, limit, rows, reserved, columnWidth,
  // bands (the shown bands' maps with x, y, width, height), more (null, or {x, y, height,
  // hidden, inHeader: the mark stands on the first day's header line, the row having
  // room for one band row only})}.
  Q_INVOKABLE QVariantMap weekRow(int week, double height, double width) const;
  // {shown, more} of a cell: more is -1 without a more line.
  Q_INVOKABLE QVariantMap cellFit(double height, double reserved, int count, double moreHeight) const;

 signals:
  void rebuilt();

 private:
  void scheduleRebuild();

  QPointer<AppModel> model_;
  QueuedRun queuedRebuild_{this, [this] { rebuild(); }};
  QStringList header_;
  int month_ = 1;
  QString today_;
  QVariantList weeks_;
  // The bands of each week, for its layout.
  std::vector<QVariantList> weekBands_;
  std::vector<std::vector<AgendaBand>> weekSources_;
  std::map<QString, Item> itemsById_;
};

}  // namespace sorrelby
