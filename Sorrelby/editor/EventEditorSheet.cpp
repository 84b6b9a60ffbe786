#include "Sorrelby/editor/EventEditorSheet.h"

#include <cstdio>
#include <utility>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "core/layout/EventSlots.h"
#include "core/text/Text.h"
#include "platform/time/Clock.h"

namespace sorrelby {

namespace {

// Waits for the linked thing's selection; owned by the model, so that the wait
// outlives the sheet that closed.
class PendingSelection final : public QObject {
 public:
  explicit PendingSelection(AppModel& model) : QObject(&model) {}
  Cancellable timer;
};

EventStart eventStartOf(Instant instant, const Calendar& calendar) {
  return EventStart{calendarDateOf(instant, calendar), wallTimeOf(instant, calendar).minutes};
}

Instant instantOf(const EventStart& start, const Calendar& calendar) {
  return dateOn(WallTime{start.minutes}, noonDate(start.date, calendar), calendar);
}

}  // namespace

EventEditorSheet::EventEditorSheet(AppModel& model, const CalendarService& calendars, Clock& clock,
                                   AppModel::EventSheet sheet, const CategoryStyles* styles, QObject* parent)
    : QObject(parent), model_(&model), calendars_(calendars), clock_(clock), sheet_(std::move(sheet)), draft_(makeDraft(sheet_)) {
  if (const AgendaEvent* event = edited()) {
    isEditable_ = model.isThingEvent(*event);
    if (!isEditable_) readOnlyNote_ = model.readOnlyReason(*event, false);
    linked_ = model.bookedTracker(*event);
    if (linked_) {
      const CategoryStyles& shown = styles ? *styles : CategoryStyles::shared();
      bookingSymbol_ = std::string(shown.symbolName(linked_->category));
      bookingCategory_ = shown.style(linked_->category).name;
    }
  }
  connect(&model, &AppModel::errorMessageChanged, this, &EventEditorSheet::errorMessageChanged);
  connect(&model, &AppModel::maskedForCaptureChanged, this, &EventEditorSheet::calendarNameChanged);
}

EventEditorSheet::~EventEditorSheet() { disappear(); }

EventDraft EventEditorSheet::makeDraft(const AppModel::EventSheet& sheet) {
  EventDraft draft;
  if (const auto* edit = std::get_if<AppModel::EventSheet::Edit>(&sheet.value)) {
    const AgendaEvent& event = edit->event;
    draft.title = event.title();
    draft.start = event.occurrenceStart;
    draft.end = event.occurrenceEnd;
    if (event.isAllDay) {
      // A whole-day event ends at the next midnight: its last day is the one before.
      const Instant lastSecond = event.occurrenceEnd.adding(-1);
      draft.end = lastSecond < draft.start ? draft.start : lastSecond;
    }
    draft.isAllDay = event.isAllDay;
    draft.location = event.location().value_or("");
    return draft;
  }
  const auto& fresh = std::get<AppModel::EventSheet::New>(sheet.value);
  const Calendar calendar = Calendar::current();
  // The time as a wall time of that day, so that a clock change does not move it.
  draft.start = dateOn(fresh.time, noonDate(fresh.day, calendar), calendar);
  draft.end = draft.start.adding(static_cast<double>(fresh.minutes) * 60.0);
  return draft;
}

const AgendaEvent* EventEditorSheet::edited() const noexcept {
  const auto* edit = std::get_if<AppModel::EventSheet::Edit>(&sheet_.value);
  return edit ? &edit->event : nullptr;
}

std::string EventEditorSheet::headerKey() const {
  if (isNew()) return "event.newTitle";
  return isEditable_ ? "event.editTitle" : "event.viewTitle";
}

std::string EventEditorSheet::calendarName() const {
  const std::optional<std::string> id = isNew() ? draft_.calendarId : std::optional(edited()->calendarId());
  if (id == AppModel::ownCalendarId) return localizedString("app.name");
  AppModel* model = model_.data();
  if (model == nullptr) return {};
  if (model->maskAgendaTitles() || model->maskedForCapture()) return localizedString("settings.hiddenName");
  if (!id) return {};
  const auto info = calendars_.calendarInfo(*id);
  return info ? info->title : std::string();
}

bool EventEditorSheet::canSave() const { return !Text::trimmedOfSpaces(draft_.title).empty(); }

void EventEditorSheet::setDraft(EventDraft draft) {
  if (draft == draft_) return;
  const bool calendarChanged = draft.calendarId != draft_.calendarId;
  draft_ = std::move(draft);
  emit draftChanged();
  if (calendarChanged) emit calendarNameChanged();
}

void EventEditorSheet::setSpan(CalendarService::Span span) {
  if (span == span_) return;
  span_ = span;
  emit spanChanged();
}

void EventEditorSheet::setTitle(std::string title) {
  EventDraft next = draft_;
  next.title = std::move(title);
  setDraft(std::move(next));
}

void EventEditorSheet::setAllDay(bool allDay) {
  EventDraft next = draft_;
  next.isAllDay = allDay;
  setDraft(std::move(next));
}

void EventEditorSheet::setStart(Instant start) {
  if (start == draft_.start) return;
  const Calendar calendar = Calendar::current();
  const EventStart end = Engine::movedEventEnd(eventStartOf(draft_.start, calendar), eventStartOf(draft_.end, calendar),
                                               eventStartOf(start, calendar));
  EventDraft next = draft_;
  next.start = start;
  next.end = instantOf(end, calendar);
  if (next.end < next.start) next.end = next.start;
  setDraft(std::move(next));
}

void EventEditorSheet::setEnd(Instant end) {
  EventDraft next = draft_;
  next.end = end < draft_.start ? draft_.start : end;
  setDraft(std::move(next));
}

void EventEditorSheet::setLocation(std::string location) {
  EventDraft next = draft_;
  next.location = std::move(location);
  setDraft(std::move(next));
}

// ---- Actions ----

void EventEditorSheet::appear() {
  onScreen_ = true;
  AppModel* model = model_.data();
  if (!isNew() || model == nullptr) return;
  EventDraft next = draft_;
  next.calendarId = model->destinationCalendarId().value_or(AppModel::ownCalendarId);
  setDraft(std::move(next));
}

void EventEditorSheet::disappear() {
  if (!onScreen_) return;
  onScreen_ = false;
  AppModel* model = model_.data();
  if (model != nullptr && model->errorMessage()) model->setErrorMessage(std::nullopt);
}

bool EventEditorSheet::save() {
  AppModel* model = model_.data();
  if (model == nullptr || !isEditable_ || !canSave()) return false;
  const AgendaEvent* event = edited();
  if (!model->saveEventDraft(draft_, event ? std::optional(*event) : std::nullopt, span_)) return false;
  close();
  return true;
}

bool EventEditorSheet::deleteEvent() {
  AppModel* model = model_.data();
  const AgendaEvent* event = edited();
  if (model == nullptr || event == nullptr || !isEditable_) return false;
  if (!model->deleteEvent(*event, span_)) return false;
  close();
  return true;
}

void EventEditorSheet::cancel() { close(); }

void EventEditorSheet::openLinkedThing() {
  AppModel* shown = model_.data();
  if (!linked_ || shown == nullptr) return;
  const std::string id = linked_->id;
  AppModel& model = *shown;
  close();
  auto* pending = new PendingSelection(model);
  QPointer<PendingSelection> guard(pending);
  // Selected when the wait ends, and also when it is cancelled.
  auto select = [weak = QPointer<AppModel>(&model), guard, id] {
    if (weak) weak->setSelectedTrackerId(id);
    if (guard) guard->deleteLater();
  };
  pending->timer = clock_.after(linkedThingDelay, select);
}

void EventEditorSheet::close() {
  AppModel* model = model_.data();
  if (model != nullptr && model->eventSheet() == sheet_) model->setEventSheet(std::nullopt);
  emit closed();
}

// ---- Raw texts ----

namespace {

QString dayText(Instant instant) {
  return QString::fromStdString(calendarDateOf(instant, Calendar::current()).description());
}

QString timeText(Instant instant) { return QString::fromStdString(wallTimeText(wallTimeOf(instant, Calendar::current()))); }

}  // namespace

Instant EventEditorSheet::at(Instant instant, std::optional<CalendarDate> day, std::optional<WallTime> time) {
  const Calendar calendar = Calendar::current();
  const CalendarDate onDay = day.value_or(calendarDateOf(instant, calendar));
  const WallTime atTime = time.value_or(wallTimeOf(instant, calendar));
  return dateOn(atTime, noonDate(onDay, calendar), calendar);
}

namespace {

std::optional<CalendarDate> readDay(const QString& text) {
  try {
    return CalendarDate::parsing(text.toStdString());
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

QString EventEditorSheet::startDayText() const { return dayText(draft_.start); }
QString EventEditorSheet::startTimeText() const { return timeText(draft_.start); }
QString EventEditorSheet::endDayText() const { return dayText(draft_.end); }
QString EventEditorSheet::endTimeText() const { return timeText(draft_.end); }

void EventEditorSheet::setStartDayText(const QString& day) {
  if (const auto read = readDay(day)) setStart(at(draft_.start, read, std::nullopt));
}

void EventEditorSheet::setStartTimeText(const QString& time) {
  if (const auto read = wallTimeFromText(time.toStdString())) setStart(at(draft_.start, std::nullopt, read));
}

void EventEditorSheet::setEndDayText(const QString& day) {
  if (const auto read = readDay(day)) setEnd(at(draft_.end, read, std::nullopt));
}

void EventEditorSheet::setEndTimeText(const QString& time) {
  if (const auto read = wallTimeFromText(time.toStdString())) setEnd(at(draft_.end, std::nullopt, read));
}

static_assert(int(EventEditorSheet::ThisEvent) == int(CalendarService::Span::thisEvent) &&
              int(EventEditorSheet::FutureEvents) == int(CalendarService::Span::futureEvents));

QString EventEditorSheet::calendarColorText() const {
  const AgendaEvent* event = edited();
  if (!event) return {};
  const DisplayColor color = event->calendarColor;
  char text[10];
  if (color.alpha == 255) std::snprintf(text, sizeof text, "#%02x%02x%02x", color.red, color.green, color.blue);
  else std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", color.alpha, color.red, color.green, color.blue);
  return QString::fromLatin1(text);
}

QString EventEditorSheet::bookingTitleText() const {
  return linked_ ? QString::fromStdString(linked_->title) : QString();
}

QString EventEditorSheet::errorMessageText() const {
  const AppModel* model = model_.data();
  if (model == nullptr) return {};
  const std::optional<std::string>& message = model->errorMessage();
  return message ? QString::fromStdString(*message) : QString();
}

}  // namespace sorrelby
