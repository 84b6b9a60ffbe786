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
#include "Sorrelby/widgets/AgendaBands.h"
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
struct WeekBlockRow;
struct WholeDayRow;
struct WholeDayMoreRow;
struct LaneItemRow;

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
  // Timed blocks, one WeekBlockRow each (below).
  Q_PROPERTY(QObject* blocks READ blocks CONSTANT)
  // Whole-day items in their shown rows, one WholeDayRow each.
  Q_PROPERTY(QObject* wholeDay READ wholeDay CONSTANT)
  // Rows the whole-day lane draws (0 to 3).
  Q_PROPERTY(int wholeDayRows READ wholeDayRows NOTIFY rebuilt)
  // Days with items beyond the shown rows, one WholeDayMoreRow each.
  Q_PROPERTY(QObject* wholeDayMore READ wholeDayMore CONSTANT)
  // The floating lane's cells, one LaneItemRow each.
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
  Rows<WeekBlockRow>* blocks() noexcept { return &blocks_; }
  Rows<WholeDayRow>* wholeDay() noexcept { return &wholeDay_; }
  int wholeDayRows() const noexcept { return wholeDayRows_; }
  Rows<WholeDayMoreRow>* wholeDayMore() noexcept { return &wholeDayMore_; }
  Rows<LaneItemRow>* lane() noexcept { return &lane_; }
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
  Rows<WeekBlockRow> blocks_;
  Rows<WholeDayRow> wholeDay_;
  int wholeDayRows_ = 0;
  Rows<WholeDayMoreRow> wholeDayMore_;
  Rows<LaneItemRow> lane_;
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
  // Each timed block's row with what it was made from, from the last rebuild (below).
  struct KeptBlockRow;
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

// What a timed block and a whole-day item share.
struct WeekItemRow {
  Q_GADGET
  // Unique in the grid.
  Q_PROPERTY(QString key MEMBER key)
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(sorrelby::WeekGridState::ItemKind kind MEMBER kind)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString category MEMBER category)
  // The category's palette key; "" for events.
  Q_PROPERTY(QString colorKey MEMBER colorKey)
  // "#rrggbb" of the event's calendar; "" for things and demonstration events.
  Q_PROPERTY(QString eventColor MEMBER eventColor)
  // A planned moment, drawn as a cloud.
  Q_PROPERTY(bool planned MEMBER planned)
  Q_PROPERTY(bool once MEMBER once)
  // The done phrase; done items only.
  Q_PROPERTY(QString doneLabel MEMBER doneLabel)
  // A block's title and time range, a whole-day item's title, or the done phrase.
  Q_PROPERTY(QString accessibleName MEMBER accessibleName)
  Q_PROPERTY(QString trackerId MEMBER trackerId)
  Q_PROPERTY(QString occurrenceId MEMBER occurrenceId)
  // The shown calendar event, also the booked event of an appointment.
  Q_PROPERTY(QString eventId MEMBER eventId)
  // The selection it makes: "booking", "event" or "done" with its id; "" for none.
  Q_PROPERTY(QString selectionKind MEMBER selectionKind)
  Q_PROPERTY(QString selectionId MEMBER selectionId)

 public:
  QString key;
  QString id;
  WeekGridState::ItemKind kind = WeekGridState::ItemKind::Event;
  QString title;
  QString category;
  QString colorKey;
  QString eventColor;
  bool planned = false;
  bool once = false;
  QString doneLabel;
  QString accessibleName;
  QString trackerId;
  QString occurrenceId;
  QString eventId;
  QString selectionKind;
  QString selectionId;

  bool operator==(const WeekItemRow&) const = default;
};

// A timed block of the grid.
struct WeekBlockRow : WeekItemRow {
  Q_GADGET
  Q_PROPERTY(int dayIndex MEMBER dayIndex)
  // Minutes of the day.
  Q_PROPERTY(int start MEMBER start)
  Q_PROPERTY(int end MEMBER end)
  // The column it takes among the columns its overlapping blocks share.
  Q_PROPERTY(int column MEMBER column)
  Q_PROPERTY(int columns MEMBER columns)
  Q_PROPERTY(bool linksBoth MEMBER linksBoth)
  // The start, and "9:00 – 10:00".
  Q_PROPERTY(QString timeText MEMBER timeText)
  Q_PROPERTY(QString timeRange MEMBER timeRange)

 public:
  int dayIndex = 0;
  int start = 0;
  int end = 0;
  int column = 0;
  int columns = 0;
  bool linksBoth = false;
  QString timeText;
  QString timeRange;

  bool operator==(const WeekBlockRow&) const = default;
};

struct WeekGridState::KeptBlockRow {
  QString key;
  WeekGrid::Block block;
  WeekGrid::Column column;
  int dayIndex = 0;
  bool planned = false;
  WeekBlockRow row;
  ItemRef ref;
};

// A whole-day item in its shown row of the whole-day lane.
struct WholeDayRow : WeekItemRow {
  Q_GADGET
  // Its first and last day index and its row.
  Q_PROPERTY(int first MEMBER first)
  Q_PROPERTY(int last MEMBER last)
  Q_PROPERTY(int row MEMBER row)
  Q_PROPERTY(bool continuesBefore MEMBER continuesBefore)
  Q_PROPERTY(bool continuesAfter MEMBER continuesAfter)

 public:
  int first = 0;
  int last = 0;
  int row = 0;
  bool continuesBefore = false;
  bool continuesAfter = false;

  bool operator==(const WholeDayRow&) const = default;
};

// A day with whole-day items beyond the shown rows.
struct WholeDayMoreRow {
  Q_GADGET
  Q_PROPERTY(int dayIndex MEMBER dayIndex)
  Q_PROPERTY(QString day MEMBER day)
  // The items left out, and "agenda.more".
  Q_PROPERTY(int count MEMBER count)
  Q_PROPERTY(QString label MEMBER label)

 public:
  int dayIndex = 0;
  QString day;
  int count = 0;
  QString label;

  bool operator==(const WholeDayMoreRow&) const = default;
};

// A cell of the floating lane: a band over its days (first and last clamped to the
// shown days), a band's chip, or a more mark; a band's or a chip's band fields are its
// band's.
struct LaneItemRow : AgendaBandRow {
  Q_GADGET
  Q_PROPERTY(sorrelby::WeekGridState::LaneItemKind kind MEMBER kind)
  // A chip's or a more mark's place in the lane's day area.
  Q_PROPERTY(double x MEMBER x)
  Q_PROPERTY(double width MEMBER width)
  // A more mark's hidden bands (hiddenBands(key) lists them) and its label: the lane's
  // own "agenda.moreFloating" text; "" for a chip row's "+N".
  Q_PROPERTY(int count MEMBER count)
  Q_PROPERTY(QString label MEMBER label)

 public:
  WeekGridState::LaneItemKind kind = WeekGridState::LaneItemKind::Band;
  double x = 0;
  double width = 0;
  int count = 0;
  QString label;

  bool operator==(const LaneItemRow&) const = default;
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
