// The model's observed properties: their setters, with the follow-ups that some of
// them run after every write, and the raw texts the views bind to.

#include "Sorrelby/model/AppModel.h"

#include <chrono>

#include "Sorrelby/store/StateStore.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "core/merge/RecordStamp.h"
#include "platform/time/Clock.h"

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
  const std::optional<std::string> previous = selectedTrackerId_;
  publish(selectedTrackerId_, std::move(id), &AppModel::selectedTrackerIdChanged);
  // Another thing closes the question form of the previous one.
  if (selectedTrackerId_ && selectedTrackerId_ != previous && thingQuestion_) setThingQuestion(std::nullopt);
}

void AppModel::setThingQuestion(std::optional<ThingQuestion> question) {
  publish(thingQuestion_, question, &AppModel::thingQuestionChanged);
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

std::optional<std::string> AppModel::selectionTrackerId(const Selection& selection) const {
  if (const auto* booking = std::get_if<Selection::Booking>(&selection.value)) return booking->trackerId;
  if (const auto* band = std::get_if<Selection::Band>(&selection.value)) return band->trackerId;
  if (const auto* done = std::get_if<Selection::Done>(&selection.value)) {
    if (!derivedCache_) return std::nullopt;
    const auto slot = derivedCache_->doneById.find(done->occurrenceId);
    if (slot == derivedCache_->doneById.end()) return std::nullopt;
    return slot->second.trackerId;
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

void AppModel::setState(GlobalState state) {
  const bool categoriesChanged = !(state.categories == state_.categories);
  publish(state_, std::move(state), &AppModel::stateChanged);
  ++stateRevision_;
  scheduleNotificationRefresh();
  if (categoriesChanged) CategoryStyles::shared().update(state_.categories);
  // The reload of the shown events, when the events changed, joins here with its work.
}

std::string AppModel::commitStamp() const {
  const auto since1970 = std::chrono::duration<double>(clock_.now().secondsSince1970);
  const auto now = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(since1970));
  return RecordStamp::make(now, stateStore_.clockOffset());
}

// ---- Content ----

void AppModel::setWeeklyAgenda(std::vector<WeeklyEvent> events) {
  publish(weeklyAgenda_, std::move(events), &AppModel::weeklyAgendaChanged);
}

void AppModel::setOpenedArticleId(std::optional<std::string> id) {
  publish(openedArticleId_, std::move(id), &AppModel::openedArticleIdChanged);
}

// ---- Sheets ----

void AppModel::setPendingSuggestionId(std::optional<std::string> id) {
  publish(pendingSuggestionId_, std::move(id), &AppModel::pendingSuggestionIdChanged);
}

void AppModel::setPendingCustomRecurs(std::optional<bool> recurs) {
  publish(pendingCustomRecurs_, recurs, &AppModel::pendingCustomRecursChanged);
}

void AppModel::setPendingAddText(std::optional<std::string> text) {
  publish(pendingAddText_, std::move(text), &AppModel::pendingAddTextChanged);
}

void AppModel::setContactSheet(std::optional<ContactSheet> sheet) {
  publish(contactSheet_, std::move(sheet), &AppModel::contactSheetChanged);
}

void AppModel::setGroupSheet(std::optional<GroupSheet> sheet) {
  publish(groupSheet_, std::move(sheet), &AppModel::groupSheetChanged);
}

void AppModel::setTypesSheet(std::optional<TypesSheetMode> mode) {
  publish(typesSheet_, mode, &AppModel::typesSheetChanged);
}

void AppModel::setAddingFor(std::optional<Recipient> recipient) {
  publish(addingFor_, std::move(recipient), &AppModel::addingForChanged);
}

void AppModel::setSettingsTab(SettingsTab tab) { publish(settingsTab_, tab, &AppModel::settingsTabChanged); }

// ---- Backup ----

void AppModel::setBackupWizardPresented(bool presented) {
  publish(isBackupWizardPresented_, presented, &AppModel::isBackupWizardPresentedChanged);
  if (!isBackupWizardPresented_) setSigninCode(std::nullopt);
}

void AppModel::setSigninCode(std::optional<std::string> code) {
  publish(signinCode_, std::move(code), &AppModel::signinCodeChanged);
}

void AppModel::setBackupFailure(std::optional<CloudError> failure) {
  publish(backupFailure_, std::move(failure), &AppModel::backupFailureChanged);
}

// ---- Flags ----

void AppModel::setSettingsRequested(bool requested) {
  publish(isSettingsRequested_, requested, &AppModel::isSettingsRequestedChanged);
}

void AppModel::setSettingsShown(bool shown) { publish(isSettingsShown_, shown, &AppModel::isSettingsShownChanged); }

// ---- Caches ----

void AppModel::setYearEvents(std::vector<YearEvent> events) {
  publish(yearEvents_, std::move(events), &AppModel::yearEventsChanged);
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

QString qText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

QString AppModel::screenText() const { return qText(rawText(screen_)); }

void AppModel::setScreenText(const QString& text) {
  if (const auto screen = screenFromRawText(text.toStdString())) setScreen(*screen);
}

QString AppModel::searchText() const { return qText(search_); }

void AppModel::setSearchText(const QString& text) { setSearch(text.toStdString()); }

QString AppModel::agendaModeText() const { return qText(rawText(agendaMode_)); }

void AppModel::setAgendaModeText(const QString& text) {
  if (const auto mode = agendaModeFromRawText(text.toStdString())) setAgendaMode(*mode);
}

QString AppModel::errorMessageText() const { return errorMessage_ ? qText(*errorMessage_) : QString(); }

QString AppModel::panelViewText() const { return qText(rawText(panelView_)); }

void AppModel::setPanelViewText(const QString& text) {
  if (const auto view = panelViewFromRawText(text.toStdString())) setPanelView(*view);
}

QString AppModel::settingsTabText() const { return qText(rawText(settingsTab_)); }

void AppModel::setSettingsTabText(const QString& text) {
  if (const auto tab = settingsTabFromRawText(text.toStdString())) setSettingsTab(*tab);
}

}  // namespace sorrelby
