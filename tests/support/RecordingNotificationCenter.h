#pragma once
// A notification centre for tests of the services: it records every call in order
// with its arguments, keeps the pending list in memory, and answers as the test sets
// it up (permission, a refused addition, answers held back until released), and it
// plays clicks on notifications. Answers go through the MainExecutor it is given, so
// none comes from inside the call that asked for it.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/notifications/NotificationCenter.h"
#include "platform/time/MainExecutor.h"

namespace sorrelby {

class RecordingNotificationCenter final : public NotificationCenter {
 public:
  struct Call {
    enum class Kind {
      authorizationStatus,
      requestAuthorization,
      pendingRequests,
      pendingTexts,
      removePending,
      removeAllPending,
      add,
      setResponseHandler,
    };
    Kind kind = Kind::authorizationStatus;
    std::vector<std::string> identifiers{};  // removePending's; pendingTexts' key alone
    std::optional<Request> request{};        // add's

    // "add <identifier>", "removePending <id>,<id>", "pendingTexts <key>", or the
    // kind's name alone.
    std::string text() const;
    friend bool operator==(const Call&, const Call&) = default;
  };

  // What a click left: whether a handler got it, and how often it called its completion.
  struct Click {
    bool handled = false;
    int completions = 0;
  };

  explicit RecordingNotificationCenter(MainExecutor& main);

  void authorizationStatus(std::function<void(AuthorizationStatus status)> answer) override;
  void requestAuthorization(std::function<void(bool granted)> answer) override;
  void pendingRequests(std::function<void(std::vector<Request> requests)> answer) override;
  void pendingTexts(std::string key, std::function<void(std::vector<PendingText> texts)> answer) override;
  void removePending(const std::vector<std::string>& identifiers) override;
  void removeAllPending() override;
  void add(Request request, std::function<void(bool accepted)> answer) override;
  void setResponseHandler(ResponseHandler handler) override;

  const std::vector<Call>& calls() const { return calls_; }
  // Call::text of each call, in order.
  std::vector<std::string> callTexts() const;
  void clearCalls() { calls_.clear(); }

  // The pending list as the calls left it (in order; an addition replaces its
  // identifier in place).
  const std::vector<Request>& pending() const { return pending_; }
  void setPending(std::vector<Request> requests) { pending_ = std::move(requests); }

  // The status answered (notDetermined at first).
  void setStatus(AuthorizationStatus status) { status_ = status; }
  AuthorizationStatus status() const { return status_; }
  // What requestAuthorization answers and the status it leaves (at first: true, authorized).
  void answerAuthorizationRequestWith(bool granted, AuthorizationStatus statusAfter);
  // The next addition is answered false and changes nothing.
  void refuseNextAdd() { refuseNextAdd_ = true; }

  // While held, answers wait in the order of their calls until the test releases them.
  void holdAnswers(bool hold) { hold_ = hold; }
  std::size_t heldAnswers() const { return held_.size(); }
  // Hands the oldest held answer to the main executor; false when none is held.
  bool releaseNextAnswer();
  void releaseAllAnswers();

  // The user clicks a notification: the handler gets the response now.
  std::shared_ptr<const Click> click(Response response);

 private:
  void answer(std::function<void()> work);

  MainExecutor& main_;
  std::vector<Call> calls_;
  std::vector<Request> pending_;
  AuthorizationStatus status_ = AuthorizationStatus::notDetermined;
  bool requestGrants_ = true;
  AuthorizationStatus statusAfterRequest_ = AuthorizationStatus::authorized;
  bool refuseNextAdd_ = false;
  bool hold_ = false;
  std::deque<std::function<void()>> held_;
  ResponseHandler handler_;
};

}  // namespace sorrelby
