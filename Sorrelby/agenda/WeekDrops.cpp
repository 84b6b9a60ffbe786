#include "Sorrelby/agenda/WeekDrops.h"

#include <algorithm>
#include <cmath>

#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/DayPhrases.h"
#include "Sorrelby/formatting/ThingPhrases.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "core/layout/EventSlots.h"

namespace sorrelby {

namespace WeekDrops {

double minuteAt(double y, double hourHeight, const WeekHours& hours) {
  const double first = static_cast<double>(hours.start) * 60;
  const double last = static_cast<double>(hours.end) * 60;
  if (!(hourHeight > 0) || !std::isfinite(hourHeight) || std::isnan(y)) return first;
  return std::clamp(first + y / hourHeight * 60, first, last);
}

std::optional<int> dayAt(double x, double gutter, double dayWidth, int dayCount) {
  if (!(dayWidth > 0) || dayCount < 1 || !std::isfinite(x)) return std::nullopt;
  const double column = std::floor((x - gutter) / dayWidth);
  if (column < 0 || column >= dayCount) return std::nullopt;
  return static_cast<int>(column);
}

std::optional<WeekDrop> dropGhost(bool isDoneItem, std::optional<WeekDrop> dragged, CalendarDate day,
                                  std::optional<std::int64_t> minute, const LocalDateTime& now) {
  if (isDoneItem) {
    const bool fitsNow = minute ? fits(WeekDrop::done, day, *minute, now) : fits(WeekDrop::done, day, now.date());
    return fitsNow ? WeekDrop::done : WeekDrop::replan;
  }
  if (!dragged) return std::nullopt;
  const auto landed = minute ? landing(*dragged, day, *minute, now) : landing(*dragged, day, now.date());
  if (!landed || *landed == WeekDrop::done || *landed == WeekDrop::replan) return std::nullopt;
  return landed;
}

}  // namespace WeekDrops

namespace {

std::optional<double> pointerMinute(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  bool ok = false;
  const double minute = value.toDouble(&ok);
  return ok && std::isfinite(minute) ? std::optional(minute) : std::nullopt;
}

std::optional<CalendarDate> dayFrom(const QString& text) {
  try {
    return CalendarDate::parsing(text.toStdString());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

WeekDropTarget::WeekDropTarget(AppModel* model, QObject* parent) : QObject(parent), model_(model) {}

void WeekDropTarget::pressBlock(double pointer, int blockStart) {
  AppModel* model = model_.data();
  if (model == nullptr) return;
  const double grab = Engine::grabbedMinutes(pointer, blockStart, model->slotRules().durationMinutes);
  if (grab == grab_) return;
  grab_ = grab;
  emit grabChanged();
}

double WeekDropTarget::minuteAt(double y, double hourHeight) const {
  AppModel* model = model_.data();
  return model != nullptr ? WeekDrops::minuteAt(y, hourHeight, model->weekHours()) : 0.0;
}

std::int64_t WeekDropTarget::landingStart(double pointer) const {
  AppModel* model = model_.data();
  if (model == nullptr) return 0;
  const SlotRules& rules = model->slotRules();
  const WeekHours hours = model->weekHours();
  if (model->dragsFromPanel()) return Engine::droppedThingStart(pointer, hours, rules.durationMinutes, rules.stepMinutes);
  return Engine::movedThingStart(pointer, grab_, hours, rules.durationMinutes, rules.stepMinutes);
}

WeekDropGhost WeekDropTarget::ghost(const QString& dayText, const QVariant& pointer) const {
  AppModel* model = model_.data();
  const auto day = dayFrom(dayText);
  if (model == nullptr || !day || !model->draggingTrackerId()) return {};

  const bool isDone = model->draggingDoneId().has_value();
  std::string category;
  if (isDone) {
    const auto slot = model->doneSlot(model->draggingDoneId());
    if (!slot) return {};
    category = slot->category;
  } else {
    const auto listed = model->entry(model->draggingTrackerId());
    if (!listed) return {};
    category = listed->tracker.category;
  }

  const auto at = pointerMinute(pointer);
  std::optional<std::int64_t> start;
  if (at) start = landingStart(*at);
  const auto landed = WeekDrops::dropGhost(isDone, isDone ? std::nullopt : model->draggedWeekDrop(), *day, start, model->now());

  GhostKind kind = GhostKind::Refused;
  if (landed == WeekDrop::replan) kind = GhostKind::Replan;
  else if (landed == WeekDrop::done) kind = GhostKind::Completion;
  else if (landed) kind = GhostKind::Place;

  WeekDropGhost ghost;
  ghost.kind = kind;
  ghost.colorKey = QString::fromStdString(CategoryStyles::shared().style(category).colorKey);
  ghost.text = QString::fromStdString(formatDropWhen(*day, start ? std::optional(WallTime{*start}) : std::nullopt));
  if (start) {
    ghost.wholeDay = false;
    ghost.start = static_cast<int>(*start);
    ghost.end = static_cast<int>(std::min<std::int64_t>(*start + model->slotRules().durationMinutes, 1440));
  }
  return ghost;
}

void WeekDropTarget::land(const QString& trackerId, const QString& doneId, const QString& dayText,
                          const QVariant& minute) {
  AppModel* model = model_.data();
  const auto day = dayFrom(dayText);
  if (model == nullptr || !day) return;
  const auto at = pointerMinute(minute);
  const std::optional<WallTime> time = at ? std::optional(WallTime{static_cast<std::int64_t>(std::lround(*at))}) : std::nullopt;
  if (!doneId.isEmpty()) {
    model->setDraggingDoneId(std::nullopt);
    model->dropDoneOnDay(doneId.toStdString(), *day, time);
  } else {
    model->performDayDrop(trackerId.toStdString(), *day, time);
  }
}

bool WeekDropTarget::canDragEvent(const QString& eventId) const {
  AppModel* model = model_.data();
  if (model == nullptr) return false;
  const auto event = model->visibleEvent(eventId.toStdString());
  return event && model->canDragEvent(*event);
}

WeekEventSlot WeekDropTarget::movedEventSlot(int start, int duration, double by) const {
  AppModel* model = model_.data();
  if (model == nullptr) return {.from = start, .to = start + duration};
  const EventSlot slot =
      Engine::movedEventSlot(start, duration, by, model->weekHours(), model->slotRules().stepMinutes);
  return {.from = static_cast<int>(slot.from), .to = static_cast<int>(slot.to)};
}

int WeekDropTarget::resizedEventEnd(int start, double reached) const {
  AppModel* model = model_.data();
  if (model == nullptr) return start;
  return static_cast<int>(Engine::resizedEventEnd(start, reached, model->slotRules().stepMinutes));
}

WeekEventSlot WeekDropTarget::drawnEventSlot(double anchor, double pointer) const {
  AppModel* model = model_.data();
  if (model == nullptr) return {};
  const EventSlot slot =
      Engine::drawnEventSlot(anchor, pointer, model->weekHours(), model->slotRules().stepMinutes);
  return {.from = static_cast<int>(slot.from), .to = static_cast<int>(slot.to)};
}

int WeekDropTarget::pressedEventStart(double pointer) const {
  AppModel* model = model_.data();
  if (model == nullptr) return 0;
  return static_cast<int>(Engine::pressedEventStart(pointer, model->weekHours(), model->slotRules().durationMinutes));
}

int WeekDropTarget::durationMinutes() const {
  AppModel* model = model_.data();
  return model != nullptr ? static_cast<int>(model->slotRules().durationMinutes) : 60;
}

void WeekDropTarget::moveEvent(const QString& eventId, const QString& dayText, int start, int end) {
  AppModel* model = model_.data();
  const auto day = dayFrom(dayText);
  if (model == nullptr || !day) return;
  if (const auto event = model->visibleEvent(eventId.toStdString())) model->moveEvent(*event, *day, start, end);
}

void WeekDropTarget::explainEventNotMovable(const QString& eventId) {
  AppModel* model = model_.data();
  if (model == nullptr) return;
  if (const auto event = model->visibleEvent(eventId.toStdString())) model->explainEventNotMovable(*event);
}

void WeekDropTarget::newEvent(const QString& dayText, int start, int minutes) {
  AppModel* model = model_.data();
  const auto day = dayFrom(dayText);
  if (model == nullptr || !day) return;
  model->setEventSheet(AppModel::EventSheet::newEvent(*day, WallTime{start}, minutes));
}

QString WeekDropTarget::eventSheetId() const {
  const AppModel* model = model_.data();
  if (model == nullptr || !model->eventSheet()) return {};
  return QString::fromStdString(model->eventSheet()->id());
}

QString WeekDropTarget::timeRange(int from, int to) const {
  return QString::fromStdString(formatTimeText(wallTimeText(WallTime{from})) + " \u2013 " +
                                formatTimeText(wallTimeText(WallTime{to})));
}

void WeekDropTarget::clearSelection() {
  if (AppModel* model = model_.data()) model->setSelection(std::nullopt);
}

}  // namespace sorrelby
