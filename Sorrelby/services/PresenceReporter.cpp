#include "Sorrelby/services/PresenceReporter.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <exception>
#include <utility>

#include "Sorrelby/resources/Domains.h"
#include "Sorrelby/resources/ResourceFault.h"
#include "Sorrelby/services/AppVersion.h"
#include "core/cloud/AccountBodies.h"
#include "core/cloud/CloudClient.h"
#include "core/cloud/Presence.h"
#include "core/values/CoreError.h"
#include "platform/activity/AppActivity.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"
#include "platform/time/MainExecutor.h"
#include "platform/time/ZoneDays.h"

namespace sorrelby {

namespace {

bool storedEnabled(const UserDefaults& defaults) {
  if (!defaults.value(PresenceReporter::enabledKey)) return true;
  return defaults.boolValue(PresenceReporter::enabledKey).value_or(false);
}

std::string newCounter() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toStdString(); }

}  // namespace

PresenceReporter::PresenceReporter(UserDefaults& defaults, Clock& clock, MainExecutor& main,
                                   std::shared_ptr<HttpTransport> session, const Domains& domains, QObject* parent)
    : QObject(parent),
      isEnabled_(storedEnabled(defaults)),
      defaults_(defaults),
      clock_(clock),
      main_(main),
      session_(std::move(session)) {
  auto address = serviceAddress(domains.hosts.api);
  if (!address) {
    stopForFault("PresenceReporter",
                 ResourceFault(resourceFile("domains"), "the api host \"" + domains.hosts.api +
                                                            "\" forms no address"));
  }
  baseURL_ = std::move(*address);
  hasService_ = domains.hasService();
}

PresenceReporter::~PresenceReporter() = default;

void PresenceReporter::setEnabled(bool value) {
  if (value != isEnabled_) {
    isEnabled_ = value;
    emit isEnabledChanged();
  }
  defaults_.set(enabledKey, isEnabled_);
  check();
}

void PresenceReporter::start(AppActivity& activity) {
  connect(&activity, &AppActivity::activated, this, &PresenceReporter::check, Qt::UniqueConnection);
  check();
}

void PresenceReporter::check() {
  const CalendarDate today(ZoneDays::dayNumber(clock_.now(), clock_.zone()));
  const Presence::State state{defaults_.string(counterKey), storedDay(sinceKey), storedDay(sentDayKey), isEnabled_};
  const Presence::Decision decision = Presence::decision(state, today);
  if (decision.forget) {
    defaults_.remove(counterKey);
    defaults_.remove(sinceKey);
  }
  // No service set: nowhere to report to, and no request to a name that never resolves.
  if (!decision.send || sending_ || !hasService_) return;

  const PresenceReport report{decision.renew ? newCounter() : *state.counter, platformName, appVersion(),
                              decision.fresh};
  sending_ = true;
  worker_ = std::jthread([client = CloudClient(baseURL_, session_), report, main = &main_,
                          self = QPointer<PresenceReporter>(this), renew = decision.renew,
                          today](std::stop_token stop) {
    bool delivered = false;
    try {
      client.reportPresence(report, stop);
      delivered = true;
    } catch (const std::exception&) {
      // Any failure: nothing is kept, and the next check tries again.
    }
    main->post([self, delivered, counter = report.counter, renew, today] {
      if (self) self->finish(delivered, counter, renew, today);
    });
  });
}

void PresenceReporter::finish(bool delivered, const std::string& counter, bool newCounter, CalendarDate day) {
  sending_ = false;
  if (!delivered || !isEnabled_) return;
  if (newCounter) {
    defaults_.set(counterKey, counter);
    defaults_.set(sinceKey, day.description());
  }
  defaults_.set(sentDayKey, day.description());
}

std::optional<CalendarDate> PresenceReporter::storedDay(const char* key) const {
  const auto text = defaults_.string(key);
  if (!text) return std::nullopt;
  try {
    return CalendarDate::parsing(*text);
  } catch (const CoreError&) {
    return std::nullopt;
  }
}

std::string PresenceReporter::appVersion() { return appVersionText; }

void PresenceReporter::setService(const Domains& domains) {
  auto address = serviceAddress(domains.hosts.api);
  if (!address) return;
  baseURL_ = std::move(*address);
  hasService_ = domains.hasService();
  check();
}

std::optional<std::string> PresenceReporter::serviceAddress(std::string_view apiHost) {
  std::string address = Domains::address(apiHost);
  const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()) {
    return std::nullopt;
  }
  return address;
}

}  // namespace sorrelby
