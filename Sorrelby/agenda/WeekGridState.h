#pragma once
// What the week grid draws in the day and week modes of the agenda, rebuilt from the
// app model whenever what it shows may have changed (the listing, the visible events,
// today, the focus, the mode, the folded lane, the masking), never per frame:
//
// - the shown days (weekDays, or the day in focus in day mode) with their headers, and
//   the hours with their labels;
// - the timed blocks of each day (AppModel::weekBlocks) with the columns they share;
// - the whole-day lane: the whole-day events, the whole-day slots and the untimed done
//   slots packed into rows; three rows at most, the items of further rows counted per
//   day behind "agenda.more";
// - the floating lane: the bands of the listing laid into rows of the lane (or, folded,
//   into one line of chips), the chip rows' labels, and the marks of what is hidden;
// - the keyboard walk's order over the shown items, and the item the selection names.
//
// The lane depends on the grid's size, which the views set (laneWidth, gridHeight), and
// on the chip widths, which a TextMeasure gives.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include "Sorrelby/agenda/RowsModel.h"
#include "Sorrelby/agenda/TextMeasure.h"
#include "Sorrelby/common/ShownRun.h"
#include "Sorrelby/model/AppModelTypes.h"
#include "Sorrelby/model/WeekGrid.h"
#include "core/layout/Lane.h"
#include "core/state/GlobalState.h"
#include "core/values/CalendarDate.h"

namespace sorrelby {

class AppModel;

// Where the floating lane's more mark goes, in the lane's day area: at the end of the
// lowest earlier row with room for it after that row's bands and chips, so that the
// lane gives its own last row back to the hours; else at the start of that last row.
struct LaneMarkPlace {
  std::int64_t row = 0;
  double x = 0;
  // The rows the lane then uses.
  std::int64_t rows = 0;
};
LaneMarkPlace laneMarkPlace(const Lane& lane, const LaneSpec& spec, double markWidth);

// The unfolded lane: the bands laid within spec.rows rows, or, when within them the lane
// would show fewer bands than the folded line shows, within as many rows more as it takes
// to show at least those (never more than it needs to show every band). Folding saves
// room: the unfolded lane never shows less than the folded one.
Lane unfoldedLane(const std::vector<AgendaBand>& bands, const LaneSpec& spec);

struct WeekDayRow;
struct LaneLabelRow;

class WeekGridState : public QObject {
  Q_OBJECT
  // The shown days, each a WeekDayRow (below).
  Q_PROPERTY(QVariantList days READ dayList NOTIFY rebuilt)
  Q_PROPERTY(int dayCount READ dayCount NOTIFY rebuilt)
  // The first and last shown hour (the grid runs from hourStart:00 to hourEnd:00), and
  // the label of each hour from hourStart to hourEnd - 1.
  Q_PROPERTY(int hourStart READ hourStart NOTIFY rebuilt)
  Q_PROPERTY(int hourEnd READ hourEnd NOTIFY rebuilt)
  Q_PROPERTY(QStringList hourLabels READ hourLabels NOTIFY rebuilt)
  // Timed blocks, one row each. Roles: key (unique in the grid), id, dayIndex, kind
  // (an ItemKind), title, start, end (minutes of the day), column,
  // columns, category, colorKey (the category's palette key; things only), eventColor
  // ("#rrggbb" of the event's calendar; "" for things and demonstration events),
  // planned (a planned moment, drawn as a cloud), once, linksBoth, timeText (the start),
  // timeRange ("9:00 – 10:00"), doneLabel (the done phrase; done blocks only),
  // accessibleName (title and time range), trackerId, occurrenceId, eventId (the shown
  // calendar event, also the booked event of an appointment), selectionKind ("booking",
  // "event", "done"; "" for none), selectionId.
  Q_PROPERTY(QObject* blocks READ blocks CONSTANT)
  // Whole-day items in their shown rows. Roles: key, id, kind (an ItemKind), first, last (day indexes), row, continuesBefore, continuesAfter, title,
  // category, colorKey, eventColor, planned, once, doneLabel, accessibleName, trackerId,
  // occurrenceId, eventId, selectionKind, selectionId.
  Q_PROPERTY(QObject* wholeDay READ wholeDay CONSTANT)
  // Rows the whole-day lane draws (0 to 3).
  Q_PROPERTY(int wholeDayRows READ wholeDayRows NOTIFY rebuilt)
  // Days with items beyond the shown rows. Roles: dayIndex, day, count, label ("agenda.more").
  Q_PROPERTY(QObject* wholeDayMore READ wholeDayMore CONSTANT)
  // The floating lane. Roles: key, kind (a LaneItemKind), row; for a band first,
  // last (clamped to the shown days); for a chip and a chip row's more x and width;
  // id, trackerId, title, category, colorKey, style (a BandStyle::Style), isSoon,
  // isProjected, isBookmarked, continuesBefore, continuesAfter, once; for a more mark
  // count (the hidden bands; hiddenBands(key) lists them) and label (the lane's own
  // "agenda.moreFloating" text; "" for a chip row's "+N").
  Q_PROPERTY(QObject* lane READ lane CONSTANT)
  // Rows the lane uses, the more mark's included; 1 at most while folded.
  Q_PROPERTY(int laneRows READ laneRows NOTIFY rebuilt)
  // Labels of the chip rows, each a LaneLabelRow (below).
  Q_PROPERTY(QVariantList laneLabels READ laneLabelList NOTIFY rebuilt)
  // The lane holds any band at all (the fold button shows then).
  Q_PROPERTY(bool hasLaneBands READ hasLaneBands NOTIFY rebuilt)
  Q_PROPERTY(bool isFolded READ isFolded NOTIFY rebuilt)
  // The keyboard walk: the item keys in reading order (day by day, whole-day items then
  // blocks), and the key of the selected item ("" for none).
  Q_PROPERTY(QStringList walkOrder READ walkOrder NOTIFY rebuilt)
  Q_PROPERTY(QString chosenKey READ chosenKey NOTIFY chosenKeyChanged)
  // The size the views give: the width of the days' columns together and the height
  // of the grid's visible area.
  Q_PROPERTY(double laneWidth READ laneWidth WRITE setLaneWidth NOTIFY sizeChanged)
  Q_PROPERTY(double gridHeight READ gridHeight WRITE setGridHeight NOTIFY sizeChanged)
  // Whether the grid is on screen. A hidden grid only notes the changes it follows and
  // builds again once shown, before it is drawn.
  Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

 public:
  // What a timed block or a whole-day item stands for: a thing's appointment, a done
  // item, a calendar event.
  enum class ItemKind { Appointment, Done, Event };
  Q_ENUM(ItemKind)
  // A cell of the floating lane: a band over its days, a band's chip, a more mark.
  enum class LaneItemKind { Band, Chip, More };
  Q_ENUM(LaneItemKind)
  // The chip rows a lane label names: the late bands, the open ones.
  enum class LaneLabelKind { Late, Open };
  Q_ENUM(LaneLabelKind)

  // The chip gap of the lane's lines, in points.
  static constexpr double chipGap = 6;
  // The whole-day lane's most rows.
  static constexpr int wholeDayRowLimit = 3;

  // Follows the model from now on; the model outlives the state or is held weakly.
  explicit WeekGridState(AppModel* model, QObject* parent = nullptr);

  void setMeasure(std::shared_ptr<const TextMeasure> measure);

  // Builds everything again now (the model's signals ask for it on the next turn).
  Q_INVOKABLE void rebuild();

  // The item's click: choose selects it (an item without a selection clears nothing);
  // open opens a thing's detail, a calendar event's sheet, or a done item's thing.
  Q_INVOKABLE void choose(const QString& key);
  Q_INVOKABLE void open(const QString& key);
  // The day of the index opens in day mode ("agenda.more").
  Q_INVOKABLE void openDay(int dayIndex);
  // Folds or unfolds the floating lane.
  Q_INVOKABLE void toggleFold();
  // The bands behind the lane's more mark of that key, each an AgendaBandRow; made when
  // asked, as a lane may hide thousands.
  Q_INVOKABLE QVariantList hiddenBands(const QString& key) const;

  const std::vector<WeekDayRow>& days() const noexcept { return days_; }
  // The days as QML reads them: each a WeekDayRow.
  QVariantList dayList() const;
  int dayCount() const noexcept { return static_cast<int>(shownDays_.size()); }
  const std::vector<CalendarDate>& shownDays() const noexcept { return shownDays_; }
  int hourStart() const noexcept { return hourStart_; }
  int hourEnd() const noexcept { return hourEnd_; }
  const QStringList& hourLabels() const noexcept { return hourLabels_; }
  RowsModel* blocks() noexcept { return &blocks_; }
  RowsModel* wholeDay() noexcept { return &wholeDay_; }
  int wholeDayRows() const noexcept { return wholeDayRows_; }
  RowsModel* wholeDayMore() noexcept { return &wholeDayMore_; }
  RowsModel* lane() noexcept { return &lane_; }
  int laneRows() const noexcept { return laneRows_; }
  const std::vector<LaneLabelRow>& laneLabels() const noexcept { return laneLabels_; }
  // The labels as QML reads them: each a LaneLabelRow.
  QVariantList laneLabelList() const;
  bool hasLaneBands() const noexcept { return hasLaneBands_; }
  bool isFolded() const noexcept { return isFolded_; }
  const QStringList& walkOrder() const noexcept { return walkOrder_; }
  const QString& chosenKey() const noexcept { return chosenKey_; }
  double laneWidth() const noexcept { return laneWidth_; }
  void setLaneWidth(double width);
  double gridHeight() const noexcept { return gridHeight_; }
  void setGridHeight(double height);
  bool shown() const noexcept { return rebuildRun_.shown(); }
  void setShown(bool shown);
  // How many times the grid was built, for the tests.
  std::int64_t builds() const noexcept { return builds_; }

 signals:
  void rebuilt();
  void chosenKeyChanged();
  void sizeChanged();
  void shownChanged();

 private:
  // What a click or key acts on, by key.
  struct ItemRef {
    std::optional<AppModelTypes::Selection> selection;
    std::optional<std::string> trackerId;
    std::optional<AgendaEvent> event;
  };

  void scheduleRebuild();
  // A new size asks for a build that is left out when the size, by the time it runs, is
  // again the one of the last build (a mode with the note over the grid and back).
  void scheduleSizeRebuild();
  // Whether the model's mode is not the one of the last build.
  bool modeChanged() const;
  void buildDays();
  void buildBlocks();
  void buildWholeDay();
  void buildLane();
  void updateChosenKey();
  // The measured width of a chip of that title, kept until the measure changes.
  double chipWidth(const std::string& title);

  QPointer<AppModel> model_;
  std::shared_ptr<const TextMeasure> measure_;
  ShownRun rebuildRun_{this, [this] {
    if (askedForSizeAlone_ && builtSize_ == std::pair(laneWidth_, gridHeight_)) {
      rebuildRun_.running();
      askedForSizeAlone_ = false;
      return;
    }
    rebuild();
  }};
  // Whether the build asked for (queued, or missed while hidden) was asked for a new
  // size alone; the size of the last build.
  bool askedForSizeAlone_ = false;
  std::pair<double, double> builtSize_{-1, -1};
  // The mode of the last build.
  std::optional<AppModelTypes::AgendaMode> builtMode_;
  std::int64_t builds_ = 0;

  std::vector<CalendarDate> shownDays_;
  std::vector<WeekDayRow> days_;
  int hourStart_ = 0;
  int hourEnd_ = 24;
  QStringList hourLabels_;
  RowsModel blocks_;
  RowsModel wholeDay_;
  int wholeDayRows_ = 0;
  RowsModel wholeDayMore_;
  RowsModel lane_;
  int laneRows_ = 0;
  std::vector<LaneLabelRow> laneLabels_;
  bool hasLaneBands_ = false;
  bool isFolded_ = false;
  QStringList walkOrder_;
  QString chosenKey_;
  double laneWidth_ = 0;
  double gridHeight_ = 0;
  std::map<QString, ItemRef> items_;
  std::map<QString, std::vector<AgendaBand>> hiddenByKey_;
  // The lane's bands and what they were made from: the listing (its state revision, day
  // and passing revision), today and the shown days. A rebuild for anything else (a new
  // size, a fold, events) takes them as they are.
  struct LaneBands {
    std::int64_t revision = 0;
    CalendarDate listingDay;
    std::int64_t passing = 0;
    CalendarDate today;
    CalendarDate first;
    CalendarDate last;
    std::vector<AgendaBand> bands;
    // The unfolded lane laid out of these bands, and the lane settings (LaneSpec) it was laid out with.
    std::optional<std::pair<LaneSpec, Lane>> unfolded;
  };
  std::optional<LaneBands> laneBands_;
  // Each timed block's row with what it was made from, from the last rebuild.
  struct KeptBlockRow {
    QString key;
    WeekGrid::Block block;
    WeekGrid::Column column;
    int dayIndex = 0;
    bool planned = false;
    QVariantMap row;
    ItemRef ref;
  };
  // A shown day's rows in its blocks' order, and its blocks' keys in reading order.
  struct KeptBlockDay {
    CalendarDate day;
    std::vector<KeptBlockRow> rows;
    QStringList walk;
  };
  std::vector<KeptBlockDay> blockDays_;
  // What every kept row's texts and colours were made with.
  struct BlockTexts {
    std::string locale;
    const void* bundle = nullptr;
    StampedTable<Category> categories;
  };
  BlockTexts blockTexts_;
  const std::vector<AgendaBand>& laneBands(AppModel& model);
  std::map<std::string, double, std::less<>> chipWidths_;
  // The walk's keys by day index: whole-day items, then blocks.
  std::vector<QStringList> wholeDayKeysByDay_;
  std::vector<QStringList> blockKeysByDay_;
};

// One shown day of the grid.
struct WeekDayRow {
  Q_GADGET
  // The day's text and its day of the month.
  Q_PROPERTY(QString day MEMBER day)
  Q_PROPERTY(int number MEMBER number)
  // The abbreviated weekday, the column's header ("lun. 3") and the long weekday
  // phrase, capitalised.
  Q_PROPERTY(QString weekday MEMBER weekday)
  Q_PROPERTY(QString header MEMBER header)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(bool isToday MEMBER isToday)
  Q_PROPERTY(bool isWeekend MEMBER isWeekend)

 public:
  QString day;
  int number = 0;
  QString weekday;
  QString header;
  QString name;
  bool isToday = false;
  bool isWeekend = false;

  bool operator==(const WeekDayRow&) const = default;
};

// The label of the floating lane's chip rows of one kind, at the first of them.
struct LaneLabelRow {
  Q_GADGET
  Q_PROPERTY(int row MEMBER row)
  Q_PROPERTY(sorrelby::WeekGridState::LaneLabelKind kind MEMBER kind)
  // The phrase and the count of the kind's bands.
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(int count MEMBER count)

 public:
  int row = 0;
  WeekGridState::LaneLabelKind kind = WeekGridState::LaneLabelKind::Late;
  QString text;
  int count = 0;

  bool operator==(const LaneLabelRow&) const = default;
};

}  // namespace sorrelby
