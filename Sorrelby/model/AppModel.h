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
// views read them through Q_PROPERTYs where QML needs them (enumerations as UiState's
// values, or as their raw texts where UiState has none). Every setter follows one
// rule (Publication.h): a value equal to the stored one, for the compared types, is
// stored without a signal; any other write is stored and signalled. Setters with a
// follow-up run it after every write, changed or not, except the screen's, which
// clears the search only on a change. `agendaAccess`, `calendarsRevision`,
// and `panelView` change only when their value does.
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
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stop_token>
#include <thread>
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
#include "Sorrelby/model/NotificationTask.h"
#include "Sorrelby/model/Publication.h"
#include "Sorrelby/model/UiState.h"
#include "Sorrelby/model/UndoStack.h"
#include "Sorrelby/resources/Catalog.h"
#include "Sorrelby/resources/DemoData.h"
#include "Sorrelby/resources/SlotRules.h"
#include "Sorrelby/services/CalendarService.h"
#include "Sorrelby/services/NotificationTexts.h"
#include "core/calendar/BookingEvent.h"
#include "core/calendar/CopyPass.h"
#include "core/engine/EngineError.h"
#include "core/layout/BookingEvents.h"
#include "core/layout/Offers.h"
#include "core/notifications/PlannerValues.h"
#include "core/sharing/ShareBodies.h"
#include "core/sharing/ShareCard.h"
#include "core/sharing/ShareCompletion.h"
#include "core/state/Categories.h"
#include "core/state/GlobalState.h"
#include "core/state/Recipient.h"
#include "core/sync/BackupOffer.h"
#include "core/values/CalendarDate.h"
#include "core/values/CloudError.h"
#include "core/values/LocalDateTime.h"
#include "platform/Cancellable.h"
#include "platform/defaults/DefaultsValue.h"

namespace sorrelby {

class AppActivity;
struct Article;
class BackupOfferAnswers;
class Calendar;
class Clock;
class CloudSync;
struct CountryData;
class MainExecutor;
struct ReaderProfile;
class NotificationService;
class PresenceReporter;
class ResourceBundle;
// The book database's failure (BookDatabase::Failure).
class SqliteFailure;
class StateStore;
class SyncStatus;
class UserDefaults;
struct ListingMoment;
struct PreparedListing;
namespace WeekGrid {
struct Block;
}

class AppModel final : public QObject, public AppModelTypes {
  Q_OBJECT

  // ---- Properties the views bind to ----
  // The main screen (UiState::Screen).
  Q_PROPERTY(sorrelby::UiState::Screen screen READ screenKind WRITE setScreenKind NOTIFY screenChanged)
  // The search field's text.
  Q_PROPERTY(QString search READ searchText WRITE setSearchText NOTIFY searchChanged)
  // The agenda's floating lane is folded.
  Q_PROPERTY(bool isFloatingLaneFolded READ isFloatingLaneFolded WRITE setFloatingLaneFolded NOTIFY
                 isFloatingLaneFoldedChanged)
  // The agenda's span of days (UiState::AgendaMode).
  Q_PROPERTY(sorrelby::UiState::AgendaMode agendaMode READ agendaModeKind WRITE setAgendaModeKind NOTIFY
                 agendaModeChanged)
  // Names of events and calendars are masked for the whole run.
  Q_PROPERTY(bool maskAgendaTitles READ maskAgendaTitles CONSTANT)
  // Names are masked, switched by the views.
  Q_PROPERTY(bool maskedForCapture READ maskedForCapture WRITE setMaskedForCapture NOTIFY maskedForCaptureChanged)
  // The add sheet is open.
  Q_PROPERTY(bool isAdding READ isAdding WRITE setAdding NOTIFY isAddingChanged)
  // The message of the last failed operation; empty when there is none.
  Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)
  // The pile panel's tab (UiState::PanelView).
  Q_PROPERTY(sorrelby::UiState::PanelView panelView READ panelViewKind WRITE setPanelViewKind NOTIFY
                 panelViewChanged)
  // The user wants reminders on this computer.
  Q_PROPERTY(bool notificationsEnabled READ notificationsEnabled WRITE setNotificationsEnabled NOTIFY
                 notificationsEnabledChanged)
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
  // ---- Committing changes, undo and toasts ----
  // The toast on screen: its text (masked while names are hidden), its button
  // (UiState::ToastButton), and whether one is shown.
  Q_PROPERTY(bool hasToast READ hasToast NOTIFY toastChanged)
  Q_PROPERTY(QString toastText READ toastText NOTIFY toastChanged)
  Q_PROPERTY(sorrelby::UiState::ToastButton toastButton READ toastButtonKind NOTIFY toastChanged)
  // ---- Shell views: toasts ----
  // The toast's id, new for every toast; empty without one. The views animate its changes.
  Q_PROPERTY(QString toastId READ toastIdText NOTIFY toastChanged)
  // ---- Agenda operations: today and periods ----
  // Today's day text (2026-01-05); told at each change of the override and at midnight.
  Q_PROPERTY(QString today READ todayText NOTIFY currentDayChanged)
  // ---- Item interactions ----
  // A sheet or a confirmation is up; told once at each change.
  Q_PROPERTY(bool hasOpenSheet READ hasOpenSheet NOTIFY hasOpenSheetChanged)

 public:
  // What a row of the thing menu does; the views pass the value back as it is.
  enum class ThingMenuAction {
    Book,               // select, then ask the booking question
    AlreadyDone,        // select, then ask when it was done
    CancelAppointment,  // the engine's cancelAppointment (the drops cancelAppointment and unplanMoment)
    NotDone,            // the engine's notDone, without occurrence id
    SkipCycle,          // the engine's skipCycle
    ToggleBookmark,     // flip the bookmark
    Share,              // select, then ask whom to share with
    Edit,               // select, and close a question that is open
  };
  Q_ENUM(ThingMenuAction)

  // ---- Construction ----

  // The services the model uses for its whole life; each must outlive the model.
  // `syncStatus` is what the model reads of the driver: the driver itself in the
  // program, a settable stand-in in tests.
  struct Services {
    CalendarService& calendar;
    NotificationService& notifications;
    CloudSync& cloud;
    SyncStatus& syncStatus;
    // The answers to the backup offer, from which the model decides whether it shows.
    BackupOfferAnswers& backupOffer;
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
  // Builds and starts the model over the state already read from the services'
  // store (StateStore::load, none for an empty book): the program reads the book
  // off the main thread and makes the model from what it gives.
  AppModel(Services services, std::optional<GlobalState> stored, QObject* parent = nullptr);
  // The same over a stored state whose listing was worked out with it
  // (prepareListing): the model installs its state, and takes its listing when
  // listingMomentAt gives the same moment now.
  AppModel(Services services, std::unique_ptr<PreparedListing> prepared, QObject* parent = nullptr);
  // Built before the book is read, so that the window's screens can be made over it
  // while the read runs: the launch overrides and the demonstration week are taken,
  // the state is empty and every edit of it is refused until installBook. Nothing
  // of the services is started: no calendar refresh, reminders nor sync.
  struct BookPending {};
  AppModel(Services services, BookPending, QObject* parent = nullptr);
  // While the book is read: no edit of the state is taken.
  bool isLoading() const noexcept { return loading_; }
  // The end of the read: the stored state (none: an empty book), or the prepared one
  // with its listing, installed as the constructors above install it, the listing
  // in place before stateChanged is told; then the start goes on as theirs does.
  // Only while loading; once.
  void installBook(std::optional<GlobalState> stored, std::unique_ptr<PreparedListing> prepared);
  // Cancels the model's timers and observers; the services stay.
  ~AppModel() override;
  AppModel(const AppModel&) = delete;
  AppModel& operator=(const AppModel&) = delete;

  // ---- Services ----
  // The model gives out no service: whoever needs one is handed it where it is made
  // (AppServices), the sync status, the user defaults, the clock, the main queue and
  // the activations included.

  // ---- Today and now ----

  // The override when set, else the clock's day in the current calendar.
  CalendarDate today() const;
  // Today with the minute of the day of the real clock (also under an override).
  LocalDateTime now() const;
  // today() and now() at `instant`, with that override; thread-safe.
  static ListingMoment listingMomentAt(Instant instant, std::optional<CalendarDate> todayOverride);
  // The override of today the model takes from these defaults at its start, if any.
  static std::optional<CalendarDate> todayOverrideIn(const UserDefaults& defaults);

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
  // Raised by one at each refresh from the calendars (calendarsRevisionChanged).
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

  // The thing whose detail is open.
  const std::optional<std::string>& selectedTrackerId() const noexcept { return selectedTrackerId_; }
  void setSelectedTrackerId(std::optional<std::string> id);
  // Asks the selected thing's question, none for its editor (thingQuestionAsked).
  void askThingQuestion(std::optional<ThingQuestion> question) { emit thingQuestionAsked(question); }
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
  std::optional<std::string> selectionTrackerId(const Selection& selection);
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
  std::optional<SqliteFailure> saveBeforeQuit();

  // ---- Content ----

  // The demonstration week.
  const std::vector<WeeklyEvent>& weeklyAgenda() const noexcept { return weeklyAgenda_; }
  void setWeeklyAgenda(std::vector<WeeklyEvent> events);
  // The content last loaded by content(); none before the first request.
  const CountryData* contentCache() const noexcept { return contentCache_.get(); }
  // A news article is open in its sheet: told by the news reader (NewsReader), which
  // holds the article, and read by the open-sheet rule.
  bool isArticleOpen() const noexcept { return isArticleOpen_; }
  void setArticleOpen(bool open);
  // A contact or group editor is open: told by ContactSheetRequests, which holds the
  // sheet, and read by the open-sheet rule.
  bool isContactSheetOpen() const noexcept { return isContactSheetOpen_; }
  void setContactSheetOpen(bool open);
  // The categories sheet is open: told by TypesSheetRequests, which holds its mode, and
  // read by the open-sheet rule.
  bool isTypesSheetOpen() const noexcept { return isTypesSheetOpen_; }
  void setTypesSheetOpen(bool open);

  // ---- Sheets ----

  // Leaves the next add sheet a catalogue suggestion to open on (addSuggestionRequested).
  void requestAddSuggestion(const std::string& suggestionId) { emit addSuggestionRequested(suggestionId); }
  const std::optional<bool>& pendingCustomRecurs() const noexcept { return pendingCustomRecurs_; }
  void setPendingCustomRecurs(std::optional<bool> recurs);
  const std::optional<Recipient>& addingFor() const noexcept { return addingFor_; }
  void setAddingFor(std::optional<Recipient> recipient);

  // ---- Backup ----

  const std::optional<CloudError>& backupFailure() const noexcept { return backupFailure_; }
  void setBackupFailure(std::optional<CloudError> failure);

  // ---- Caches ----

  const std::optional<Derived>& derivedCache() const noexcept { return derivedCache_; }
  std::int64_t linksRevision() const noexcept { return linksRevision_; }
  const std::vector<YearEvent>& yearEvents() const noexcept { return yearEvents_; }
  void setYearEvents(std::vector<YearEvent> events);
  const ProjectionCache& projectionCache() const noexcept { return projectionCache_; }
  // Raised when a planned moment passes (passingRevisionChanged).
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

  // The enumerations as the views compare them; a value out of the enumeration is ignored.
  UiState::Screen screenKind() const noexcept;
  void setScreenKind(UiState::Screen screen);
  UiState::AgendaMode agendaModeKind() const noexcept;
  void setAgendaModeKind(UiState::AgendaMode mode);
  UiState::PanelView panelViewKind() const noexcept;
  void setPanelViewKind(UiState::PanelView view);
  UiState::ToastButton toastButtonKind() const noexcept;
  QString searchText() const;
  void setSearchText(const QString& text);
  QString errorMessageText() const;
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
  QString chosenTrackerIdText() const;
  void setChosenTrackerIdText(const QString& id);
  QString chosenDoneItemIdText() const;
  void setChosenDoneItemIdText(const QString& id);
  QString draggingTrackerIdText() const;
  void setDraggingTrackerIdText(const QString& id);
  QString draggingDoneIdText() const;
  void setDraggingDoneIdText(const QString& id);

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
  NotificationTexts notificationText(const NotificationPlanner::Request& request) const;
  std::optional<std::string> notificationTitle(const std::optional<std::string>& profileId) const;

  // ---- Listing, contacts and sheets (AppModelListing.cpp) ----

  // The cached listing (buildListing), rebuilt when the state revision, today or the
  // passing revision changed; each rebuild feeds the passing watch. A change of one
  // of those is told by listingChanged.
  const Listing& listing();
  // The listing's entry of the thing; none for no id (nothing built) or an unknown one.
  std::optional<Entry> entry(const std::optional<std::string>& trackerId);
  // The pile's tabs that list the thing, in the order done, toPlace, planned, estimated.
  std::vector<PanelView> panelViewsListing(const std::string& trackerId);
  // A sheet or a confirmation is up.
  bool hasOpenSheet() const;
  // The contact order: display names lower-cased in the formatting locale.
  bool contactPrecedes(const Contact& a, const Contact& b) const;
  std::optional<Contact> contact(const std::string& id) const;
  std::optional<ContactGroup> group(const std::optional<std::string>& id) const;
  // ---- Agenda operations: today and periods (AppModelAgendaPeriods.cpp) ----

  // Today's day text, for the views.
  QString todayText() const;
  // The focus day when set, else today.
  CalendarDate dayInFocus() const;
  // Monday to Sunday of the week holding the focus day.
  std::vector<CalendarDate> weekDays() const;
  // The whole weeks, Monday first, that cover the focus day's month: 28 to 42 days.
  std::vector<CalendarDate> monthGridDays() const;
  // AgendaMode.title: the mode's label in the program's language.
  static std::string title(AgendaMode mode);
  // Whether the period shown around the focus day holds today (in year mode: the
  // focus day's month is today's).
  bool showsToday() const;
  // Moves the focus by `count` periods of the mode; a day, week or month step that
  // lands on today's period lets the focus follow today again.
  Q_INVOKABLE void stepFocus(qint64 count);
  // Shows the day in day mode (the focus follows today when it is today).
  void openDay(CalendarDate day);
  // The slot rules of the program's resources (durations, steps, default hours, the
  // lanes' and the pile's proportions), as the calendar service read them at start.
  const SlotRules& slotRules() const noexcept;
  // The synced "agenda.weekHours" when it reads and is valid, else the slot rules' hours.
  WeekHours weekHours() const;
  // Whether the agenda shows the demonstration week: without calendar access, while
  // every own event belongs to an occurrence.
  bool showsDemoAgenda() const;
  // The thing's coming windows up to `lastDay`, cached for one state revision and one
  // today. None for a thing that comes back within 60 days. The list stays valid
  // until the next call. With its cycle (the listing's), the thing's records are not
  // read; without it, the cycle is worked out first.
  std::span<const ProjectedWindow> projectedDays(const Tracker& tracker, CalendarDate lastDay);
  std::span<const ProjectedWindow> projectedDays(const Tracker& tracker, const Cycle& cycle, CalendarDate lastDay);
  // The engine's view of the thing at `moment` (now by default): its day, the thing, its
  // occurrences and anchors.
  EngineInput engineInput(const Tracker& tracker) const { return engineInput(tracker, now()); }
  EngineInput engineInput(const Tracker& tracker, LocalDateTime moment) const;
  // Asks for the settings window, at `tab` when one is given (settingsOpened).
  void openSettings(std::optional<SettingsTab> tab = std::nullopt);

  // ---- Agenda operations: the passing watch (AppModelPassingWatch.cpp) ----

  // Called with the listing's entries after each rebuild: waits until one minute after
  // the earliest booked appointment of today not yet passed, then raises
  // passingRevision. With no such appointment a running watch keeps running.
  void watchPassing(const std::vector<Entry>& entries);
  // The earliest moment of today to wait for: a booked appointment of `now`'s day whose
  // time reads strictly ("HH:MM") at or after `now`'s minute.
  static std::optional<LocalDateTime> nextPassing(const std::vector<Entry>& entries, LocalDateTime now);
  // Seconds from `nowMinute` and `second` of its minute to the start of the minute
  // after `minute`; at least 1.
  static std::int64_t passingDelay(std::int64_t minute, std::int64_t nowMinute, std::int64_t second);

  // ---- Agenda operations: booking links (AppModelBookingLinks.cpp) ----

  // Which uid refreshBookingLink looks for: a given uid, a given absence of uid, or
  // none chosen (the occurrence's stored calendarEventUid).
  class UidChoice {
   public:
    static UidChoice uid(std::string uid) { return UidChoice(Kind::uid, std::move(uid)); }
    static UidChoice noUid() { return UidChoice(Kind::noUid, {}); }
    static UidChoice notChosen() { return UidChoice(Kind::notChosen, {}); }
    bool isChosen() const noexcept { return kind_ != Kind::notChosen; }
    // The chosen uid; none for noUid and notChosen.
    std::optional<std::string> chosen() const { return kind_ == Kind::uid ? std::optional(uid_) : std::nullopt; }

   private:
    enum class Kind { uid, noUid, notChosen };
    UidChoice(Kind kind, std::string uid) : kind_(kind), uid_(std::move(uid)) {}
    Kind kind_;
    std::string uid_;
  };

  // Raise linksRevision, then write the links to "agenda.bookingLinks" / "agenda.copyLinks".
  void saveBookingLinks();
  void saveCopyLinks();
  // Changes the links in place, then saves them (not when the change throws).
  template <class F>
  void editBookingLinks(F&& edit) {
    std::forward<F>(edit)(bookingLinks_);
    saveBookingLinks();
  }
  template <class F>
  void editCopyLinks(F&& edit) {
    std::forward<F>(edit)(copyLinks_);
    saveCopyLinks();
  }
  // Writes "agenda.announcedDone" sorted, then plans the reminders again.
  void saveAnnouncedDone();
  // The stored links; an entry that does not read is left out alone. Booking links
  // stored as something other than a JSON object are replaced by those of the old
  // "agenda.bookingEventIds", which is then removed.
  std::map<std::string, BookingLink> loadBookingLinks();
  CopyPass::Links loadCopyLinks();
  // The old dictionary occurrence id -> event id; none when one value is not a text.
  static std::optional<std::map<std::string, std::string>> migrateBookingEventIds(
      const DefaultsValue::Dictionary& old);
  // Finds the occurrence's booking event by its link's event id, else by uid, and
  // keeps the link on the event's id and calendar (saving only when it changed).
  std::optional<BookingEvent> refreshBookingLink(const std::string& occurrenceId,
                                                 const UidChoice& uid = UidChoice::notChosen());
  // Links the occurrence to the event, agreed at the occurrence's appointment, and
  // commits the event's uid into the occurrence.
  void linkBookingEvent(const std::string& occurrenceId, const BookingEvent& event);
  // The event's start day and, unless whole-day, its "HH:MM", in the current calendar.
  static BookingFollow::Moment bookingEventMoment(const BookingEvent& event);
  static BookingFollow::Moment bookingEventMoment(const BookingEvent& event, const Calendar& calendar);

  // ---- Calendar copies, following them, and the calendar side of undo ----
  // (AppModelCopies.cpp, AppModelCopyFollow.cpp, AppModelAgendaUndo.cpp)

  // The copy run: brings the copies of these own events (and of the pending ones) up
  // to date; none considers every own event from yesterday on. Without calendar access
  // the pending copies are dropped. A run never nests. The changes found on copies
  // are followed only with an undo stack attached that is neither undoing nor redoing,
  // then a second pass settles the followed events.
  void syncCalendarCopies(const std::optional<std::set<std::string>>& eventIds);
  // One pass: the chosen events and links through the copy pass over a new
  // SystemCalendar; keeps and saves the links when they changed, writes the copies'
  // uids, puts the copies the calendar refused back into pendingCopies, and gives
  // the changes made on copies.
  std::vector<CopyPass::Follow> runCopyPass(const std::optional<std::set<std::string>>& eventIds);
  // Writes the copy uids into the own events that still exist: a commit without an
  // undo step or a copy run.
  void storeCopyUids(const std::map<std::string, std::string>& uids);

  // Follows one change made on a copy (an undoable edit with its toast); a copyBack
  // that cannot apply lets go of the copy's link.
  void applyCopyFollow(const CopyPass::Follow& follow);
  // The bodies of the follows: each runs applyTrackerChange from the calendar; refused,
  // it puts `previousError` back as errorMessage and shows nothing.
  void followCopyMove(CalendarDate day, const std::optional<std::string>& time, const Tracker& tracker,
                      const std::optional<std::string>& previousError);
  void cancelFollowedAppointment(const Tracker& tracker, const std::optional<std::string>& previousError);
  void bookBackFromCopy(CalendarDate day, const std::optional<std::string>& time, const Tracker& tracker,
                        const std::string& eventId, const std::optional<std::string>& previousError);
  // cancelFollowedAppointment as an undoable edit.
  void cancelAppointmentWithUndo(const Tracker& tracker, const std::optional<std::string>& previousError);

  // Replays one calendar-side record of a step on the system calendar; a calendar
  // operation that fails is skipped.
  void replayAgendaUndo(const AgendaUndo& record);
  // The step taking back the deletion of a system-calendar event, and its redo; both
  // registered like state steps. Undo writes the event again (a failure says
  // "event.saveFailed" and leaves no redo step), redo removes it again.
  void registerEventUndo(EventDraft draft);
  void registerEventRedo(std::string eventId, EventDraft draft);
  void undoEventDeletion(const EventDraft& draft);
  void redoEventDeletion(const std::string& eventId, const EventDraft& draft);

  // ---- Calendar events on the agenda, moving them, the event sheet and the Delete key
  //      (AppModelAgendaEvents.cpp, AppModelEventSheet.cpp) ----

  // The own agenda's calendar id in agenda events.
  static constexpr const char* ownCalendarId = "sorrelby";
  // Adds the own events of the shown days to the map being built, after the system
  // events of each day; an own event whose copy is among the map's events is left out.
  void fetchVisibleEvents(VisibleEvents& byDay) const;
  // The instants of an own event: a whole-day one from the start of its first day to
  // the start of the day after its last; a timed one in its zone (else the current one).
  static std::pair<Instant, Instant> eventDates(const Event& event);
  // The wall time of the text (00:00 when none reads) on the day, in the calendar.
  static Instant eventDate(CalendarDate day, const std::optional<std::string>& time, const Calendar& calendar);
  // The event with its instants when it ends after `from` and starts before `to`.
  struct DatedEvent {
    Event event;
    Instant start;
    Instant end;
  };
  static std::optional<DatedEvent> ownEventInWindow(const Event& event, Instant from, Instant to);
  // The day's events the agenda draws: those standing for things are drawn as things.
  std::vector<AgendaEvent> shownEvents(CalendarDate day) const;
  // Rebuilds yearEvents: the long events of the twelve months from the focus month
  // in year mode, none otherwise.
  void loadYearEvents();
  Q_INVOKABLE void setSourceShown(bool shown, const QString& accountId);
  Q_INVOKABLE void setCalendarShown(bool shown, const QString& calendarId);
  // The answer to a calendar access request.
  void calendarAccessChanged();

  // Timed blocks of the day: the demonstration week's, or the shown timed events
  // (titles masked as "agenda.busy" while names are hidden).
  std::vector<GridEvent> gridEvents(CalendarDate day) const;
  std::vector<AgendaEvent> allDayEvents(CalendarDate day) const;
  // The timed calendar event of the day holding the thing's open booking, hidden ones included.
  std::optional<AgendaEvent> bookedEvent(const std::string& trackerId, CalendarDate day) const;
  // The thing whose open booking the event holds.
  std::optional<Tracker> bookedTracker(const AgendaEvent& event) const;
  // Own events, booked events and editable events of the destination calendar.
  bool isThingEvent(const AgendaEvent& event) const;
  // A timed event of the user's within one day, not an appointment.
  bool canDragEvent(const AgendaEvent& event) const;
  // Moves the event to the wall times `start` and `end` (minutes) of the day.
  void moveEvent(const AgendaEvent& event, CalendarDate day, std::int64_t start, std::int64_t end);
  // A drop of "event:" + a piece id on a day: the event keeps its wall-clock start.
  Q_INVOKABLE void dropEvent(const QString& text, const QString& dayText);
  void dropEvent(std::string_view text, CalendarDate day);
  std::optional<AgendaEvent> visibleEvent(std::string_view id) const;
  // The span answer to a pending move of a repeating event.
  void applyEventMove(const PendingEventMove& move, bool futureEvents);
  // Moves the event back between its two pairs of dates, toasts and registers the reverse.
  void undoEventMove(const std::string& eventIdentifier, Instant currentStart, Instant currentEnd,
                     Instant targetStart, Instant targetEnd);
  // The toast of a refused drag.
  void explainEventNotMovable(const AgendaEvent& event);
  // Why the event cannot be changed here, naming its calendar and account.
  std::string readOnlyReason(const AgendaEvent& event, bool masked) const;
  std::string hiddenName(std::string_view name, bool masked) const;

  // Opens the sheet of a new event at the default day, time and length.
  Q_INVOKABLE void startNewEvent();
  // Saves the sheet's values; false (with errorMessage) when nothing was saved.
  bool saveEventDraft(const EventDraft& draft, const std::optional<AgendaEvent>& edited, CalendarService::Span span);
  // The own event record of the sheet's values.
  Event eventFromDraft(const EventDraft& draft, const std::string& id, const std::optional<std::string>& note) const;
  // Deletes the event (an appointment is taken back instead); true when something was done.
  bool deleteEvent(const AgendaEvent& event, CalendarService::Span span);

  // The outcome of taking a booking back.
  enum class TakeBack { applied = 2, nothingDone = 3 };
  // The Delete key on the selection; true when it was used.
  Q_INVOKABLE bool deleteSelection();
  TakeBack takeBackBooking(const std::string& trackerId);
  // What the Delete key says when it did nothing: a beep or a hint toast.
  Q_INVOKABLE void hintForSelection();
  // The toast when a dragged thing cannot be placed.
  void explainCannotPlace(const std::string& trackerId);
  // ---- Synced settings edits, the backup offer and local book maintenance
  //      (AppModelSyncedSettings.cpp, AppModelBackupOffer.cpp, AppModelBookMaintenance.cpp) ----

  // Keys of the synced settings written here.
  static constexpr const char* reminderTimeSettingKey = "reminder_time";
  static constexpr const char* digestSettingKey = "digest";
  static constexpr const char* appointmentRemindersSettingKey = "appointment_reminders";
  static constexpr const char* weekHoursSettingKey = "agenda.weekHours";

  // The reminders tab: invalid settings change nothing and show nothing; else, as
  // one undoable edit, saveNotificationSettings against the current settings.
  void setNotificationSettings(const NotificationPlanner::Settings& settings);
  // One stamp: each of the reminder time, the digest and the appointment reminders
  // that differs in `next` from `current` is written, or removed (with a tombstone)
  // when it equals its value in `defaults`; the others are left as they are.
  void saveNotificationSettings(const NotificationPlanner::Settings& next, const NotificationPlanner::Settings& current,
                                const NotificationPlanner::Settings& defaults);
  // The stored texts: none for a value equal to its default. The time as a JSON
  // string, quotes included; the two objects as canonical JSON with sorted keys and
  // absent optional members left out.
  static std::optional<std::string> reminderTimeText(const std::string& time, const std::string& defaultTime);
  static std::optional<std::string> digestText(const NotificationPlanner::Digest& digest,
                                               const NotificationPlanner::Digest& defaultDigest);
  static std::optional<std::string> appointmentRemindersText(const NotificationPlanner::AppointmentReminders& reminders,
                                                             const NotificationPlanner::AppointmentReminders& defaults);
  // The agenda tab: hours outside 0 <= start < end <= 23 are ignored; the slot rules'
  // default hours remove "agenda.weekHours", others write {"end":e,"start":s}.
  void setWeekHours(std::int64_t start, std::int64_t end);
  // Sets (or, for none, removes) "agenda.weekHours" in one commit; with undo.
  void saveWeekHours(const std::optional<std::string>& text);
  void saveWeekHoursWithUndo(const std::optional<std::string>& text);
  // The device that posts reminders, as an undoable edit; the stored id writes nothing.
  void setReminderDevice(const std::string& deviceId);
  // The reader profile, as an undoable edit.
  void updateReaderProfile(const ReaderProfile& profile);

  // The backup offer: active things needed before it shows, and the wait in days
  // after each decline; one decline more than there are waits ends it for good.
  static constexpr std::int64_t backupOfferThingsNeeded = 3;
  static const std::vector<std::int64_t>& backupOfferWaits();
  // Whether the offer card shows now (pile panel and to-do list).
  Q_INVOKABLE bool shouldOfferBackup() const;
  // The card's buttons: the answer stored in the services' BackupOfferAnswers; an
  // acceptance opens the backup tab with the wizard.
  Q_INVOKABLE void answerBackupOffer(bool accepted);
  // No thing at all, backup off and no recorded stop.
  Q_INVOKABLE bool showsReturningUser() const;
  // An address handed to the program: only a sign-in link with a valid code acts.
  // Backup on opens the backup tab; backup off also opens the wizard with the code.
  void openSigninLink(std::string_view url);
  // Reads the backup account again and applies it to the sync driver's saved state
  // (started after construction while backup is on). Returns at once.
  void refreshBackupAccount();
  // Runs in place of the sync driver's account refresh (tests count the calls).
  void setAccountRefresh(std::function<void()> refresh);

  // Erases this computer's copy of everything: the state emptied, the book wiped
  // (waited for on its queue), nothing left to undo, the links and announced ids
  // saved empty, the selection, the add sheet, the error and the toast cleared. No
  // tombstone is written and the sync driver is not told. Gives the wipe's failure:
  // the state is empty all the same, and the next book write drops what is left.
  std::optional<SqliteFailure> eraseLocalBook();
  // At a start after an earlier form of backup was left: removes the active things
  // titled as its recovery reminders in the running language, each in its own
  // commit, but keeps one whose cycle has ended.
  void removeRecoveryReminders();
  // ---- Contacts, sharing, news of shared completions, country content ----
  // (AppModelContactSearch.cpp, AppModelSharing.cpp, AppModelShareNews.cpp,
  // AppModelCountryContent.cpp)

  // The contacts matching the search text, in contact order (display name and location
  // searched), and the groups matching it, in the groups' order.
  std::vector<Contact> searchedContacts() const;
  std::vector<ContactGroup> searchedGroups() const;
  // The group's name, or its members' display names, match the search text.
  bool groupMatchesSearch(const ContactGroup& group) const;
  // The group's own name, else the localized name of its built-in id.
  static std::string groupName(const ContactGroup& group);

  // The synced setting of the user's own name on share cards.
  static constexpr std::string_view shareNameKey = "share.name";
  // The sync driver's failure of a share while backup is off.
  static constexpr std::string_view notSignedInCode = "not_signed_in";
  // The user's own name on share cards: the synced "share.name"; none without it.
  std::optional<std::string> shareName() const;
  // The saved links of the thing, in saved order.
  std::vector<SharedLink> sharedLinks(const std::string& thingId) const;
  // Their recipients as one list text of the formatting locale ("Ann and Bob"); none
  // without a link.
  std::optional<std::string> sharedWithText(const std::string& thingId) const;
  // The name of the contact or group the thing is for, as a reminder's title names
  // it; none for no one, or when the contact or group is gone. Also the for-whom of
  // the thing's share card.
  std::optional<std::string> forWhomName(const Tracker& tracker) const;
  // The labels of the thing's share card: none without a non-empty sharing name.
  std::optional<ShareCardLabels> shareLabels(const Tracker& tracker) const;
  // The text sent with a link: "share.message" (title, link), or "share.messageFor"
  // (title, name, link) for a thing that is for someone.
  std::string shareMessage(const Tracker& tracker, std::string_view link) const;
  // Called once on the main thread, after share() returned: the new link, or the
  // error of the share, as the sync driver gave it.
  using ShareDone = std::function<void(std::optional<SharedLink> link, std::exception_ptr error)>;
  // Saves `name` as the sharing name (kept also when the share fails), then has the
  // sync driver share the thing with the recipient trimmed of white space and line breaks.
  void share(const std::string& thingId, std::string_view recipient, const std::string& name, ShareDone done);
  // "share.errorCloud" for the driver's "not_signed_in", "share.errorOther" for any other error.
  static std::string shareErrorMessage(const std::exception_ptr& error);

  // The sync driver's news of completions on shared cards: the last one is told in a
  // toast, with the user's own appointment when the completion closes an open
  // occurrence booked today or later, in the program's agenda or a calendar.
  void announceShareCompletion(const std::vector<ShareCompletion>& news);

  // The content of the reader's country, loaded at the first request for that country
  // (no country counts as one) and kept until the country changes.
  const CountryData& content();
  // The reader's country as the formatting locale names the region; the code itself
  // when the locale has no name for it; none without a country.
  std::optional<std::string> readerCountryName() const;
  // A region code as the formatting locale names the region; the code itself when the
  // locale has no name for it.
  static std::string countryName(std::string_view code);
  // The catalogue entry the thing was made from, and the entry of an id.
  std::optional<CatalogEntry> catalogEntryForTracker(const Tracker& tracker);
  std::optional<CatalogEntry> catalogEntry(std::string_view entryId);
  // The news: the articles chosen for the reader's profile and today, the synced
  // "news.read" text as stored, and the listed things made from an article's
  // suggestion (dismissed things, and things whose cycle does not compute, left out).
  std::vector<Article> articles();
  std::optional<std::string> newsReadText() const;
  std::vector<Entry> entriesForArticle(const Article& article);

  // ---- Listing, derived agenda data, the pile and the presumed-done announcement
  // (AppModelListing.cpp, AppModelDerived.cpp, AppModelPile.cpp, AppModelPresumedDone.cpp) ----

  // The listing's entries of the ids, in the ids' order; unknown ids are skipped.
  std::vector<Entry> entriesForIds(const std::vector<std::string>& trackerIds);
  // The same for a list of the listing (a template: a braced list of texts takes the one above).
  template <class Ids, std::enable_if_t<std::is_same_v<Ids, IdList>, int> = 0>
  std::vector<Entry> entriesForIds(const Ids& trackerIds) { return entriesForList(trackerIds); }
  std::vector<Entry> entriesForList(const IdList& trackerIds);
  // The same entries where the listing holds them, to read at once: they live until the
  // listing is made again.
  std::vector<const Entry*> listedEntries(const std::vector<std::string>& trackerIds);
  template <class Ids, std::enable_if_t<std::is_same_v<Ids, IdList>, int> = 0>
  std::vector<const Entry*> listedEntries(const Ids& trackerIds) { return listedEntriesOfList(trackerIds); }
  std::vector<const Entry*> listedEntriesOfList(const IdList& trackerIds);
  // The cycle after the thing's booked appointment; none without one.
  std::optional<Cycle> nextTime(const std::string& trackerId);
  // The stored tracker of the booking (read from the state, not the listing).
  std::optional<Tracker> tracker(const OpenBooking& booking) const;
  // The calendar event identifiers and uids that stand for the occurrence's booking,
  // beside its own event: the copy's local id and the linked event's id; the copy's
  // uid and the occurrence's own uid.
  struct LinkedEventKeys {
    std::set<std::string> ids;
    std::set<std::string> uids;
    friend bool operator==(const LinkedEventKeys&, const LinkedEventKeys&) = default;
  };
  LinkedEventKeys linkedEventKeys(const Occurrence& occurrence) const;

  // The cached derived agenda record (buildDerived), rebuilt when the state revision,
  // the links revision, today or the passing revision changed.
  const Derived& derived();
  // The slots and done slots of the day; empty when none. (`slots` is a word Qt reserves.)
  const std::vector<Slot>& daySlots(CalendarDate day);
  const std::vector<DoneSlot>& doneSlots(CalendarDate day);
  // The done slot of the occurrence; none for no id or an unknown one.
  std::optional<DoneSlot> doneSlot(const std::optional<std::string>& occurrenceId);
  // The thing's done slot of the latest day.
  std::optional<DoneSlot> lastDoneSlot(const std::string& trackerId);

  // PanelView.title and PanelView.hint, in the program's language.
  static std::string title(PanelView view);
  static std::string hint(PanelView view);
  // Whether the tab lists the thing: done, a done record of a listed thing; the others,
  // the listing's moment, planned and estimated lists.
  bool panelViewContains(PanelView view, const std::string& trackerId);
  // The done list: the listing's done records whose thing is listed, in their order.
  std::vector<DoneItem> doneItems();
  // The first of them with the id, without making the others.
  std::optional<DoneItem> doneItem(const std::string& id);
  // The tab to switch to so that the chosen thing shows; none when the current one does.
  std::optional<PanelView> suggestedPanelView();
  // The tabs that list the chosen thing when the current one does not, in tab order.
  std::vector<PanelView> panelViewsElsewhere();
  // Chooses the item's thing and the item, and selects it on the agenda when shown there.
  void chooseDoneItem(const DoneItem& item);
  // The id of the chosen thing's done item the pile highlights.
  std::optional<std::string> chosenDoneItemInPile();
  // Switches the pile to a tab that shows the thing (done while a done item is selected).
  void showFollowedInPile(const std::string& trackerId);
  // After a confirmed change: chooses the thing, shows it in the pile (in the done tab
  // when `showsDone` and it is there), and records a new followedChange.
  void followChange(const std::string& trackerId, bool showsDone);
  // The estimated tab's groups "soon", "quarter", "later", the empty ones left out.
  // Their entries live until the listing is made again.
  std::vector<EstimatedGroup> estimatedGroups();
  std::vector<const Entry*> estimatedEntries();
  // The thing the pile highlights in the current tab.
  std::optional<std::string> pileHighlightId();

  // Tells, in one toast, the passed appointments presumed done in the last 14 days not
  // told yet, naming the latest; records them all. Nothing without an undo stack or
  // while a toast shows: the next trigger tells them.
  void announcePresumedDone();
  // Whether an announced id survives a change of today: dropped only when its
  // occurrence exists with an appointment on `today` or later.
  static bool keepsAnnounced(const GlobalState& state, const std::string& occurrenceId, CalendarDate today);

  // ---- Thing actions: engine runs, drop questions, actions and drops on days
  //      (AppModelEngineRun.cpp, AppModelThingActions.cpp, AppModelDayDrops.cpp) ----

  // One engine action on the thing as an undoable edit; false for an unknown thing
  // (errorMessage untouched) or a refused action (its error shown). `fromCalendar`:
  // the change follows a system calendar, whose events this run leaves alone;
  // `placement`: where the event already stands; `eventId`: the id the first new own
  // event takes.
  bool applyTrackerChange(const Action& action, const std::string& trackerId, bool fromCalendar,
                          const std::optional<BookingFollow::Moment>& placement = std::nullopt,
                          const std::optional<std::string>& eventId = std::nullopt);
  // runEngineForBookingEvents as an undoable edit; `before` are the thing's
  // occurrences sorted by id.
  bool runEngineWithUndo(const Action& action, const Tracker& tracker, const std::optional<std::string>& eventId,
                         const std::vector<Occurrence>& before,
                         const std::optional<BookingFollow::Moment>& placement, bool fromCalendar);
  // The engine run: the new occurrences and the own events that follow them committed
  // as one change, their copies noted, then (unless from a calendar) the booked
  // system-calendar event kept in step, each calendar change leaving an agenda undo
  // record. True when the engine applied; a refusal changes nothing and sets errorMessage.
  bool runEngineForBookingEvents(const Action& action, const Tracker& tracker,
                                 const std::optional<std::string>& eventId, const std::vector<Occurrence>& before,
                                 const std::optional<BookingFollow::Moment>& placement, bool fromCalendar);
  // "occurrence-" + a new lower-case UUID.
  static std::string newOccurrenceId();
  // The preset id once (cleared as it is handed out), then "event-" + a new lower-case UUID.
  static std::string newAgendaEventId(std::optional<std::string>& eventId);
  // The alert text of a refusal.
  static std::string engineErrorMessage(const EngineError& error);
  // Commits the changes' records for the thing as one stamped change.
  void saveEngineResult(const std::vector<Occurrence>& occurrences, const std::vector<Event>& events,
                        const std::vector<std::string>& deleted, const std::string& trackerId);
  static void applyEngineResult(GlobalState& state, const std::string& at, const std::string& by,
                                const std::vector<Occurrence>& occurrences, const std::vector<Event>& events,
                                const std::vector<std::string>& deleted, const std::string& trackerId);
  void followBookingEventsAfterAction(const Action& action, const Tracker& tracker,
                                      const std::vector<Occurrence>& before);
  // Removes the booked event and its link; an appointment leaves a record that writes
  // the event back on undo.
  void removeBookingEvent(const Occurrence& occurrence, const BookingEvent& event, const std::string& title);
  void moveBookingEventAfterCompletion(const Tracker& tracker, const std::vector<Occurrence>& before);
  // The occurrence is done with an appointment that is new or moved since `before`.
  static bool completionMovedAppointment(const Occurrence& after, const std::map<std::string, Occurrence>& before);
  // By id; the first of repeated ids wins.
  static std::map<std::string, Occurrence> occurrencesById(
      const std::vector<std::pair<std::string, Occurrence>>& occurrences);
  // The length and start of events written for bookings, from the slot rules.
  const BookingEvents::Timing& bookingTiming() const;

  // What comes next once the actions are applied, as a sentence; none for an unknown
  // thing, no actions, a refusal or nothing coming back. Changes nothing.
  std::optional<std::string> dropQuestion(const std::vector<Action>& actions, const std::string& trackerId) const;
  // "simulated-" + the index.
  static std::string simulatedId(std::int64_t index);

  // The action on the thing with undo and toast, animated; true when it applied. An
  // unknown thing changes nothing (the toast on screen stays).
  bool perform(const Action& action, const std::string& trackerId);
  // The body perform runs inside its undoable edit.
  bool applyAction(const Action& action, const std::string& trackerId, const Tracker& tracker,
                   const std::vector<Occurrence>& occurrences, const std::optional<std::string>& dropQuestion);
  bool applyActionWithUndo(const Action& action, const std::string& trackerId, const Tracker& tracker,
                           const std::vector<Occurrence>& occurrences, const std::optional<std::string>& dropQuestion);
  // perform, then the thing chosen and shown in the pile.
  bool performAndFollow(const std::string& trackerId, const Action& action);
  // The outcome of a drop: 0 the place is the current one, 1 a confirmation is
  // pending, 2 performed at once, 3 nothing could be done.
  enum class DropOutcome { unchanged = 0, pending = 1, applied = 2, nothingDone = 3 };
  // A done item dropped on the pile: its completion taken back.
  DropOutcome dropDoneOnPile(const std::string& occurrenceId);
  // Takes the done item's completion back (notDone), dropping its selection first.
  bool markDoneItemNotDone(const std::string& occurrenceId, const std::string& trackerId);
  // Toggles the listed thing's bookmark, animated, without toast.
  void toggleBookmark(const std::string& trackerId);

  // What dropping the dragged thing or done item on the agenda does.
  std::optional<WeekDrop> draggedWeekDrop();
  DropOutcome performDayDrop(const std::string& trackerId, CalendarDate day, std::optional<WallTime> time);
  DropOutcome dropDoneOnDay(const std::string& occurrenceId, CalendarDate day, std::optional<WallTime> time);
  // The four confirmed drops: true when perform applied the change.
  bool confirmMove(const PendingMove& move);
  bool confirmPlace(const PendingPlace& place);
  bool completeOnDay(const std::string& trackerId, CalendarDate day, std::optional<WallTime> time);
  bool confirmReplan(const PendingReplan& replan);
  // notDone of the done item, then (only when it applied) book at the replan's day
  // and time, as one undoable edit; true when both applied.
  bool replanWithUndo(const PendingReplan& replan, const std::string& trackerId);
  // Whether the animation of a change is asked for (the views' spring); perform and
  // the bookmark toggle ask for it.
  bool animatesChange() const noexcept { return animatesChange_; }


  // ---- Agenda operations: adding and deleting things, people and categories, following
  //      booked events (AppModelAdding.cpp, AppModelDeleting.cpp, AppModelPeople.cpp,
  //      AppModelFollowBookings.cpp) ----

  // Stores the new thing (with the contact made with it and that contact's groups, its
  // due day and its last completion) as one undoable step, toasts when it comes back,
  // follows it, and gives its id: the suggestion id or "custom", "-", a lower-case UUID.
  std::string addThing(const NewTracker& newTracker, const std::optional<Contact>& newContact = std::nullopt,
                       const std::set<std::string>& groupIds = {});
  // The commit of the new thing's records.
  void saveNewThing(const std::optional<Contact>& newContact, const std::set<std::string>& groupIds,
                    const Tracker& tracker, const NewTracker& newTracker, const std::string& trackerId);
  // The records of a new thing: the contact and its missing memberships, the tracker, the
  // due day's anchor; each clears its tombstone. A membership already stored stays as is.
  static void writeNewThingRecords(GlobalState& state, const std::string& at, const std::string& by,
                                   const std::optional<Contact>& newContact, const std::set<std::string>& groupIds,
                                   const Tracker& tracker, const NewTracker& newTracker, const std::string& trackerId);

  // Deletes the thing with its occurrences, anchors, own events and calendar events of
  // its bookings from today on, as one undoable step; a selected thing is deselected.
  void deleteThing(const std::string& trackerId);
  // Removes from their calendars the events of these things' open bookings from today on
  // that have no own event (their undo writes them back).
  void removeBookingEvents(const std::set<std::string>& trackerIds);
  // Removes the thing's records and its own booked events from today on, and commits.
  void deleteTracker(const std::string& trackerId, CalendarDate today);
  // Removes and tombstones the own events of these things' open bookings from today on.
  static void removeBookedEventRecords(const std::set<std::string>& trackerIds, GlobalState& state, CalendarDate today,
                                       const std::string& at, const std::string& by);
  // A record edit of a contact or a group: the state in place, the id, the stamp, the device.
  using RecordEdit =
      std::function<void(GlobalState&, const std::string& id, const std::string& at, const std::string& by)>;
  // deleteTracker with another record edit: the things' booked events, then the edit.
  void commitContactEdit(const std::set<std::string>& trackerIds, CalendarDate today, const std::string& id,
                         const RecordEdit& edit);

  // The contacts by display name (contactPrecedes).
  std::vector<Contact> contacts() const;
  // The built-in groups ("family", "work": stored, else nameless until deleted), then the
  // others by sort order, then by lower-cased name.
  std::vector<ContactGroup> groups() const;
  // The contacts of the group, in contact order.
  std::vector<Contact> groupMembers(const std::string& groupId) const;
  // The listed groups the contact belongs to.
  std::set<std::string> contactGroups(const std::string& contactId) const;
  // The thing's contact's name, else its group's name (or built-in name); none for the user.
  std::optional<std::string> recipientName(const Tracker& tracker) const;
  // The listing's entries whose thing is for the recipient (its contact first, then its group).
  std::vector<Entry> entriesForRecipient(const Recipient& recipient);
  // Saves the trimmed contact and, with a group set, its memberships of the stored and
  // listed built-in groups, as one undoable step; gives the contact id.
  std::string saveContact(const Contact& contact, const std::optional<std::set<std::string>>& groupIds);
  // Deletes the contact (group) with its things and memberships, as one undoable step.
  void deleteContact(const std::string& contactId);
  std::string saveGroup(const ContactGroup& group, const std::set<std::string>& memberIds);
  void deleteGroup(const std::string& groupId);
  // The record steps of the two saves.
  static void writeContactRecords(GlobalState& state, const std::string& at, const std::string& by,
                                  const Contact& contact, const std::optional<std::set<std::string>>& groupIds);
  static void writeGroupRecords(GlobalState& state, const std::string& at, const std::string& by,
                                const ContactGroup& group, const std::set<std::string>& memberIds);
  // Writes the changed categories that differ from their record and removes the others.
  static void writeCategoryRecords(GlobalState& state, const std::string& at, const std::string& by,
                                   const std::vector<Category>& changed, const std::vector<std::string>& removed);
  // The categories sheet's save, and the same as an undoable step.
  void saveCategories(const CategorySaving& saving);
  void saveCategoriesWithUndo(const CategorySaving& saving);
  // Stores the trimmed name as "share.name" when it is new; blanks write nothing.
  void setShareName(std::string_view name);
  // The groups as listed from a state.
  static std::vector<ContactGroup> listedGroups(const GlobalState& state);

  // One pass keeping booked appointments and their calendar events in step (calendar
  // access only): the copy run, then each open booking's event found, decided and
  // followed; the uids found recorded in one commit; taken-back bookings watched.
  void followBookings();
  // The booking follows its event moved to `moment`; true when it was rescheduled.
  bool followMovedBookingEvent(const OpenBooking& booking, const BookingFollow::Moment& moment,
                               const std::optional<BookingFollow::Moment>& previousEvent);
  // The event is gone from a calendar that still exists: the booking is taken back.
  void followRemovedBookingEvent(const OpenBooking& booking, const std::optional<std::string>& calendarId);
  // Watches a taken-back booking: restored when its event came back, the link dropped
  // once the day passed or the occurrence moved on.
  void followBookingLink(const std::string& occurrenceId, const std::optional<std::string>& uid, CalendarDate until);
  bool rescheduleFollowingEvent(CalendarDate day, const std::optional<std::string>& time, const OpenBooking& booking,
                                const std::optional<std::string>& previousError,
                                const std::optional<BookingFollow::Moment>& previousEvent, const Tracker& tracker);
  bool followMovedBookingWithUndo(CalendarDate day, const std::optional<std::string>& time, const OpenBooking& booking,
                                  const std::optional<std::string>& previousError,
                                  const std::optional<BookingFollow::Moment>& previousEvent, const Tracker& tracker);
  void takeBackBookingWithUndo(const OpenBooking& booking, const std::optional<std::string>& previousError,
                               CalendarDate day, const Tracker& tracker, const std::optional<std::string>& calendarId);
  void restoreBookingFromEvent(CalendarDate day, const std::optional<std::string>& time, const Tracker& tracker,
                               const std::optional<std::string>& previousError, const BookingEvent& event);
  // Sets each occurrence's calendarEventUid to its found uid where it differs.
  static void recordEventUids(GlobalState& state, const std::string& at, const std::string& by,
                              const std::vector<std::pair<std::string, std::string>>& uids);

  // ---- Item widgets: the thing menu's actions (AppModelThingMenu.cpp) ----

  // Runs a row of the thing menu on the thing; a value that names no action or a thing
  // the listing does not hold does nothing.
  Q_INVOKABLE void runThingMenuAction(const QString& trackerId, sorrelby::AppModel::ThingMenuAction action) {
    runThingMenuAction(trackerId.toStdString(), action);
  }
  void runThingMenuAction(const std::string& trackerId, ThingMenuAction action);
  // The bookmark toggle as the views call it.
  Q_INVOKABLE void toggleBookmark(const QString& trackerId) { toggleBookmark(trackerId.toStdString()); }
  // ---- Item detail sheet: the booking form's start and the end of a share (AppModelItemDetail.cpp) ----

  // The slot rules' start of a time of day that nothing else gives.
  WallTime defaultStart() const;
  // Stops sharing the link through the sync driver; `done` gets its failure, or none,
  // once, on the main thread, after this returned.
  void stopSharing(const SharedLink& link, std::function<void(std::optional<CloudError>)> done);

  // ---- Week agenda: the day's timed blocks and calendar access (AppModelWeekBlocks.cpp) ----

  // The timed blocks of the day, in this order: the day's timed calendar and own events
  // (gridEvents); each timed planned or booked thing of the day ("appointment-" + tracker
  // id), over the times of its booked calendar event when it has one, else from its start
  // for the slot rules' length; each done item with a time ("done-" + its id), from its
  // time for that length. A block never runs past midnight.
  std::vector<WeekGrid::Block> weekBlocks(CalendarDate day);
  // Asks the calendar service for access; its answer comes back through
  // calendarAccessChanged, on a later turn, while the model still exists.
  Q_INVOKABLE void requestCalendarAccess();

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
  void isArticleOpenChanged();
  void isContactSheetOpenChanged();
  void isTypesSheetOpenChanged();
  void pendingCustomRecursChanged();
  void addingForChanged();
  void backupFailureChanged();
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
  // ---- Agenda operations: today and periods ----
  void currentDayChanged();
  // ---- Calendar events and the event sheet ----
  // The desktop's alert sound: something asked could not be done.
  void systemBeep();
  // ---- Item interactions ----
  void hasOpenSheetChanged();
  // ---- Requests to the settings window (SettingsNavigation follows them) ----
  // The settings window, at `tab` when one is given.
  void settingsOpened(std::optional<sorrelby::AppModelTypes::SettingsTab> tab);
  // The backup tab's wizard, with a sign-in code to hold for it when one is given.
  void backupWizardOpened(std::optional<std::string> signinCode);
  // ---- Requests to the detail sheet (DetailSheet follows them) ----
  // The selected thing's question; none: its editor.
  void thingQuestionAsked(std::optional<sorrelby::AppModelTypes::ThingQuestion> question);
  // ---- Requests to the add sheet (AddSheetRequests follows them) ----
  // The catalogue suggestion the next add sheet opens on.
  void addSuggestionRequested(const std::string& suggestionId);

 private:
  // ---- Construction (AppModelStartup.cpp) ----

  static std::optional<GlobalState> loadStoredState(StateStore& store);
  // Phases one and two over the stored state, or over the prepared one when given.
  AppModel(Services services, std::optional<GlobalState> stored, std::unique_ptr<PreparedListing> prepared,
           QObject* parent);
  // Phase one: the values read from the user defaults.
  void readSavedSettings();
  // Phase two, in its halves: overrides and demonstration week, which need no book;
  // then the stored state, observers, callbacks.
  void startBeforeBook();
  void startWithBook(std::optional<GlobalState> stored, std::unique_ptr<PreparedListing> prepared);
  // Makes `listing` the cached one for the current revisions and `day`, built
  // `builds` times; names its failures and feeds the passing watch.
  const Listing& installListing(Listing listing, CalendarDate day, std::int64_t builds);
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

  // ---- Agenda operations (AppModelAgendaPeriods.cpp, AppModelBookingLinks.cpp) ----

  // Tells currentDayChanged at each change of the override and of the clock's day.
  void observeToday();
  // Installs the edited copy of the state, stamped, writes the book and tells the sync driver.
  void commitLinkEdit(const std::function<void(GlobalState&, const std::string&, const std::string&)>& edit);

  // ---- Services ----
  CalendarService& calendar_;
  NotificationService& notifications_;
  CloudSync& cloud_;
  SyncStatus& syncStatus_;
  BackupOfferAnswers& backupOffer_;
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
  std::unique_ptr<CountryData> contentCache_;
  bool isArticleOpen_ = false;
  bool isContactSheetOpen_ = false;
  bool isTypesSheetOpen_ = false;

  // ---- Sheets ----
  std::optional<bool> pendingCustomRecurs_;
  std::optional<Recipient> addingFor_;

  // ---- Backup ----
  std::optional<CloudError> backupFailure_;

  // ---- Caches ----
  std::optional<Derived> derivedCache_;
  std::int64_t linksRevision_ = 0;
  std::vector<YearEvent> yearEvents_;
  ProjectionCache projectionCache_;
  std::int64_t passingRevision_ = 0;
  std::optional<PassingWatch> passingWatch_;
  std::optional<ListingCache> listingCache_;
  // What the listing, the derived record and the agenda's checks keep from one state
  // to the next, so that a new state works out again only what its changes touched
  // (KeptWork.h).
  struct KeptWork;
  std::unique_ptr<KeptWork> kept_;
  std::int64_t stateRevision_ = 0;
  // Made before the book is read, and not yet given it (installBook).
  bool loading_ = false;

  // ---- Drops ----
  std::optional<PendingMove> pendingMove_;
  std::optional<PendingCompletion> pendingCompletion_;
  std::optional<PendingPlace> pendingPlace_;
  std::optional<PendingReplan> pendingReplan_;
  std::optional<FollowedChange> followedChange_;

  // ---- Reminders and listing ----
  // Wires the listing's change signal and the clicks on notifications (start).
  void startReminders();
  Cancellable listingDayObserver_;
  // ---- Agenda operations ----
  // Today as the projections last read it; forgotten at each change of the override,
  // of the clock's day, zone or setting, and at each wake-up.
  std::optional<CalendarDate> projectionDay_;
  // What the projections of one cache read, taken at its first miss: the moment.
  struct ProjectionInputs {
    LocalDateTime now;
  };
  std::optional<ProjectionInputs> projectionInputs_;
  LocalDateTime projectionMoment();
  static bool isShortRhythm(const Tracker& tracker);
  // The cache's entry for the thing, of this revision and day: projected anew when it
  // was of an earlier one.
  ProjectionCache::Windows& projectionOf(const std::string& trackerId);
  // Projects the thing into `kept` from its cycle, and gives the windows up to `lastDay`.
  std::span<const ProjectedWindow> project(ProjectionCache::Windows& kept, const Tracker& tracker,
                                           const Cycle& cycle, CalendarDate lastDay);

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

  // ---- Calendar copies, following them, and the calendar side of undo ----
  // Registers a step on the attached stack, carrying the number of the change open
  // now; nothing without a stack.
  void registerStep(UndoStack::Handler handler);
  // The replay's calendar side: the records, then the restored events' copies.
  void replayCalendarSide(const GlobalState& old, const std::vector<AgendaUndo>& agendaUndos);
  // Own events whose copy the calendar refused, told once until written.
  std::set<std::string> unwrittenCopiesSaid_;
  // ---- Synced settings edits, the backup offer and local book maintenance ----
  std::function<void()> accountRefresh_;
  // ---- Contacts, sharing, news of shared completions, country content ----
  // Sets the sync driver's shareLabels and onShareNews (at the end of wireSyncDriver).
  void wireSharing();
  // ---- Listing and the presumed-done announcement ----
  // The (thing, error code) pairs already named as left out of the listing this run.
  std::set<std::pair<std::string, std::string>> reportedCycleFailures_;
  // Today for the caches' keys, read through the calendar at most once per clock second.
  CalendarDate listingDay();
  std::optional<std::pair<std::int64_t, CalendarDate>> listingDayMemo_;
  // The today-changed step between the toast and the announcement: the announced ids
  // whose appointment is today or later go, and the set is saved.
  void pruneAnnouncedDone();

  // ---- Thing actions ----
  // What a drop of that kind does at the place (a whole day without a time).
  static std::optional<WeekDrop> dropKind(WeekDrop offered, CalendarDate day, std::optional<WallTime> time,
                                          LocalDateTime now);
  // The place is not later than now.
  static bool fitsCompletion(CalendarDate day, std::optional<WallTime> time, LocalDateTime now);
  // The thing chosen, shown in the pile and followed.
  void chooseAndFollow(const std::string& trackerId);
  mutable std::optional<BookingEvents::Timing> bookingTiming_;
  bool animatesChange_ = false;

  // ---- Agenda operations: adding, deleting, people, following booked events ----
  // Inside a follow pass the booking links are written once, at its end.
  bool deferLinksWrite_ = false;
  bool linksWriteDeferred_ = false;
  // Writes the booking links when a write was held back by a pass.
  void writeDeferredBookingLinks();
  // Writes the booking links to "agenda.bookingLinks"; links equal to those of the last
  // write are written again as the text made then.
  void storeBookingLinks();
  std::optional<std::pair<std::map<std::string, BookingLink>, std::string>> storedBookingLinks_;
  // ---- Item interactions ----
  // Follows every field of hasOpenSheet and tells hasOpenSheetChanged when the answer changes.
  void watchOpenSheet();
  bool openSheetTold_ = false;
};

}  // namespace sorrelby
