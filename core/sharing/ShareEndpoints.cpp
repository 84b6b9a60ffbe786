#include "core/sharing/ShareEndpoints.h"

#include "core/values/CoreError.h"

namespace sorrelby {

namespace {

struct SharedLinkList {
  std::vector<SharedLink> shares;
};

void fromJSON(const JSONValue& json, SharedLinkList& out) {
  out = SharedLinkList{required<std::vector<SharedLink>>(json.asObject(), "shares")};
}

// A day text that names no day reads like a value of the wrong type: the answer does
// not read.
template <class T>
T decodedAnswer(const HttpResponse& answer) {
  try {
    return CloudAnswer::decoded<T>(answer);
  } catch (const CoreError&) {
    throw CloudAnswer::unreadable();
  }
}

}  // namespace

std::vector<SharedLink> shares(const CloudClient& client, std::stop_token stop) {
  const auto answer = client.send("GET", "shares", {}, std::nullopt, std::nullopt, {}, true, {200}, stop);
  return decodedAnswer<SharedLinkList>(answer).shares;
}

SharedLink createShare(const CloudClient& client, const std::string& thingId, const std::string& recipient,
                       std::stop_token stop) {
  JSONObject body;
  put(body, "thingId", thingId);
  put(body, "recipient", recipient);
  const auto answer =
      client.send("POST", "shares", {}, JSONValue(std::move(body)), std::nullopt, {}, true, {201}, stop);
  return decodedAnswer<SharedLink>(answer);
}

void deleteShare(const CloudClient& client, const std::string& shareId, std::int64_t after, std::stop_token stop) {
  client.send("DELETE", "shares/" + shareId, {{"after", std::to_string(after)}}, std::nullopt, std::nullopt, {}, true,
              {204}, stop);
}

CardReceipt putCard(const CloudClient& client, const ShareCard& card, std::stop_token stop) {
  const auto answer =
      client.send("PUT", "shares/cards/" + card.thingId, {}, toJSON(card), std::nullopt, {}, true, {200}, stop);
  return decodedAnswer<CardReceipt>(answer);
}

ShareNews shareNews(const CloudClient& client, std::int64_t after, std::stop_token stop) {
  const auto answer = client.send("GET", "shares/news", {{"after", std::to_string(after)}}, std::nullopt,
                                  std::nullopt, {}, true, {200}, stop);
  return decodedAnswer<ShareNews>(answer);
}

}  // namespace sorrelby
