#pragma once
// The year frieze's view model: twelve months from `start` on one axis, the month
// header, the band of long calendar events and one row per thing of the listing's year
// list, with the click actions. Main thread.
//
// Rows (texts and windows) are built when the listing, the first month or today change;
// a change of the card's width places the rows, the months and the events again on the
// new axis and never builds a window. Event titles are measured by the function given
// at construction (the views' caption-2 font; a fake in tests), once per change of the
// events or of the masking.

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Sorrelby/year/YearRows.h"
#include "core/state/GlobalState.h"
#include "core/layout/YearAxis.h"

namespace sorrelby {

class AppModel;

// The rows, one per thing of the year list, in its order; identity the tracker id.
// Roles: trackerId, category, colorKey (palette key), dueText, nextText, isLate,
// bars (each a YearBarRow), hasMarker and markerX (track x of the marker's left edge).
class YearFriezeRows final : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    trackerIdRole = Qt::UserRole + 1,
    categoryRole,
    colorKeyRole,
    dueTextRole,
    nextTextRole,
    isLateRole,
    barsRole,
    hasMarkerRole,
    markerXRole,
  };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  const std::vector<YearRow>& rows() const noexcept { return rows_; }
  const std::vector<YearRowGeometry>& geometry() const noexcept { return geometry_; }

  // A new list of rows, placed on the axis: one reset, none when rows and places are
  // those the list holds.
  void reset(std::vector<YearRow> rows, const YearAxis& axis);
  // The same rows on another axis: the geometry roles of every row change.
  void place(const YearAxis& axis);

 private:
  std::vector<YearRow> rows_;
  std::vector<YearRowGeometry> geometry_;
};

class YearFriezeModel final : public QObject {
  Q_OBJECT

  // The first day of the first month, as a day text. Follows the first day of the
  // model's focus month until a day is written; writing "" follows it again.
  Q_PROPERTY(QString start READ startText WRITE setStartText NOTIFY startChanged)
  // The card's width, as its scroll view last reported it; 0 at first.
  Q_PROPERTY(qreal cardWidth READ cardWidth WRITE setCardWidth NOTIFY cardWidthChanged)
  // The axis and the heights on it; told together on every new placement.
  Q_PROPERTY(qreal trackWidth READ trackWidth NOTIFY geometryChanged)
  Q_PROPERTY(qreal bandHeight READ bandHeight NOTIFY geometryChanged)
  Q_PROPERTY(qreal contentHeight READ contentHeight NOTIFY geometryChanged)
  Q_PROPERTY(int lines READ lines NOTIFY geometryChanged)
  // The twelve months, each a YearMonthRow (below).
  Q_PROPERTY(QVariantList months READ months NOTIFY geometryChanged)
  // The event spans, each a YearEventRow (below).
  Q_PROPERTY(QVariantList events READ events NOTIFY geometryChanged)
  // Canvas x of the today line; hasToday false when today is outside the twelve months.
  Q_PROPERTY(bool hasToday READ hasToday NOTIFY geometryChanged)
  Q_PROPERTY(qreal todayX READ todayX NOTIFY geometryChanged)
  // The legend's labels, in order, each a YearLegendRow (below): a mark of each Mark,
  // the events' only with year events.
  Q_PROPERTY(QVariantList legendItems READ legendItems NOTIFY legendChanged)
  Q_PROPERTY(QAbstractListModel* rows READ rows CONSTANT)
  // The rows' next texts, each once: what the card measures for its next-line column
  // without making a row for each thing.
  Q_PROPERTY(QStringList nextTexts READ nextTexts NOTIFY nextTextsChanged)
  // Whether the frieze is on screen. A hidden frieze only notes the changes of the rows
  // and of the events it follows and works them out once shown, before it is drawn.
  Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

 public:
  // What a bar or a legend mark draws: a window to call, to act or late (a bar's kind),
  // the booked appointment's marker, a projected window, a long event's capsule.
  enum class Mark { Call, Act, Late, Booked, Projected, Events };
  Q_ENUM(Mark)
  // Where an event span's title stands: inside its capsule, after or before it, or
  // nowhere.
  enum class TitlePlace { Inside, After, Before, Hidden };
  Q_ENUM(TitlePlace)

  // The width of a text in the caption-2 font, in points.
  using Measure = std::function<double(const std::string&)>;

  YearFriezeModel(AppModel& model, Measure measure, QObject* parent = nullptr);
  ~YearFriezeModel() override;

  // Another measure (the text size changed): the titles are measured and placed again.
  void setMeasure(Measure measure);

  CalendarDate start() const noexcept { return axis_.start(); }
  // A day is moved to the first of its month; none follows the focus month.
  void setStart(std::optional<CalendarDate> day);
  QString startText() const;
  void setStartText(const QString& text);
  qreal cardWidth() const noexcept { return cardWidth_; }
  void setCardWidth(qreal width);
  bool shown() const noexcept { return shown_; }
  void setShown(bool shown);

  const YearAxis& axis() const noexcept { return axis_; }
  qreal trackWidth() const noexcept { return axis_.trackWidth(); }
  qreal bandHeight() const noexcept { return band_.height; }
  qreal contentHeight() const;
  int lines() const noexcept { return static_cast<int>(band_.lines); }
  QVariantList months() const;
  QVariantList events() const;
  const YearEventBand& band() const noexcept { return band_; }
  bool hasToday() const;
  qreal todayX() const;
  QVariantList legendItems() const;
  YearFriezeRows* rows() noexcept { return &rows_; }
  const QStringList& nextTexts() const noexcept { return nextTexts_; }
  const YearFriezeRows& rowList() const noexcept { return rows_; }

  // How many times the rows were built (their texts and windows), for the tests.
  std::int64_t rowBuilds() const noexcept { return rowBuilds_; }

  // A single click on a row: the chosen thing. A double click: its detail.
  Q_INVOKABLE void chooseThing(const QString& trackerId);
  Q_INVOKABLE void openThing(const QString& trackerId);
  // A single click on an event span: the selection. A double click: the event sheet.
  Q_INVOKABLE void selectEvent(const QString& eventId);
  Q_INVOKABLE void openEvent(const QString& eventId);

 signals:
  void startChanged();
  void cardWidthChanged();
  void geometryChanged();
  void nextTextsChanged();
  void legendChanged();
  void shownChanged();

 private:
  CalendarDate focusMonth() const;
  void followFocus();
  // Texts and windows of every row, then their placement.
  void buildRows();
  // Titles of the events, then their placement.
  void measureEvents();
  // Rows, events and months on the current axis.
  void place();
  const YearEventTitle* eventTitled(const std::string& id) const;

  // What a built row was built from: the thing's tracker row in `held`, its cycle as
  // the listing gave it and its runs of the state's occurrence and anchor indexes. A
  // build takes again the row of a thing built from those very records and that cycle.
  struct KeptRow {
    const Stamped<Tracker>* tracker = nullptr;
    Cycle cycle;
    const void* occurrences = nullptr;
    std::size_t occurrenceCount = 0;
    const void* anchors = nullptr;
    std::size_t anchorCount = 0;
    // Where the row lies in the rows of the build.
    std::size_t at = 0;
  };
  // The kept rows hold for one first month, today, generation of texts and set of
  // categories; `held` keeps the records they were built from, and the ids they are
  // found by (texts of its tracker rows).
  struct KeptRows {
    CalendarDate start;
    CalendarDate today;
    std::uint64_t texts = 0;
    GlobalState held;
    std::unordered_map<std::string_view, KeptRow> rows;
  };

  AppModel& model_;
  Measure measure_;
  std::optional<CalendarDate> chosenStart_;
  double cardWidth_ = 0;
  YearAxis axis_;
  CalendarDate today_;
  YearFriezeRows rows_;
  QStringList nextTexts_;
  YearTextCache texts_;
  std::vector<YearEventTitle> titles_;
  YearEventBand band_;
  bool hasEvents_ = false;
  std::int64_t rowBuilds_ = 0;
  bool shown_ = true;
  // Changes that came while hidden.
  bool rowsStale_ = false;
  bool eventsStale_ = false;
  std::optional<KeptRows> kept_;
};

// One month of the header and of the frieze's background.
struct YearMonthRow {
  Q_GADGET
  // Its edges (track x).
  Q_PROPERTY(qreal left MEMBER left)
  Q_PROPERTY(qreal right MEMBER right)
  Q_PROPERTY(bool shaded MEMBER shaded)
  // Whether a year line stands at its left edge, and the year it starts ("" or the year
  // in plain digits).
  Q_PROPERTY(bool yearLine MEMBER yearLine)
  Q_PROPERTY(QString year MEMBER year)
  Q_PROPERTY(QString name MEMBER name)

 public:
  qreal left = 0;
  qreal right = 0;
  bool shaded = false;
  bool yearLine = false;
  QString year;
  QString name;

  bool operator==(const YearMonthRow&) const = default;
};

// One span of the events' band.
struct YearEventRow {
  Q_GADGET
  Q_PROPERTY(QString id MEMBER id)
  Q_PROPERTY(QString title MEMBER title)
  // Its edges (track x) and its top in the band.
  Q_PROPERTY(qreal left MEMBER left)
  Q_PROPERTY(qreal right MEMBER right)
  Q_PROPERTY(qreal y MEMBER y)
  // Where its title stands, and the title's x outside the capsule (track x; -1 for none).
  Q_PROPERTY(sorrelby::YearFriezeModel::TitlePlace titleKind MEMBER titleKind)
  Q_PROPERTY(qreal titleX MEMBER titleX)
  Q_PROPERTY(QString tooltip MEMBER tooltip)
  Q_PROPERTY(QString accessibleLabel MEMBER accessibleLabel)

 public:
  QString id;
  QString title;
  qreal left = 0;
  qreal right = 0;
  qreal y = 0;
  YearFriezeModel::TitlePlace titleKind = YearFriezeModel::TitlePlace::Hidden;
  qreal titleX = -1;
  QString tooltip;
  QString accessibleLabel;

  bool operator==(const YearEventRow&) const = default;
};

// One window's bar on a row's track.
struct YearBarRow {
  Q_GADGET
  // Its left edge and width (track x).
  Q_PROPERTY(qreal left MEMBER left)
  Q_PROPERTY(qreal width MEMBER width)
  // Call, Act or Late.
  Q_PROPERTY(sorrelby::YearFriezeModel::Mark kind MEMBER kind)
  Q_PROPERTY(bool projected MEMBER projected)
  Q_PROPERTY(bool callMark MEMBER callMark)

 public:
  qreal left = 0;
  qreal width = 0;
  YearFriezeModel::Mark kind = YearFriezeModel::Mark::Act;
  bool projected = false;
  bool callMark = false;

  bool operator==(const YearBarRow&) const = default;
};

// One mark of the legend with its label.
struct YearLegendRow {
  Q_GADGET
  Q_PROPERTY(sorrelby::YearFriezeModel::Mark kind MEMBER kind)
  Q_PROPERTY(QString label MEMBER label)

 public:
  YearFriezeModel::Mark kind = YearFriezeModel::Mark::Call;
  QString label;

  bool operator==(const YearLegendRow&) const = default;
};

}  // namespace sorrelby
