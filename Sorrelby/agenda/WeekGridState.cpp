#include "Sorrelby/agenda/WeekGridState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <utility>

#include <QMetaObject>

#include "Sorrelby/common/QtText.h"
#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/formatting/Messages.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/formatting/ThingPhrases.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/WeekGrid.h"
#include "Sorrelby/resources/SlotRules.h"
#include "Sorrelby/services/CalendarService.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "Sorrelby/widgets/AgendaBands.h"
#include "Sorrelby/widgets/AgendaTexts.h"
#include "core/layout/Lane.h"
#include "core/layout/WholeDay.h"
#include "core/values/Checked.h"

namespace sorrelby {
namespace {

QString colorText(const std::optional<DisplayColor>& color) {
  return color ? qt(AgendaTexts::colorHex(*color)) : QString();
}

QString timeText(WallTime time) { return qt(formatTimeText(wallTimeText(time))); }

QString selectionKind(const AppModelTypes::Selection& selection) {
  switch (selection.value.index()) {
    case 0:
      return QStringLiteral("booking");
    case 1:
      return QStringLiteral("event");
    case 2:
      return QStringLiteral("band");
    default:
      return QStringLiteral("done");
  }
}

QString selectionId(const AppModelTypes::Selection& selection) {
  using S = AppModelTypes::Selection;
  if (const auto* booking = std::get_if<S::Booking>(&selection.value)) return qt(booking->trackerId);
  if (const auto* event = std::get_if<S::Event>(&selection.value)) return qt(event->event.id());
  if (const auto* band = std::get_if<S::Band>(&selection.value)) return qt(band->trackerId);
  return qt(std::get<S::Done>(selection.value).occurrenceId);
}

std::string colorKeyOf(const std::string& category) { return CategoryStyles::shared().style(category).colorKey; }

// A lane cell of a drawn band: its key and kind, its row, and the band's own fields.
LaneItemRow laneItem(const WeekGrid::Band& drawn, QString key, WeekGridState::LaneItemKind kind, std::int64_t row) {
  LaneItemRow item;
  static_cast<AgendaBandRow&>(item) = AgendaBands::row(drawn);
  item.key = std::move(key);
  item.kind = kind;
  item.row = static_cast<int>(row);
  return item;
}

}  // namespace

LaneMarkPlace laneMarkPlace(const Lane& lane, const LaneSpec& spec, double markWidth) {
  const LaneMarkPlace own{std::max<std::int64_t>(lane.rows - 1, 0), 0, lane.rows};
  if (lane.rows < 2 || spec.dayCount <= 0) return own;
  // Where each row's last item ends; a row that already ends in a more mark is full.
  std::vector<double> ends(static_cast<std::size_t>(lane.rows), 0);
  std::vector<bool> full(static_cast<std::size_t>(lane.rows), false);
  const double dayWidth = spec.width / static_cast<double>(spec.dayCount);
  const auto inLane = [&](std::int64_t row) { return row >= 0 && row < lane.rows; };
  for (const AgendaBand& band : lane.bands) {
    if (!inLane(band.row)) continue;
    const std::int64_t last = std::clamp<std::int64_t>(band.last, 0, spec.dayCount - 1);
    double& end = ends[static_cast<std::size_t>(band.row)];
    end = std::max(end, static_cast<double>(last + 1) * dayWidth);
  }
  for (const LaneChipRow& chips : lane.chipRows) {
    if (!inLane(chips.row)) continue;
    double& end = ends[static_cast<std::size_t>(chips.row)];
    for (const LaneChip& chip : chips.chips) end = std::max(end, chip.x + chip.width + spec.gap);
    if (!chips.more.empty()) full[static_cast<std::size_t>(chips.row)] = true;
  }
  const std::int64_t markRow = lane.rows - 1;
  if (ends[static_cast<std::size_t>(markRow)] > 0 || full[static_cast<std::size_t>(markRow)]) return own;
  for (std::int64_t row = markRow - 1; row >= 0; --row) {
    const auto at = static_cast<std::size_t>(row);
    if (full[at]) continue;
    if (ends[at] + markWidth <= spec.width) return {row, ends[at], lane.rows - 1};
  }
  return own;
}

Lane unfoldedLane(const std::vector<AgendaBand>& bands, const LaneSpec& spec) {
  Lane lane = Engine::lane(bands, spec);
  if (lane.hidden.empty()) return lane;
  std::size_t folded = 0;
  for (const auto& line : Engine::foldedLane(bands, spec).lines) folded += line.size();
  LaneSpec grown = spec;
  for (;;) {
    std::size_t shown = lane.bands.size();
    for (const LaneChipRow& chips : lane.chipRows) shown += chips.chips.size();
    if (lane.hidden.empty() || shown >= folded) return lane;
    // Each row more shows one band more at least, until none is hidden.
    grown.rows = std::max<std::int64_t>(grown.rows, 1) + 1;
    lane = Engine::lane(bands, grown);
  }
}

WeekGridState::WeekGridState(AppModel* model, QObject* parent)
    : QObject(parent),
      model_(model),
      measure_(std::make_shared<PlainTextMeasure>()) {
  if (model != nullptr) {
    AgendaTexts::followAgendaChanges(*model, *this, [this] { scheduleRebuild(); });
    // A mode the grid does not show (the month, the year) hides it: the grid builds for
    // a mode of its own alone, once shown.
    connect(model, &AppModel::agendaModeChanged, this, [this] {
      if (shown() && modeChanged()) scheduleRebuild();
    });
    connect(model, &AppModel::isFloatingLaneFoldedChanged, this, [this] { scheduleRebuild(); });
    connect(model, &AppModel::selectionChanged, this, &WeekGridState::updateChosenKey);
  }
  rebuild();
}

double WeekGridState::chipWidth(const std::string& title) {
  const auto found = chipWidths_.find(title);
  if (found != chipWidths_.end()) return found->second;
  const double width = measure_->chipWidth(title);
  chipWidths_.emplace(title, width);
  return width;
}

QVariantList WeekGridState::dayList() const {
  QVariantList list;
  list.reserve(static_cast<qsizetype>(days_.size()));
  for (const WeekDayRow& day : days_) list.push_back(QVariant::fromValue(day));
  return list;
}

QVariantList WeekGridState::laneLabelList() const {
  QVariantList list;
  for (const LaneLabelRow& label : laneLabels_) list.push_back(QVariant::fromValue(label));
  return list;
}

QVariantList WeekGridState::hiddenBands(const QString& key) const {
  QVariantList list;
  AppModel* model = model_.data();
  const auto found = hiddenByKey_.find(key);
  if (model == nullptr || found == hiddenByKey_.end()) return list;
  for (const AgendaBand& band : found->second) {
    list.push_back(QVariant::fromValue(AgendaBands::row(AgendaBands::drawnBand(*model, band))));
  }
  return list;
}

void WeekGridState::setMeasure(std::shared_ptr<const TextMeasure> measure) {
  chipWidths_.clear();
  measure_ = measure ? std::move(measure) : std::make_shared<PlainTextMeasure>();
  scheduleRebuild();
}

void WeekGridState::setLaneWidth(double width) {
  if (!(width >= 0) || width == laneWidth_) return;
  laneWidth_ = width;
  emit sizeChanged();
  scheduleSizeRebuild();
}

void WeekGridState::setGridHeight(double height) {
  if (!(height >= 0) || height == gridHeight_) return;
  gridHeight_ = height;
  emit sizeChanged();
  scheduleSizeRebuild();
}

void WeekGridState::scheduleRebuild() {
  askedForSizeAlone_ = false;
  rebuildRun_.ask();
}

void WeekGridState::scheduleSizeRebuild() {
  // Only a build not yet asked for is for the size alone.
  if (!rebuildRun_.pending()) askedForSizeAlone_ = true;
  rebuildRun_.ask();
}

bool WeekGridState::modeChanged() const {
  const AppModel* model = model_.data();
  return model != nullptr && model->agendaMode() != builtMode_;
}

void WeekGridState::setShown(bool shown) {
  // A mode left and come back to needs no build; another mode of the grid does.
  const bool due = modeChanged();
  if (due) askedForSizeAlone_ = false;
  // Missed for a size alone, the build waits a turn: the size may still move back to
  // the one of the last build as the rest of the window takes its place.
  if (rebuildRun_.setShown(shown, due, askedForSizeAlone_)) emit shownChanged();
}

void WeekGridState::rebuild() {
  AppModel* model = model_.data();
  rebuildRun_.running();
  askedForSizeAlone_ = false;
  builtSize_ = {laneWidth_, gridHeight_};
  ++builds_;
  // The lists tell their own changes; the rest is told only when it changed, so that the
  // views are not made again for nothing.
  const std::vector<WeekDayRow> oldDays = std::move(days_);
  const QStringList oldHours = hourLabels_;
  const QStringList oldWalk = walkOrder_;
  const std::vector<LaneLabelRow> oldLabels = std::move(laneLabels_);
  const std::array<int, 4> oldCounts{wholeDayRows_, laneRows_, hasLaneBands_ ? 1 : 0, isFolded_ ? 1 : 0};
  items_.clear();
  shownDays_.clear();
  if (model) {
    switch (model->agendaMode()) {
      case AppModelTypes::AgendaMode::day:
        shownDays_ = {model->dayInFocus()};
        break;
      case AppModelTypes::AgendaMode::week:
        shownDays_ = model->weekDays();
        break;
      default:
        break;
    }
    builtMode_ = model->agendaMode();
    isFolded_ = model->isFloatingLaneFolded();
    // The derived record before any event is read: it hides the events that stand for things.
    model->derived();
  }
  wholeDayKeysByDay_.assign(shownDays_.size(), {});
  blockKeysByDay_.assign(shownDays_.size(), {});
  buildDays();
  buildWholeDay();
  buildBlocks();
  buildLane();
  walkOrder_.clear();
  for (std::size_t i = 0; i < shownDays_.size(); ++i) walkOrder_ << wholeDayKeysByDay_[i] << blockKeysByDay_[i];
  const std::array<int, 4> counts{wholeDayRows_, laneRows_, hasLaneBands_ ? 1 : 0, isFolded_ ? 1 : 0};
  if (days_ != oldDays || hourLabels_ != oldHours || walkOrder_ != oldWalk || laneLabels_ != oldLabels ||
      counts != oldCounts) {
    emit rebuilt();
  }
  updateChosenKey();
}

void WeekGridState::buildDays() {
  AppModel* model = model_.data();
  days_.clear();
  hourLabels_.clear();
  if (!model) return;
  const CalendarDate today = model->today();
  for (const CalendarDate day : shownDays_) {
    WeekDayRow row;
    row.day = qt(day.description());
    row.number = static_cast<int>(day.day());
    row.weekday = qt(formatDay(day, "EEE"));
    row.header = qt(formatDay(day, "EEEd"));
    row.name = qt(AgendaTexts::capitalized(weekdayLongText(day)));
    row.isToday = day == today;
    row.isWeekend = floorMod(day.dayNumber() + 3, 7) >= 5;
    days_.push_back(std::move(row));
  }
  const WeekHours hours = model->weekHours();
  hourStart_ = static_cast<int>(hours.start);
  hourEnd_ = static_cast<int>(hours.end);
  for (int hour = hourStart_; hour < hourEnd_; ++hour) hourLabels_ << qt(formatHourLabel(hour));
}

void WeekGridState::buildBlocks() {
  AppModel* model = model_.data();
  std::vector<WeekBlockRow> rows;
  // Times repeat from block to block: each is formatted once per rebuild.
  std::map<std::int64_t, QString> times;
  const auto timeOf = [&times](WallTime time) {
    auto found = times.find(time.minutes);
    if (found == times.end()) found = times.emplace(time.minutes, timeText(time)).first;
    return found->second;
  };
  // The days of the rebuild before. Their texts follow the language and the categories'
  // colours: with either changed, none is kept.
  std::vector<KeptBlockDay> before;
  blockDays_.swap(before);
  std::string locale = formattingLocale().getName();
  const void* bundle = ResourceBundle::main().get();
  if (model) {
    if (locale != blockTexts_.locale || bundle != blockTexts_.bundle ||
        !model->state().categories.sharesRowsWith(blockTexts_.categories)) {
      before.clear();
      blockTexts_ = BlockTexts{.locale = std::move(locale), .bundle = bundle, .categories = model->state().categories};
    }
    const AppModel::Listing& listing = model->listing();
    // Each day's blocks with whether each is planned: a day whose blocks are all as the
    // rebuild before drew them at the same place keeps its rows whole.
    struct DayBlocks {
      std::vector<WeekGrid::Block> blocks;
      std::vector<bool> planned;
      bool same = false;
    };
    std::vector<DayBlocks> days(shownDays_.size());
    bool anyChanged = false;
    for (std::size_t index = 0; index < shownDays_.size(); ++index) {
      DayBlocks& day = days[index];
      day.blocks = model->weekBlocks(shownDays_[index]);
      day.planned.assign(day.blocks.size(), false);
      for (std::size_t i = 0; i < day.blocks.size(); ++i) {
        const WeekGrid::Block& block = day.blocks[i];
        if (const auto* appointment = std::get_if<WeekGrid::Block::Appointment>(&block.kind)) {
          if (const AppModel::Entry* entry = listing.entryOf(appointment->trackerId)) {
            day.planned[i] = entry->cycle.status == Status::scheduled && !block.linksBoth;
          }
        }
      }
      if (index < before.size() && before[index].day == shownDays_[index] &&
          before[index].rows.size() == day.blocks.size()) {
        day.same = true;
        for (std::size_t i = 0; day.same && i < day.blocks.size(); ++i) {
          const KeptBlockRow& kept = before[index].rows[i];
          day.same = kept.planned == day.planned[i] && kept.block == day.blocks[i];
        }
      }
      anyChanged = anyChanged || !day.same;
    }
    // The rows of the rebuild before by key, the first of a key kept, for the blocks of
    // the days that changed: a block drawn as it was keeps its row.
    std::map<QString, const KeptBlockRow*> keptByKey;
    if (anyChanged) {
      for (const KeptBlockDay& keptDay : before) {
        for (const KeptBlockRow& kept : keptDay.rows) keptByKey.emplace(kept.key, &kept);
      }
    }
    blockDays_.resize(shownDays_.size());
    for (std::size_t index = 0; index < shownDays_.size(); ++index) {
      const CalendarDate day = shownDays_[index];
      const std::vector<WeekGrid::Block>& blocks = days[index].blocks;
      KeptBlockDay& made = blockDays_[index];
      if (days[index].same) {
        // Moved when no day changed; else copied, as the changed days read the rows before.
        if (anyChanged) {
          made = before[index];
        } else {
          made = std::move(before[index]);
        }
        for (const KeptBlockRow& kept : made.rows) {
          items_[kept.key] = kept.ref;
          rows.push_back(kept.row);
        }
        blockKeysByDay_[index] = made.walk;
        continue;
      }
      made.day = day;
      made.rows.reserve(blocks.size());
      const std::vector<WeekGrid::Column> columns = WeekGrid::timedColumns(blocks);
      std::vector<std::size_t> reading(blocks.size());
      for (std::size_t i = 0; i < blocks.size(); ++i) reading[i] = i;
      std::stable_sort(reading.begin(), reading.end(), [&](std::size_t a, std::size_t b) {
        if (blocks[a].start.minutes != blocks[b].start.minutes) return blocks[a].start.minutes < blocks[b].start.minutes;
        return columns[a].column < columns[b].column;
      });
      for (std::size_t i = 0; i < blocks.size(); ++i) {
        const WeekGrid::Block& block = blocks[i];
        const QString key = qt(day.description()) + QLatin1Char('/') + qt(block.id);
        const bool planned = days[index].planned[i];
        KeptBlockRow kept{.key = key, .block = block, .column = columns[i], .dayIndex = static_cast<int>(index),
                          .planned = planned, .row = {}, .ref = {}};
        if (const auto found = keptByKey.find(key); found != keptByKey.end()) {
          const KeptBlockRow& was = *found->second;
          if (was.block == block && was.column == kept.column && was.dayIndex == kept.dayIndex &&
              was.planned == planned) {
            kept.row = was.row;
            kept.ref = was.ref;
            items_[key] = kept.ref;
            rows.push_back(kept.row);
            made.rows.push_back(std::move(kept));
            continue;
          }
        }
        ItemRef ref;
        WeekBlockRow row;
        row.key = key;
        row.id = qt(block.id);
        row.dayIndex = static_cast<int>(index);
        row.title = qt(block.title);
        row.start = static_cast<int>(block.start.minutes);
        row.end = static_cast<int>(block.end.minutes);
        row.column = static_cast<int>(columns[i].column);
        row.columns = static_cast<int>(columns[i].columns);
        row.once = block.once;
        row.linksBoth = block.linksBoth;
        row.eventColor = colorText(block.color);
        row.timeText = timeOf(block.start);
        row.timeRange = timeOf(block.start) + QStringLiteral(" \u2013 ") + timeOf(WallTime{block.end.minutes % (24 * 60)});
        if (block.source) row.eventId = qt(block.source->id());
        row.kind = ItemKind::Event;
        if (const auto* appointment = std::get_if<WeekGrid::Block::Appointment>(&block.kind)) {
          row.kind = ItemKind::Appointment;
          row.category = qt(appointment->category);
          row.trackerId = qt(appointment->trackerId);
          row.planned = planned;
          ref.selection = AppModelTypes::Selection::booking(appointment->trackerId);
          ref.trackerId = appointment->trackerId;
          ref.event = block.source;
        } else if (const auto* done = std::get_if<WeekGrid::Block::Done>(&block.kind)) {
          row.kind = ItemKind::Done;
          row.category = qt(done->slot.category);
          row.trackerId = qt(done->slot.trackerId);
          row.occurrenceId = qt(done->slot.occurrenceId);
          row.doneLabel = qt(formatDoneOn(done->slot.title, day, wallTimeText(block.start)));
          ref.selection = AppModelTypes::Selection::done(done->slot.occurrenceId);
          ref.trackerId = done->slot.trackerId;
        } else if (block.source) {
          ref.selection = AppModelTypes::Selection::event(*block.source);
          ref.event = block.source;
        }
        if (!row.category.isEmpty() || row.kind != ItemKind::Event) {
          row.colorKey = qt(colorKeyOf(row.category.toStdString()));
        }
        row.accessibleName =
            row.kind == ItemKind::Done ? row.doneLabel : qt(block.title) + QStringLiteral(", ") + row.timeRange;
        row.selectionKind = ref.selection ? selectionKind(*ref.selection) : QString();
        row.selectionId = ref.selection ? selectionId(*ref.selection) : QString();
        kept.row = row;
        kept.ref = ref;
        made.rows.push_back(std::move(kept));
        items_[key] = std::move(ref);
        rows.push_back(std::move(row));
      }
      for (const std::size_t i : reading) {
        const QString& key = made.rows[i].key;
        if (items_[key].selection) made.walk << key;
      }
      blockKeysByDay_[index] = made.walk;
    }
  }
  blocks_.setRows(std::move(rows));
}

void WeekGridState::buildWholeDay() {
  AppModel* model = model_.data();
  std::vector<WholeDayRow> shown;
  std::vector<WholeDayMoreRow> more;
  wholeDayRows_ = 0;
  if (model && !shownDays_.empty()) {
    const CalendarDate first = shownDays_.front();
    const CalendarDate last = shownDays_.back();
    const Calendar calendar = Calendar::current();
    const bool masked = model->maskAgendaTitles() || model->maskedForCapture();
    struct Item {
      WholeDayRow row;
      ItemRef ref;
    };
    std::vector<WholeDayItem> items;
    std::map<std::string, Item> byId;
    const auto add = [&](std::string id, CalendarDate from, CalendarDate to, Item item) {
      if (byId.contains(id)) return;
      item.row.id = qt(id);
      item.row.key = QStringLiteral("wd/") + qt(id);
      items.push_back(WholeDayItem{id, from, to});
      byId.emplace(std::move(id), std::move(item));
    };
    for (const CalendarDate day : shownDays_) {
      for (const AgendaEvent& event : model->allDayEvents(day)) {
        // One item per event occurrence, over its own days.
        const std::string id = "allday-" + event.eventIdentifier() + "-" +
                               secondsText(event.occurrenceStart);
        Item item;
        item.row.kind = ItemKind::Event;
        item.row.title = masked ? qt(localizedString("agenda.busy")) : qt(event.title());
        item.row.eventColor = colorText(event.calendarColor);
        item.row.eventId = qt(event.id());
        item.row.accessibleName = item.row.title;
        item.ref.selection = AppModelTypes::Selection::event(event);
        item.ref.event = event;
        const CalendarDate from = calendarDateOf(event.occurrenceStart, calendar);
        const CalendarDate to =
            calendarDateOf(std::max(event.occurrenceEnd.adding(-1), event.occurrenceStart), calendar);
        add(id, from, to, std::move(item));
      }
      for (const AppModel::Slot& slot : model->daySlots(day)) {
        if (!slot.isWholeDay) continue;
        Item item;
        item.row.kind = ItemKind::Appointment;
        item.row.title = qt(slot.entry.tracker.title);
        item.row.category = qt(slot.entry.tracker.category);
        item.row.trackerId = qt(slot.entry.tracker.id);
        item.row.planned = slot.entry.cycle.status == Status::scheduled;
        item.row.once = slot.entry.tracker.rule.happensOnce();
        item.row.accessibleName = item.row.title;
        const auto booked = model->bookedEvent(slot.entry.tracker.id, day);
        if (booked) item.row.eventId = qt(booked->id());
        item.ref.selection = AppModelTypes::Selection::booking(slot.entry.tracker.id);
        item.ref.trackerId = slot.entry.tracker.id;
        item.ref.event = booked;
        add(slot.id(), day, day, std::move(item));
      }
      for (const AppModel::DoneSlot& slot : model->doneSlots(day)) {
        if (slot.start) continue;
        Item item;
        item.row.kind = ItemKind::Done;
        item.row.title = qt(slot.title);
        item.row.category = qt(slot.category);
        item.row.trackerId = qt(slot.trackerId);
        item.row.occurrenceId = qt(slot.occurrenceId);
        item.row.once = slot.once;
        item.row.doneLabel = qt(formatDoneOn(slot.title, day));
        item.row.accessibleName = item.row.doneLabel;
        item.ref.selection = AppModelTypes::Selection::done(slot.occurrenceId);
        item.ref.trackerId = slot.trackerId;
        add(slot.id(), day, day, std::move(item));
      }
    }

    std::vector<std::int64_t> hiddenByDay(shownDays_.size(), 0);
    for (const WholeDayPlacement& placement : Engine::wholeDayRows(items, first, last)) {
      if (placement.row >= wholeDayRowLimit) {
        for (std::int64_t i = placement.first; i <= placement.last; ++i) ++hiddenByDay[static_cast<std::size_t>(i)];
        continue;
      }
      Item& item = byId.at(placement.id);
      WholeDayRow row = item.row;
      row.first = static_cast<int>(placement.first);
      row.last = static_cast<int>(placement.last);
      row.row = static_cast<int>(placement.row);
      row.continuesBefore = placement.continuesBefore;
      row.continuesAfter = placement.continuesAfter;
      if (row.kind != ItemKind::Event) row.colorKey = qt(colorKeyOf(row.category.toStdString()));
      row.selectionKind = item.ref.selection ? selectionKind(*item.ref.selection) : QString();
      row.selectionId = item.ref.selection ? selectionId(*item.ref.selection) : QString();
      const QString key = row.key;
      wholeDayKeysByDay_[static_cast<std::size_t>(placement.first)] << key;
      wholeDayRows_ = std::max(wholeDayRows_, static_cast<int>(placement.row) + 1);
      items_[key] = item.ref;
      shown.push_back(std::move(row));
    }
    for (std::size_t i = 0; i < hiddenByDay.size(); ++i) {
      if (hiddenByDay[i] == 0) continue;
      more.push_back({.dayIndex = static_cast<int>(i),
                      .day = qt(shownDays_[i].description()),
                      .count = static_cast<int>(hiddenByDay[i]),
                      .label = qt(localizedFormat("agenda.more", {std::to_string(hiddenByDay[i])}))});
    }
  }
  wholeDay_.setRows(std::move(shown));
  wholeDayMore_.setRows(std::move(more));
}

const std::vector<AgendaBand>& WeekGridState::laneBands(AppModel& model) {
  model.listing();  // brought up to date first: its key is read below
  const auto& listing = *model.listingCache();
  const CalendarDate today = model.today();
  const CalendarDate first = shownDays_.front();
  const CalendarDate last = shownDays_.back();
  if (!laneBands_ || laneBands_->revision != listing.revision || laneBands_->listingDay != listing.today ||
      laneBands_->passing != listing.passing || laneBands_->today != today || laneBands_->first != first ||
      laneBands_->last != last) {
    laneBands_ = LaneBands{.revision = listing.revision,
                           .listingDay = listing.today,
                           .passing = listing.passing,
                           .today = today,
                           .first = first,
                           .last = last,
                           .bands = AgendaBands::floatingBands(model, first, last),
                           .unfolded = std::nullopt};
  }
  return laneBands_->bands;
}

void WeekGridState::buildLane() {
  AppModel* model = model_.data();
  std::vector<LaneItemRow> rows;
  hiddenByKey_.clear();
  laneLabels_.clear();
  laneRows_ = 0;
  hasLaneBands_ = false;
  if (model && !shownDays_.empty()) {
    const std::vector<AgendaBand>& bands = laneBands(*model);
    hasLaneBands_ = !bands.empty();
    LaneSpec spec;
    spec.dayCount = static_cast<std::int64_t>(shownDays_.size());
    const SlotRules::FloatingLane& rules = model->slotRules().floatingLane;
    spec.rows = Engine::laneRows(std::isfinite(gridHeight_) ? gridHeight_ : 0, rules.heightShare, rules.rowHeight);
    spec.width = laneWidth_;
    spec.gap = chipGap;
    spec.moreWidth = measure_->moreWidth("+99");
    // Only chips are measured, and of each group only as many as its lines can hold:
    // the first chip that does not fit sends every later one behind the more mark. The
    // unfolded lane also measures the folded line's chips, which set its least rows.
    const double lineBudget = spec.width + 200;
    const double budget = (isFolded_ ? 1 : 2) * spec.width + 200;
    double lateWidth = 0;
    double openWidth = 0;
    double foldedWidth = 0;
    for (const AgendaBand& band : bands) {
      const bool late = band.style == AgendaBand::Style::late;
      const bool open = !late && band.continuesBefore && band.continuesAfter;
      const bool inFolded = !band.isProjected() && foldedWidth <= lineBudget;
      double* used = nullptr;
      if (!isFolded_ && (late || open)) used = late ? &lateWidth : &openWidth;
      if ((used == nullptr || *used > budget) && !inFolded) continue;
      const double width = chipWidth(AgendaBands::drawnBand(*model, band).title);
      spec.chipWidths[band.id()] = width;
      if (used != nullptr) *used += width + chipGap;
      if (!band.isProjected()) foldedWidth += width + chipGap;
    }
    const auto drawnOf = [model](const AgendaBand& band) { return AgendaBands::drawnBand(*model, band); };
    const auto moreMark = [&](const QString& key, std::int64_t row, double x, double width,
                              const std::vector<AgendaBand>& hidden, const QString& label) {
      hiddenByKey_[key] = hidden;
      LaneItemRow item;
      item.key = key;
      item.kind = LaneItemKind::More;
      item.row = static_cast<int>(row);
      item.x = x;
      item.width = width;
      item.count = static_cast<int>(hidden.size());
      item.label = label;
      rows.push_back(std::move(item));
    };
    const auto chipRow = [&](std::int64_t row, const std::vector<LaneChip>& chips, const std::vector<AgendaBand>& more) {
      double end = 0;
      for (const LaneChip& chip : chips) {
        LaneItemRow item = laneItem(drawnOf(chip.band), QStringLiteral("chip/") + qt(chip.band.id()),
                                    LaneItemKind::Chip, row);
        item.x = chip.x;
        item.width = chip.width;
        end = chip.x + chip.width + chipGap;
        rows.push_back(std::move(item));
      }
      if (!more.empty()) moreMark(QStringLiteral("more/") + QString::number(row), row, end, spec.moreWidth, more, {});
    };
    if (isFolded_) {
      const ChipFlow flow = Engine::foldedLane(bands, spec);
      const std::vector<LaneChip> none;
      chipRow(0, flow.lines.empty() ? none : flow.lines.front(), flow.more);
      laneRows_ = hasLaneBands_ ? 1 : 0;
    } else {
      // Laid out again only for new bands or new lane settings (a size, a text measure).
      std::optional<std::pair<LaneSpec, Lane>>& unfolded = laneBands_->unfolded;
      if (!unfolded || unfolded->first != spec) unfolded.emplace(spec, unfoldedLane(bands, spec));
      const Lane& lane = unfolded->second;
      for (const AgendaBand& band : lane.bands) {
        LaneItemRow item = laneItem(drawnOf(band), QStringLiteral("band/") + qt(band.id()), LaneItemKind::Band, band.row);
        item.first = static_cast<int>(std::clamp<std::int64_t>(band.first, 0, spec.dayCount - 1));
        item.last = static_cast<int>(std::clamp<std::int64_t>(band.last, 0, spec.dayCount - 1));
        rows.push_back(std::move(item));
      }
      for (const LaneChipRow& chips : lane.chipRows) chipRow(chips.row, chips.chips, chips.more);
      laneRows_ = static_cast<int>(lane.rows);
      if (!lane.hidden.empty()) {
        const QString label = qt(formatMoreFloating(static_cast<std::int64_t>(lane.hidden.size())));
        const LaneMarkPlace place = laneMarkPlace(lane, spec, measure_->moreWidth(label.toStdString()));
        moreMark(QStringLiteral("more/lane"), place.row, place.x, laneWidth_ - place.x, lane.hidden, label);
        laneRows_ = static_cast<int>(place.rows);
      }
      // Each chip row kind is named once, at its first row, with the count of its bands.
      std::int64_t late = 0;
      std::int64_t open = 0;
      for (const AgendaBand& band : bands) {
        if (band.style == AgendaBand::Style::late) {
          ++late;
        } else if (band.continuesBefore && band.continuesAfter) {
          ++open;
        }
      }
      if (const auto row = lane.firstRow(LaneChipRow::Kind::late)) {
        laneLabels_.push_back({.row = static_cast<int>(*row),
                               .kind = LaneLabelKind::Late,
                               .text = qt(formatLatePhrase(late)),
                               .count = static_cast<int>(late)});
      }
      if (const auto row = lane.firstRow(LaneChipRow::Kind::open)) {
        laneLabels_.push_back({.row = static_cast<int>(*row),
                               .kind = LaneLabelKind::Open,
                               .text = qt(formatToPlacePhrase(open)),
                               .count = static_cast<int>(open)});
      }
    }
  }
  lane_.setRows(std::move(rows));
}

void WeekGridState::updateChosenKey() {
  AppModel* model = model_.data();
  QString key;
  if (model && model->selection()) {
    const AppModelTypes::Selection& selection = *model->selection();
    for (const auto& [itemKey, ref] : items_) {
      if (ref.selection && *ref.selection == selection) {
        key = itemKey;
        break;
      }
    }
    // An event selected elsewhere: the item of the same shown event.
    if (key.isEmpty()) {
      if (const auto* event = std::get_if<AppModelTypes::Selection::Event>(&selection.value)) {
        for (const auto& [itemKey, ref] : items_) {
          if (ref.event && ref.event->id() == event->event.id() && ref.selection &&
              std::holds_alternative<AppModelTypes::Selection::Event>(ref.selection->value)) {
            key = itemKey;
            break;
          }
        }
      }
    }
  }
  if (key == chosenKey_) return;
  chosenKey_ = key;
  emit chosenKeyChanged();
}

void WeekGridState::choose(const QString& key) {
  AppModel* model = model_.data();
  const auto found = items_.find(key);
  if (!model || found == items_.end() || !found->second.selection) return;
  model->setSelection(found->second.selection);
}

void WeekGridState::open(const QString& key) {
  AppModel* model = model_.data();
  const auto found = items_.find(key);
  if (!model || found == items_.end()) return;
  const ItemRef& ref = found->second;
  if (!ref.selection) return;
  if (std::holds_alternative<AppModelTypes::Selection::Event>(ref.selection->value)) {
    if (ref.event) model->setEventSheet(AppModelTypes::EventSheet::edit(*ref.event));
    return;
  }
  if (ref.trackerId) model->setSelectedTrackerId(ref.trackerId);
}

void WeekGridState::openDay(int dayIndex) {
  AppModel* model = model_.data();
  if (!model || dayIndex < 0 || static_cast<std::size_t>(dayIndex) >= shownDays_.size()) return;
  model->openDay(shownDays_[static_cast<std::size_t>(dayIndex)]);
}

void WeekGridState::toggleFold() {
  AppModel* model = model_.data();
  if (model == nullptr) return;
  const bool folded = model->isFloatingLaneFolded();
  model->setFloatingLaneFolded(!folded);
}

}  // namespace sorrelby
