#pragma once
// The one place where the program talks to the desktop's notification centre: it
// keeps the pending reminders in line with the plan, knows the user's permission,
// and hands a click on a notification back to the app model. Created by the app
// model's services at start and kept for the whole run. Main thread only.
//
// This is the service's first form: the permission as first known (not
// determined) and the clicks. On creation it becomes the centre's handler of
// clicks; each click is read (the "trackerIds" and "kind" the notification
// carries) and handed to `onOpen` on a later turn of the main thread, after which
// the centre is told that the click was dealt with.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>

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
