// The planning of the reminders from the model: when it runs (a quiet time after
// each change, one plan at a time, in the order asked), whether this computer
// reminds at all, the planner's input and settings, and what a click opens.
//
// A refresh reads the permission before anything else, also with nothing to plan:
// requests left pending by an earlier run (the centre keeps them across runs) are
// then withdrawn by an empty plan as soon as the permission is known to be granted.
// The permission prompt itself still comes only with requests to post.

#include <algorithm>
#include <memory>
#include <utility>

#include <QPointer>

#include "Sorrelby/formatting/Calendar.h"
#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/model/KeptWork.h"
#include "Sorrelby/formatting/ContactName.h"
#include "Sorrelby/services/NotificationService.h"
#include "Sorrelby/store/StateStore.h"
#include "Sorrelby/sync/SyncStatus.h"
#include "core/notifications/NotificationPlanner.h"
#include "core/notifications/Opening.h"
#include "core/notifications/PlannerThing.h"
#include "core/sync/ReminderDevice.h"
#include "core/text/Text.h"
#include "core/values/CoreError.h"
#include "core/values/JSONCoding.h"
#include "platform/time/Clock.h"

namespace sorrelby {
namespace {

// The quiet time after a change before the reminders are planned.
constexpr double refreshDelaySeconds = 0.5;

using Authorization = NotificationService::Authorization;
using Requests = std::vector<NotificationPlanner::Request>;

// Hands the plan to the service when the permission is granted.
void post(const QPointer<AppModel>& self, NotificationService& service, Authorization authorization,
          Requests requests, std::stop_token stop, std::function<void()> done) {
  AppModel* model = self.data();
  if (model == nullptr || authorization != Authorization::granted) return done();
  service.reconcile(
      std::move(requests),
      [self](const NotificationPlanner::Request& request) {
        const AppModel* alive = self.data();
        return alive != nullptr ? alive->notificationText(request) : NotificationService::Texts{};
      },
      std::move(stop), std::move(done));
}

}  // namespace

void AppModel::scheduleNotificationRefresh() {
  // The reminders are planned from the book: none before it is read.
  if (loading_) return;
  NotificationTask previous = notificationTask_;
  previous.cancel();
  const QPointer<AppModel> self(this);
  notificationTask_ = NotificationTask::start(
      clock_, refreshDelaySeconds, std::move(previous), [self](std::stop_token stop, std::function<void()> done) {
        AppModel* model = self.data();
        if (model == nullptr) return done();
        model->refreshNotifications(std::move(stop), std::move(done));
      });
}

void AppModel::refreshNotifications(std::stop_token stop, std::function<void()> done) {
  if (todayOverride_) return done();
  const bool notifies =
      hasSeveralDevices() ? reminderDeviceId() == stateStore_.deviceId() : notificationsEnabled_;
  if (!notifies) {
    notifications_.center().removeAllPending();
    return done();
  }
  NotificationPlanner::Input input = notificationInput(currentLocalDateTime());
  Requests requests = NotificationPlanner::plan(input).requests;
  kept_->notificationInput = std::move(input);  // its buffers serve the next refresh

  const QPointer<AppModel> self(this);
  // The service outlives the model; it is reached only while the model is alive.
  NotificationService* service = &notifications_;
  service->refreshAuthorization([self, service, requests = std::move(requests), stop = std::move(stop),
                                 done = std::move(done)](Authorization authorization) mutable {
    AppModel* model = self.data();
    if (model == nullptr) return done();
    if (requests.empty() && authorization != Authorization::granted) return done();
    if (authorization != Authorization::notDetermined) {
      return post(self, *service, authorization, std::move(requests), std::move(stop), std::move(done));
    }
    // Asked once, with something to post; the answer itself is not trusted: the
    // permission is read again and decides.
    service->center().requestAuthorization(
        [self, service, requests = std::move(requests), stop = std::move(stop), done = std::move(done)](bool) mutable {
          AppModel* asked = self.data();
          if (asked == nullptr) return done();
          service->refreshAuthorization(
              [self, service, requests = std::move(requests), stop = std::move(stop),
               done = std::move(done)](Authorization now) mutable {
                post(self, *service, now, std::move(requests), std::move(stop), std::move(done));
              });
        });
  });
}

std::string AppModel::reminderDeviceId() const {
  std::optional<std::vector<ReminderDevice::Member>> members;
  if (syncStatus_.phase() == SyncStatus::Phase::on) {
    if (const auto devices = syncStatus_.devices()) {
      members.emplace();
      for (const AccountDevice& device : *devices) {
        members->push_back({.id = device.id, .platform = device.platform, .createdAt = device.createdAt});
      }
    }
  }
  std::optional<std::string> chosen;
  if (const auto* row = state_.settings.lookup(ReminderDevice::settingKey)) chosen = row->value;
  return ReminderDevice::sender(chosen, members, stateStore_.deviceId());
}

NotificationPlanner::Input AppModel::notificationInput(LocalDateTime now) {
  // Written over the input of the last refresh, when the model keeps one: its things
  // and profiles are refilled in place and their texts keep their buffers.
  NotificationPlanner::Input input = std::exchange(kept_->notificationInput, {});
  input.now = now;
  const Listing& current = listing();
  input.things.resize(current.entries.size());
  // Each thing's occurrences read in place off the state's index, none copied.
  std::vector<const Occurrence*> occurrences;
  for (std::size_t i = 0; i < current.entries.size(); ++i) {
    const Entry& entry = current.entries[i];
    occurrences.clear();
    for (const Occurrence& occurrence : state_.occurrenceRangeOf(entry.tracker.id)) occurrences.push_back(&occurrence);
    NotificationPlanner::refill(input.things[i], entry.tracker, entry.cycle,
                                std::span<const Occurrence* const>(occurrences), announcedDone_);
  }

  // In contact order (only the first profile of an id counts, so the order decides
  // between two contacts of one id); each name is lower-cased once.
  struct Keyed {
    std::string key;
    const Contact* contact;
  };
  std::vector<Keyed> contacts;
  const std::string locale = formattingLocale().getName();
  for (const auto& [rowId, row] : state_.contacts) {
    if (row.value.notifyMode) contacts.push_back({Text::lowercased(displayName(row.value), locale), &row.value});
  }
  std::stable_sort(contacts.begin(), contacts.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  input.profiles.resize(contacts.size());
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    input.profiles[i].id = contacts[i].contact->id;
    input.profiles[i].notifyMode = *contacts[i].contact->notifyMode;
  }

  input.settings = notificationSettings();
  input.limits = NotificationPlanner::Limits::defaults();
  return input;
}

template <class T>
std::optional<T> AppModel::decodedSetting(std::string_view key) const {
  const auto* row = state_.settings.lookup(key);
  if (row == nullptr) return std::nullopt;
  try {
    T value{};
    fromJSON(JSONValue::parse(row->value), value);
    return value;
  } catch (const DecodingError&) {
    return std::nullopt;
  } catch (const CoreError&) {
    return std::nullopt;
  }
}

template std::optional<std::string> AppModel::decodedSetting<std::string>(std::string_view key) const;
template std::optional<NotificationPlanner::Digest> AppModel::decodedSetting<NotificationPlanner::Digest>(
    std::string_view key) const;
template std::optional<NotificationPlanner::AppointmentReminders>
AppModel::decodedSetting<NotificationPlanner::AppointmentReminders>(std::string_view key) const;

NotificationPlanner::Settings AppModel::notificationSettings() const {
  NotificationPlanner::Settings settings = NotificationPlanner::Settings::defaults();
  if (auto time = decodedSetting<std::string>("reminder_time")) settings.reminderTime = std::move(*time);
  if (auto digest = decodedSetting<NotificationPlanner::Digest>("digest")) settings.digest = std::move(*digest);
  if (auto reminders = decodedSetting<NotificationPlanner::AppointmentReminders>("appointment_reminders")) {
    settings.appointmentReminders = std::move(*reminders);
  }
  try {
    return NotificationPlanner::Settings::validate(std::move(settings));
  } catch (const CoreError&) {
    return NotificationPlanner::Settings::defaults();
  }
}

void AppModel::openFromNotification(const std::vector<std::string>& trackerIds,
                                    std::optional<NotificationPlanner::Kind> kind) {
  emit activationRequested();
  const std::optional<Entry> found = trackerIds.size() == 1 ? entry(trackerIds.front()) : std::nullopt;
  if (!found) return setScreen(Screen::todo);
  // An absent kind opens the card, as a reminder's does.
  const Opening opening =
      hasOpenSheet() ? Opening::list
                     : openingForNotification(trackerIds, kind.value_or(NotificationPlanner::Kind::reminder),
                                              found->cycle.presumedDone, true);
  const std::string& id = found->tracker.id;
  switch (opening) {
    case Opening::list:
      setScreen(Screen::todo);
      break;
    case Opening::presumedDone:
      setSelectedTrackerId(id);
      askThingQuestion(ThingQuestion::presumedDone);
      break;
    case Opening::questions:
      setSelectedTrackerId(id);
      askThingQuestion(std::nullopt);
      break;
    case Opening::card: {
      setScreen(Screen::agenda);
      setChosenTrackerId(id);
      for (const PanelView view : panelViewsListing(id)) {
        if (view == PanelView::done) continue;
        if (view != panelView_) setPanelView(view);
        break;
      }
      break;
    }
  }
}

LocalDateTime AppModel::currentLocalDateTime() const {
  const Instant moment = clock_.now();
  const Calendar& calendar = Calendar::current();
  return LocalDateTime(calendarDateOf(moment, calendar), wallTimeOf(moment, calendar).minutes);
}

void AppModel::startReminders() {
  const QPointer<AppModel> self(this);
  notifications_.setOnOpen(
      [self](const std::vector<std::string>& trackerIds, std::optional<NotificationPlanner::Kind> kind) {
        if (AppModel* model = self.data()) model->openFromNotification(trackerIds, kind);
      });
  connect(this, &AppModel::stateChanged, this, &AppModel::listingChanged);
  connect(this, &AppModel::todayOverrideChanged, this, &AppModel::listingChanged);
  connect(this, &AppModel::passingRevisionChanged, this, &AppModel::listingChanged);
  listingDayObserver_ = clock_.observe(Clock::Event::dayChanged, [self] {
    if (AppModel* model = self.data()) emit model->listingChanged();
  });
}

}  // namespace sorrelby
