#pragma once
// What the month grid shows and what a click or a drop on it means, followed from the
// app model: the weekday header, the month and today, the weeks of the grid (seven
// days each, with the bands of the week laid out as the week agenda lays them, counted
// from the grid's first day), and per day its number, whether it lies in the month, is
// today or a weekend day, the name its number button reads, and its items in order:
// the planned slots, the done slots, the whole-day events, then the timed events by
// start minute. Rebuilt when the listing, the visible events, today, the focus or the
// masking change, never per frame.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "Sorrelby/common/KeyedListModel.h"
#include "Sorrelby/common/ShownRun.h"
#include "Sorrelby/model/AppModelTypes.h"
#include "Sorrelby/model/WeekGrid.h"
#include "Sorrelby/widgets/AgendaBands.h"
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

struct MonthWeekRow;
struct MonthWeekLayout;
struct MonthCellFit;

class MonthGridState : public QObject {
  Q_OBJECT
  // The abbreviated weekday of each of the first seven days, upper-cased.
  Q_PROPERTY(QStringList header READ header NOTIFY headerChanged)
  // The month shown (1 to 12) and today's day text.
  Q_PROPERTY(int month READ month NOTIFY rebuilt)
  Q_PROPERTY(QString today READ today NOTIFY rebuilt)
  // The weeks, in order: `MonthWeekRow`s (below).
  Q_PROPERTY(QVariantList weeks READ weekList NOTIFY rebuilt)
  // The same weeks as the grid's rows, keyed by their position, with the role `week` (a
  // MonthWeekRow): a build tells the rows added or taken at the end and the weeks that
  // differ alone, so that the grid makes again the cells of those weeks alone.
  Q_PROPERTY(QAbstractListModel* weekRows READ weekRows CONSTANT)
  // Whether the grid is on screen. A hidden grid only notes the changes it follows and
  // builds again once shown, before it is drawn.
  Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

 public:
  // What a line of a day cell stands for: a planned slot, a done slot, a whole-day
  // event or a timed event.
  enum class ItemKind { Slot, Done, AllDay, Timed };
  Q_ENUM(ItemKind)

  // One line of a day cell.
  struct Item {
    std::string id;
    ItemKind kind = ItemKind::Slot;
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

  explicit MonthGridState(AppModel* model, QObject* parent = nullptr);

  // Builds everything again now (the model's signals ask for it on the next turn).
  Q_INVOKABLE void rebuild();

  // The items of one day, in the cell's order.
  std::vector<Item> items(CalendarDate day) const;

  const QStringList& header() const noexcept { return header_; }
  int month() const noexcept { return month_; }
  const QString& today() const noexcept { return today_; }
  const std::vector<MonthWeekRow>& weeks() const noexcept { return weeks_; }
  // The weeks as QML reads them: each a MonthWeekRow.
  QVariantList weekList() const;
  QAbstractListModel* weekRows() const noexcept;
  bool shown() const noexcept { return rebuildRun_.shown(); }
  void setShown(bool shown);
  // How many times the grid was built, for the tests.
  std::int64_t builds() const noexcept { return builds_; }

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

  // The week row's layout at that size; an empty one for a week out of the grid.
  Q_INVOKABLE sorrelby::MonthWeekLayout weekRow(int week, double height, double width) const;
  // How many lines of a cell show, and its more line.
  Q_INVOKABLE sorrelby::MonthCellFit cellFit(double height, double reserved, int count, double moreHeight) const;

 signals:
  void rebuilt();
  void headerChanged();
  void shownChanged();

 private:
  void scheduleRebuild();

  QPointer<AppModel> model_;
  ShownRun rebuildRun_{this, [this] { rebuild(); }};
  std::int64_t builds_ = 0;
  QStringList header_;
  int month_ = 1;
  QString today_;
  std::vector<MonthWeekRow> weeks_;
  KeyedListModel* weekRows_;
  // The bands of each week, for its layout.
  std::vector<std::vector<AgendaBand>> weekSources_;
  std::map<QString, Item> itemsById_;
};

// One line of a day cell as the grid shows it.
struct MonthItemRow {
  Q_GADGET
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(sorrelby::MonthGridState::ItemKind kind MEMBER kind)
  Q_PROPERTY(QString title MEMBER title)
  // "" for none.
  Q_PROPERTY(QString timeText MEMBER timeText)
  // "#rrggbb" of a calendar; "" for the category's colour, or the secondary colour of a
  // timed event without one.
  Q_PROPERTY(QString dotColor MEMBER dotColor)
  // The category's palette key, its symbol and the symbol's name.
  Q_PROPERTY(QString colorKey MEMBER colorKey)
  Q_PROPERTY(QString symbol MEMBER symbol)
  Q_PROPERTY(QString symbolName MEMBER symbolName)
  Q_PROPERTY(QString doneLabel MEMBER doneLabel)
  Q_PROPERTY(QString trackerId MEMBER trackerId)
  // The event the item stands for (a slot's booked event, a whole-day or timed event),
  // and the one its line may drag ("" for none).
  Q_PROPERTY(QString eventId MEMBER eventId)
  Q_PROPERTY(QString dragEventId MEMBER dragEventId)
  // The selection it makes: "booking", "event" or "done" with its id; "" for none.
  Q_PROPERTY(QString selectionKind MEMBER selectionKind)
  Q_PROPERTY(QString selectionId MEMBER selectionId)

 public:
  QString id;
  MonthGridState::ItemKind kind = MonthGridState::ItemKind::Slot;
  QString title;
  QString timeText;
  QString dotColor;
  QString colorKey;
  QString symbol;
  QString symbolName;
  QString doneLabel;
  QString trackerId;
  QString eventId;
  QString dragEventId;
  QString selectionKind;
  QString selectionId;

  bool operator==(const MonthItemRow&) const = default;
};

// One day cell.
struct MonthDayRow {
  Q_GADGET
  // The day's text, its number, and the name its number button reads.
  Q_PROPERTY(QString day MEMBER day)
  Q_PROPERTY(int number MEMBER number)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(bool inMonth MEMBER inMonth)
  Q_PROPERTY(bool isToday MEMBER isToday)
  Q_PROPERTY(bool isWeekend MEMBER isWeekend)
  // Its lines in the cell's order, each a MonthItemRow.
  Q_PROPERTY(QVariantList items READ itemList)

 public:
  QString day;
  int number = 0;
  QString name;
  bool inMonth = false;
  bool isToday = false;
  bool isWeekend = false;
  QList<MonthItemRow> items;

  QVariantList itemList() const;
  bool operator==(const MonthDayRow&) const = default;
};

// One week row of the grid.
struct MonthWeekRow {
  Q_GADGET
  // The first day's text.
  Q_PROPERTY(QString first MEMBER first)
  // Its seven days, each a MonthDayRow.
  Q_PROPERTY(QVariantList days READ dayList)
  // The week's bands, each an AgendaBandRow.
  Q_PROPERTY(QVariantList bands READ bandList)

 public:
  QString first;
  QList<MonthDayRow> days;
  QList<AgendaBandRow> bands;

  QVariantList dayList() const;
  QVariantList bandList() const;
  bool operator==(const MonthWeekRow&) const = default;
};

// A shown band of a week row and its frame in the row's band layer.
struct MonthBandPlace {
  Q_GADGET
  Q_PROPERTY(sorrelby::AgendaBandRow band MEMBER band)
  Q_PROPERTY(double x MEMBER x)
  Q_PROPERTY(double y MEMBER y)
  Q_PROPERTY(double width MEMBER width)
  Q_PROPERTY(double height MEMBER height)

 public:
  AgendaBandRow band;
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  bool operator==(const MonthBandPlace&) const = default;
};

// The mark of a week row's bands that found no room.
struct MonthMoreMark {
  Q_GADGET
  Q_PROPERTY(double x MEMBER x)
  Q_PROPERTY(double y MEMBER y)
  Q_PROPERTY(double height MEMBER height)
  // The bands behind it, each an AgendaBandRow.
  Q_PROPERTY(QVariantList hidden MEMBER hidden)
  // The mark stands on the first day's header line, the row having room for one band
  // row only.
  Q_PROPERTY(bool inHeader MEMBER inHeader)

 public:
  double x = 0;
  double y = 0;
  double height = 0;
  QVariantList hidden;
  bool inHeader = false;

  bool operator==(const MonthMoreMark&) const = default;
};

// A week row laid out at a size.
struct MonthWeekLayout {
  Q_GADGET
  Q_PROPERTY(int capacity MEMBER capacity)
  Q_PROPERTY(int limit MEMBER limit)
  Q_PROPERTY(int rows MEMBER rows)
  Q_PROPERTY(double reserved MEMBER reserved)
  Q_PROPERTY(double columnWidth MEMBER columnWidth)
  // The shown bands, each a MonthBandPlace.
  Q_PROPERTY(QVariantList bands MEMBER bands)
  // Whether bands are left out, and their mark.
  Q_PROPERTY(bool hasMore MEMBER hasMore)
  Q_PROPERTY(sorrelby::MonthMoreMark more MEMBER more)

 public:
  int capacity = 0;
  int limit = 0;
  int rows = 0;
  double reserved = 0;
  double columnWidth = 0;
  QVariantList bands;
  bool hasMore = false;
  MonthMoreMark more;

  bool operator==(const MonthWeekLayout&) const = default;
};

// The lines of a day cell that show at its height.
struct MonthCellFit {
  Q_GADGET
  Q_PROPERTY(int shown MEMBER shown)
  // The more line's count; -1 without one.
  Q_PROPERTY(int more MEMBER more)

 public:
  int shown = 0;
  int more = -1;

  bool operator==(const MonthCellFit&) const = default;
};

}  // namespace sorrelby
