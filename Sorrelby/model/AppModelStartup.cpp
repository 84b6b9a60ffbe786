// Construction of the model. The stored state is read first: a book that cannot be
// read stops the start before anything of the model exists, so that nothing is
// ever written over data that was never loaded. Then, in two phases:
//
// 1. Every field takes its first value: the settings of this computer are read (the
//    old main-agenda key moved on the way), the services are taken as given.
// 2. The launch overrides "today" and "screen" go through their setters; the
//    demonstration week is read; the stored state, with the free-text for-whom moved
//    into contacts, is installed (with its listing, when one was worked out for the
//    model's day and minute); the calendar access is mirrored; the calendar
//    refresh is wired to the store's changes, to each activation of the program and
//    to each change of the day or of the time zone, and runs once; the category
//    styles follow the state; the reminders' re-planning is wired to the same
//    events and asked for once; the sync driver's callbacks are set; the recovery
//    reminders of a left backup are removed; the driver and the presence reporter
//    start; with backup on, the account refresh is posted to run after construction.

#include <QPointer>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/resources/CountryData.h"
#include "Sorrelby/model/KeptWork.h"
#include "Sorrelby/model/ListingBuild.h"
#include "Sorrelby/resources/DemoData.h"
#include "Sorrelby/services/NotificationService.h"
#include "Sorrelby/services/PresenceReporter.h"
#include "Sorrelby/store/StateStore.h"
#include "Sorrelby/sync/CloudSync.h"
#include "Sorrelby/sync/SyncStatus.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "platform/activity/AppActivity.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"
#include "platform/time/MainExecutor.h"

namespace sorrelby {

AppModel::AppModel(Services services, QObject* parent)
    : AppModel(services, loadStoredState(services.stateStore), parent) {}

std::optional<GlobalState> AppModel::loadStoredState(StateStore& store) { return store.load(); }

AppModel::AppModel(Services services, std::optional<GlobalState> stored, QObject* parent)
    : AppModel(std::move(services), std::move(stored), nullptr, parent) {}

AppModel::AppModel(Services services, std::unique_ptr<PreparedListing> prepared, QObject* parent)
    : AppModel(std::move(services), std::nullopt, std::move(prepared), parent) {}

AppModel::AppModel(Services services, std::optional<GlobalState> stored, std::unique_ptr<PreparedListing> prepared,
                   QObject* parent)
    : AppModel(std::move(services), BookPending{}, parent) {
  installBook(std::move(stored), std::move(prepared));
}

AppModel::AppModel(Services services, BookPending, QObject* parent)
    : QObject(parent),
      calendar_(services.calendar),
      notifications_(services.notifications),
      cloud_(services.cloud),
      syncStatus_(services.syncStatus),
      backupOffer_(services.backupOffer),
      presence_(services.presence),
      stateStore_(services.stateStore),
      defaults_(services.defaults),
      clock_(services.clock),
      main_(services.main),
      bundle_(std::move(services.bundle)),
      activity_(services.activity),
      kept_(std::make_unique<KeptWork>()),
      loading_(true) {
  watchOpenSheet();
  readSavedSettings();
  startBeforeBook();
}

void AppModel::installBook(std::optional<GlobalState> stored, std::unique_ptr<PreparedListing> prepared) {
  if (!loading_) return;
  loading_ = false;
  startWithBook(std::move(stored), std::move(prepared));
}

std::optional<CalendarDate> AppModel::todayOverrideIn(const UserDefaults& defaults) {
  const auto text = defaults.string(todayKey);
  if (!text) return std::nullopt;
  try {
    return CalendarDate::parsing(*text);
  } catch (const CoreError&) {
    return std::nullopt;
  }
}

AppModel::~AppModel() {
  // Timers and observers go with their handles; the services' callbacks hold the
  // model weakly and find it gone.
  clockObservers_.clear();
  notificationTask_.cancel();
  passingWatch_.reset();
}

void AppModel::startBeforeBook() {
  // First, so that every later observer of the day reads the new one.
  observeToday();
  // Launch overrides: the setters' follow-ups run even when the value stays as it was.
  if (defaults_.string(todayKey)) setTodayOverride(todayOverrideIn(defaults_));
  if (const auto text = defaults_.string(screenKey)) {
    if (const auto screen = screenFromRawText(*text)) setScreen(*screen);
  }

  // The demonstration week; nothing else of the fixtures is kept.
  if (bundle_) setWeeklyAgenda(DemoData::load(*bundle_).weeklyAgenda);
  setAgendaAccess(calendar_.access());
}

void AppModel::startWithBook(std::optional<GlobalState> stored, std::unique_ptr<PreparedListing> prepared) {
  // First, so that the views made before the book are told of its listing too.
  startReminders();
  // The stored state; an empty book leaves the empty state (revision 0).
  if (prepared) {
    // Worked out for this very state: taken as the first build when made for this
    // day and minute (an appointment of today may have passed since another). It
    // goes in first, under the revision the state takes below, so that the views
    // told of the new state read it rather than work it out again.
    if (listingMomentAt(clock_.now(), todayOverride_) == prepared->moment) {
      kept_->listing = std::move(prepared->keeper);
      const std::int64_t builds = listingCache_ ? listingCache_->builds + 1 : 1;
      installListing(std::move(prepared->listing), prepared->moment.today, builds);
      listingCache_->revision = stateRevision_ + 1;
    }
    // Its occurrences read already: the derived record's first build reads only what changed.
    kept_->derived = std::move(prepared->derived);
    setState(std::move(prepared->state));
  } else if (stored) {
    setState(stored->migrated());
  }

  const QPointer<AppModel> self(this);
  // A change of the store may be a change of the permission too.
  calendar_.setOnChange([self] {
    if (AppModel* model = self.data()) {
      model->setAgendaAccess(model->calendar_.access());
      model->refreshFromCalendars();
    }
  });
  connect(&activity_, &AppActivity::activated, this, &AppModel::refreshFromCalendars);
  refreshFromCalendars();
  CategoryStyles::shared().update(state_.categories);

  connect(&activity_, &AppActivity::activated, this, &AppModel::scheduleNotificationRefresh);
  // A new day and a new zone bring new calendar events as well as new reminders.
  for (const Clock::Event event : {Clock::Event::dayChanged, Clock::Event::timeZoneChanged}) {
    clockObservers_.push_back(clock_.observe(event, [self] {
      if (!self) return;
      self->refreshFromCalendars();
      self->scheduleNotificationRefresh();
    }));
  }
  scheduleNotificationRefresh();

  wireSyncDriver();
  // The recovery reminders of an earlier form of backup that this computer left.
  if (cloud_.leftTheVault()) removeRecoveryReminders();
  cloud_.start(activity_);
  presence_.start(activity_);
  // With backup on, the account is read again once the model exists; the start does not wait.
  if (syncStatus_.phase() == SyncStatus::Phase::on) {
    main_.post([self] {
      if (self) self->refreshBackupAccount();
    });
  }
}

void AppModel::wireSyncDriver() {
  const QPointer<AppModel> self(this);
  auto& callbacks = cloud_.callbacks();
  callbacks.currentState = [self]() -> GlobalState {
    if (const AppModel* model = self.data()) return model->state();
    return {};
  };
  callbacks.receive = [self](const GlobalState& received) {
    if (self) self->receiveState(received);
  };
  callbacks.putBack = [self](const std::set<std::string>& keys, const GlobalState& held) {
    if (self) self->putBackDeletions(keys, held);
  };
  callbacks.onDevices = [self] {
    if (self) self->scheduleNotificationRefresh();
  };
  Clock* clock = &clock_;  // the clock outlives the driver's callbacks
  callbacks.currentDay = [self, clock] {
    return self ? self->today() : calendarDateOf(clock->now(), Calendar::current());
  };
  wireSharing();
}

void AppModel::refreshFromCalendars() {
  publish(calendarsRevision_, calendarsRevision_ + 1, &AppModel::calendarsRevisionChanged);
  followBookings();
  reloadVisibleEvents();
  announcePresumedDone();
}

}  // namespace sorrelby
