#include "Sorrelby/month/MonthGridState.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include <QMetaObject>

#include "Sorrelby/common/QtText.h"
#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/ThingPhrases.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/WeekGrid.h"
#include "Sorrelby/resources/SlotRules.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/widgets/AgendaBands.h"
#include "Sorrelby/widgets/AgendaTexts.h"
#include "core/layout/MonthLayout.h"
#include "core/text/Text.h"
#include "core/values/Checked.h"

namespace sorrelby {
namespace {

std::optional<CalendarDate> dayOf(const QString& text) { return AgendaTexts::dayFromText(text.toStdString()); }

QString colorText(const std::optional<DisplayColor>& color) {
  return color ? qt(AgendaTexts::colorHex(*color)) : QString();
}

std::string timeText(WallTime time) { return formatTimeText(wallTimeText(time)); }

// The listing's things that draw a band somewhere over the grid's days, from `origin`
// to `last`, read in place, once for every week, in listing order: a thing that draws
// none over the whole grid draws none in any of its weeks (a band is its window cut to
// the days, a late band stands on the same day whatever the week), so each week's band
// builder goes over these few rather than over the whole listing again.
std::vector<Engine::BandThingRef> gridBandThings(AppModel& model, const AppModel::Listing& listing,
                                                 CalendarDate origin, CalendarDate last) {
  const std::unordered_set<std::string_view> floating(listing.lists.bands.begin(), listing.lists.bands.end());
  std::vector<Engine::BandThingRef> things;
  for (const AppModel::Entry& entry : listing.entries) {
    std::span<const ProjectedWindow> windows;
    if (Engine::drawsTimesToCome(entry.tracker.rule)) windows = model.projectedDays(entry.tracker, entry.cycle, last);
    if (windows.empty() && !floating.contains(entry.tracker.id)) continue;
    things.push_back(Engine::BandThingRef{entry.tracker.id, &entry.tracker.rule, &entry.cycle, windows});
  }
  std::unordered_set<std::string> drawing;
  for (AgendaBand& band : Engine::floatingBands(std::span<const Engine::BandThingRef>(things), listing.lists.bands,
                                                model.today(), origin, last, origin)) {
    drawing.insert(std::move(band.trackerId));
  }
  std::erase_if(things, [&drawing](const Engine::BandThingRef& thing) {
    return !drawing.contains(std::string(thing.trackerId));
  });
  return things;
}

MonthItemRow itemRow(const MonthGridState::Item& item) {
  const CategoryStyles& styles = CategoryStyles::shared();
  MonthItemRow row;
  row.id = qt(item.id);
  row.kind = item.kind;
  row.title = qt(item.title);
  row.timeText = qt(item.timeText.value_or(""));
  row.dotColor = colorText(item.dotColor);
  row.colorKey = qt(item.colorKey);
  if (!item.category.empty()) {
    row.symbol = qt(std::string(styles.symbolName(item.category)));
    row.symbolName = qt(styles.style(item.category).name);
  }
  row.doneLabel = qt(item.doneLabel.value_or(""));
  row.trackerId = qt(item.trackerId);
  if (item.event) row.eventId = qt(item.event->id());
  row.dragEventId = qt(item.dragEventId.value_or(""));
  if (item.selection) {
    using S = AppModelTypes::Selection;
    if (const auto* booking = std::get_if<S::Booking>(&item.selection->value)) {
      row.selectionKind = QStringLiteral("booking");
      row.selectionId = qt(booking->trackerId);
    } else if (const auto* event = std::get_if<S::Event>(&item.selection->value)) {
      row.selectionKind = QStringLiteral("event");
      row.selectionId = qt(event->event.id());
    } else if (const auto* done = std::get_if<S::Done>(&item.selection->value)) {
      row.selectionKind = QStringLiteral("done");
      row.selectionId = qt(done->occurrenceId);
    }
  }
  return row;
}

template <typename Row>
QVariantList variantsOf(const QList<Row>& rows) {
  QVariantList list;
  list.reserve(rows.size());
  for (const Row& row : rows) list.push_back(QVariant::fromValue(row));
  return list;
}

}  // namespace

QVariantList MonthDayRow::itemList() const { return variantsOf(items); }

QVariantList MonthWeekRow::dayList() const { return variantsOf(days); }

QVariantList MonthWeekRow::bandList() const { return variantsOf(bands); }

MonthGridState::MonthGridState(AppModel* model, QObject* parent)
    : QObject(parent), model_(model), weekRows_(new KeyedListModel({QStringLiteral("week")}, this)) {
  // The grid shows the same whatever the mode: another mode only hides it.
  if (model != nullptr) AgendaTexts::followAgendaChanges(*model, *this, [this] { scheduleRebuild(); });
  rebuild();
}

QVariantList MonthGridState::weekList() const {
  QVariantList list;
  for (const MonthWeekRow& week : weeks()) list.push_back(QVariant::fromValue(week));
  return list;
}

QAbstractListModel* MonthGridState::weekRows() const noexcept { return weekRows_; }

void MonthGridState::scheduleRebuild() { rebuildRun_.ask(); }

void MonthGridState::setShown(bool shown) {
  if (rebuildRun_.setShown(shown)) emit shownChanged();
}

std::vector<MonthGridState::Item> MonthGridState::items(CalendarDate day) const {
  std::vector<Item> result;
  AppModel* current = model_.data();
  if (current == nullptr) return result;
  AppModel& model = *current;
  model.derived();
  const CategoryStyles& styles = CategoryStyles::shared();
  const auto colorKeyOf = [&styles](const std::string& category) { return styles.style(category).colorKey; };

  const std::vector<AppModel::Slot> daySlots = model.daySlots(day);
  for (const AppModel::Slot& slot : daySlots) {
    Item item;
    item.id = slot.id();
    item.kind = ItemKind::Slot;
    item.title = slot.entry.tracker.title;
    item.category = slot.entry.tracker.category;
    item.colorKey = colorKeyOf(item.category);
    item.trackerId = slot.entry.tracker.id;
    item.event = model.bookedEvent(slot.entry.tracker.id, day);
    if (item.event) item.dotColor = item.event->calendarColor;
    if (item.event && !item.event->isAllDay) {
      item.timeText = timeText(item.event->start);
    } else if (!slot.isWholeDay) {
      item.timeText = timeText(slot.start);
    }
    item.selection = AppModelTypes::Selection::booking(slot.entry.tracker.id);
    result.push_back(std::move(item));
  }

  const std::vector<AppModel::DoneSlot> done = model.doneSlots(day);
  for (const AppModel::DoneSlot& slot : done) {
    Item item;
    item.id = slot.id();
    item.kind = ItemKind::Done;
    item.title = slot.title;
    item.category = slot.category;
    item.colorKey = colorKeyOf(slot.category);
    item.trackerId = slot.trackerId;
    item.occurrenceId = slot.occurrenceId;
    if (slot.start) item.timeText = timeText(*slot.start);
    item.doneLabel = slot.start ? formatDoneOn(slot.title, day, wallTimeText(*slot.start))
                                : formatDoneOn(slot.title, day);
    item.selection = AppModelTypes::Selection::done(slot.occurrenceId);
    result.push_back(std::move(item));
  }

  const bool masked = model.maskAgendaTitles() || model.maskedForCapture();
  for (AgendaEvent& event : model.allDayEvents(day)) {
    Item item;
    item.id = "allday-" + std::string(event.id());
    item.kind = ItemKind::AllDay;
    item.title = masked ? localizedString("agenda.busy") : event.title();
    item.selection = AppModelTypes::Selection::event(event);
    item.event = std::move(event);
    result.push_back(std::move(item));
  }

  std::vector<AppModel::GridEvent> timed = model.gridEvents(day);
  std::stable_sort(timed.begin(), timed.end(), [](const AppModel::GridEvent& a, const AppModel::GridEvent& b) {
    return a.start.minutes < b.start.minutes;
  });
  for (AppModel::GridEvent& event : timed) {
    Item item;
    item.id = "timed-" + event.id;
    item.kind = ItemKind::Timed;
    item.title = event.title;
    item.timeText = timeText(event.start);
    item.dotColor = event.color;
    if (event.source) {
      item.selection = AppModelTypes::Selection::event(*event.source);
      if (model.canDragEvent(*event.source)) item.dragEventId = event.source->id();
      item.event = std::move(event.source);
    }
    result.push_back(std::move(item));
  }
  return result;
}

void MonthGridState::rebuild() {
  rebuildRun_.running();
  ++builds_;
  // Told only when what the grid shows changed, so that its cells are not made again
  // for nothing (under the pointer, in a drag).
  const QStringList oldHeader = header_;
  const int oldMonth = month_;
  const QString oldToday = today_;
  std::vector<MonthWeekRow> weeks;
  const auto finish = [&] {
    const bool weeksChanged = weeks != weeks_;
    if (weeksChanged) {
      weeks_ = std::move(weeks);
      std::vector<KeyedListModel::Row> rows;
      rows.reserve(weeks_.size());
      for (std::size_t i = 0; i < weeks_.size(); ++i) {
        rows.push_back({QString::number(i), {QVariant::fromValue(weeks_[i])}});
      }
      weekRows_->setRows(std::move(rows));
    }
    const bool headerChanged = header_ != oldHeader;
    if (headerChanged) emit this->headerChanged();
    if (headerChanged || weeksChanged || month_ != oldMonth || today_ != oldToday) emit rebuilt();
  };
  header_.clear();
  weekSources_.clear();
  itemsById_.clear();
  AppModel* current = model_.data();
  if (current == nullptr) {
    finish();
    return;
  }
  AppModel& model = *current;
  // The derived record before any event is read: it hides the events that stand for things.
  model.derived();
  const std::vector<CalendarDate> days = model.monthGridDays();
  const CalendarDate today = model.today();
  const CalendarDate focus = model.dayInFocus();
  month_ = static_cast<int>(focus.month());
  today_ = qt(today.description());
  const std::string locale = formattingLocale().getName();
  for (std::size_t i = 0; i < std::min<std::size_t>(days.size(), 7); ++i) {
    header_ << qt(Text::uppercased(formatDay(days[i], "EEE"), locale));
  }
  if (days.empty()) {
    finish();
    return;
  }
  const CalendarDate origin = days.front();
  const AppModel::Listing& listing = model.listing();
  const std::vector<Engine::BandThingRef> bandThings = gridBandThings(model, listing, origin, days.back());
  for (std::size_t start = 0; start < days.size(); start += 7) {
    const std::size_t end = std::min(days.size(), start + 7);
    MonthWeekRow week;
    week.first = qt(days[start].description());
    for (std::size_t i = start; i < end; ++i) {
      const CalendarDate day = days[i];
      MonthDayRow cell;
      cell.day = qt(day.description());
      cell.number = static_cast<int>(day.day());
      cell.inMonth = static_cast<int>(day.month()) == month_;
      cell.isToday = day == today;
      cell.isWeekend = floorMod(day.dayNumber() + 3, 7) >= 5;
      cell.name = qt(AgendaTexts::capitalized(weekdayLongText(day)));
      for (Item& item : items(day)) {
        cell.items.push_back(itemRow(item));
        const QString id = qt(item.id);
        if (!itemsById_.contains(id)) itemsById_.emplace(id, std::move(item));
      }
      week.days.push_back(std::move(cell));
    }
    // As AgendaBands::bandsForSpan stacks and draws them over the week.
    const std::vector<WeekGrid::Band> bands = AgendaBands::drawn(
        model, Engine::stackBands(Engine::floatingBands(std::span<const Engine::BandThingRef>(bandThings),
                                                        listing.lists.bands, model.today(), days[start],
                                                        days[end - 1], origin),
                                  checkedAdd(days[start].daysTo(days[end - 1]), std::int64_t{1})));
    std::vector<AgendaBand> sources;
    for (const WeekGrid::Band& band : bands) {
      week.bands.push_back(AgendaBands::row(band));
      sources.push_back(band.band);
    }
    weekSources_.push_back(std::move(sources));
    weeks.push_back(std::move(week));
  }
  finish();
}

void MonthGridState::choose(const QString& itemId) {
  const auto found = itemsById_.find(itemId);
  AppModel* model = model_.data();
  if (model == nullptr || found == itemsById_.end() || !found->second.selection) return;
  const Item& item = found->second;
  model->setSelection(item.selection);
  if (item.kind == ItemKind::Slot || item.kind == ItemKind::Done) model->setChosenTrackerId(item.trackerId);
}

void MonthGridState::open(const QString& itemId) {
  const auto found = itemsById_.find(itemId);
  AppModel* model = model_.data();
  if (model == nullptr || found == itemsById_.end()) return;
  const Item& item = found->second;
  switch (item.kind) {
    case ItemKind::Slot:
      if (item.event) {
        model->setEventSheet(AppModelTypes::EventSheet::edit(*item.event));
      } else {
        model->setSelectedTrackerId(item.trackerId);
      }
      return;
    case ItemKind::Done:
      model->setSelectedTrackerId(item.trackerId);
      return;
    case ItemKind::AllDay:
    case ItemKind::Timed:
      if (item.event) model->setEventSheet(AppModelTypes::EventSheet::edit(*item.event));
      return;
  }
}

void MonthGridState::clickCell(const QString& day, int clickCount) {
  AppModel* model = model_.data();
  if (model == nullptr) return;
  if (clickCount >= 2) {
    newEvent(day);
    return;
  }
  model->setSelection(std::nullopt);
  model->setChosenTrackerId(std::nullopt);
}

void MonthGridState::newEvent(const QString& day) {
  const auto date = dayOf(day);
  AppModel* model = model_.data();
  if (model == nullptr || !date) return;
  const SlotRules& rules = model->slotRules();
  model->setEventSheet(AppModelTypes::EventSheet::newEvent(*date, rules.defaultStart, rules.durationMinutes));
}

void MonthGridState::openDay(const QString& day) {
  const auto date = dayOf(day);
  AppModel* model = model_.data();
  if (model != nullptr && date) model->openDay(*date);
}

void MonthGridState::drop(const QString& text, const QString& day) {
  const auto date = dayOf(day);
  AppModel* model = model_.data();
  if (model != nullptr && date) model->dropEvent(text.toStdString(), *date);
}

namespace month_grid_model {

// The widest more mark ("+99") of the band layer, with its padding.
constexpr double moreMarkWidth = 44;

}  // namespace month_grid_model

bool moveMoreMarkUp(MonthLayout::WeekRow& row, double rowWidth, double markWidth) {
  if (!row.moreFrame || row.rows < 2) return false;
  const double above = static_cast<double>(row.rows - 2) * MonthLayout::bandPitch;
  const double markRow = static_cast<double>(row.rows - 1) * MonthLayout::bandPitch;
  double end = 0;
  for (const MonthLayout::Frame& frame : row.bandFrames) {
    if (frame.y == markRow) return false;  // the mark shares its row: nothing to give back
    if (frame.y == above) end = std::max(end, frame.x + frame.width);
  }
  const double x = end + 2 * MonthLayout::bandInset;
  if (end <= 0 || x + markWidth > rowWidth) return false;
  row.moreFrame->x = x;
  row.moreFrame->y = above;
  row.rows -= 1;
  row.reserved = static_cast<double>(row.rows) * MonthLayout::bandPitch;
  return true;
}

bool showMarkRowBands(MonthLayout::WeekRow& row, const std::vector<AgendaBand>& bands, double rowWidth,
                      double markWidth) {
  if (!row.moreFrame || row.limit >= row.capacity) return false;
  BandSplit split = Engine::splitBands(bands, row.capacity);
  if (split.hidden.empty()) return false;
  const double markRow = static_cast<double>(row.capacity - 1) * MonthLayout::bandPitch;
  std::vector<MonthLayout::Frame> frames;
  frames.reserve(split.shown.size());
  double end = 0;
  for (const AgendaBand& band : split.shown) {
    frames.push_back(MonthLayout::bandFrame(band, row.columnWidth));
    if (frames.back().y == markRow) end = std::max(end, frames.back().x + frames.back().width);
  }
  const double x = end + 2 * MonthLayout::bandInset;
  if (end <= 0 || x + markWidth > rowWidth) return false;
  row.limit = row.capacity;
  row.split = std::move(split);
  row.rows = row.capacity;
  row.reserved = static_cast<double>(row.rows) * MonthLayout::bandPitch;
  row.bandFrames = std::move(frames);
  row.moreFrame = MonthLayout::Frame{x, markRow, 0, MonthLayout::bandHeight};
  return true;
}

MonthWeekLayout MonthGridState::weekRow(int week, double height, double width) const {
  using month_grid_model::moreMarkWidth;
  if (week < 0 || static_cast<std::size_t>(week) >= weekSources_.size()) return {};
  const auto index = static_cast<std::size_t>(week);
  const QList<MonthDayRow>& days = weeks()[index].days;
  const bool listsItems = std::ranges::any_of(days, [](const MonthDayRow& day) { return !day.items.isEmpty(); });
  MonthLayout::WeekRow row = MonthLayout::weekRow(height, width, static_cast<std::int64_t>(days.size()),
                                                  weekSources_[index], listsItems);
  // A row with room for one band row only: the more mark moves up beside the first
  // day's number, and the band row shows the week's first bands, instead of the mark
  // alone (a "+3" took the only line of every cell of the week).
  const bool markInHeader = row.moreFrame && row.capacity == 1 && row.split.shown.empty();
  if (markInHeader) {
    row.split = Engine::splitBands(weekSources_[index], 1);
    row.limit = 1;
    row.rows = 1;  // the mark is on the header line, not in a row of its own
    row.reserved = static_cast<double>(row.rows) * MonthLayout::bandPitch;
    row.bandFrames.clear();
    for (const AgendaBand& band : row.split.shown) {
      row.bandFrames.push_back(MonthLayout::bandFrame(band, row.columnWidth));
    }
  }
  if (!markInHeader) {
    const double rowWidth = row.columnWidth * static_cast<double>(days.size());
    if (!showMarkRowBands(row, weekSources_[index], rowWidth, moreMarkWidth)) {
      moveMoreMarkUp(row, rowWidth, moreMarkWidth);
    }
  }
  // The drawn rows of the shown and hidden bands, by id.
  std::map<QString, const AgendaBandRow*> byId;
  for (const AgendaBandRow& band : weeks()[index].bands) byId.emplace(band.id, &band);
  const auto rowOf = [&byId](const AgendaBand& band) {
    const auto found = byId.find(qt(band.id()));
    return found == byId.end() ? AgendaBandRow() : *found->second;
  };
  MonthWeekLayout layout;
  layout.capacity = static_cast<int>(row.capacity);
  layout.limit = static_cast<int>(row.limit);
  layout.rows = static_cast<int>(row.rows);
  layout.reserved = row.reserved;
  layout.columnWidth = row.columnWidth;
  for (std::size_t i = 0; i < row.split.shown.size(); ++i) {
    const MonthLayout::Frame& frame = row.bandFrames[i];
    layout.bands.push_back(QVariant::fromValue(MonthBandPlace{.band = rowOf(row.split.shown[i]),
                                                              .x = frame.x,
                                                              .y = frame.y,
                                                              .width = frame.width,
                                                              .height = frame.height}));
  }
  if (row.moreFrame) {
    layout.hasMore = true;
    layout.more.x = row.moreFrame->x;
    layout.more.y = row.moreFrame->y;
    layout.more.height = row.moreFrame->height;
    layout.more.inHeader = markInHeader;
    for (const AgendaBand& band : row.split.hidden) layout.more.hidden.push_back(QVariant::fromValue(rowOf(band)));
  }
  return layout;
}

MonthCellFit MonthGridState::cellFit(double height, double reserved, int count, double moreHeight) const {
  const MonthLayout::CellFit fit = MonthLayout::cellFit(height, reserved, count, moreHeight);
  return {.shown = static_cast<int>(fit.shown), .more = fit.more ? static_cast<int>(*fit.more) : -1};
}

}  // namespace sorrelby
