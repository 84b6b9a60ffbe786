#include "tests/support/RecordingNotificationCenter.h"

#include <algorithm>
#include <utility>

namespace sorrelby {

namespace {

const char* kindName(RecordingNotificationCenter::Call::Kind kind) {
  using Kind = RecordingNotificationCenter::Call::Kind;
  switch (kind) {
    case Kind::authorizationStatus:
      return "authorizationStatus";
    case Kind::requestAuthorization:
      return "requestAuthorization";
    case Kind::pendingRequests:
      return "pendingRequests";
    case Kind::pendingTexts:
      return "pendingTexts";
    case Kind::removePending:
      return "removePending";
    case Kind::removeAllPending:
      return "removeAllPending";
    case Kind::add:
      return "add";
    case Kind::setResponseHandler:
      return "setResponseHandler";
  }
  return "?";
}

}  // namespace

std::string RecordingNotificationCenter::Call::text() const {
  std::string text = kindName(kind);
  if (kind == Kind::add && request) text += " " + request->identifier;
  if (kind == Kind::pendingTexts && !identifiers.empty()) text += " " + identifiers.front();
  if (kind == Kind::removePending) {
    text += " ";
    for (std::size_t i = 0; i < identifiers.size(); ++i) text += (i > 0 ? "," : "") + identifiers[i];
  }
  return text;
}

RecordingNotificationCenter::RecordingNotificationCenter(MainExecutor& main) : main_(main) {}

void RecordingNotificationCenter::authorizationStatus(std::function<void(AuthorizationStatus)> answer) {
  calls_.push_back({Call::Kind::authorizationStatus});
  this->answer([answer = std::move(answer), status = status_] { answer(status); });
}

void RecordingNotificationCenter::requestAuthorization(std::function<void(bool)> answer) {
  calls_.push_back({Call::Kind::requestAuthorization});
  status_ = statusAfterRequest_;
  this->answer([answer = std::move(answer), granted = requestGrants_] { answer(granted); });
}

void RecordingNotificationCenter::pendingRequests(std::function<void(std::vector<Request>)> answer) {
  calls_.push_back({Call::Kind::pendingRequests});
  this->answer([answer = std::move(answer), requests = pending_]() mutable { answer(std::move(requests)); });
}

void RecordingNotificationCenter::pendingTexts(std::string key, std::function<void(std::vector<PendingText>)> answer) {
  std::vector<PendingText> texts;
  texts.reserve(pending_.size());
  for (const Request& request : pending_) texts.push_back(PendingText::of(request, key));
  calls_.push_back({Call::Kind::pendingTexts, {std::move(key)}});
  this->answer([answer = std::move(answer), texts = std::move(texts)]() mutable { answer(std::move(texts)); });
}

void RecordingNotificationCenter::removePending(const std::vector<std::string>& identifiers) {
  calls_.push_back({Call::Kind::removePending, identifiers});
  std::erase_if(pending_, [&](const Request& request) {
    return std::find(identifiers.begin(), identifiers.end(), request.identifier) != identifiers.end();
  });
}

void RecordingNotificationCenter::removeAllPending() {
  calls_.push_back({Call::Kind::removeAllPending});
  pending_.clear();
}

void RecordingNotificationCenter::add(Request request, std::function<void(bool)> answer) {
  calls_.push_back({Call::Kind::add, {}, request});
  const bool accepted = !std::exchange(refuseNextAdd_, false);
  if (accepted) {
    const auto same = std::find_if(pending_.begin(), pending_.end(),
                                   [&](const Request& r) { return r.identifier == request.identifier; });
    if (same != pending_.end()) {
      *same = std::move(request);
    } else {
      pending_.push_back(std::move(request));
    }
  }
  this->answer([answer = std::move(answer), accepted] { answer(accepted); });
}

void RecordingNotificationCenter::setResponseHandler(ResponseHandler handler) {
  calls_.push_back({Call::Kind::setResponseHandler});
  handler_ = std::move(handler);
}

std::vector<std::string> RecordingNotificationCenter::callTexts() const {
  std::vector<std::string> texts;
  for (const Call& call : calls_) texts.push_back(call.text());
  return texts;
}

void RecordingNotificationCenter::answerAuthorizationRequestWith(bool granted, AuthorizationStatus statusAfter) {
  requestGrants_ = granted;
  statusAfterRequest_ = statusAfter;
}

bool RecordingNotificationCenter::releaseNextAnswer() {
  if (held_.empty()) return false;
  main_.post(std::move(held_.front()));
  held_.pop_front();
  return true;
}

void RecordingNotificationCenter::releaseAllAnswers() {
  while (releaseNextAnswer()) {
  }
}

std::shared_ptr<const RecordingNotificationCenter::Click> RecordingNotificationCenter::click(Response response) {
  auto click = std::make_shared<Click>();
  if (handler_) {
    click->handled = true;
    const ResponseHandler handler = handler_;
    handler(response, [click] { ++click->completions; });
  }
  return click;
}

void RecordingNotificationCenter::answer(std::function<void()> work) {
  if (hold_) {
    held_.push_back(std::move(work));
  } else {
    main_.post(std::move(work));
  }
}

}  // namespace sorrelby
