#pragma once
// The one model object of the program: it holds the user's synced state and
// everything the views show besides it (screen, agenda mode and focus, sheets,
// selection, drags, pending confirmations, toasts), the small settings of this
// computer kept in the user defaults, the caches from which listings are served,
// and the long-lived services. Everything the user sees and does goes through it.
// One instance per process, created on the main thread once the services exist
// (AppServices.h), and used there only.
//
// Observed properties: each has a getter, a setter and a changed signal; the
// views read them through Q_PROPERTYs where QML needs them (enumerations as their
// raw texts). Every setter follows one rule (Publication.h): a value equal to the
// stored one, for the compared types, is stored without a signal; any other write
// is stored and signalled. Setters with a follow-up run it after every write,
// changed or not, except the screen's, which clears the search only on a change.
// `agendaAccess`, `calendarsRevision`, `panelView` and `settingsTab` change only
// when their value does.
//
// Construction reads the model's user-default keys, applies the launch overrides
// "today" and "screen" (launch arguments such as `-today 2025-03-07`), takes the
// demonstration week, loads the stored state from the book, registers for the
// program's activation and the clock's day and time-zone changes, wires the
// services' callbacks and starts the services. Every callback and observer holds
// the model weakly: once the model is gone they do nothing or give their default.
// The destructor cancels the model's timers and observers.
//
// The definitions are split by concern, so that each part of the model grows in
// its own file: AppModel.cpp (the observed properties and their follow-ups),
// AppModelStartup.cpp (construction), AppModelSettings.cpp (the keys of this
// computer), AppModelPeriods.cpp (today, now and the agenda's period),
// AppModelNotifications.cpp (the reminders' planning), AppModelQuit.cpp (the end
// of a run), AppModelValues.cpp (the nested types). Later operations add their own files and their own sections below.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "Sorrelby/model/AppModelTypes.h"
#include "Sorrelby/model/Publication.h"
#include "Sorrelby/model/TypesSheetMode.h"
#include "Sorrelby/model/UndoStack.h"
#include "Sorrelby/resources/CountryData.h"
#include "Sorrelby/resources/DemoData.h"
#include "Sorrelby/model/NotificationTask.h"
#include "Sorrelby/services/CalendarService.h"
#include "Sorrelby/services/NotificationService.h"
#include "Sorrelby/store/BookDatabase.h"
#include "core/calendar/CopyPass.h"
#include "core/notifications/PlannerValues.h"
#include "core/state/GlobalState.h"
#include "core/state/Recipient.h"
#include "core/values/CalendarDate.h"
#include "core/values/CloudError.h"
#include "core/values/LocalDateTime.h"
#include "platform/Cancellable.h"

namespace sorrelby {

class AppActivity;
class Clock;
class CloudSync;
class MainExecutor;
struct ReaderProfile;
class NotificationService;
class PresenceReporter;
class ResourceBundle;
class StateStore;
class SyncStatus;
class UserDefaults;

class AppModel final : public QObject, public AppModelTypes {
  Q_OBJECT

  // ---- Properties the views bind to ----
  // The main screen, as its raw text ("agenda", "todo", "contacts", "news").
  Q_PROPERTY(QString screen READ screenText WRITE setScreenText NOTIFY screenChanged)
  // The search field's text.
  Q_PROPERTY(QString search READ searchText WRITE setSearchText NOTIFY searchChanged)
  // The agenda's floating lane is folded.
  Q_PROPERTY(bool isFloatingLaneFolded READ isFloatingLaneFolded WRITE setFloatingLaneFolded NOTIFY
                 isFloatingLaneFoldedChanged)
  // The agenda's span of days, as its raw text ("day", "week", "month", "year").
  Q_PROPERTY(QString agendaMode READ agendaModeText WRITE setAgendaModeText NOTIFY agendaModeChanged)
  // Raised by one at each refresh from the calendars.
  Q_PROPERTY(qint64 calendarsRevision READ calendarsRevision NOTIFY calendarsRevisionChanged)
  // Names of events and calendars are masked for the whole run.
  Q_PROPERTY(bool maskAgendaTitles READ maskAgendaTitles CONSTANT)
  // Names are masked, switched by the views.
  Q_PROPERTY(bool maskedForCapture READ maskedForCapture WRITE setMaskedForCapture NOTIFY maskedForCaptureChanged)
  // The add sheet is open.
  Q_PROPERTY(bool isAdding READ isAdding WRITE setAdding NOTIFY isAddingChanged)
  // The message of the last failed operation; empty when there is none.
  Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)
  // The pile panel's tab, as its raw text ("done", "toPlace", "planned", "estimated").
  Q_PROPERTY(QString panelView READ panelViewText WRITE setPanelViewText NOTIFY panelViewChanged)
  // The settings window's tab, as its raw text.
  Q_PROPERTY(QString settingsTab READ settingsTabText WRITE setSettingsTabText NOTIFY settingsTabChanged)
  // The user wants reminders on this computer.
  Q_PROPERTY(bool notificationsEnabled READ notificationsEnabled WRITE setNotificationsEnabled NOTIFY
                 notificationsEnabledChanged)
  // A request to open the settings window.
  Q_PROPERTY(bool isSettingsRequested READ isSettingsRequested WRITE setSettingsRequested NOTIFY
                 isSettingsRequestedChanged)
  // The settings window is open.
  Q_PROPERTY(bool isSettingsShown READ isSettingsShown WRITE setSettingsShown NOTIFY isSettingsShownChanged)
  // The backup wizard is open.
  Q_PROPERTY(bool isBackupWizardPresented READ isBackupWizardPresented WRITE setBackupWizardPresented NOTIFY
                 isBackupWizardPresentedChanged)
  // The user has chosen a day for a thing at least once.
  Q_PROPERTY(bool hasChosenDay READ hasChosenDay WRITE setHasChosenDay NOTIFY hasChosenDayChanged)
  // Raised when a planned moment passes.
  Q_PROPERTY(qint64 passingRevision READ passingRevision NOTIFY passingRevisionChanged)
  // Ids of calendar accounts, and of single calendars, whose events the agenda hides.
  Q_PROPERTY(QStringList hiddenSources READ hiddenSourcesList WRITE setHiddenSourcesList NOTIFY hiddenSourcesChanged)
  Q_PROPERTY(QStringList hiddenCalendars READ hiddenCalendarsList WRITE setHiddenCalendarsList NOTIFY
                 hiddenCalendarsChanged)
  // The day that counts as today, as a day text; empty without an override.
  Q_PROPERTY(QString todayOverride READ todayOverrideText NOTIFY todayOverrideChanged)
  // The day the agenda is centred on, as a day text; empty when it follows today.
  Q_PROPERTY(QString focusDay READ focusDayText NOTIFY focusDayChanged)
  // The calendar permission: "notDetermined", "granted" or "denied".
  Q_PROPERTY(QString agendaAccess READ agendaAccessText NOTIFY agendaAccessChanged)
  // The thing whose detail is open; empty for none.
  Q_PROPERTY(QString selectedTrackerId READ selectedTrackerIdText WRITE setSelectedTrackerIdText NOTIFY
                 selectedTrackerIdChanged)
  // The open question form of the selected thing, as its raw text; empty for none.
  Q_PROPERTY(QString thingQuestion READ thingQuestionText WRITE setThingQuestionText NOTIFY thingQuestionChanged)
  // The chosen thing, and its chosen done item; empty for none.
  Q_PROPERTY(QString chosenTrackerId READ chosenTrackerIdText WRITE setChosenTrackerIdText NOTIFY
                 chosenTrackerIdChanged)
  Q_PROPERTY(QString chosenDoneItemId READ chosenDoneItemIdText WRITE setChosenDoneItemIdText NOTIFY
                 chosenDoneItemIdChanged)
  // What is being dragged, and whether the drag started in the pile panel.
  Q_PROPERTY(QString draggingTrackerId READ draggingTrackerIdText WRITE setDraggingTrackerIdText NOTIFY
                 draggingTrackerIdChanged)
  Q_PROPERTY(bool dragsFromPanel READ dragsFromPanel WRITE setDragsFromPanel NOTIFY dragsFromPanelChanged)
  Q_PROPERTY(QString draggingDoneId READ draggingDoneIdText WRITE setDraggingDoneIdText NOTIFY
                 draggingDoneIdChanged)
  // The news article open in its sheet; empty for none.
  Q_PROPERTY(QString openedArticleId READ openedArticleIdText WRITE setOpenedArticleIdText NOTIFY
                 openedArticleIdChanged)
  // What the next add sheet opens with; empty for none.
  Q_PROPERTY(QString pendingSuggestionId READ pendingSuggestionIdText WRITE setPendingSuggestionIdText NOTIFY
                 pendingSuggestionIdChanged)
  Q_PROPERTY(QString pendingAddText READ pendingAddTextText WRITE setPendingAddTextText NOTIFY
                 pendingAddTextChanged)
  // The open categories sheet's mode ("new", "manage"); empty for none.
  Q_PROPERTY(QString typesSheet READ typesSheetText NOTIFY typesSheetChanged)
  // A sign-in code waiting for the backup wizard; empty for none.
  Q_PROPERTY(QString signinCode READ signinCodeText NOTIFY signinCodeChanged)
  // The user's answers to the backup offer.
  Q_PROPERTY(bool isBackupOfferAnswered READ isBackupOfferAnswered NOTIFY isBackupOfferAnsweredChanged)
  Q_PROPERTY(qint64 backupOfferDeclines READ backupOfferDeclines NOTIFY backupOfferDeclinesChanged)
  Q_PROPERTY(QString backupOfferDeclinedOn READ backupOfferDeclinedOnText NOTIFY backupOfferDeclinedOnChanged)
  // ---- Committing changes, undo and toasts ----
  // The toast on screen: its text (masked while names are hidden), its button as
  // "undo", "redo" or "none", and whether one is shown.
  Q_PROPERTY(bool hasToast READ hasToast NOTIFY toastChanged)
  Q_PROPERTY(QString toastText READ toastText NOTIFY toastChanged)
  Q_PROPERTY(QString toastButton READ toastButtonText NOTIFY toastChanged)
  // ---- Shell views: toasts ----
  // The toast's id, new for every toast; empty without one. The views animate its changes.
  Q_PROPERTY(QString toastId READ toastIdText NOTIFY toastChanged)

 public:
  // ---- Construction ----

  // The services the model uses for its whole life; each must outlive the model.
  // `syncStatus` is what the model reads of the driver: the driver itself in the
  // program, a settable stand-in in tests.
  struct Services {
    CalendarService& calendar;
    NotificationService& notifications;
    CloudSync& cloud;
    SyncStatus& syncStatus;
    PresenceReporter& presence;
    StateStore& stateStore;
    UserDefaults& defaults;
    Clock& clock;
    MainExecutor& main;
    // The program's resources: the demonstration week, later the content files.
    std::shared_ptr<const ResourceBundle> bundle;
    AppActivity& activity;
  };

  // Builds and starts the model. The one failure: a book that cannot be read now
  // throws BookDatabase::Failure before anything of the model exists, and nothing
  // is written; the program shows the reason instead of an empty book.
  explicit AppModel(Services services, QObject* parent = nullptr);
  // Cancels the model's timers and observers; the services stay.
  ~AppModel() override;
  AppModel(const AppModel&) = delete;
  AppModel& operator=(const AppModel&) = delete;

  // ---- Services ----

  CalendarService& calendar() noexcept { return calendar_; }
  NotificationService& notifications() noexcept { return notifications_; }
  CloudSync& cloud() noexcept { return cloud_; }
  const SyncStatus& syncStatus() const noexcept { return syncStatus_; }
  PresenceReporter& presence() noexcept { return presence_; }
  StateStore& stateStore() noexcept { return stateStore_; }
  UserDefaults& defaults() noexcept { return defaults_; }
  Clock& clock() noexcept { return clock_; }
  const std::shared_ptr<const ResourceBundle>& bundle() const noexcept { return bundle_; }

  // ---- Today and now ----

  // The override when set, else the clock's day in the current calendar.
  CalendarDate today() const;
  // Today with the minute of the day of the real clock (also under an override).
  LocalDateTime now() const;

  // ---- Navigation ----

  Screen screen() const noexcept { return screen_; }
  // Stores the screen; a change of screen empties the search.
  void setScreen(Screen screen);
  const std::string& search() const noexcept { return search_; }
  void setSearch(std::string text);

  // ---- Agenda display preferences (kept on this computer) ----

  bool isFloatingLaneFolded() const noexcept { return isFloatingLaneFolded_; }
  // Writes "agenda.floatingLaneFolded".
  void setFloatingLaneFolded(bool folded);
  // Ids of calendar accounts whose events the agenda hides.
  const std::set<std::string>& hiddenSources() const noexcept { return hiddenSources_; }
  // Writes "agenda.hiddenSources", sorted.
  void setHiddenSources(std::set<std::string> ids);
  // Ids of single calendars the agenda hides.
  const std::set<std::string>& hiddenCalendars() const noexcept { return hiddenCalendars_; }
  // Writes "agenda.hiddenCalendars", sorted.
  void setHiddenCalendars(std::set<std::string> ids);

  // ---- Agenda view ----

  // The day that counts as today everywhere in the model, when set.
  const std::optional<CalendarDate>& todayOverride() const noexcept { return todayOverride_; }
  // Stores the day, then runs the steps of a change of today.
  void setTodayOverride(std::optional<CalendarDate> day);
  AgendaMode agendaMode() const noexcept { return agendaMode_; }
  // Stores the mode, then clears the selection (also when unchanged).
  void setAgendaMode(AgendaMode mode);
  // The day the agenda is centred on; none follows today.
  const std::optional<CalendarDate>& focusDay() const noexcept { return focusDay_; }
  // Stores the day, then clears the selection (also when unchanged).
  void setFocusDay(std::optional<CalendarDate> day);

  // ---- Calendar ----

  // The calendar permission as the views show it, mirrored from the service.
  CalendarService::Access agendaAccess() const noexcept { return agendaAccess_; }
  void setAgendaAccess(CalendarService::Access access);
  // The calendar events of the days the agenda shows, by day.
  const VisibleEvents& visibleEvents() const noexcept { return visibleEvents_; }
  void setVisibleEvents(VisibleEvents events);
  const MainAgendaChoice& mainAgendaChoice() const noexcept { return mainAgendaChoice_; }
  // Writes "agenda.main": the calendar id, "sorrelby", or no value for systemDefault.
  void setMainAgendaChoice(MainAgendaChoice choice);
  std::int64_t calendarsRevision() const noexcept { return calendarsRevision_; }
  const std::optional<AgendaChangeNotice>& agendaChangeNotice() const noexcept { return agendaChangeNotice_; }
  void setAgendaChangeNotice(std::optional<AgendaChangeNotice> notice);
  // The refresh from the calendars: raises calendarsRevision. It runs at start, at
  // each change of the calendar store, at each activation of the program and at
  // each change of the day or of the time zone.
  void refreshFromCalendars();

  // ---- Display ----

  // Ids of occurrences already announced as presumed done ("agenda.announcedDone").
  const std::set<std::string>& announcedDone() const noexcept { return announcedDone_; }
  // Read once from "maskAgenda"; fixed for the run.
  bool maskAgendaTitles() const noexcept { return maskAgendaTitles_; }
  bool maskedForCapture() const noexcept { return maskedForCapture_; }
  void setMaskedForCapture(bool masked);

  // ---- Event editing ----

  const std::optional<EventSheet>& eventSheet() const noexcept { return eventSheet_; }
  void setEventSheet(std::optional<EventSheet> sheet);
  const std::optional<PendingEventMove>& pendingEventMove() const noexcept { return pendingEventMove_; }
  void setPendingEventMove(std::optional<PendingEventMove> move);

  // ---- Links between things and calendar events (not observed) ----

  // By occurrence id ("agenda.bookingLinks").
  const std::map<std::string, BookingLink>& bookingLinks() const noexcept { return bookingLinks_; }
  // By own event id ("agenda.copyLinks").
  const CopyPass::Links& copyLinks() const noexcept { return copyLinks_; }
  // Own events whose copies are still to be written, with their calendar.
  const std::map<std::string, std::string>& pendingCopies() const noexcept { return pendingCopies_; }
  bool isSyncingCopies() const noexcept { return isSyncingCopies_; }

  // ---- Selection and interaction ----

  // The thing whose detail is open; choosing another thing closes the open question.
  const std::optional<std::string>& selectedTrackerId() const noexcept { return selectedTrackerId_; }
  void setSelectedTrackerId(std::optional<std::string> id);
  const std::optional<ThingQuestion>& thingQuestion() const noexcept { return thingQuestion_; }
  void setThingQuestion(std::optional<ThingQuestion> question);
  bool isAdding() const noexcept { return isAdding_; }
  void setAdding(bool adding);
  const std::optional<std::string>& errorMessage() const noexcept { return errorMessage_; }
  void setErrorMessage(std::optional<std::string> message);
  // The chosen thing; choosing one clears a selection that belongs to another thing or to none.
  const std::optional<std::string>& chosenTrackerId() const noexcept { return chosenTrackerId_; }
  void setChosenTrackerId(std::optional<std::string> id);
  const std::optional<std::string>& chosenDoneItemId() const noexcept { return chosenDoneItemId_; }
  void setChosenDoneItemId(std::optional<std::string> id);
  PanelView panelView() const noexcept { return panelView_; }
  void setPanelView(PanelView view);
  // The selected agenda item; a selection of a thing makes that thing the chosen one.
  const std::optional<Selection>& selection() const noexcept { return selection_; }
  void setSelection(std::optional<Selection> selection);
  // The thing a selection belongs to: the payload of a booking or a band; for a done
  // item, the thing of its done slot in the derived cache; none for an event.
  std::optional<std::string> selectionTrackerId(const Selection& selection) const;
  const std::optional<std::string>& draggingTrackerId() const noexcept { return draggingTrackerId_; }
  void setDraggingTrackerId(std::optional<std::string> id);
  bool dragsFromPanel() const noexcept { return dragsFromPanel_; }
  void setDragsFromPanel(bool fromPanel);
  const std::optional<std::string>& draggingDoneId() const noexcept { return draggingDoneId_; }
  void setDraggingDoneId(std::optional<std::string> id);
  const std::optional<Toast>& toast() const noexcept { return toast_; }
  void setToast(std::optional<Toast> toast);

  // ---- Undo (not observed) ----

  // The window's undo manager, held weakly; none until the window attaches it.
  UndoStack* undoManager() const noexcept { return undoManager_.data(); }
  std::int64_t undoDepth() const noexcept { return undoDepth_; }
  const std::vector<AgendaUndo>& pendingAgendaUndos() const noexcept { return pendingAgendaUndos_; }

  // ---- Reminders ----

  bool notificationsEnabled() const noexcept { return notificationsEnabled_; }
  // Writes "notifications.enabled", then plans the reminders again.
  void setNotificationsEnabled(bool enabled);
  // Plans the local notifications again after a short quiet time; many calls in a
  // row give one plan.
  void scheduleNotificationRefresh();

  // ---- Data ----

  const GlobalState& state() const noexcept { return state_; }
  // Installs a state: raises stateRevision (also for an equal state), plans the
  // reminders again, and rebuilds the category styles when the categories changed.
  // Writes nothing to disk and tells the sync driver nothing.
  void setState(GlobalState state);
  // Raised by one at every installation of the state.
  std::int64_t stateRevision() const noexcept { return stateRevision_; }
  // The stamp of a commit: the clock's time plus the store's clock offset, as a
  // record stamp (UTC, milliseconds).
  std::string commitStamp() const;

  // ---- The end of a run (AppModelQuit.cpp) ----

  // Writes the whole state to the book on the book's queue and waits for it; the
  // store's lastSavedAt takes the commit stamp only when the write succeeded. Gives
  // the write's failure: the last changes are then not on disk.
  std::optional<BookDatabase::Failure> saveBeforeQuit();

  // ---- Content ----

  // The demonstration week.
  const std::vector<WeeklyEvent>& weeklyAgenda() const noexcept { return weeklyAgenda_; }
  void setWeeklyAgenda(std::vector<WeeklyEvent> events);
  const std::optional<CountryData>& contentCache() const noexcept { return contentCache_; }
  const std::optional<std::string>& openedArticleId() const noexcept { return openedArticleId_; }
  void setOpenedArticleId(std::optional<std::string> id);

  // ---- Sheets ----

  const std::optional<std::string>& pendingSuggestionId() const noexcept { return pendingSuggestionId_; }
  void setPendingSuggestionId(std::optional<std::string> id);
  const std::optional<bool>& pendingCustomRecurs() const noexcept { return pendingCustomRecurs_; }
  void setPendingCustomRecurs(std::optional<bool> recurs);
  const std::optional<std::string>& pendingAddText() const noexcept { return pendingAddText_; }
  void setPendingAddText(std::optional<std::string> text);
  const std::optional<ContactSheet>& contactSheet() const noexcept { return contactSheet_; }
  void setContactSheet(std::optional<ContactSheet> sheet);
  const std::optional<GroupSheet>& groupSheet() const noexcept { return groupSheet_; }
  void setGroupSheet(std::optional<GroupSheet> sheet);
  const std::optional<TypesSheetMode>& typesSheet() const noexcept { return typesSheet_; }
  void setTypesSheet(std::optional<TypesSheetMode> mode);
  const std::optional<Recipient>& addingFor() const noexcept { return addingFor_; }
  void setAddingFor(std::optional<Recipient> recipient);
  SettingsTab settingsTab() const noexcept { return settingsTab_; }
  void setSettingsTab(SettingsTab tab);

  // ---- Backup ----

  bool isBackupWizardPresented() const noexcept { return isBackupWizardPresented_; }
  // Closing the wizard drops a held sign-in code.
  void setBackupWizardPresented(bool presented);
  const std::optional<std::string>& signinCode() const noexcept { return signinCode_; }
  void setSigninCode(std::optional<std::string> code);
  const std::optional<CloudError>& backupFailure() const noexcept { return backupFailure_; }
  void setBackupFailure(std::optional<CloudError> failure);

  // ---- Flags ----

  bool isSettingsRequested() const noexcept { return isSettingsRequested_; }
  void setSettingsRequested(bool requested);
  bool isSettingsShown() const noexcept { return isSettingsShown_; }
  void setSettingsShown(bool shown);
  bool isBackupOfferAnswered() const noexcept { return isBackupOfferAnswered_; }
  // Writes "backup.offerAnswered".
  void setBackupOfferAnswered(bool answered);
  std::int64_t backupOfferDeclines() const noexcept { return backupOfferDeclines_; }
  // Writes "backup.offerDeclines".
  void setBackupOfferDeclines(std::int64_t declines);
  const std::optional<CalendarDate>& backupOfferDeclinedOn() const noexcept { return backupOfferDeclinedOn_; }
  // Writes "backup.offerDeclinedOn" (a day text; removed for none).
  void setBackupOfferDeclinedOn(std::optional<CalendarDate> day);
  bool hasChosenDay() const noexcept { return hasChosenDay_; }
  // Writes "tips.chosenDay".
  void setHasChosenDay(bool chosen);

  // ---- Caches ----

  const std::optional<Derived>& derivedCache() const noexcept { return derivedCache_; }
  std::int64_t linksRevision() const noexcept { return linksRevision_; }
  const std::vector<YearEvent>& yearEvents() const noexcept { return yearEvents_; }
  void setYearEvents(std::vector<YearEvent> events);
  const ProjectionCache& projectionCache() const noexcept { return projectionCache_; }
  std::int64_t passingRevision() const noexcept { return passingRevision_; }
  void setPassingRevision(std::int64_t revision);
  const std::optional<PassingWatch>& passingWatch() const noexcept { return passingWatch_; }
  const std::optional<ListingCache>& listingCache() const noexcept { return listingCache_; }

  // ---- Drops waiting for confirmation ----

  const std::optional<PendingMove>& pendingMove() const noexcept { return pendingMove_; }
  void setPendingMove(std::optional<PendingMove> move);
  const std::optional<PendingCompletion>& pendingCompletion() const noexcept { return pendingCompletion_; }
  void setPendingCompletion(std::optional<PendingCompletion> completion);
  const std::optional<PendingPlace>& pendingPlace() const noexcept { return pendingPlace_; }
  void setPendingPlace(std::optional<PendingPlace> place);
  const std::optional<PendingReplan>& pendingReplan() const noexcept { return pendingReplan_; }
  void setPendingReplan(std::optional<PendingReplan> replan);
  const std::optional<FollowedChange>& followedChange() const noexcept { return followedChange_; }
  void setFollowedChange(std::optional<FollowedChange> change);

  // ---- Raw texts for the Q_PROPERTYs ----

  QString screenText() const;
  void setScreenText(const QString& text);  // a text that names no screen is ignored
  QString searchText() const;
  void setSearchText(const QString& text);
  QString agendaModeText() const;
  void setAgendaModeText(const QString& text);
  QString errorMessageText() const;
  QString panelViewText() const;
  void setPanelViewText(const QString& text);
  QString settingsTabText() const;
  void setSettingsTabText(const QString& text);
  QStringList hiddenSourcesList() const;
  void setHiddenSourcesList(const QStringList& ids);
  QStringList hiddenCalendarsList() const;
  void setHiddenCalendarsList(const QStringList& ids);
  QString todayOverrideText() const;
  QString focusDayText() const;
  QString agendaAccessText() const;
  // Optional texts: empty stands for none.
  QString selectedTrackerIdText() const;
  void setSelectedTrackerIdText(const QString& id);
  QString thingQuestionText() const;
  void setThingQuestionText(const QString& text);  // a text that names no question is ignored
  QString chosenTrackerIdText() const;
  void setChosenTrackerIdText(const QString& id);
  QString chosenDoneItemIdText() const;
  void setChosenDoneItemIdText(const QString& id);
  QString draggingTrackerIdText() const;
  void setDraggingTrackerIdText(const QString& id);
  QString draggingDoneIdText() const;
  void setDraggingDoneIdText(const QString& id);
  QString openedArticleIdText() const;
  void setOpenedArticleIdText(const QString& id);
  QString pendingSuggestionIdText() const;
  void setPendingSuggestionIdText(const QString& id);
  QString pendingAddTextText() const;
  void setPendingAddTextText(const QString& text);
  QString typesSheetText() const;
  QString signinCodeText() const;
  QString backupOfferDeclinedOnText() const;

  // ---- Keys of this computer's user defaults ----

  static constexpr const char* floatingLaneFoldedKey = "agenda.floatingLaneFolded";
  static constexpr const char* hiddenSourcesKey = "agenda.hiddenSources";
  static constexpr const char* hiddenCalendarsKey = "agenda.hiddenCalendars";
  static constexpr const char* mainAgendaKey = "agenda.main";
  // The old key of the main agenda, moved into "agenda.main" at start.
  static constexpr const char* destinationCalendarKey = "destinationCalendarId";
  static constexpr const char* announcedDoneKey = "agenda.announcedDone";
  static constexpr const char* maskAgendaKey = "maskAgenda";
  static constexpr const char* bookingLinksKey = "agenda.bookingLinks";
  static constexpr const char* oldBookingEventIdsKey = "agenda.bookingEventIds";
  static constexpr const char* copyLinksKey = "agenda.copyLinks";
  static constexpr const char* notificationsEnabledKey = "notifications.enabled";
  static constexpr const char* offerAnsweredKey = "backup.offerAnswered";
  static constexpr const char* offerDeclinesKey = "backup.offerDeclines";
  static constexpr const char* offerDeclinedOnKey = "backup.offerDeclinedOn";
  static constexpr const char* chosenDayKey = "tips.chosenDay";
  // Launch overrides, read once and never written.
  static constexpr const char* todayKey = "today";
  static constexpr const char* screenKey = "screen";
  // "agenda.main"'s text for the program's own agenda.
  static constexpr const char* ownAgendaText = "sorrelby";

  // ---- Visible events, the main agenda and account names (AppModelEvents.cpp, AppModelAccounts.cpp) ----

  // Reads the calendar events of the days the agenda mode shows (none in year mode),
  // leaves out the hidden calendars' events (a day emptied so stays, with an empty
  // list) and stores the map into visibleEvents, told only when it changed. Runs after
  // every write of the hidden sets, the agenda mode, the focus day and the today
  // override, after a state whose events changed, and at each calendar refresh.
  void reloadVisibleEvents();
  // The day and week modes, drawn on a time grid.
  bool hasTimeGrid() const noexcept;
  // The calendar that receives the program's events now: none without calendar access
  // or when the program's own agenda is chosen; a chosen calendar that is gone or
  // read-only gives way to the store's default calendar (none when there is none).
  // Read anew at each call, so it follows calendarsRevision.
  std::optional<std::string> destinationCalendarId() const;
  // The choice as it applies: a chosen calendar that is not the destination shows as
  // the system's default.
  MainAgendaChoice effectiveMainAgendaChoice() const;
  // The calendars whose events the agenda leaves out: hiddenCalendars, plus every
  // calendar of the hidden accounts, minus the destination calendar.
  std::set<std::string> hiddenCalendarIds() const;
  // The notice after a change of the main agenda, naming the calendar (or
  // "settings.hiddenName" while names are masked), without a doubled period.
  std::string agendaChangeNoticeText(BookingEvents::AgendaChange change, std::string_view calendarTitle) const;

  // Where new agenda events are written, as the settings show it: the name of a
  // symbol (the views map it to an icon) and a localized label.
  struct AgendaPlace {
    std::string symbol;
    std::string label;
    friend bool operator==(const AgendaPlace&, const AgendaPlace&) = default;
  };
  AgendaPlace agendaPlace() const;
  // The display name of a calendar account of that kind and title. While names are
  // masked the title is shown as "settings.hiddenName"; the tests on the title still
  // look at the real one.
  std::string accountName(AccountKind kind, std::string_view accountTitle) const;
  // The sentence that explains that kind of account.
  static std::string accountHelp(AccountKind kind);
  // Backup is on and the account lists more than one device.
  bool hasSeveralDevices() const;

  // Notes that the copies of these own events are to be written into the destination
  // calendar; nothing without a destination.
  void notePendingCopies(const std::vector<std::string>& eventIds);
  // ---- Committing changes (AppModelCommit.cpp) ----
  //
  // Every change of the synced state is committed here. The local commit runs an
  // edit on a copy of the state with the commit stamp and this device's id, settles
  // the stamps of what it wrote (LocalWrite::settle), installs the result, queues
  // its book write without waiting, moves the store's lastSavedAt and tells the sync
  // driver; it runs to its end even when the edit changes nothing. None registers
  // undo: an undoable change runs them inside performUndoableEdit.

  // The edit of a commit: the state copy to change in place, the stamp, the device id.
  using StateEdit = std::function<void(GlobalState&, const std::string& stamp, const std::string& deviceId)>;
  void commitState(const StateEdit& edit);
  // The tracker record is written whatever the stored one holds (its unknown part
  // kept) and its tombstone cleared. With an anchor schedule or an anchor date, the
  // anchor trackerId + "." + key (the schedule's key, else "due") is set to the date,
  // or removed without one; other schedules without a date leave the anchors alone.
  void saveTracker(const Tracker& tracker, const std::optional<CalendarDate>& anchorDate = std::nullopt);
  // The tracker with its occurrences and anchors, tombstoned.
  void removeTrackerAndSave(const Tracker& tracker);
  // An own agenda event, written only when it differs from the stored one.
  void storeEvent(const Event& event);
  // A synced setting; none removes it. An unchanged value writes nothing.
  void saveSetting(std::string_view key, const std::optional<std::string>& value);
  // The "news.read" setting.
  void saveNewsRead(const std::string& text);
  void saveReaderProfile(const ReaderProfile& profile);
  // The profile's settings: birth year, attributes (sorted, joined by ","), postal
  // code, country; a missing field removes its setting, and "profile.sex" always goes.
  static void applyReaderProfile(GlobalState& state, const std::string& stamp, const std::string& deviceId,
                                 const ReaderProfile& profile);
  // Undo and redo's restore: the records `target` holds otherwise than `other` are
  // put back into the current state as new edits (revert over all nine tables);
  // records only others changed since stay as they are. Then committed.
  void restoreState(const GlobalState& target, const GlobalState& other);
  // The sync driver's `receive`: the merge of the current state and `received`.
  // An unchanged merge only writes the book, waiting for it; a changed one is
  // installed and written. Neither registers undo nor tells the sync driver.
  void receiveState(const GlobalState& received);
  // The sync driver's `putBack`: the records named by `keys` ("table/id") copied
  // back from `held`, installed and written, without undo or a note to the driver.
  void putBackDeletions(const std::set<std::string>& keys, const GlobalState& held);

  // ---- The undoable edit (AppModelUndo.cpp) ----

  // Runs `change` as an undoable edit and gives its result. The outermost edit
  // clears the toast first, and afterwards registers one undo step when the state
  // changed (with the agenda records collected meanwhile, always emptied after),
  // and brings the copies of the changed own events up to date. A nested edit only
  // runs its change. undoDepth comes back down on every exit.
  template <class Change>
  std::invoke_result_t<Change&> performUndoableEdit(Change&& change) {
    EditFrame frame(*this);
    if constexpr (std::is_void_v<std::invoke_result_t<Change&>>) {
      change();
      frame.finish();
    } else {
      auto result = change();
      frame.finish();
      return result;
    }
  }
  // A free edit of the state that commits with commitState or a record writer.
  template <class Change>
  std::invoke_result_t<Change&> editStateWithUndo(Change&& change) {
    return performUndoableEdit(std::forward<Change>(change));
  }
  // Hands a calendar-side record to the step of the outermost edit running now.
  void addPendingAgendaUndo(AgendaUndo record);
  // Stores an own event (storeEvent) as an undoable edit.
  void storeEventWithUndo(const Event& event);

  // The members of `ids` whose event is in one state only, or in both with values
  // that differ (stamps not compared).
  static std::set<std::string> changedEventIds(const std::set<std::string>& ids, const GlobalState& old,
                                               const GlobalState& now);
  // changedEventIds over every event id of the two states.
  static std::set<std::string> changedEventIds(const GlobalState& old, const GlobalState& now);
  // Trackers in one state only or with different values, and the trackers of the
  // occurrences in one state only or different (tracker id or value).
  static std::set<std::string> touchedTrackerIds(const GlobalState& first, const GlobalState& second);
  // The agenda records a replayed step registers for the way back: a move swaps its
  // two places, any other record writes where it removed and the reverse.
  static std::vector<AgendaUndo> reversedAgendaUndos(const std::vector<AgendaUndo>& records);

  // One undo step restoring `before` over `after`; nothing without an undo stack.
  void registerStateUndo(GlobalState before, GlobalState after, std::vector<AgendaUndo> agendaUndos);
  // The handler of a state step, run by the undo stack during undo or redo.
  void replayStateUndo(const GlobalState& before, const GlobalState& after,
                       const std::vector<AgendaUndo>& agendaUndos);

  // The window's undo stack, held weakly; changes made before it is attached keep
  // no step. Attaching another stack replaces it.
  void attachUndoStack(UndoStack* stack);
  // The Edit menu: the top step, whatever the toast shows. False when nothing ran.
  Q_INVOKABLE bool undo();
  Q_INVOKABLE bool redo();
  // The toast's buttons: only the step the toast's own change registered, and only
  // while it is the next one to undo (redo). False when nothing ran.
  Q_INVOKABLE bool undoFromToast();
  Q_INVOKABLE bool redoFromToast();

  // ---- Toasts (AppModelToasts.cpp) ----

  // Shows a new toast in place of any other. It goes 6 s (continuous clock) after it
  // was shown, or, shown while the program is inactive, 6 s after the program next
  // becomes active; earlier when replaced or cleared. An undo or redo button acts on
  // the step of the change the toast belongs to: a toast of a change that registered
  // no step, or shown outside any change, has no button.
  void showToast(std::string message, std::optional<std::string> masked, Toast::Button button);
  // The close button.
  Q_INVOKABLE void closeToast();
  // The number of the current or last outermost change (edit, replay or event step),
  // and the change whose step the toast's button acts on.
  std::int64_t changeNumber() const noexcept { return changeNumber_; }
  std::optional<std::int64_t> toastChange() const;
  bool hasToast() const noexcept { return toast_.has_value(); }
  QString toastText() const;
  QString toastButtonText() const;
  // ---- Shell views: toasts (AppModelShellViews.cpp) ----
  QString toastIdText() const;
  // ---- Reminders: planning, texts and clicks (AppModelNotifications.cpp, AppModelNotificationTexts.cpp) ----

  // One refresh: plans and posts, withdraws every pending request when this computer
  // does not remind, or does nothing under a today override. `stop` ends the
  // additions early; `done` is called once at the end, on a later turn.
  void refreshNotifications(std::stop_token stop, std::function<void()> done);
  // The device that posts reminders: the synced choice while it names a device of
  // the account, else the account's oldest phone, else its oldest device; this
  // computer's id without backup or without a device list.
  std::string reminderDeviceId() const;
  // Backup is on and the account lists more than one device (the reminders' own
  // reading of the sync status).
  bool remindersSeeSeveralDevices() const;
  // The planner's input: every entry of the cached listing as a thing, the
  // contacts' notify modes in contact order, the settings, the default limits.
  NotificationPlanner::Input notificationInput(LocalDateTime now);
  // The synced reminder settings with their defaults; the whole defaults when the
  // composed settings do not validate.
  NotificationPlanner::Settings notificationSettings() const;
  // One synced setting decoded from its JSON text; none when missing or undecodable.
  // Defined for std::string, NotificationPlanner::Digest and AppointmentReminders.
  template <class T>
  std::optional<T> decodedSetting(std::string_view key) const;
  // A click on a notification: asks for the window to come forward, then opens the
  // to-do list, the thing's questions or presumed-done form, or its card.
  void openFromNotification(const std::vector<std::string>& trackerIds,
                            std::optional<NotificationPlanner::Kind> kind);
  // The real day and minute of the clock, whatever the override.
  LocalDateTime currentLocalDateTime() const;
  // The title (the person or group) and body of one planned request.
  NotificationService::Texts notificationText(const NotificationPlanner::Request& request) const;
  std::optional<std::string> notificationTitle(const std::optional<std::string>& profileId) const;

  // ---- Listing, contacts and sheets: least forms the reminders read (AppModelListing.cpp) ----

  // The cached listing, rebuilt when the state revision, today or the passing
  // revision changed: every thing whose cycle computes, in list order, by id, and
  // the lists. A change of one of those is told by listingChanged.
  const Listing& listing();
  // The listing's entry of the thing; none for no id or an unknown one.
  std::optional<Entry> entry(const std::optional<std::string>& trackerId);
  // The pile's tabs that list the thing, in the order done, toPlace, planned, estimated.
  std::vector<PanelView> panelViewsListing(const std::string& trackerId);
  // A sheet or a confirmation is up.
  bool hasOpenSheet() const;
  // The contact order: display names lower-cased in the formatting locale.
  bool contactPrecedes(const Contact& a, const Contact& b) const;
  std::optional<Contact> contact(const std::string& id) const;
  std::optional<ContactGroup> group(const std::optional<std::string>& id) const;

 signals:
  void screenChanged();
  void searchChanged();
  void isFloatingLaneFoldedChanged();
  void hiddenSourcesChanged();
  void hiddenCalendarsChanged();
  void todayOverrideChanged();
  void agendaModeChanged();
  void focusDayChanged();
  void agendaAccessChanged();
  void visibleEventsChanged();
  void mainAgendaChoiceChanged();
  void calendarsRevisionChanged();
  void agendaChangeNoticeChanged();
  void maskedForCaptureChanged();
  void eventSheetChanged();
  void pendingEventMoveChanged();
  void selectedTrackerIdChanged();
  void thingQuestionChanged();
  void isAddingChanged();
  void errorMessageChanged();
  void chosenTrackerIdChanged();
  void chosenDoneItemIdChanged();
  void panelViewChanged();
  void selectionChanged();
  void draggingTrackerIdChanged();
  void dragsFromPanelChanged();
  void draggingDoneIdChanged();
  void toastChanged();
  void notificationsEnabledChanged();
  void stateChanged();
  void weeklyAgendaChanged();
  void openedArticleIdChanged();
  void pendingSuggestionIdChanged();
  void pendingCustomRecursChanged();
  void pendingAddTextChanged();
  void contactSheetChanged();
  void groupSheetChanged();
  void typesSheetChanged();
  void addingForChanged();
  void settingsTabChanged();
  void isBackupWizardPresentedChanged();
  void signinCodeChanged();
  void backupFailureChanged();
  void isSettingsRequestedChanged();
  void isSettingsShownChanged();
  void isBackupOfferAnsweredChanged();
  void backupOfferDeclinesChanged();
  void backupOfferDeclinedOnChanged();
  void hasChosenDayChanged();
  void yearEventsChanged();
  void passingRevisionChanged();
  void pendingMoveChanged();
  void pendingCompletionChanged();
  void pendingPlaceChanged();
  void pendingReplanChanged();
  void followedChangeChanged();
  // ---- Reminders and listing ----
  // The listing may be another: the state, today or the passing revision changed.
  void listingChanged();
  // A click on a notification asks for the main window to be raised and activated.
  void activationRequested();

 private:
  // ---- Construction (AppModelStartup.cpp) ----

  // The stored state, read before anything of the model is made.
  AppModel(Services services, std::optional<GlobalState> stored, QObject* parent);
  static std::optional<GlobalState> loadStoredState(StateStore& store);
  // Phase one: the values read from the user defaults.
  void readSavedSettings();
  // Phase two: overrides, demonstration week, stored state, observers, callbacks.
  void start(std::optional<GlobalState> stored);
  void wireSyncDriver();

  // ---- Saved settings (AppModelSettings.cpp) ----

  static MainAgendaChoice readMainAgendaChoice(UserDefaults& defaults);
  void writeMainAgendaChoice();
  void writeIdSet(const char* key, const std::set<std::string>& ids);

  // ---- Today (AppModelPeriods.cpp) ----

  // What a change of today brings: the toast goes, the reminders are planned again.
  void todayChanged();

  // ---- Visible events and the main agenda (AppModelEvents.cpp) ----

  // After a change of the main agenda: the notice when booked appointments move with
  // it from the destination `before` to the current one.
  void noteAgendaChange(const std::optional<std::string>& before);
  // The days the agenda mode shows around the day in focus.
  std::vector<CalendarDate> shownDays() const;

  // Stores by the publication rule and signals a told write; true when told.
  template <class T, class U>
  bool publish(T& field, U&& value, void (AppModel::*changed)()) {
    const bool told = Publication::store(field, std::forward<U>(value));
    if (told) emit(this->*changed)();
    return told;
  }

  // ---- Services ----
  CalendarService& calendar_;
  NotificationService& notifications_;
  CloudSync& cloud_;
  SyncStatus& syncStatus_;
  PresenceReporter& presence_;
  StateStore& stateStore_;
  UserDefaults& defaults_;
  Clock& clock_;
  MainExecutor& main_;
  std::shared_ptr<const ResourceBundle> bundle_;
  AppActivity& activity_;

  // ---- Navigation ----
  Screen screen_ = Screen::agenda;
  std::string search_;

  // ---- Agenda display preferences ----
  bool isFloatingLaneFolded_ = false;
  std::set<std::string> hiddenSources_;
  std::set<std::string> hiddenCalendars_;

  // ---- Agenda view ----
  std::optional<CalendarDate> todayOverride_;
  AgendaMode agendaMode_ = AgendaMode::week;
  std::optional<CalendarDate> focusDay_;

  // ---- Calendar ----
  CalendarService::Access agendaAccess_ = CalendarService::Access::notDetermined;
  VisibleEvents visibleEvents_;
  MainAgendaChoice mainAgendaChoice_;
  std::int64_t calendarsRevision_ = 0;
  std::optional<AgendaChangeNotice> agendaChangeNotice_;

  // ---- Display ----
  std::set<std::string> announcedDone_;
  bool maskAgendaTitles_ = false;
  bool maskedForCapture_ = false;

  // ---- Event editing ----
  std::optional<EventSheet> eventSheet_;
  std::optional<PendingEventMove> pendingEventMove_;

  // ---- Links ----
  std::map<std::string, BookingLink> bookingLinks_;
  CopyPass::Links copyLinks_;
  std::map<std::string, std::string> pendingCopies_;
  bool isSyncingCopies_ = false;

  // ---- Selection and interaction ----
  std::optional<std::string> selectedTrackerId_;
  std::optional<ThingQuestion> thingQuestion_;
  bool isAdding_ = false;
  std::optional<std::string> errorMessage_;
  std::optional<std::string> chosenTrackerId_;
  std::optional<std::string> chosenDoneItemId_;
  PanelView panelView_ = PanelView::toPlace;
  std::optional<Selection> selection_;
  std::optional<std::string> draggingTrackerId_;
  bool dragsFromPanel_ = false;
  std::optional<std::string> draggingDoneId_;
  std::optional<Toast> toast_;

  // ---- Undo ----
  QPointer<UndoStack> undoManager_;
  std::int64_t undoDepth_ = 0;
  std::vector<AgendaUndo> pendingAgendaUndos_;

  // ---- Reminders ----
  bool notificationsEnabled_ = true;
  // The pending planning of the reminders.
  NotificationTask notificationTask_;

  // ---- Data ----
  GlobalState state_;

  // ---- Content ----
  std::vector<WeeklyEvent> weeklyAgenda_;
  std::optional<CountryData> contentCache_;
  std::optional<std::string> openedArticleId_;

  // ---- Sheets ----
  std::optional<std::string> pendingSuggestionId_;
  std::optional<bool> pendingCustomRecurs_;
  std::optional<std::string> pendingAddText_;
  std::optional<ContactSheet> contactSheet_;
  std::optional<GroupSheet> groupSheet_;
  std::optional<TypesSheetMode> typesSheet_;
  std::optional<Recipient> addingFor_;
  SettingsTab settingsTab_ = SettingsTab::agenda;

  // ---- Backup ----
  bool isBackupWizardPresented_ = false;
  std::optional<std::string> signinCode_;
  std::optional<CloudError> backupFailure_;

  // ---- Flags ----
  bool isSettingsRequested_ = false;
  bool isSettingsShown_ = false;
  bool isBackupOfferAnswered_ = false;
  std::int64_t backupOfferDeclines_ = 0;
  std::optional<CalendarDate> backupOfferDeclinedOn_;
  bool hasChosenDay_ = false;

  // ---- Caches ----
  std::optional<Derived> derivedCache_;
  std::int64_t linksRevision_ = 0;
  std::vector<YearEvent> yearEvents_;
  ProjectionCache projectionCache_;
  std::int64_t passingRevision_ = 0;
  std::optional<PassingWatch> passingWatch_;
  std::optional<ListingCache> listingCache_;
  std::int64_t stateRevision_ = 0;

  // ---- Drops ----
  std::optional<PendingMove> pendingMove_;
  std::optional<PendingCompletion> pendingCompletion_;
  std::optional<PendingPlace> pendingPlace_;
  std::optional<PendingReplan> pendingReplan_;
  std::optional<FollowedChange> followedChange_;

  // ---- Reminders and listing ----
  // Wires the listing's change signal and the clicks on notifications (start).
  void startReminders();
  // A thing's occurrences by tracker id, as GlobalState::occurrencesOf gives them,
  // for one state revision.
  const std::map<std::string, std::vector<Occurrence>, std::less<>>& occurrencesByTracker();
  std::int64_t occurrencesRevision_ = -1;
  std::map<std::string, std::vector<Occurrence>, std::less<>> occurrencesByTracker_;
  Cancellable listingDayObserver_;

  // ---- Observers of the clock (last: cancelled first) ----
  std::vector<Cancellable> clockObservers_;

  // ---- Committing changes, undo and toasts ----
  // The frame of an undoable edit: the snapshot, the depth raised for its life.
  class EditFrame {
   public:
    explicit EditFrame(AppModel& model);
    ~EditFrame();
    EditFrame(const EditFrame&) = delete;
    EditFrame& operator=(const EditFrame&) = delete;
    // After the change returned: the depth comes down, and the outermost edit registers its step.
    void finish();

   private:
    AppModel& model_;
    GlobalState before_;
    bool outermost_;
    bool finished_ = false;
  };
  // Queues the book write of an installed state and moves lastSavedAt.
  void queueBookWrite(const GlobalState& state);
  // Brings the calendar copies of these own events up to date.
  void syncCalendarCopies(const std::set<std::string>& eventIds);
  // An outermost change starts or ends: its number, and the toast of a change that
  // registered nothing loses its button.
  void beginChange();
  void endChange();
  void startToastDismissal(const QUuid& id);

  std::int64_t changeNumber_ = 0;
  bool changeOpen_ = false;
  bool changeRegistered_ = false;
  // The change whose step the button of the toast with this id acts on.
  struct ToastStep {
    QUuid toastId;
    std::int64_t change = 0;
  };
  std::optional<ToastStep> toastStep_;
  // The toasts' timers, by toast; each goes when it fires.
  std::map<QUuid, Cancellable> toastTimers_;
};

}  // namespace sorrelby
