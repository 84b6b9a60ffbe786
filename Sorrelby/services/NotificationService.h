#pragma once
// The one place where the program talks to the desktop's notification centre: it
// keeps the pending reminders in line with the plan, knows the user's permission,
// and hands a click on a notification back to the app model. Created by the app
// model's services at start and kept for the whole run. Main thread only.
//
// On creation it becomes the centre's handler of clicks; each click is read (the
// "trackerIds" and "kind" the notification carries) and handed to `onOpen` on a
// later turn of the main thread, after which the centre is told that the click was
// dealt with.
//
// The permission starts as not determined and changes only through
// refreshAuthorization. A reconcile reads the pending requests once, withdraws in
// one call those no longer planned (the call is made even with nothing to
// withdraw), then adds the planned requests one at a time, each awaited, skipping
// those whose stored fingerprint matches. Both are asynchronous: they answer
// through their completion, once, on a later turn of the main thread.
//
// On this desktop the notification server always shows a notification, also while
// the program is in front, and no settings page of the program's notifications
// exists: there is no will-present answer and no settings link.

#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>

#include "Sorrelby/services/NotificationTexts.h"
#include "core/notifications/PlannerValues.h"
#include "platform/notifications/NotificationCenter.h"

namespace sorrelby {

class MainExecutor;

class NotificationService final : public QObject {
  Q_OBJECT

 public:
  // The user's permission to be notified. Raw texts: the case names.
  enum class Authorization { notDetermined, denied, granted };
  // Called for a click: the tracker ids the notification names (empty when it names
  // none) and its kind (none when it carries no known kind).
  using OpenHandler =
      std::function<void(const std::vector<std::string>& trackerIds, std::optional<NotificationPlanner::Kind> kind)>;

  // What the user reads of one planned request.
  using Texts = NotificationTexts;
  using TextProvider = std::function<Texts(const NotificationPlanner::Request& request)>;

  // Every reference must outlive the service.
  NotificationService(NotificationCenter& center, MainExecutor& main, QObject* parent = nullptr);
  // Stops taking the centre's clicks.
  ~NotificationService() override;
  NotificationService(const NotificationService&) = delete;
  NotificationService& operator=(const NotificationService&) = delete;

  NotificationCenter& center() noexcept { return center_; }
  Authorization authorization() const noexcept { return authorization_; }

  // The handler of clicks from now on; an empty one leaves clicks unanswered but
  // still completed.
  void setOnOpen(OpenHandler onOpen) { onOpen_ = std::move(onOpen); }

  // Asks the centre for the permission, stores it and answers it.
  void refreshAuthorization(std::function<void(Authorization authorization)> done);

  // Brings the pending requests in line with the plan (`requests` in plan order):
  // one read of the pending list (an identifier met twice keeps its first entry),
  // one removal of the identifiers not planned, then each planned request whose
  // fingerprint differs from the stored one (or that has none stored, or a stored
  // one that is not a text) is added, replacing the pending one under its key. A
  // refused addition is passed over. `stop` is checked before each addition: once
  // it is requested nothing more is added. `done` is called at the end, also after
  // a stop. Called only while the permission is granted.
  void reconcile(std::vector<NotificationPlanner::Request> requests, TextProvider texts, std::stop_token stop,
                 std::function<void()> done);

  // The fire time (LocalDateTime's text), the title (empty when none), the body and
  // the tracker ids joined by ",", joined by "|". The kind and the thread are not part of it.
  static std::string fingerprint(const NotificationPlanner::Request& request, const Texts& texts);
  // The request as the centre posts it: the planned key as identifier, the thread of
  // the profile (else "all"), the default sound, "fingerprint", "trackerIds" and
  // "kind" in the user info, and a trigger at the fire time's wall-clock minute.
  static NotificationCenter::Request systemRequest(const NotificationPlanner::Request& request, const Texts& texts);

  // The status as the service counts it: notDetermined and denied as they are,
  // every other status (authorized, provisional, ephemeral) granted.
  static Authorization authorizationOf(NotificationCenter::AuthorizationStatus status) noexcept;

 private:
  void open(const NotificationCenter::Response& response, std::function<void()> completion);

  NotificationCenter& center_;
  MainExecutor& main_;
  Authorization authorization_ = Authorization::notDetermined;
  OpenHandler onOpen_;
};

std::string_view rawText(NotificationService::Authorization authorization) noexcept;

}  // namespace sorrelby
