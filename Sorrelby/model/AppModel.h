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
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>

#include "Sorrelby/model/AppModelTypes.h"
#include "Sorrelby/model/Publication.h"
#include "Sorrelby/model/TypesSheetMode.h"
#include "Sorrelby/resources/CountryData.h"
#include "Sorrelby/resources/DemoData.h"
#include "Sorrelby/resources/SlotRules.h"
#include "Sorrelby/services/CalendarService.h"
#include "Sorrelby/store/BookDatabase.h"
#include "core/calendar/BookingEvent.h"
#include "core/calendar/CopyPass.h"
#include "core/state/GlobalState.h"
#include "core/state/Recipient.h"
#include "core/values/CalendarDate.h"
#include "core/values/CloudError.h"
#include "core/values/LocalDateTime.h"
#include "platform/Cancellable.h"
#include "platform/defaults/DefaultsValue.h"

namespace sorrelby {

class AppActivity;
class Clock;
class CloudSync;
class MainExecutor;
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
  // ---- Agenda operations: today and periods ----
  // Today's day text (2026-01-05); told at each change of the override and at midnight.
  Q_PROPERTY(QString today READ todayText NOTIFY currentDayChanged)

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
  QObject* undoManager() const noexcept { return undoManager_.data(); }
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
  // The synced "agenda.weekHours" when it reads and is valid, else the slot rules' hours.
  WeekHours weekHours() const;
  // Whether the agenda shows the demonstration week: without calendar access, while
  // every own event belongs to an occurrence.
  bool showsDemoAgenda() const;
  // The thing's coming windows up to `lastDay`, cached for one state revision and one
  // today. None for a thing that comes back within 60 days. The list stays valid
  // until the next call.
  const std::vector<ProjectedWindow>& projectedDays(const Tracker& tracker, CalendarDate lastDay);
  // The engine's view of the thing now: today, the thing, its occurrences and anchors, now.
  EngineInput engineInput(const Tracker& tracker) const;
  // Brings up the settings window at `tab`.
  void openSettings(SettingsTab tab);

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
  // ---- Agenda operations: today and periods ----
  void currentDayChanged();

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
  // The slot rules of the program's resources, read at first use.
  const SlotRules& slotRules() const;
  // Installs the edited copy of the state, stamped, writes the book and tells the sync driver.
  void commitLinkEdit(const std::function<void(GlobalState&, const std::string&, const std::string&)>& edit);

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
  QPointer<QObject> undoManager_;
  std::int64_t undoDepth_ = 0;
  std::vector<AgendaUndo> pendingAgendaUndos_;

  // ---- Reminders ----
  bool notificationsEnabled_ = true;
  // The pending planning of the reminders.
  Cancellable notificationTask_;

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

  // ---- Agenda operations ----
  mutable std::optional<SlotRules> slotRules_;
  // Today as the projections last read it; forgotten at each change of the override,
  // of the clock's day, zone or setting, and at each wake-up.
  std::optional<CalendarDate> projectionDay_;
  // What the projections of one cache read, gathered at its first miss: the moment,
  // and every thing's occurrences (pointing into state_) and anchors.
  struct ProjectionInputs {
    LocalDateTime now;
    std::unordered_map<std::string_view, std::vector<const Occurrence*>> occurrences;
    std::map<std::string, AnchorDays, std::less<>> anchors;
  };
  std::optional<ProjectionInputs> projectionInputs_;

  // ---- Observers of the clock (last: cancelled first) ----
  std::vector<Cancellable> clockObservers_;
};

}  // namespace sorrelby
