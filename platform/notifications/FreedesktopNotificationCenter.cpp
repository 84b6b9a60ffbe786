#include "platform/notifications/FreedesktopNotificationCenter.h"

#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "platform/Diagnostics.h"
#include "platform/notifications/PendingRequestsFile.h"
#include "platform/time/ZoneDays.h"

namespace sorrelby {

// The receiver of the server's signals: QtDBus delivers signals to slots only. The
// signals are taken from any sender and filtered here against the name's current
// owner, learnt without waiting: QtDBus would otherwise ask the bus for the owner
// with a blocking call when the signals are connected.
class FreedesktopNotificationSignals : public QObject, protected QDBusContext {
  Q_OBJECT

 public:
  std::function<void(quint32 id, const QString& actionKey)> onActionInvoked;
  std::function<void(quint32 id)> onClosed;
  // The unique name of the server's process; empty while none is known.
  QString owner;

 public Q_SLOTS:
  void actionInvoked(uint id, const QString& actionKey) {
    if (fromOwner() && onActionInvoked) onActionInvoked(id, actionKey);
  }
  void notificationClosed(uint id, uint /*reason*/) {
    if (fromOwner() && onClosed) onClosed(id);
  }

 private:
  bool fromOwner() const { return !owner.isEmpty() && calledFromDBus() && message().service() == owner; }
};

namespace {

constexpr const char* component = "FreedesktopNotificationCenter: ";

// Minutes of the wall clock from `from` to `to`.
std::int64_t minutesBetween(LocalDateTime from, LocalDateTime to) {
  return (to.date().dayNumber() - from.date().dayNumber()) * 1440 + to.minutes() - from.minutes();
}

// Every pending request has a trigger that names a real moment (add and the file check it).
LocalDateTime momentOf(const NotificationCenter::Request& request) {
  return request.trigger.localDateTime().value_or(LocalDateTime());
}

// The errors that say no server is there to answer: the round stops and the next look
// tries again. Any other error is the server's word on one request.
bool noServer(QDBusError::ErrorType type) {
  switch (type) {
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::ServiceUnknown:
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
    case QDBusError::NoNetwork:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
      return true;
    default:
      return false;
  }
}

}  // namespace

class FreedesktopNotificationCenter::Impl {
 public:
  Impl(QDBusConnection bus, std::filesystem::path folder, Clock& clock, MainExecutor& main, Options options)
      : bus_(std::move(bus)),
        folder_(std::move(folder)),
        clock_(clock),
        main_(main),
        options_(options),
        context_(std::make_unique<FreedesktopNotificationSignals>()) {
    PendingRequestsFile::Loaded loaded = PendingRequestsFile::load(folder_, clock_.now());
    if (!loaded.problem.empty()) {
      say(std::string(component) + "the pending notifications could not be read (" + loaded.problem + ")" +
          (loaded.setAside ? ", the file was set aside as " + loaded.setAside->filename().string() : "") +
          "; starting with none");
    }
    pending_ = std::move(loaded.requests);

    if (bus_.isConnected()) {
      context_->onActionInvoked = [this](quint32 id, const QString& key) { actionInvoked(id, key); };
      context_->onClosed = [this](quint32 id) { open_.erase(id); };
      // Connected with the server's name: QtDBus passes on only the signals whose
      // sender owns that name now.
      bus_.connect(QString(), objectPath, interfaceName, "ActionInvoked", context_.get(),
                   SLOT(actionInvoked(uint, QString)));
      bus_.connect(QString(), objectPath, interfaceName, "NotificationClosed", context_.get(),
                   SLOT(notificationClosed(uint, uint)));
      // The owner now, asked without waiting; a change meanwhile wins over the answer.
      QDBusMessage owner = busMethod("GetNameOwner");
      owner << QString(serviceName);
      const std::uint64_t generation = serverGeneration_;
      call(owner, [this, generation](const QDBusPendingCall& reply) {
        const QDBusPendingReply<QString> name = reply;
        if (generation == serverGeneration_ && !name.isError()) context_->owner = name.value();
      });
      auto* watcher =
          new QDBusServiceWatcher(serviceName, bus_, QDBusServiceWatcher::WatchForOwnerChange, context_.get());
      QObject::connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, context_.get(),
                       [this](const QString&, const QString&, const QString& newOwner) { ownerChanged(newOwner); });
    }
    for (const Clock::Event event : {Clock::Event::clockChanged, Clock::Event::woke, Clock::Event::timeZoneChanged}) {
      observers_.push_back(clock_.observe(event, [this] {
        armMinute();
        look();
      }));
    }
    lookSoon();
    armMinute();
  }

  ~Impl() { *alive_ = false; }

  void authorizationStatus(std::function<void(AuthorizationStatus)> answer) {
    if (!bus_.isConnected()) {
      answerLater([answer = std::move(answer)] { answer(AuthorizationStatus::denied); });
      return;
    }
    QDBusMessage owned = busMethod("NameHasOwner");
    owned << QString(serviceName);
    call(owned, [this, answer = std::move(answer)](const QDBusPendingCall& reply) mutable {
      const QDBusPendingReply<bool> hasOwner = reply;
      if (!hasOwner.isError() && hasOwner.value()) {
        answerLater([answer = std::move(answer)] { answer(AuthorizationStatus::authorized); });
        return;
      }
      call(busMethod("ListActivatableNames"), [this, answer = std::move(answer)](const QDBusPendingCall& listed) {
        const QDBusPendingReply<QStringList> names = listed;
        const bool startable = !names.isError() && names.value().contains(QString(serviceName));
        answerLater([answer, startable] {
          answer(startable ? AuthorizationStatus::authorized : AuthorizationStatus::denied);
        });
      });
    });
  }

  // A request whose trigger is reached is no longer waiting: it is on its way to the
  // server (held here only until one takes it). It is neither listed nor withdrawn
  // by identifier, so a plan made after its moment, which no longer holds it, cannot
  // take back a reminder that came due while the program was starting or busy.
  void pendingRequests(std::function<void(std::vector<Request>)> answer) {
    const LocalDateTime now = localNow();
    std::vector<Request> waiting;
    for (const Request& request : pending_) {
      if (now < momentOf(request)) waiting.push_back(request);
    }
    answerLater([answer = std::move(answer), waiting = std::move(waiting)]() mutable { answer(std::move(waiting)); });
  }

  // The same requests as pendingRequests lists, each read only for its identifier
  // and one text of its user info.
  void pendingTexts(std::string_view key, std::function<void(std::vector<PendingText>)> answer) {
    const LocalDateTime now = localNow();
    std::vector<PendingText> waiting;
    for (const Request& request : pending_) {
      if (now < momentOf(request)) waiting.push_back(PendingText::of(request, key));
    }
    answerLater([answer = std::move(answer), waiting = std::move(waiting)]() mutable { answer(std::move(waiting)); });
  }

  void removePending(const std::vector<std::string>& identifiers) {
    const LocalDateTime now = localNow();
    const auto removed = std::erase_if(pending_, [&](const Request& request) {
      return now < momentOf(request) &&
             std::find(identifiers.begin(), identifiers.end(), request.identifier) != identifiers.end();
    });
    if (removed > 0) save();
    armMinute();
  }

  void removeAllPending() {
    if (!pending_.empty()) {
      pending_.clear();
      save();
    }
    armMinute();
  }

  void add(Request request, std::function<void(bool)> answer) {
    bool accepted = request.trigger.localDateTime().has_value();
    if (accepted) {
      const std::vector<Request> before = pending_;
      const auto same = std::find_if(pending_.begin(), pending_.end(),
                                     [&](const Request& r) { return r.identifier == request.identifier; });
      const bool reached = momentOf(request) <= localNow();
      if (same != pending_.end()) {
        *same = std::move(request);
      } else {
        pending_.push_back(std::move(request));
      }
      if (!save()) {
        pending_ = before;  // kept only when it is kept on disk too
        accepted = false;
      } else if (reached) {
        lookSoon();
      }
      armMinute();
    }
    answerLater([answer = std::move(answer), accepted] { answer(accepted); });
  }

  void setResponseHandler(ResponseHandler handler) { handler_ = std::move(handler); }

 private:
  struct Posted {
    std::string identifier;
    JSONObject userInfo;
  };

  static QDBusMessage busMethod(const char* name) {
    return QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                          name);
  }
  static QDBusMessage serverMethod(const char* name) {
    return QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName, name);
  }

  // Sends the call without waiting; `done` runs on the main thread with the answer or
  // the error (a timeout included), unless the centre is gone by then.
  void call(const QDBusMessage& message, std::function<void(const QDBusPendingCall&)> done) {
    auto* watcher = new QDBusPendingCallWatcher(
        bus_.asyncCall(message, static_cast<int>(options_.callTimeout.count())), context_.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context_.get(),
                     [done = std::move(done)](QDBusPendingCallWatcher* finished) {
                       finished->deleteLater();
                       done(*finished);
                     });
  }

  // Runs `answer` on the main thread's next turn, unless the centre is gone by then.
  void answerLater(std::function<void()> answer) {
    main_.post([alive = std::weak_ptr<bool>(alive_), answer = std::move(answer)] {
      if (auto still = alive.lock(); still && *still) answer();
    });
  }

  bool save() {
    if (const std::error_code error = PendingRequestsFile::save(folder_, pending_)) {
      say(std::string(component) + "the pending notifications could not be written, " + error.message());
      return false;
    }
    return true;
  }

  LocalDateTime localNow() const { return ZoneDays::localDateTime(clock_.now(), clock_.zone()); }

  // The next whole minute, while something is pending.
  void armMinute() {
    if (pending_.empty()) {
      minuteTimer_.cancel();
      return;
    }
    const double now = clock_.now().secondsSince1970;
    const Instant next = Instant::fromSeconds((std::floor(now / 60.0) + 1) * 60.0);
    minuteTimer_ = clock_.at(next, [this] {
      armMinute();
      look();
    });
  }

  // A look on the main thread's next turn (one, however often asked before it).
  void lookSoon() {
    if (lookSoonAsked_) return;
    lookSoonAsked_ = true;
    answerLater([this] {
      lookSoonAsked_ = false;
      look();
    });
  }

  // Drops what is too late, then posts what is reached.
  void look() {
    if (posting_) {
      lookAgain_ = true;
      return;
    }
    const LocalDateTime now = localNow();
    dropLate(now);
    auto reached = std::make_shared<std::vector<Request>>();
    for (const Request& request : pending_) {
      if (momentOf(request) <= now) reached->push_back(request);
    }
    if (reached->empty() || !bus_.isConnected()) return;
    std::stable_sort(reached->begin(), reached->end(),
                     [](const Request& a, const Request& b) { return momentOf(a) < momentOf(b); });
    posting_ = true;
    withCapabilities([this, reached](bool known) {
      if (!known) {
        endRound();
        return;
      }
      postFrom(reached, 0);
    });
  }

  void dropLate(LocalDateTime now) {
    const auto dropped = std::erase_if(pending_, [now](const Request& request) {
      return minutesBetween(momentOf(request), now) >= lateLimitMinutes;
    });
    if (dropped == 0) return;
    say(std::string(component) + std::to_string(dropped) + " notification(s) due more than 24 hours ago dropped");
    save();
    armMinute();
  }

  // Whether the current server reads markup, asked once per server.
  void withCapabilities(std::function<void(bool known)> then) {
    if (bodyMarkup_) {
      then(true);
      return;
    }
    const std::uint64_t generation = serverGeneration_;
    call(serverMethod("GetCapabilities"), [this, generation, then = std::move(then)](const QDBusPendingCall& reply) {
      const QDBusPendingReply<QStringList> capabilities = reply;
      if (capabilities.isError()) {
        failed(capabilities.error());
        then(false);
        return;
      }
      if (generation != serverGeneration_) {
        then(false);  // another server came meanwhile: ask it
        return;
      }
      bodyMarkup_ = capabilities.value().contains("body-markup");
      then(true);
    });
  }

  // Posts reached[index...] one at a time.
  void postFrom(std::shared_ptr<std::vector<Request>> reached, std::size_t index) {
    while (index < reached->size() && !stillPending((*reached)[index])) ++index;
    if (index == reached->size() || !bodyMarkup_) {  // done, or the server changed
      endRound();
      return;
    }
    const Request& request = (*reached)[index];
    quint32 replacesId = 0;
    for (const auto& [id, posted] : open_) {
      if (posted.identifier == request.identifier) replacesId = id;
    }
    QVariantMap hints;
    hints.insert("desktop-entry", QString(desktopEntry));
    hints.insert("urgency", QVariant::fromValue(static_cast<uchar>(1)));
    if (!request.defaultSound) hints.insert("suppress-sound", true);
    const Shown texts = shown(request);
    QDBusMessage notify = serverMethod("Notify");
    notify << QString(applicationName) << replacesId << QString(iconName) << QString::fromStdString(texts.summary)
           << QString::fromStdString(*bodyMarkup_ ? escapedForMarkup(texts.body) : texts.body)
           << QStringList{"default", ""} << hints << qint32(-1);
    const std::uint64_t generation = serverGeneration_;
    call(notify, [this, reached, index, generation](const QDBusPendingCall& reply) {
      const QDBusPendingReply<quint32> posted = reply;
      if (posted.isError()) {
        failed(posted.error());
        if (noServer(posted.error().type())) {
          endRound();
        } else {
          postFrom(reached, index + 1);  // stays pending for the next look
        }
        return;
      }
      reportedFailure_ = false;
      const Request& sent = (*reached)[index];
      if (generation == serverGeneration_) {
        std::erase_if(open_, [&](const auto& entry) { return entry.second.identifier == sent.identifier; });
        open_[posted.value()] = Posted{sent.identifier, sent.userInfo};
      }
      // Unless it was replaced or removed while the server was answering.
      if (std::erase_if(pending_, [&](const Request& r) { return r == sent; }) > 0) {
        save();
        armMinute();
      }
      postFrom(reached, index + 1);
    });
  }

  bool stillPending(const Request& request) const {
    return std::find(pending_.begin(), pending_.end(), request) != pending_.end();
  }

  void endRound() {
    posting_ = false;
    if (lookAgain_) {
      lookAgain_ = false;
      look();
    }
  }

  // Said once until a notification goes out again.
  void failed(const QDBusError& error) {
    if (reportedFailure_) return;
    reportedFailure_ = true;
    say(std::string(component) + "notifications wait, the server did not take them: " + error.name().toStdString());
  }

  void ownerChanged(const QString& newOwner) {
    // Another server: its own ids and capabilities; the old one's notifications are gone.
    ++serverGeneration_;
    context_->owner = newOwner;
    bodyMarkup_.reset();
    open_.clear();
    if (!newOwner.isEmpty()) lookSoon();
  }

  void actionInvoked(quint32 id, const QString& key) {
    if (key != "default") return;
    const auto posted = open_.find(id);
    if (posted == open_.end() || !handler_) return;
    const ResponseHandler handler = handler_;
    handler(Response{posted->second.identifier, posted->second.userInfo}, [] {});
  }

  QDBusConnection bus_;
  std::filesystem::path folder_;
  Clock& clock_;
  MainExecutor& main_;
  Options options_;
  std::unique_ptr<FreedesktopNotificationSignals> context_;  // calls and signals end with it
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  std::vector<Request> pending_;
  ResponseHandler handler_;
  // What this run posted to the current server and the server still shows, by its id.
  std::map<quint32, Posted> open_;
  // Whether the current server reads markup in bodies; none until it was asked.
  std::optional<bool> bodyMarkup_;
  std::uint64_t serverGeneration_ = 0;
  bool posting_ = false;
  bool lookAgain_ = false;
  bool reportedFailure_ = false;
  bool lookSoonAsked_ = false;

  Cancellable minuteTimer_;
  std::vector<Cancellable> observers_;
};

FreedesktopNotificationCenter::FreedesktopNotificationCenter(QDBusConnection bus, std::filesystem::path dataFolder,
                                                             Clock& clock, MainExecutor& main)
    : FreedesktopNotificationCenter(std::move(bus), std::move(dataFolder), clock, main, Options{}) {}

FreedesktopNotificationCenter::FreedesktopNotificationCenter(QDBusConnection bus, std::filesystem::path dataFolder,
                                                             Clock& clock, MainExecutor& main, Options options)
    : impl_(std::make_unique<Impl>(std::move(bus), std::move(dataFolder), clock, main, options)) {}

FreedesktopNotificationCenter::~FreedesktopNotificationCenter() = default;

void FreedesktopNotificationCenter::authorizationStatus(std::function<void(AuthorizationStatus)> answer) {
  impl_->authorizationStatus(std::move(answer));
}

void FreedesktopNotificationCenter::requestAuthorization(std::function<void(bool)> answer) {
  // Nothing to prompt: the answer is whether a server is there to post to.
  impl_->authorizationStatus(
      [answer = std::move(answer)](AuthorizationStatus status) { answer(status == AuthorizationStatus::authorized); });
}

void FreedesktopNotificationCenter::pendingRequests(std::function<void(std::vector<Request>)> answer) {
  impl_->pendingRequests(std::move(answer));
}

void FreedesktopNotificationCenter::pendingTexts(std::string key,
                                                 std::function<void(std::vector<PendingText>)> answer) {
  impl_->pendingTexts(key, std::move(answer));
}

void FreedesktopNotificationCenter::removePending(const std::vector<std::string>& identifiers) {
  impl_->removePending(identifiers);
}

void FreedesktopNotificationCenter::removeAllPending() { impl_->removeAllPending(); }

void FreedesktopNotificationCenter::add(Request request, std::function<void(bool)> answer) {
  impl_->add(std::move(request), std::move(answer));
}

void FreedesktopNotificationCenter::setResponseHandler(ResponseHandler handler) {
  impl_->setResponseHandler(std::move(handler));
}

FreedesktopNotificationCenter::Shown FreedesktopNotificationCenter::shown(const Request& request) {
  const auto blank = [](std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; };
  if (!blank(request.title)) return {.summary = request.title, .body = request.body};
  std::string_view text = request.body;
  // Leading blank lines are no title.
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    if (!blank(line)) break;
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  const auto end = text.find('\n');
  std::string_view summary = text.substr(0, end);
  if (summary.ends_with('\r')) summary.remove_suffix(1);
  const std::string_view rest = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  return {.summary = std::string(summary), .body = std::string(rest)};
}

std::string FreedesktopNotificationCenter::escapedForMarkup(std::string_view body) {
  std::string escaped;
  escaped.reserve(body.size());
  for (const char c : body) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace sorrelby

#include "FreedesktopNotificationCenter.moc"
