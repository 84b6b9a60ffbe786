#pragma once
// The notification centre on a Linux desktop: the program keeps its pending requests
// itself and posts each one to the desktop's notification server
// ("org.freedesktop.Notifications" on the session bus) when its trigger is reached.
//
// - The pending requests live in "notifications.json" of the data folder (whose lock
//   the caller holds), rewritten at every change (PendingRequestsFile). A file that
//   cannot be read is set aside and the centre starts empty.
// - A trigger is reached when the wall-clock minute of the clock's current zone is at
//   or past it. The centre looks at every whole minute while something is pending, at
//   start, after the clock was set, the zone changed or the computer woke, and when a
//   server appears on the bus. A request reached more than 24 hours ago (the program
//   was not running, the computer slept) is dropped instead: the plan holds newer
//   reminders for the same things.
// - Reached requests are posted one at a time in trigger order and leave the pending
//   list once the server has accepted them; a failed or unanswered call leaves them
//   for the next look. A crash between the server's answer and the file write posts
//   one twice at worst, never loses it.
// - A reached request is no longer waiting for its trigger, only for a server: it
//   is not listed among the pending requests and removePending leaves it, so a plan
//   made after its moment (which no longer holds it) cannot take it back. Only
//   removeAllPending (the reminders switched off) withdraws it too.
// - Notify("Sorrelby", replaces_id, "sorrelby", title, body, ["default", ""],
//   {"desktop-entry": "sorrelby", "urgency": byte 1}, -1). replaces_id is the server's
//   id of the notification with the same identifier that this run posted and that is
//   still open, else 0. When the server lists "body-markup" (asked once per server)
//   the body's &, < and > are escaped, so user text cannot add markup or links.
// - A click is the server's ActionInvoked(id, "default") for an id this run posted,
//   from the current owner of the server's name only; the handler gets the identifier
//   and user info of that notification (its completion has nothing to tell the server).
// - Permission: authorized when a server owns the name or the bus can start one,
//   denied otherwise (also without a session bus). There is no prompt to show.
//
// No call blocks on the notification server: every call is asynchronous, with
// Options::callTimeout. (Construction asks the bus itself once, synchronously, who
// owns the server's name, as QtDBus does for a signal connected by that name.)
// Create and use it on the main thread, once a QCoreApplication exists.

#include <QDBusConnection>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/notifications/NotificationCenter.h"
#include "platform/time/Clock.h"
#include "platform/time/MainExecutor.h"

namespace sorrelby {

class FreedesktopNotificationCenter final : public NotificationCenter {
 public:
  static constexpr const char* serviceName = "org.freedesktop.Notifications";
  static constexpr const char* objectPath = "/org/freedesktop/Notifications";
  static constexpr const char* interfaceName = "org.freedesktop.Notifications";
  static constexpr const char* applicationName = "Sorrelby";
  // The icon's name and the desktop file the program installs ("sorrelby.desktop").
  static constexpr const char* iconName = "sorrelby";
  static constexpr const char* desktopEntry = "sorrelby";
  // How late a request may be posted, in minutes of the wall clock.
  static constexpr std::int64_t lateLimitMinutes = 24 * 60;

  struct Options {
    // How long a call to the bus or the server waits for its answer.
    std::chrono::milliseconds callTimeout{10'000};
  };

  FreedesktopNotificationCenter(QDBusConnection bus, std::filesystem::path dataFolder, Clock& clock,
                                MainExecutor& main);
  FreedesktopNotificationCenter(QDBusConnection bus, std::filesystem::path dataFolder, Clock& clock,
                                MainExecutor& main, Options options);
  ~FreedesktopNotificationCenter() override;
  FreedesktopNotificationCenter(const FreedesktopNotificationCenter&) = delete;
  FreedesktopNotificationCenter& operator=(const FreedesktopNotificationCenter&) = delete;

  void authorizationStatus(std::function<void(AuthorizationStatus status)> answer) override;
  void requestAuthorization(std::function<void(bool granted)> answer) override;
  void pendingRequests(std::function<void(std::vector<Request> requests)> answer) override;
  void pendingTexts(std::string key, std::function<void(std::vector<PendingText> texts)> answer) override;
  void removePending(const std::vector<std::string>& identifiers) override;
  void removeAllPending() override;
  void add(Request request, std::function<void(bool accepted)> answer) override;
  void setResponseHandler(ResponseHandler handler) override;

  // The body as it goes to a server that reads markup: &, < and > as entities.
  static std::string escapedForMarkup(std::string_view body);

  // The summary and body a request is shown with. Servers draw the summary as the
  // notification's title and many show nothing else at first: a request with a title
  // keeps it as the summary; one without has its text's first line as the summary
  // and the lines after it as the body.
  struct Shown {
    std::string summary;
    std::string body;
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  static Shown shown(const Request& request);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sorrelby
