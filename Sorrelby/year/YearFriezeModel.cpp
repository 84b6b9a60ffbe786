#include "Sorrelby/year/YearFriezeModel.h"

#include <QSet>

#include <exception>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/year/YearTexts.h"
#include "Sorrelby/common/QtText.h"

namespace sorrelby {

namespace {

YearFriezeModel::Mark barMark(YearWindow::Kind kind) {
  switch (kind) {
    case YearWindow::Kind::call: return YearFriezeModel::Mark::Call;
    case YearWindow::Kind::act: return YearFriezeModel::Mark::Act;
    case YearWindow::Kind::late: return YearFriezeModel::Mark::Late;
  }
  return YearFriezeModel::Mark::Act;
}

YearFriezeModel::TitlePlace titlePlace(YearEventPlacement::Title title) {
  switch (title) {
    case YearEventPlacement::Title::inside: return YearFriezeModel::TitlePlace::Inside;
    case YearEventPlacement::Title::after: return YearFriezeModel::TitlePlace::After;
    case YearEventPlacement::Title::before: return YearFriezeModel::TitlePlace::Before;
    case YearEventPlacement::Title::hidden: return YearFriezeModel::TitlePlace::Hidden;
  }
  return YearFriezeModel::TitlePlace::Hidden;
}

CalendarDate firstOfMonth(CalendarDate day) { return day.adding(1 - day.day()); }

}  // namespace

// ---- Rows ----

int YearFriezeRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant YearFriezeRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= rows_.size()) return {};
  const YearRow& row = rows_[static_cast<std::size_t>(index.row())];
  const YearRowGeometry& geometry = geometry_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case trackerIdRole: return qt(row.trackerId);
    case categoryRole: return qt(row.category);
    case colorKeyRole: return row.colorKey;
    case dueTextRole: return row.dueText;
    case nextTextRole: return row.nextText;
    case isLateRole: return row.isLate;
    case barsRole: {
      QVariantList bars;
      bars.reserve(static_cast<qsizetype>(geometry.bars.size()));
      for (const auto& bar : geometry.bars) {
        bars.append(QVariant::fromValue(YearBarRow{.left = bar.left,
                                                   .width = bar.width,
                                                   .kind = barMark(bar.kind),
                                                   .projected = bar.projected,
                                                   .callMark = bar.callMark}));
      }
      return bars;
    }
    case hasMarkerRole: return geometry.marker.has_value();
    case markerXRole: return geometry.marker.value_or(0);
    default: return {};
  }
}

QHash<int, QByteArray> YearFriezeRows::roleNames() const {
  return {{trackerIdRole, "trackerId"}, {categoryRole, "category"}, {colorKeyRole, "colorKey"},
          {dueTextRole, "dueText"},     {nextTextRole, "nextText"}, {isLateRole, "isLate"},
          {barsRole, "bars"},           {hasMarkerRole, "hasMarker"}, {markerXRole, "markerX"}};
}

void YearFriezeRows::reset(std::vector<YearRow> rows, const YearAxis& axis) {
  std::vector<YearRowGeometry> geometry;
  geometry.reserve(rows.size());
  for (const YearRow& row : rows) geometry.push_back(placeYearRow(row, axis));
  // The same rows at the same places: the list's rows stay as they are.
  if (rows == rows_ && geometry == geometry_) return;
  beginResetModel();
  rows_ = std::move(rows);
  geometry_ = std::move(geometry);
  endResetModel();
}

void YearFriezeRows::place(const YearAxis& axis) {
  for (std::size_t i = 0; i < rows_.size(); ++i) geometry_[i] = placeYearRow(rows_[i], axis);
  if (!rows_.empty()) {
    emit dataChanged(index(0), index(static_cast<int>(rows_.size()) - 1), {barsRole, hasMarkerRole, markerXRole});
  }
}

// ---- The frieze ----

YearFriezeModel::YearFriezeModel(AppModel& model, Measure measure, QObject* parent)
    : QObject(parent),
      model_(model),
      measure_(std::move(measure)),
      axis_(firstOfMonth(model.dayInFocus()), 0),
      today_(model.today()),
      rows_(this) {
  connect(&model_, &AppModel::listingChanged, this, &YearFriezeModel::buildRows);
  connect(&model_, &AppModel::currentDayChanged, this, [this] {
    today_ = model_.today();
    buildRows();
  });
  connect(&model_, &AppModel::focusDayChanged, this, &YearFriezeModel::followFocus);
  connect(&model_, &AppModel::currentDayChanged, this, &YearFriezeModel::followFocus);
  connect(&model_, &AppModel::yearEventsChanged, this, &YearFriezeModel::measureEvents);
  connect(&model_, &AppModel::maskedForCaptureChanged, this, &YearFriezeModel::measureEvents);
  buildRows();
  measureEvents();
}

YearFriezeModel::~YearFriezeModel() = default;

void YearFriezeModel::setMeasure(Measure measure) {
  measure_ = std::move(measure);
  measureEvents();
}

CalendarDate YearFriezeModel::focusMonth() const { return firstOfMonth(model_.dayInFocus()); }

void YearFriezeModel::followFocus() {
  if (chosenStart_) return;
  if (focusMonth() == axis_.start()) return;
  setStart(std::nullopt);
}

void YearFriezeModel::setStart(std::optional<CalendarDate> day) {
  chosenStart_ = day ? std::optional(firstOfMonth(*day)) : std::nullopt;
  const CalendarDate first = chosenStart_.value_or(focusMonth());
  if (first == axis_.start()) return;
  axis_ = YearAxis(first, cardWidth_);
  emit startChanged();
  buildRows();
  measureEvents();
}

QString YearFriezeModel::startText() const { return qt(axis_.start().description()); }

void YearFriezeModel::setStartText(const QString& text) {
  if (text.isEmpty()) return setStart(std::nullopt);
  try {
    setStart(CalendarDate::parsing(text.toStdString()));
  } catch (const std::exception&) {
    // A text that is no day changes nothing.
  }
}

void YearFriezeModel::setCardWidth(qreal width) {
  if (width == cardWidth_) return;
  const double before = axis_.trackWidth();
  cardWidth_ = width;
  emit cardWidthChanged();
  axis_ = YearAxis(axis_.start(), cardWidth_);
  if (axis_.trackWidth() == before) return;
  rows_.place(axis_);
  place();
}

void YearFriezeModel::setShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  if (shown_ && rowsStale_) buildRows();
  if (shown_ && eventsStale_) measureEvents();
  emit shownChanged();
}

void YearFriezeModel::buildRows() {
  rowsStale_ = !shown_;
  if (rowsStale_) return;
  const AppModel::Listing& listing = model_.listing();
  const GlobalState& state = model_.state();
  YearRowBuilder builder(axis_.start(), axis_.end(), CategoryStyles::shared(), texts_);
  // A new first month, today, language or set of categories changes every row.
  if (!kept_ || kept_->start != axis_.start() || kept_->today != today_ || kept_->texts != texts_.generation() ||
      !state.categories.sharesRowsWith(kept_->held.categories)) {
    kept_.emplace(
        KeptRows{.start = axis_.start(), .today = today_, .texts = texts_.generation(), .held = {}, .rows = {}});
  }
  ++rowBuilds_;
  // The windows of a cycle already worked out read the thing's rule, today and now,
  // not its records: one input serves every row, given each thing in turn.
  EngineInput input;
  input.now = model_.now();
  input.today = input.now->date();
  // Each thing's runs of records, by the id as its records spell it (as the indexes'
  // `of` finds them), read in one walk of each index rather than a search per row.
  using Run = std::pair<const void*, std::size_t>;
  const auto runsOf = [](const auto& index) {
    std::unordered_map<std::string_view, Run> runs;
    index.forEachTracker([&runs](std::string_view trackerId, const auto& range) {
      runs.emplace(trackerId, Run(range.entries().data(), range.size()));
    });
    return runs;
  };
  const auto occurrenceRuns = runsOf(state.occurrences.index());
  const auto anchorRuns = runsOf(state.anchors.index());
  const auto runOf = [](const std::unordered_map<std::string_view, Run>& runs, const std::string& id) {
    const auto found = runs.find(id);
    return found == runs.end() ? Run(nullptr, 0) : found->second;
  };
  // The rows of the build before lie in the list until the new ones replace them.
  const std::vector<YearRow>& before = rows_.rows();
  std::vector<YearRow> rows;
  rows.reserve(listing.lists.year.size());
  std::unordered_map<std::string_view, KeptRow> kept;
  kept.reserve(listing.lists.year.size());
  for (const std::string_view listed : listing.lists.year) {
    const std::string id(listed);
    const AppModel::Entry* found = listing.entryOf(id);
    if (found == nullptr) continue;
    const AppModel::Entry& entry = *found;
    const Run occurrences = runOf(occurrenceRuns, id);
    const Run anchors = runOf(anchorRuns, id);
    // The rows of both states are alive here: one address is one record.
    const Stamped<Tracker>* tracker = state.trackers.lookup(id);
    const auto last = kept_->rows.find(listed);
    if (last != kept_->rows.end() && tracker != nullptr && last->second.tracker == tracker &&
        last->second.occurrences == occurrences.first && last->second.occurrenceCount == occurrences.second &&
        last->second.anchors == anchors.first && last->second.anchorCount == anchors.second &&
        last->second.at < before.size() && last->second.cycle == entry.cycle) {
      rows.push_back(before[last->second.at]);
    } else {
      input.tracker = entry.tracker;
      rows.push_back(builder.row(entry, input));
    }
    if (tracker != nullptr) {
      kept.try_emplace(tracker->value.id, KeptRow{.tracker = tracker,
                                                  .cycle = entry.cycle,
                                                  .occurrences = occurrences.first,
                                                  .occurrenceCount = occurrences.second,
                                                  .anchors = anchors.first,
                                                  .anchorCount = anchors.second,
                                                  .at = rows.size() - 1});
    }
  }
  kept_->rows = std::move(kept);
  kept_->held = state;
  rows_.reset(std::move(rows), axis_);
  QStringList nextTexts;
  QSet<QString> seen;
  for (const YearRow& row : rows_.rows()) {
    if (!seen.contains(row.nextText)) {
      seen.insert(row.nextText);
      nextTexts.push_back(row.nextText);
    }
  }
  if (nextTexts != nextTexts_) {
    nextTexts_ = std::move(nextTexts);
    emit nextTextsChanged();
  }
  place();
}

void YearFriezeModel::measureEvents() {
  eventsStale_ = !shown_;
  if (eventsStale_) return;
  const bool masked = model_.maskAgendaTitles() || model_.maskedForCapture();
  titles_ = measureYearEvents(model_.yearEvents(), masked, measure_);
  const bool hadEvents = hasEvents_;
  hasEvents_ = !titles_.empty();
  place();
  if (hadEvents != hasEvents_) emit legendChanged();
}

void YearFriezeModel::place() {
  band_ = placeYearEvents(titles_, axis_);
  emit geometryChanged();
}

qreal YearFriezeModel::contentHeight() const {
  return YearAxis::contentHeight(band_.height, rows_.rows().size());
}

QVariantList YearFriezeModel::months() const {
  QVariantList months;
  for (int i = 0; i < 12; ++i) {
    const YearAxis::MonthColumn column = axis_.month(i);
    months.append(QVariant::fromValue(YearMonthRow{
        .left = column.left,
        .right = column.right,
        .shaded = column.shaded,
        .yearLine = column.yearLine,
        .year = column.year ? QString::number(*column.year) : QString(),
        .name = qt(YearTexts::monthName(column.monthStart, column.right - column.left)),
    }));
  }
  return months;
}

QVariantList YearFriezeModel::events() const {
  QVariantList events;
  for (const YearEventSpan& span : band_.spans) {
    events.append(QVariant::fromValue(YearEventRow{
        .id = qt(span.id),
        .title = qt(span.title),
        .left = span.left,
        .right = span.right,
        .y = span.y,
        .titleKind = titlePlace(span.titleKind),
        .titleX = span.titleX.value_or(-1),
        .tooltip = qt(YearTexts::eventTooltip(span.title, span.first, span.last)),
        .accessibleLabel = qt(YearTexts::eventAccessibleLabel(span.title, span.first, span.last)),
    }));
  }
  return events;
}

bool YearFriezeModel::hasToday() const { return axis_.todayX(today_).has_value(); }

qreal YearFriezeModel::todayX() const { return axis_.todayX(today_).value_or(0); }

QVariantList YearFriezeModel::legendItems() const {
  static constexpr std::pair<Mark, const char*> items[] = {
      {Mark::Call, "year.legendCall"},     {Mark::Act, "year.legendDo"},
      {Mark::Late, "year.legendLate"},     {Mark::Booked, "year.legendBooked"},
      {Mark::Projected, "year.legendProjected"}, {Mark::Events, "year.legendEvents"},
  };
  QVariantList legend;
  for (const auto& [kind, key] : items) {
    if (kind == Mark::Events && !hasEvents_) continue;
    legend.append(QVariant::fromValue(YearLegendRow{.kind = kind, .label = qt(localizedString(key))}));
  }
  return legend;
}

const YearEventTitle* YearFriezeModel::eventTitled(const std::string& id) const {
  for (const YearEventTitle& title : titles_) {
    if (title.event.event.id() == id) return &title;
  }
  return nullptr;
}

void YearFriezeModel::chooseThing(const QString& trackerId) {
  model_.setChosenTrackerId(trackerId.isEmpty() ? std::nullopt : std::optional(trackerId.toStdString()));
}

void YearFriezeModel::openThing(const QString& trackerId) {
  if (trackerId.isEmpty()) return;
  model_.setSelectedTrackerId(trackerId.toStdString());
}

void YearFriezeModel::selectEvent(const QString& eventId) {
  if (const YearEventTitle* title = eventTitled(eventId.toStdString())) {
    model_.setSelection(AppModel::Selection::event(title->event.event));
  }
}

void YearFriezeModel::openEvent(const QString& eventId) {
  if (const YearEventTitle* title = eventTitled(eventId.toStdString())) {
    model_.setEventSheet(AppModel::EventSheet::edit(title->event.event));
  }
}

}  // namespace sorrelby
