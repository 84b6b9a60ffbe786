// The model's observed properties: their setters, with the follow-ups that some of
// them run after every write, and the raw texts the views bind to.

#include "Sorrelby/model/AppModel.h"

#include <chrono>

#include "Sorrelby/store/StateStore.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "core/merge/RecordStamp.h"
#include "core/values/CowTableDiff.h"
#include "platform/time/Clock.h"
#include "Sorrelby/common/QtText.h"

namespace sorrelby {

// ---- Navigation ----

void AppModel::setSearch(std::string text) { publish(search_, std::move(text), &AppModel::searchChanged); }

// ---- Calendar ----

void AppModel::setAgendaAccess(CalendarService::Access access) {
  publish(agendaAccess_, access, &AppModel::agendaAccessChanged);
}

void AppModel::setVisibleEvents(VisibleEvents events) {
  publish(visibleEvents_, std::move(events), &AppModel::visibleEventsChanged);
}

void AppModel::setAgendaChangeNotice(std::optional<AgendaChangeNotice> notice) {
  publish(agendaChangeNotice_, std::move(notice), &AppModel::agendaChangeNoticeChanged);
}

// ---- Display and event editing ----

void AppModel::setMaskedForCapture(bool masked) {
  publish(maskedForCapture_, masked, &AppModel::maskedForCaptureChanged);
}

void AppModel::setEventSheet(std::optional<EventSheet> sheet) {
  publish(eventSheet_, std::move(sheet), &AppModel::eventSheetChanged);
}

void AppModel::setPendingEventMove(std::optional<PendingEventMove> move) {
  publish(pendingEventMove_, std::move(move), &AppModel::pendingEventMoveChanged);
}

// ---- Selection and interaction ----

void AppModel::setSelectedTrackerId(std::optional<std::string> id) {
  publish(selectedTrackerId_, std::move(id), &AppModel::selectedTrackerIdChanged);
}

void AppModel::setAdding(bool adding) { publish(isAdding_, adding, &AppModel::isAddingChanged); }

void AppModel::setErrorMessage(std::optional<std::string> message) {
  publish(errorMessage_, std::move(message), &AppModel::errorMessageChanged);
}

void AppModel::setChosenTrackerId(std::optional<std::string> id) {
  publish(chosenTrackerId_, std::move(id), &AppModel::chosenTrackerIdChanged);
  // A selection of another thing, or of no thing, gives way to the chosen one.
  if (chosenTrackerId_ && selection_ && selectionTrackerId(*selection_) != chosenTrackerId_) {
    setSelection(std::nullopt);
  }
}

void AppModel::setChosenDoneItemId(std::optional<std::string> id) {
  publish(chosenDoneItemId_, std::move(id), &AppModel::chosenDoneItemIdChanged);
}

void AppModel::setSelection(std::optional<Selection> selection) {
  publish(selection_, std::move(selection), &AppModel::selectionChanged);
  // The thing of the selection becomes the chosen one (none for an event).
  if (selection_) {
    std::optional<std::string> owner = selectionTrackerId(*selection_);
    if (owner != chosenTrackerId_) setChosenTrackerId(std::move(owner));
  }
}

std::optional<std::string> AppModel::selectionTrackerId(const Selection& selection) {
  if (const auto* booking = std::get_if<Selection::Booking>(&selection.value)) return booking->trackerId;
  if (const auto* band = std::get_if<Selection::Band>(&selection.value)) return band->trackerId;
  if (const auto* done = std::get_if<Selection::Done>(&selection.value)) {
    if (const auto slot = doneSlot(done->occurrenceId)) return slot->trackerId;
  }
  return std::nullopt;
}

void AppModel::setDraggingTrackerId(std::optional<std::string> id) {
  publish(draggingTrackerId_, std::move(id), &AppModel::draggingTrackerIdChanged);
}

void AppModel::setDragsFromPanel(bool fromPanel) {
  publish(dragsFromPanel_, fromPanel, &AppModel::dragsFromPanelChanged);
}

void AppModel::setDraggingDoneId(std::optional<std::string> id) {
  publish(draggingDoneId_, std::move(id), &AppModel::draggingDoneIdChanged);
}

void AppModel::setToast(std::optional<Toast> toast) { publish(toast_, std::move(toast), &AppModel::toastChanged); }

// ---- Data ----

namespace {

// The states' equality, reading only what the two do not share: a state made by
// editing the current one is compared along the edited paths alone.
bool statesHoldSameRows(const GlobalState& a, const GlobalState& b) {
  return sameRows(a.occurrences, b.occurrences) && sameRows(a.trackers, b.trackers) &&
         sameRows(a.anchors, b.anchors) && sameRows(a.events, b.events) && sameRows(a.contacts, b.contacts) &&
         sameRows(a.groups, b.groups) && sameRows(a.groupMembers, b.groupMembers) &&
         sameRows(a.categories, b.categories) && sameRows(a.settings, b.settings) &&
         sameRows(a.tombstones, b.tombstones) && sameRows(a.opaque, b.opaque);
}

}  // namespace

void AppModel::setState(GlobalState state) {
  const bool categoriesChanged = !sameRows(state.categories, state_.categories);
  const bool eventsChanged = !sameRows(state.events, state_.events);
  const bool told = !statesHoldSameRows(state, state_);
  // The revision moves first: a listener of stateChanged that reads the listing gets
  // the listing of the new state, not the cached one of the old.
  ++stateRevision_;
  // The styles too, so that a listener reads the categories of the new state.
  if (categoriesChanged) CategoryStyles::shared().update(state.categories);
  state_ = std::move(state);
  if (told) emit stateChanged();
  scheduleNotificationRefresh();
  if (eventsChanged) reloadVisibleEvents();
}

std::string AppModel::commitStamp() const {
  // Through microseconds: a double of nanoseconds since 1970 is not exact, and would
  // put 10:00:00.250 a hair before its millisecond.
  const auto since1970 = std::chrono::duration<double, std::micro>(clock_.now().secondsSince1970 * 1e6);
  const auto now = std::chrono::system_clock::time_point(
      std::chrono::round<std::chrono::microseconds>(since1970));
  return RecordStamp::make(now, stateStore_.clockOffset());
}

// ---- Content ----

void AppModel::setWeeklyAgenda(std::vector<WeeklyEvent> events) {
  publish(weeklyAgenda_, std::move(events), &AppModel::weeklyAgendaChanged);
}

void AppModel::setArticleOpen(bool open) { publish(isArticleOpen_, open, &AppModel::isArticleOpenChanged); }

void AppModel::setContactSheetOpen(bool open) {
  publish(isContactSheetOpen_, open, &AppModel::isContactSheetOpenChanged);
}

void AppModel::setTypesSheetOpen(bool open) { publish(isTypesSheetOpen_, open, &AppModel::isTypesSheetOpenChanged); }

// ---- Sheets ----

void AppModel::setPendingCustomRecurs(std::optional<bool> recurs) {
  publish(pendingCustomRecurs_, recurs, &AppModel::pendingCustomRecursChanged);
}

void AppModel::setAddingFor(std::optional<Recipient> recipient) {
  publish(addingFor_, std::move(recipient), &AppModel::addingForChanged);
}

// ---- Backup ----

void AppModel::setBackupFailure(std::optional<CloudError> failure) {
  publish(backupFailure_, std::move(failure), &AppModel::backupFailureChanged);
}

// ---- Caches ----

void AppModel::setYearEvents(std::vector<YearEvent> events) {
  // Always told: the year frieze lays its bars out again after every reload.
  yearEvents_ = std::move(events);
  emit yearEventsChanged();
}

void AppModel::setPassingRevision(std::int64_t revision) {
  publish(passingRevision_, revision, &AppModel::passingRevisionChanged);
}

// ---- Drops ----

void AppModel::setPendingMove(std::optional<PendingMove> move) {
  publish(pendingMove_, std::move(move), &AppModel::pendingMoveChanged);
}

void AppModel::setPendingCompletion(std::optional<PendingCompletion> completion) {
  publish(pendingCompletion_, std::move(completion), &AppModel::pendingCompletionChanged);
}

void AppModel::setPendingPlace(std::optional<PendingPlace> place) {
  publish(pendingPlace_, std::move(place), &AppModel::pendingPlaceChanged);
}

void AppModel::setPendingReplan(std::optional<PendingReplan> replan) {
  publish(pendingReplan_, std::move(replan), &AppModel::pendingReplanChanged);
}

void AppModel::setFollowedChange(std::optional<FollowedChange> change) {
  publish(followedChange_, std::move(change), &AppModel::followedChangeChanged);
}

// ---- Raw texts for the Q_PROPERTYs ----

namespace {

QString optionalText(const std::optional<std::string>& text) { return text ? qt(*text) : QString(); }

std::optional<std::string> optionalFrom(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  return text.toStdString();
}

QString dayText(const std::optional<CalendarDate>& day) { return day ? qt(day->description()) : QString(); }

QStringList idList(const std::set<std::string>& ids) {
  QStringList list;
  for (const auto& id : ids) list.append(qt(id));
  return list;
}

std::set<std::string> idSet(const QStringList& list) {
  std::set<std::string> ids;
  for (const QString& id : list) ids.insert(id.toStdString());
  return ids;
}

std::string_view accessText(CalendarService::Access access) {
  switch (access) {
    case CalendarService::Access::granted:
      return "granted";
    case CalendarService::Access::denied:
      return "denied";
    case CalendarService::Access::notDetermined:
      break;
  }
  return "notDetermined";
}

}  // namespace

UiState::Screen AppModel::screenKind() const noexcept { return static_cast<UiState::Screen>(screen_); }

void AppModel::setScreenKind(UiState::Screen screen) {
  if (screen >= UiState::Agenda && screen <= UiState::News) setScreen(static_cast<Screen>(screen));
}

UiState::AgendaMode AppModel::agendaModeKind() const noexcept { return static_cast<UiState::AgendaMode>(agendaMode_); }

void AppModel::setAgendaModeKind(UiState::AgendaMode mode) {
  if (mode >= UiState::Day && mode <= UiState::Year) setAgendaMode(static_cast<AgendaMode>(mode));
}

UiState::PanelView AppModel::panelViewKind() const noexcept { return static_cast<UiState::PanelView>(panelView_); }

void AppModel::setPanelViewKind(UiState::PanelView view) {
  if (view >= UiState::Done && view <= UiState::Estimated) setPanelView(static_cast<PanelView>(view));
}

UiState::ToastButton AppModel::toastButtonKind() const noexcept {
  return toast_ ? static_cast<UiState::ToastButton>(toast_->button) : UiState::NoButton;
}

QString AppModel::searchText() const { return qt(search_); }

void AppModel::setSearchText(const QString& text) { setSearch(text.toStdString()); }

QString AppModel::errorMessageText() const { return optionalText(errorMessage_); }

QStringList AppModel::hiddenSourcesList() const { return idList(hiddenSources_); }

void AppModel::setHiddenSourcesList(const QStringList& ids) { setHiddenSources(idSet(ids)); }

QStringList AppModel::hiddenCalendarsList() const { return idList(hiddenCalendars_); }

void AppModel::setHiddenCalendarsList(const QStringList& ids) { setHiddenCalendars(idSet(ids)); }

QString AppModel::todayOverrideText() const { return dayText(todayOverride_); }

QString AppModel::focusDayText() const { return dayText(focusDay_); }

QString AppModel::agendaAccessText() const { return qt(accessText(agendaAccess_)); }

QString AppModel::selectedTrackerIdText() const { return optionalText(selectedTrackerId_); }

void AppModel::setSelectedTrackerIdText(const QString& id) { setSelectedTrackerId(optionalFrom(id)); }

QString AppModel::chosenTrackerIdText() const { return optionalText(chosenTrackerId_); }

void AppModel::setChosenTrackerIdText(const QString& id) { setChosenTrackerId(optionalFrom(id)); }

QString AppModel::chosenDoneItemIdText() const { return optionalText(chosenDoneItemId_); }

void AppModel::setChosenDoneItemIdText(const QString& id) { setChosenDoneItemId(optionalFrom(id)); }

QString AppModel::draggingTrackerIdText() const { return optionalText(draggingTrackerId_); }

void AppModel::setDraggingTrackerIdText(const QString& id) { setDraggingTrackerId(optionalFrom(id)); }

QString AppModel::draggingDoneIdText() const { return optionalText(draggingDoneId_); }

void AppModel::setDraggingDoneIdText(const QString& id) { setDraggingDoneId(optionalFrom(id)); }



}  // namespace sorrelby
