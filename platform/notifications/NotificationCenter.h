#pragma once
// The desktop's notification centre as the reminders use it: the pending requests,
// each waiting for a moment of the wall clock; the user's permission; and the click
// on a posted notification. Used on the main thread only. Every answer is given
// exactly once, on the main thread, after the call that asked for it has returned
// (answers still due when the centre is destroyed are dropped).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/values/JSONValue.h"
#include "core/values/LocalDateTime.h"

namespace sorrelby {

class NotificationCenter {
 public:
  // The user's permission to notify. Every status but notDetermined and denied lets
  // the program post.
  enum class AuthorizationStatus { notDetermined, denied, authorized, provisional, ephemeral };

  // A calendar-date trigger: a moment of the wall clock without a zone, reached in
  // whatever zone the computer is in when it comes. It does not repeat.
  struct Trigger {
    std::int64_t year = 1970;
    std::int64_t month = 1;
    std::int64_t day = 1;
    std::int64_t hour = 0;
    std::int64_t minute = 0;

    // The trigger of a wall-clock moment: hour = minutes / 60, minute = the rest.
    static Trigger at(LocalDateTime moment);
    // The moment, or none when the fields name no real day (month 1...12, a day of
    // that month) or no time of day (hour 0...23, minute 0...59).
    std::optional<LocalDateTime> localDateTime() const;

    friend bool operator==(const Trigger&, const Trigger&) = default;
  };

  // One notification waiting for its trigger. Its identifier is unique among the
  // pending requests: adding one whose identifier is pending replaces that one.
  struct Request {
    std::string identifier{};
    std::string title{};
    std::string body{};
    std::string threadIdentifier{};
    // With the default sound of the notification server; false asks for silence.
    bool defaultSound = true;
    // Handed back with a click as it was given, whatever the kinds of its values.
    JSONObject userInfo{};
    Trigger trigger{};

    friend bool operator==(const Request&, const Request&) = default;
  };

  // A click on a posted notification.
  struct Response {
    std::string identifier{};
    JSONObject userInfo{};

    friend bool operator==(const Response&, const Response&) = default;
  };

  // A pending request as a reconcile reads it: its identifier and the text its user
  // info holds under one key (none when the key is missing or holds no text).
  struct PendingText {
    std::string identifier{};
    std::optional<std::string> text{};

    // The identifier and the text under `key` of one request.
    static PendingText of(const Request& request, std::string_view key);

    friend bool operator==(const PendingText&, const PendingText&) = default;
  };
  // Called on the main thread for each click; the handler calls `completion` once
  // when it has dealt with the click.
  using ResponseHandler = std::function<void(const Response& response, std::function<void()> completion)>;

  virtual ~NotificationCenter() = default;

  virtual void authorizationStatus(std::function<void(AuthorizationStatus status)> answer) = 0;
  // Asks for the permission to show alerts with sound; answers whether it is given.
  virtual void requestAuthorization(std::function<void(bool granted)> answer) = 0;
  // The pending requests in their order, as they were when asked. A request whose
  // trigger is reached is being delivered: it is no longer pending.
  virtual void pendingRequests(std::function<void(std::vector<Request> requests)> answer) = 0;
  // The same list, as it was when asked, each request read as PendingText::of(request,
  // key): what a caller that compares only one stored text needs, without a copy of
  // every request.
  virtual void pendingTexts(std::string key, std::function<void(std::vector<PendingText> texts)> answer) = 0;
  // Removes the pending requests with these identifiers; unknown ones (and those
  // being delivered) are passed over.
  virtual void removePending(const std::vector<std::string>& identifiers) = 0;
  virtual void removeAllPending() = 0;
  // Adds one request (or replaces the pending one with its identifier, in its place);
  // answers whether the centre accepted it. A refused request changes nothing.
  virtual void add(Request request, std::function<void(bool accepted)> answer) = 0;
  // The handler of the clicks from now on; an empty one drops them.
  virtual void setResponseHandler(ResponseHandler handler) = 0;
};

// The case's own name: "notDetermined", "denied", "authorized", "provisional", "ephemeral".
std::string_view rawText(NotificationCenter::AuthorizationStatus status) noexcept;

// JSON forms: a trigger as {"year", "month", "day", "hour", "minute"}; a request as
// {"identifier", "title", "body", "threadIdentifier", "defaultSound", "userInfo",
// "trigger"}, every key required. Reading throws DecodingError; it does not check
// that the trigger names a real moment.
JSONValue toJSON(const NotificationCenter::Trigger& trigger);
void fromJSON(const JSONValue& json, NotificationCenter::Trigger& out);
JSONValue toJSON(const NotificationCenter::Request& request);
void fromJSON(const JSONValue& json, NotificationCenter::Request& out);

}  // namespace sorrelby
